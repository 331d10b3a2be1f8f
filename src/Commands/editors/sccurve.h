// The scene editor of a swept body: a smooth centre curve through an ordered list of points, each point
// carrying a rectangular cross-section with rounded corners in a frame of its own; the sections are lofted
// into a body with rounded end caps.
//
// The definition is 7n points in the layout of builders/sweptbody.h, which builds the body. Commands keep
// it in the vertex list of a hidden mesh, build the editor from it and write definitionPoints() back when
// they are done. The centre curve and
// the body (both named after the curve) stay in the scene after the editor is deleted; the section curves
// ("<curve>_CS_<i>") and the handles leave with it.
//
// Handles per point: a centre handle (VIEWPAN, or TRNXY when planar), four side extents (TRNY, TRNZ; the
// second side numbered n + i), optionally three rotations and a corner radius (TRNX). Every drag rebuilds
// the centre curve and the body and saves an undo state when it ends; so does every editing slot, so that
// one undo returns to just before that edit.
//
// GUI thread only; every rebuild runs synchronously in the calling slot.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <vector>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"
#include "builders/sweptbody.h"

class Curve3D;
class Handler3D;

class scCurve : public SpecialConstructor {
    Q_OBJECT
public:
    scCurve(const QString& name, const std::vector<meshkernel::point>& definition, const QString& text,
            const QColor& colour, CustomOpenGLScene* scene, bool withRotYZ, bool withRotZX, bool withRotXY,
            bool planarMainHandlers, bool withFillet, bool curveVisible);
    ~scCurve() override;
    scCurve(const scCurve&) = delete;
    scCurve& operator=(const scCurve&) = delete;

    // The current members in the definition layout.
    std::vector<meshkernel::point> definitionPoints() const;
    // Replaces the whole definition (undo and redo); rebuilds with handles.
    void setDefinitionPoints(const std::vector<meshkernel::point>& definition);
    // The centre curve and the body, with the handles and section curves when asked. Fewer than 2 points
    // build nothing.
    void updateCurve(bool withHandlers);
    // Section curves and handles out of the scene; the handle lists empty.
    void clearHandlers();

    // Every section's corner radius, kept between 0 and the section's limit.
    void setFilletRadius(float r);
    // Enables or disables the +Z (first) and/or -Z (second) extent handles until the next rebuild.
    void setHandlersVisible(bool enabled, bool first, bool second);
    void undo();
    void redo();
    void saveState();
    void clearStates();

    // The 25 control points of point i's profile, appended.
    void sectionControlPoints(int i, std::vector<meshkernel::point>& out) const;
    Curve3D* updateSectionCurve(int i);
    // Replaces the body object and emits curveChanged().
    void updateSurface();
    // Seconds the body rebuilds spend per stage, added up while a record is set (null: none is kept).
    using BodyTimings = sweptbody::BodyTimings;
    void setBodyTimings(BodyTimings* timings) { bodyTimings = timings; }

    // Read access for the commands' pages and the tests.
    int pointCount() const { return rows.count(); }
    float filletRadius(int i) const { return rows.radii[std::size_t(i)]; }
    bool isClosed() const { return closed; }
    Curve3D* getCentreCurve() const { return centreCurve; }
    const std::vector<Handler3D*>& getMainHandlers() const { return mainHandlers; }
    const std::vector<Handler3D*>& getYHandlers() const { return yHandlers; }
    const std::vector<Handler3D*>& getZHandlers() const { return zHandlers; }
    const std::vector<Handler3D*>& getRotYZHandlers() const { return rotYZHandlers; }
    const std::vector<Handler3D*>& getRotZXHandlers() const { return rotZXHandlers; }
    const std::vector<Handler3D*>& getRotXYHandlers() const { return rotXYHandlers; }
    const std::vector<Handler3D*>& getFilletHandlers() const { return filletHandlers; }
    int undoCount() const { return int(undoStates.size()); }
    int redoCount() const { return int(redoStates.size()); }

signals:
    void curveChanged();
    void undoEnabled(bool mode);
    void redoEnabled(bool mode);

public slots:
    void insertPoint(meshkernel::point p);
    bool canRemovePoint(meshkernel::point p);
    void removePoint(int id);
    void removePoint(meshkernel::point p);
    void addSegment(bool at_end = true);
    bool canRemoveSegment();
    void removeSegment(bool at_end = true);
    void movePoint(QString name, meshkernel::point newpos);
    void setCurveClosed(bool mode);

    void updateHandler(int hid) override;
    void transformHandlerCompleted(int hid) override;
    void updateHandler(const QString& hid) override;
    void transformHandlerCompleted(const QString& hid) override;
    void highlightedHandler(const QString& hid, bool mode) override;

private:
    // Half the smaller of the section's width and height, minus 0.1.
    float limit(int i) const;
    // The (+Y, +Z) corner arc's midpoint relative to the centre, for the stored radius.
    meshkernel::point cornerMidpoint(int i) const;
    void readDefinition(const std::vector<meshkernel::point>& definition);
    void createHandlers(int i);
    // Inserts or erases point i in all seven rows.
    void insertRows(int i, const meshkernel::point& p, const meshkernel::point& t,
                    const meshkernel::point& yp, const meshkernel::point& zp, const meshkernel::point& yn,
                    const meshkernel::point& zn, float r);
    void eraseRows(int i);
    // The point whose nearest centre-curve sample is nearest to p: its index and that distance (-1 when
    // there is no point or curve).
    int nearestPoint(const meshkernel::point& p, float& distance) const;
    // After an edit of the point list: rebuild with handles and save the state.
    void editCompleted();
    void moveCentre(int i);
    void dragExtent(int k, bool alongZ);
    void dragFillet(int k);
    void rotateSection(int i, Handler3D* rotation);
    float applyYExtentHandler(int k, bool refresh);
    float applyZExtentHandler(int k, bool refresh);
    float applyExtentHandler(int k, bool refresh, bool alongZ);
    float setPointFilletRadius(int i, float r, bool refresh);
    void refreshPoint(int i);

    Curve3D* centreCurve = nullptr;
    QColor colour;
    QString curveName;
    bool curveVisible = false;
    bool closed = false;
    sweptbody::SweptDefinition rows;
    bool planarMainHandlers = false;
    std::vector<Handler3D*> mainHandlers;
    std::vector<Handler3D*> yHandlers;
    std::vector<Handler3D*> zHandlers;
    bool withRotYZ = false;
    std::vector<Handler3D*> rotYZHandlers;
    bool withRotZX = false;
    std::vector<Handler3D*> rotZXHandlers;
    bool withRotXY = false;
    std::vector<Handler3D*> rotXYHandlers;
    bool withFillet = false;
    std::vector<Handler3D*> filletHandlers;
    bool groupHighlight = false;
    BodyTimings* bodyTimings = nullptr;
    QList<std::vector<meshkernel::point>*> undoStates;
    QList<std::vector<meshkernel::point>*> redoStates;
};
