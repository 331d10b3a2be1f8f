// The point marker of the 3-D scene: a sphere at a position, drawn with the view's shared sphere glyph
// scaled and moved into place, so a marker costs a few fields and no GPU memory. Its label text and tool
// tip belong to the 2-D label item that the scene shows beside it.
//
// Reference count: a new marker has count 0, standing for its one holder, the scene's marker list. Every
// further holder calls retain(); a holder that lets go calls release(), which deletes the marker when the
// count is 0 and otherwise lowers it.
//
// GUI thread only. draw() needs the view's OpenGL context current (the scene's draw loop has it); every
// other operation only touches fields.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class VBOHandler;

class Marker3D : public RefCounted<Marker3D> {
public:
    // colour: red, green and blue from 0 to 1. Makes no OpenGL call.
    Marker3D(const meshkernel::point& position, float radius, const meshkernel::point& colour,
             const QString& name, float alpha);
    virtual ~Marker3D() = default;
    Marker3D(const Marker3D&) = delete;
    Marker3D& operator=(const Marker3D&) = delete;

    // Keeps the first glyph of the view's list (glWidget::getVBOHandlers), the sphere; none for a null
    // or empty list.
    void setGlyph(const QList<VBOHandler*>* glyphs);

    // Nothing when hidden or the radius is exactly 0. Sets "frontColor"; with fixed screen size the
    // radius becomes 0.02 / viewScale (0.01 / viewScale when small) and is kept. depthPass false draws
    // the ghost that shows where other geometry hides the marker. The caller has bound the glyph program.
    void draw(QOpenGLShaderProgram* program, bool depthPass, double viewScale);

    const meshkernel::point& getPosition() const { return position; }
    void setPosition(const meshkernel::point& p) { position = p; }
    void setPositionAndRadius(const meshkernel::point& p, float r) {
        position = p;
        radius = r;
    }
    float getRadius() const { return radius; }
    void setRadius(float r) { radius = r; }
    // Each channel int(channel x 255), truncated; alpha 255.
    QColor getColor() const;
    void setColor(const QColor& c);
    void setAlpha(float a) { alpha = a; }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    bool isSeeThrough() const { return seeThrough; }
    void setSeeThrough(bool s) { seeThrough = s; }
    void setHighlighted(bool h) { highlighted = h; }
    void setFixedScreenSize(bool f) { fixedScreenSize = f; }
    void setSmall(bool s) { small = s; }
    bool isPickable() const { return pickable; }
    void setPickable(bool p) { pickable = p; }
    bool isPersistent() const { return persistent; }
    // Persistent markers are the ones written to project files; they are drawn small. false leaves small
    // as it is.
    void setPersistent(bool p);

    // Unique among the scene's markers; the scene and measurements read and write it directly.
    QString name;
    // Text and tool tip of the marker's 2-D label item, set by the scene.
    QString labelText;
    QString toolTip;
    // Written into project files and restored from them; nothing else reads it.
    bool stored = false;

private:
    meshkernel::point position;
    meshkernel::point colour;
    meshkernel::point highlightColour{0, 1, 0};
    float radius;  // overwritten at every draw while the screen size is fixed
    bool visible = true;
    bool seeThrough = false;
    float alpha;
    bool persistent = false;
    bool small = false;
    bool pickable = true;
    bool highlighted = false;
    bool fixedScreenSize = true;
    VBOHandler* glyph = nullptr;  // the view's, not owned
};
