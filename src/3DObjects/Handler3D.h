// A manipulation handle of the 3-D scene: a small sphere and, for most kinds, a double arrow, drawn at a
// point and oriented by a frame of three axes. The kind (0 to 16) fixes what a drag does:
//
//   0 view pan, 1 view rotation                    no acting axis, always facing
//   2 rotation about Z, 3 about X, 4 about Y        facing while abs(axis . d) > 0.1   grey arrow
//   5, 6, 7 translation along X, Y, Z               facing while abs(axis . d) < 0.9   lighter arrow
//   8 tip (X), 9 torque (Y), 10 rotation (Z)        tooth rotations, facing as 2 to 4  lighter arrow
//   11, 12, 13 tooth translations along X, Y, Z     always facing                      lighter arrow
//   14 plane XY, 15 plane XZ, 16 plane YZ           acting axis = plane normal, facing while > 0.02
//
// The frame axes need not be of unit length (a scaling transform leaves them so): only the glyph frame
// normalises, the kind queries hand the axes out as they are.
//
//   Handler3D(kind, position, size, colour, name, alpha)   highlight colour = hue turned by 180
//   setGlyphs(view's glyph list)   sphere for all; double arrow except for kinds 0, 1, 14, 15, 16
//   setFrame / setPlacement / setAxes, then each frame of the view:
//   updateFacing(view direction), draw(program, depthPass, viewScale)
//
// Visibility: visible = shown (or enabled) and not hidden; a hidden handle is never drawn, but while
// enabled it may still be picked. A disabled handle draws nothing.
//
// No reference count: the scene's handle list deletes the handle. The glyphs are the view's, shared by all
// handles. GUI thread only; draw() needs the view's OpenGL context current, nothing else makes GL calls.
#pragma once

#include <QList>
#include <QString>

#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class QOpenGLShaderProgram;
class VBOHandler;

class Handler3D {
public:
    // colour: red, green and blue from 0 to 1.
    Handler3D(int kind, const meshkernel::point& position, float size, const meshkernel::point& colour,
              const QString& name, float alpha);
    virtual ~Handler3D() = default;
    Handler3D(const Handler3D&) = delete;
    Handler3D& operator=(const Handler3D&) = delete;

    // The view's list (glWidget::getVBOHandlers): 0 sphere, 1 arrow, 2 double arrow, 3 quad. A null or
    // short list leaves the missing glyphs null.
    void setGlyphs(const QList<VBOHandler*>* glyphs);

    void setFrame(const meshkernel::point& pivot, const meshkernel::point& axisX,
                  const meshkernel::point& axisY, const meshkernel::point& axisZ,
                  const meshkernel::point& centre, float radius);
    void setPlacement(const meshkernel::point& position, const meshkernel::point& pivot,
                      const meshkernel::point& axisX, const meshkernel::point& axisY,
                      const meshkernel::point& axisZ, const meshkernel::point& centre, float radius);
    void setAxes(const meshkernel::point& axisX, const meshkernel::point& axisY,
                 const meshkernel::point& axisZ);

    const meshkernel::point& getPosition() const { return position; }
    void setPosition(const meshkernel::point& p) { position = p; }
    const meshkernel::point& getPivot() const { return pivot; }
    void setPivot(const meshkernel::point& p) { pivot = p; }
    const meshkernel::point& getCentre() const { return centre; }
    void setCentre(const meshkernel::point& c) { centre = c; }
    const meshkernel::point& getAxisX() const { return axisX; }
    const meshkernel::point& getAxisY() const { return axisY; }
    const meshkernel::point& getAxisZ() const { return axisZ; }
    int getKind() const { return kind; }
    float getSize() const { return size; }
    const meshkernel::point& getColour() const { return colour; }
    const meshkernel::point& getHighlightColour() const { return highlightColour; }
    // highlight null keeps the highlight colour.
    void setColors(const meshkernel::point& colour, const meshkernel::point* highlight);

    // Radians for rotation kinds, model units for translations; a limit of 0 is none. Only a positive
    // value replaces the limit.
    float getTravelLimit() const { return travelLimit; }
    void setTravelLimit(float v);
    bool hasTravelLimit() const { return travelLimit > 0; }
    float getTravelOffset() const { return travelOffset; }
    void setTravelOffset(float v) { travelOffset = v; }

    bool isVisible() const { return visible; }
    bool isHidden() const { return hidden; }
    bool isEnabled() const { return enabled; }
    bool isFacing() const { return facing; }
    bool isActive() const { return active; }
    bool isSeeThrough() const { return seeThrough; }
    void setSeeThrough(bool s) { seeThrough = s; }
    // visible = v and not hidden.
    void setShown(bool v);
    // enabled = e; visible = e and not hidden.
    void setEnabled(bool e);
    // Takes effect at the next setShown or setEnabled.
    void setHidden(bool h) { hidden = h; }
    void setActive(bool a) { active = a; }

    // The pivot for kind 10, the centre for the others.
    const meshkernel::point& getRotationCentre() const;
    // The stored radius for kind 10, the distance from centre to position for the others.
    float getRadius() const;

    // The acting axis of the kind; false, axis untouched, for kinds 0 and 1.
    bool getKindAxis(meshkernel::point& axis) const;
    // (u, v, n): (X, Y, Z), (Y, Z, X), (Z, X, Y) or, for kind 15, (X, Z, Y). Always written; true only
    // for the kinds 2 to 13, whose drags turn or move within that plane.
    bool getPlaneAxes(meshkernel::point& u, meshkernel::point& v, meshkernel::point& n) const;

    // T(position) . S(size) . R, R carrying +z onto the direction the double arrow shows: the acting axis,
    // or for rotation kinds the tangent (position - pivot) x axis. R is the identity where there is no
    // such direction or it lies along z; kinds 0 and 1 have no R.
    meshkernel::xform getFrame() const;
    // Points (centre, position, pivot) by m; unless pointsOnly the axes by m's normal matrix, not
    // renormalised. A singular m leaves the axes as they are.
    void transform(const meshkernel::xform& m, bool pointsOnly);

    // Nothing unless visible and enabled. Sets "frontColor" (the highlight colour while active), makes the
    // size 0.018 / viewScale so the glyphs keep their size on screen, and draws the sphere, then the
    // double arrow in grey (kinds 2 to 4) or the lighter base colour. depthPass false is the ghost pass.
    // A scale of 0, below 0 or not a number keeps the size of the last usable one.
    void draw(QOpenGLShaderProgram* program, bool depthPass, double viewScale);

    // d: the unit viewing direction in model space. Kinds 0, 1 and 11 to 13 keep the result they had.
    bool updateFacing(const meshkernel::point& viewDirection);

    // Unique among the scene's handles: the owner's name and the kind's suffix.
    QString name;

private:
    int kind;
    meshkernel::point position;
    meshkernel::point colour;
    meshkernel::point highlightColour;
    float size;  // overwritten at every draw
    bool visible = true;
    bool seeThrough = false;
    bool hidden = false;
    float travelLimit = 0;
    float travelOffset = 0;
    meshkernel::point axisX{1, 0, 0};
    meshkernel::point axisY{0, 1, 0};
    meshkernel::point axisZ{0, 0, 1};
    meshkernel::point pivot;
    meshkernel::point centre;
    float radius;
    float alpha;
    bool active = false;
    bool facing = true;
    bool enabled = true;
    VBOHandler* primaryGlyph = nullptr;    // the view's, not owned
    VBOHandler* secondaryGlyph = nullptr;  // the view's, not owned
};
