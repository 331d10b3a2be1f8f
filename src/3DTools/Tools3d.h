// The standard views of the 3-D view: the six axis views, the working view of an arch, fit and zoom. The
// main window creates one Tools3D with its scene and hands it to the menus and the commands; the View
// menu connects its actions to the slots by signature.
//
// Every slot acts on the scene's camera at once and returns; the object keeps nothing but its two
// pointers, neither of them owned. GUI thread only.
//
// The static mesh tools below keep no state and run on the caller's thread (workers call them from the
// pool): each works only on the meshes it is given or creates. They change the mesh they are given in
// place; one that may have to replace it returns the mesh to continue with, the argument then deleted.
// Directions are used as given (callers pass unit vectors such as (0, +-1, 0)); a projection is
// dot(p - c, direction) with c the centre of the freshly computed bounding sphere.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class UndoRedoObject3DStack;

// A point of the plane.
struct PlanarPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PlanarPoint&, const PlanarPoint&) = default;
};

// The smallest-area rectangle around a set of planar points.
struct BoundingRectangle {
    std::vector<PlanarPoint> corners;  // 4, counter-clockwise in the rectangle's own frame
    std::vector<PlanarPoint> hull;     // the hull it was fitted to, closed (first point repeated)
    PlanarPoint centre;                // mean of the corners
    double shortSide = 0.0;
    double longSide = 0.0;
    // Radians, the long side from the y axis, in (-pi/2, pi/2]: 0 along y, +-pi/2 along x.
    double orientation = 0.0;
    // Radians, minus the long side's angle from the x axis (arc tangent of its slope).
    double angle = 0.0;
    // |orientation| within the tolerance given in degrees.
    bool withinTolerance = false;
};

class Tools3D : public QObject {
    Q_OBJECT

public:
    Tools3D(CustomOpenGLScene* scene, UndoRedoObject3DStack* undoStack);
    ~Tools3D() override;

    // Turns the camera so that model x, y and z appear along a, b and direction in eye space; the scale
    // stays and nothing is fitted.
    void setView(const meshkernel::point& a, const meshkernel::point& b, const meshkernel::point& direction);

    // --- closing models and hole loops (Tools3d_close.cpp) ---
    // Where the boundary loops count as "the border", the largest one is taken (the hole finder numbers
    // them from their smallest vertex, so the first is the border only by chance).

    // Smallest and largest projection of the vertices and where they occur (earlier vertex on ties). A
    // mesh without vertices gives min = FLT_MAX, max = -FLT_MAX and leaves the two points alone.
    static void getExtremesAlongDirection(meshkernel::Mesh* mesh, const meshkernel::point& direction,
                                          float& min, float& max, meshkernel::point& minVertex,
                                          meshkernel::point& maxVertex);
    // Cleans until at most one hole (normally the open border) is left or maxPasses passes have run;
    // from pass 2 on, every hole but the border is widened by one vertex ring and filled when it has at
    // most 299 boundary vertices. The flags go to the hole filler (coarse patch, flat fairing).
    static void fillHoles(meshkernel::Mesh* mesh, bool noRefinement, bool flag, int maxPasses);
    // Smooths the border and the three vertex rings beside it (the rest of the model, and a model
    // without a border, keep their shape), then trims the border until, seen along the direction, it
    // is one simple loop; stops early after a pass that removes no face.
    static void cleanBorderAlongDirection(meshkernel::Mesh* mesh, const meshkernel::point& direction,
                                          bool smoothEachPass);
    // Extrudes the border to a flat base on the plane through (far vertex or a level point beyond it) +
    // direction and closes what is left open. Returns the mesh to continue with.
    static meshkernel::Mesh* addBase(meshkernel::Mesh* mesh, const meshkernel::point& direction,
                                     bool useLevelPoint, const meshkernel::point& levelPoint);
    // Cleaning, hole loop, border trim and base. Returns the mesh to continue with.
    static meshkernel::Mesh* closeModelWithBase(meshkernel::Mesh* mesh, const meshkernel::point& direction,
                                                bool useLevelPoint, const meshkernel::point& levelPoint);
    // The same without the base; returns the mesh given.
    static meshkernel::Mesh* closeModel(meshkernel::Mesh* mesh, const meshkernel::point& direction);

    // --- text meshes and engraving (Tools3d_text.cpp) ---
    // Glyph frame: x the writing direction, z up (capitals about -1.24 .. 1.24 at size 1), glyphs from
    // y = -0.75 to 0. Letters are 0.3 x size apart, a space advances 1.3 x size, a carriage return ends
    // the line; lines of a multi-line text are each centred on x = 0. An empty or all-space text gives
    // null.

    // The glyph text alone, glyphs scaled by (size, depth / 1.5, size); lines step 3.5 x size down, or up
    // with linesUpward. A new mesh owned by the caller.
    static meshkernel::Mesh* textMesh(const QString& text, float size, bool linesUpward, float depth);
    // A label: the text standing on a plate (lines step up), optionally with slots cut into the plate's
    // top edge and turned half a turn about y. plateBox is grown by the plate's box (callers pass an
    // empty one). Null, with a log line, when a boolean fails.
    static meshkernel::Mesh* textToMesh(const QString& text, meshkernel::BoundingBox& plateBox, float size,
                                        bool turn, bool notches);
    // Engraves the text (one word per line) into the model's far side along the direction, on a plate
    // when no surface there faces the direction. The model's content is replaced, so the pointer stays
    // valid. False, with the model unchanged, for a text with nothing to engrave and when a boolean
    // fails.
    static bool embossText(meshkernel::Mesh* mesh, const meshkernel::point& direction, const QString& text,
                           bool keepOrientation);

    // --- planar hull, outline rectangle and selection splitting (Tools3d_hull.cpp) ---
    // Counter-clockwise monotone chain from the smallest point, closed; collinear points left out. Fewer
    // than 2 points come back as given.
    static std::vector<PlanarPoint> convexHull2D(const std::vector<PlanarPoint>& points);
    // The smallest-area rectangle with a side on a hull edge. Fewer than 2 hull points, or no hull edge
    // of non-zero length, give an empty record (no vectors, zeros, false).
    static BoundingRectangle minimumBoundingRectangle(const std::vector<PlanarPoint>& points,
                                                      double toleranceDegrees);
    // One new mesh per edge-connected face component, largest first; the input keeps everything but its
    // derived connectivity. The caller owns the meshes.
    static std::vector<meshkernel::Mesh*> splitConnectedComponents(meshkernel::Mesh* mesh);
    // A new mesh of the selected faces and the vertices they use; the input is unchanged.
    static meshkernel::Mesh* cloneSelection(const meshkernel::Mesh* mesh);

public slots:
    void topView();
    void bottomView();
    void frontView();
    void backView();
    void leftView();
    void rightView();
    // Fits the visible scene, keeping the direction.
    void fitView();
    // Looks at the occlusal side of the upper (true) or lower arch and fits.
    void workingView(bool upper);
    void zoomIn();
    void zoomOut();

private:
    CustomOpenGLScene* scene;
    UndoRedoObject3DStack* undoStack;
};
