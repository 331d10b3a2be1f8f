// scWexaEditor: the editor of the Wexa appliance's side surface, spanned between a lower and an upper
// closed limit curve ("<name>_cl", "<name>_cu"). The surface is skinned through a control net of three
// rows of 24 points (row 0 along the lower curve, row 2 along the upper one, row 1 midway); each of the
// 72 net points has a view-plane handle numbered by its index, and every drag step rebuilds the shape
// "<name>" from the net. With the distance check on, the shape's vertices turn red where the two
// reference arches lie within `distance` on the inner side.
//
// The net is kept in the scene as the hidden point element "<name>_def" (72 vertices, row 0 first). It is
// written after every committed change (end of a drag, undo, redo, reset) and at destruction, so a project
// saved while the editor is open holds the net that belongs to the shape. The destructor leaves the final
// shape, capped and welded, in the scene.
//
// The constructor expects checked input; create() does the checking and returns null with the reason
// instead of an editor that would index out of range: both reference models with meshes, and unless a
// stored net of 72 points exists, both limit curves, each crossing the mid-plane x = 0 at least twice and
// resampling to exactly 24 points.
//
// Files: scWexaEditor.cpp (construction, checks, handles, slots, destruction), scWexaEditor_net.cpp (the
// net derived from the limit curves), scWexaEditor_build.cpp (shape build and distance check),
// scWexaEditor_undo.cpp (handle undo and redo). GUI thread only; the distance check alone runs an OpenMP
// loop, joined before it returns.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"

class Handler3D;
class Object3D;

namespace meshkernel {
class EmbreeScene;
class Mesh;
}  // namespace meshkernel

class scWexaEditor : public SpecialConstructor {
    Q_OBJECT
public:
    using point = meshkernel::point;

    static constexpr int kRows = 3;
    static constexpr int kRowPoints = 24;
    static constexpr int kNetPoints = kRows * kRowPoints;

    struct HandlerPose {
        point position, pivot, centre, axisX, axisY, axisZ;
    };
    struct HandlerChange {
        QString name;
        HandlerPose pose;
    };

    scWexaEditor(const QString& name, float distance, Object3D* upperReference, Object3D* lowerReference,
                 bool showDistances, CustomOpenGLScene* scene);
    ~scWexaEditor() override;

    // The constructor behind the checks above; null, with the reason, when one fails.
    static std::unique_ptr<scWexaEditor> create(const QString& name, float distance, Object3D* upperReference,
                                                Object3D* lowerReference, bool showDistances,
                                                CustomOpenGLScene* scene, QString* reason);

    bool isModified() const { return modified; }
    const std::vector<std::vector<point>>& getRows() const { return rows; }
    const std::vector<point>& getNetPoints() const { return netPoints; }
    const std::vector<Handler3D*>& getHandlers() const { return handlers; }
    Object3D* getModel() const { return model; }
    bool distancesShown() const { return showDistances; }

    // --- the net derived from the limit curves (scWexaEditor_net.cpp) ---
    // Derives the net from the scene's limit curves; false, with the reason and nothing changed, when
    // the curves are missing or do not give two loops of 24 points.
    bool buildDefaultNet(QString* reason = nullptr);
    // The two loops of the net, lower and upper, from the curves' points; false with the reason as above.
    static bool deriveNet(const std::vector<point>& lower, const std::vector<point>& upper, float distance,
                          std::vector<std::vector<point>>& rowsOut, QString* reason);
    // One limit curve's loop: oriented, started at the mid-plane, densified, offset by distance and
    // resampled. False, with the reason, when it crosses the mid-plane fewer than twice or does not
    // resample to 24 points.
    static bool deriveLoop(std::vector<point> points, float distance, std::vector<point>& loop,
                           QString* reason);
    static void normaliseLoop(std::vector<point>& points);
    static std::vector<point> insertMidpoints(const std::vector<point>& points);
    static std::vector<point> offsetLoop(const std::vector<point>& points, float distance);
    // Indices of the edges' ends that meet the mid-plane, one per crossing edge (closing edge included).
    static std::vector<int> midPlaneCrossings(const std::vector<point>& points);
    // Empty for a loop crossing the mid-plane fewer than twice.
    static std::vector<point> resampleLoop(const std::vector<point>& points);
    static std::vector<point> sampleArc(const std::vector<point>& points, int first, int end, int parts);

    // --- shape build and distance check (scWexaEditor_build.cpp) ---
    void updateModel(bool final);
    // Closes every border of the mesh with a cap and welds; returns the mesh to use from now on (the
    // argument is deleted when welding replaced it).
    static meshkernel::Mesh* capBorders(meshkernel::Mesh* mesh);
    void evalDistancesToRef(bool on);

    // Time spent in each stage of the rebuilds since the last reset, in milliseconds.
    struct StageTimes {
        double curves = 0, skinning = 0, tessellation = 0, subdivision = 0, caps = 0, distances = 0,
               scene = 0;
    };
    const StageTimes& stageTimes() const { return times; }
    void resetStageTimes() { times = {}; }

    using SpecialConstructor::transformHandlerCompleted;
    using SpecialConstructor::updateHandler;

signals:
    void undoEnabled(bool mode);
    void redoEnabled(bool mode);

public slots:
    void toggleDistances(bool mode);
    void undoHandlerChange();
    void redoHandlerChange();
    // Back to the net the limit curves give now; when they give none, the net stays and the scene says why.
    void resetModel();
    void updateHandler(int hid) override;
    void transformHandlerCompleted(const QString& hid) override;

private:
    bool netIsComplete() const;
    void createHandlers();
    void saveNet();
    HandlerPose poseOf(const Handler3D* h) const;
    void refreshPoses();
    // Puts the named handle into the pose, its net point with it, and rebuilds; false for a name that is
    // not one of the editor's handles.
    bool applyPose(const HandlerChange& change);
    void emitHistoryState();

    QString elementName;
    Object3D* model = nullptr;
    Object3D* netObject = nullptr;
    float distance;
    bool showDistances;
    bool modified = false;
    std::unique_ptr<meshkernel::Mesh> referenceMesh;
    std::unique_ptr<meshkernel::EmbreeScene> referenceRays;
    std::vector<std::vector<point>> rows;
    std::vector<point> netPoints;
    std::vector<Handler3D*> handlers;
    QMap<QString, Handler3D*> handlerByName;
    QMap<QString, HandlerPose> poseByName;
    QList<HandlerChange> undoList, redoList;
    StageTimes times;
};
