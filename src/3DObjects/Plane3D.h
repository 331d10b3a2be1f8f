// A flat rectangle of the 3-D scene (reference and symmetry planes, planes read from project files): a
// centre, a normal and two in-plane axes scaled by one factor, drawn as a lit, optionally translucent and
// textured surface, as its outline, and with a square grid of lines.
//
//   Plane3D(centre, normal, u, v, scale, alpha, name, colour, view)   builds and uploads the corners
//   setGrid(show, step)   the grid lines at multiples of step from the centre lines, out to the edges
//   draw(program, surface, seeThroughPass, grid)   in the scene's draw loop
//
// The corners lie at centre +- u x scale +- v x scale; the axes are taken as given. A grid step that is
// not a positive finite number is refused with a log line, and at most 1,000 grid lines are made each way,
// so that a tiny step cannot exhaust memory.
//
// The buffers are created, refilled and freed with the view's OpenGL context made current (the previously
// current context comes back afterwards). Without any context the plane has no buffers and draws nothing
// until its geometry is built again with one.
//
// Reference count: a new plane has count 0, standing for its one holder, the scene's plane list; retain()
// adds a holder, release() deletes the plane when the count is 0 and otherwise lowers it. A plane deleted
// while still held says so on the debug stream. GUI thread only.
#pragma once

#include <QColor>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QString>
#include <array>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLWidget;

// The description the scene builds a plane from.
struct PlaneData {
    meshkernel::point centre;
    meshkernel::point normal{0, 0, 1};
    meshkernel::point axisX{1, 0, 0};
    meshkernel::point axisY{0, 1, 0};
    // The half-size factor of the axes.
    float size = 1.0f;
    QString name;
    float alpha = 1.0f;
    QColor colour = Qt::white;
};

class Plane3D : public QOpenGLFunctions, public RefCounted<Plane3D> {
public:
    using RGB = std::array<float, 3>;

    // colour: red, green and blue from 0 to 1, the surface colour; alpha below 1 blends the surface.
    Plane3D(const meshkernel::point& centre, const meshkernel::point& normal, const meshkernel::point& axisU,
            const meshkernel::point& axisV, float scale, float alpha, const QString& name, const RGB& colour,
            QOpenGLWidget* view);
    virtual ~Plane3D();
    Plane3D(const Plane3D&) = delete;
    Plane3D& operator=(const Plane3D&) = delete;

    // Corners, indices and, while the grid is shown, the grid lines into their buffers.
    void initGeometry();
    // Stores both and rebuilds; false, with nothing changed, for a step that is not above 0 or not finite.
    // Hiding the grid keeps its points.
    bool setGrid(bool show, float step);

    // Nothing when hidden. surface: the lit quad in the surface colour, with its texture when it has one;
    // translucent planes blend, back side first, and leave depth writes on. Otherwise the outline in the
    // line colour (0.1 wide in the see-through pass). grid: the centre lines 4 wide and the other grid
    // lines thin. Line width 1 afterwards.
    void draw(QOpenGLShaderProgram* program, bool surface, bool seeThroughPass, bool grid);

    const meshkernel::point& getCentre() const { return centre; }
    const meshkernel::point& getNormal() const { return normal; }
    const meshkernel::point& getAxisU() const { return axisU; }
    const meshkernel::point& getAxisV() const { return axisV; }
    float getScale() const { return scale; }
    float getAlpha() const { return alpha; }
    bool isOpaque() const { return alpha == 1.0f; }
    bool hasTexture() const { return texture != nullptr; }
    bool isGridShown() const { return gridShown; }
    float getGridStep() const { return gridStep; }
    // Points in the grid buffer: the two centre lines, then 8 per grid offset.
    int getGridVertexCount() const { return gridVertexCount; }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    bool isSeeThrough() const { return seeThrough; }
    void setSeeThrough(bool s) { seeThrough = s; }
    QString getName() const { return name; }
    void setName(const QString& n) { name = n; }
    // Each channel int(channel x 255), truncated; alpha 255.
    QColor getColor() const;
    void setColor(const QColor& c);
    // Outline and grid.
    void setGridColor(const QColor& c);

    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer indexBuffer;
    QOpenGLBuffer gridBuffer;
    // Written into project files and restored from them; nothing else reads it.
    bool stored = false;
    // Tools clear it for auxiliary planes.
    bool persistent = true;

private:
    bool createBuffers();
    void uploadSurface();
    void uploadGrid();
    void loadTexture();
    void drawSurface(QOpenGLShaderProgram* program);

    QOpenGLTexture* texture = nullptr;
    bool gridShown = false;
    float gridStep = 5.0f;
    int gridVertexCount = 0;
    meshkernel::point centre;
    meshkernel::point normal;
    meshkernel::point axisU;
    meshkernel::point axisV;
    float scale;
    float alpha;
    bool visible = true;
    bool seeThrough = false;
    RGB colour;
    RGB lineColour{0, 0, 0};
    // No operation sets it: planes the scene makes carry no image.
    QString imagePath;
    QString name;
    QPointer<QOpenGLWidget> view;
};
