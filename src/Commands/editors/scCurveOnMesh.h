// The editor with which the user draws a curve on a model by picking points on it. Each pick adds a red
// sphere marker ("SCPoint", "SCPoint_0", ...) and the curve is redrawn in thin blue through the markers in
// their order: quadratic pieces while smooth, straight ones otherwise, with a sharp corner at every marker
// flagged as a corner (yellow). A pick on the drawn curve goes in between the two markers it falls between.
//
//   scCurveOnMesh(name, target, scene)              a new curve; a curve already called name leaves the
//                                                   scene and only lends its closed state
//   scCurveOnMesh(name, definition, target, scene)  continues a curve given as pointsWithFlags() returned it
//   connect addPoint to the scene's pointPicked, movePoint to its pointEdited, the rest to buttons
//   pointsWithFlags()   the marker positions, then one entry per marker: (1, 0, 0) corner, (0, 0, 0) not
//   isChanged()         markers differ in number from, or lie more than 0.1 from, the constructed ones
//
// Every change ends in updateCurve(), which redraws and emits curveClosed, enablePreview, enableApply and
// havePoints in that order. The editor has no handles. Its destructor removes the markers; the last curve
// stays in the scene under the name given. Split and remove act on the scene's selected marker, or on the
// most recent marker when none is selected; a selected marker that is not this editor's changes nothing.
// GUI thread only.
#pragma once

#include <vector>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"

class Curve3D;
class Marker3D;
class Object3D;

class scCurveOnMesh : public SpecialConstructor {
    Q_OBJECT
public:
    scCurveOnMesh(QString name, Object3D* target, CustomOpenGLScene* scene);
    scCurveOnMesh(QString name, const std::vector<meshkernel::point>& definition, Object3D* target,
                  CustomOpenGLScene* scene);
    ~scCurveOnMesh() override;

    bool isChanged() const;
    std::vector<meshkernel::point> pointsWithFlags() const;
    void updateCurve();

signals:
    void curveClosed(bool);
    void enablePreview(bool);
    void enableApply(bool);
    void havePoints(int);

public slots:
    void addPoint(meshkernel::point p);
    void movePoint(QString name, meshkernel::point newpos);
    void removeAtPoint();
    void setNextPointSplitMode(bool mode);
    void splitCurveAtPoint();
    void resetPoints();
    void setCurveAutomaticClosed(bool mode);
    void setCurveClosed(bool mode);
    void setCurveSmooth(bool mode);
    void removeFromUndoStack(Marker3D* m);

private:
    Marker3D* newMarker(const meshkernel::point& p);
    void colourFromFlag(std::size_t i);
    // Where a pick on the drawn curve goes among the markers; -1 when it is to be appended, -2 when it
    // lies on the curve but before its start or beyond its end and adds nothing.
    int insertionIndex(const meshkernel::point& p) const;
    // The selected marker, or the most recent one; the index in markers, -1 when neither is this
    // editor's.
    int concernedMarker() const;

    Object3D* target;
    QString curveName;
    Curve3D* curve = nullptr;
    bool automaticClosed = false;
    bool closed = false;
    bool smooth = true;
    bool splitMode = false;
    std::vector<meshkernel::point> storedPoints;
    std::vector<Marker3D*> markers;
    std::vector<bool> pointFlags;
    std::vector<Marker3D*> undoStack;
};
