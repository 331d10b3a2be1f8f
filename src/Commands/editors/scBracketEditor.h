// scBracketEditor: moves the bracket of one tooth. It keeps the bracket frame (an origin on the arch
// surface and three axes, axisY pointing out of the surface), offers six handles to move and turn it
// (pan in the view plane, along axisX and axisZ, and the three turns) and step moves for the bracket
// page's buttons, and after every accepted change rebuilds "bracket_N", "jig_N" and "cut_N" from the
// model catalogue at the new frame. heightChanged(height, delta) reports the origin's height under the
// crown top along the tooth's Z and how far it moved since opening; updated(N) ends every rebuild.
//
// Translations are judged against travel limits taken from the tooth (its extent along its Y and Z less
// a margin) and seated by a ray along -axisY; a move that leaves the limits, finds no surface or cannot
// be rebuilt is refused and leaves no trace. Rotations turn the axes about the origin.
//
// Drag steps run on the GUI thread and must fit in a frame, so what never changes while the editor lives
// (the arch caster, the three part models, the base and the jig's collision structure, the tooth's crown
// top) is built once at opening; setCachedRebuild(false) rebuilds everything per step instead, with the
// same results, for comparisons.
//
// Files: scBracketEditor.cpp (construction, handles, reset, destruction), scBracketEditor_moves.cpp
// (drags and steps), scBracketEditor_rebuild.cpp (rebuild and distance labels). GUI thread only.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "Commands/SpecialConstructor.h"
#include "Commands/editors/stageclock.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "builders/brackets/bracketplacer.h"

class Handler3D;
class Object3D;

class scBracketEditor : public SpecialConstructor {
    Q_OBJECT
public:
    using Vec3f = meshkernel::point;

    // The bracket command's editor: bracket system from firstSystem, the arch's chart row sizeClass (-1:
    // none chosen, so no chart height and no reset to it), value the bracket-tray flag.
    scBracketEditor(Object3D* bracket, Object3D* tooth, bool firstSystem, int sizeClass,
                    CustomOpenGLScene* scene, int value);
    // The distalizer's tube editor: an explicit system, its part variant and the molar's surface offset.
    scBracketEditor(Object3D* tube, Object3D* tooth, int system, int sizeClass, CustomOpenGLScene* scene,
                    int variant, float offset);
    ~scBracketEditor() override;

    // The bracket constructor behind a check of what the editor needs: the arch model of the tooth's arch,
    // a bracket with a mesh, bounding sphere and frame, a tooth "tooth_N" with N of quadrant 1..4 and
    // position 1..7, and a chart row 0..4 or -1. Null, with the reason, when one is missing.
    static std::unique_ptr<scBracketEditor> create(Object3D* bracket, Object3D* tooth, bool firstSystem,
                                                   int sizeClass, CustomOpenGLScene* scene, int value,
                                                   QString* reason);

    void setAdaptToTooth(bool on);
    void setShowDistances(bool on);
    void setShowJig(bool on) { showJig = on; }
    void setHighlightCollisions(bool on) { highlightCollisions = on; }
    void setHandlersVisible(bool pan, bool trnX, bool trnZ, bool rotYZ, bool rotZXandXY);
    // Kinds 0..3 move by amount millimetres (distal, mesial, incisal, marginal), 4..9 turn by amount
    // radians (tip, torque, rotation, minus and plus).
    void stepMove(int kind, float amount);
    // fromChart: the frame the chart height gives on the margin line; refused (false) without a chart row
    // or when that frame cannot be found. Otherwise back to the frame of the opening. False also when the
    // rebuild fails; the frame is then the one before the call.
    bool resetFrame(bool fromChart);
    void createHandlers();
    void adaptToTooth();
    // Rebuilds bracket, jig and cut at the frame and reports; false, changing nothing in the scene, when
    // the base cannot be seated or the catalogue has no bracket for the tooth.
    bool updateBracket();
    void updateDistances();
    void updateAxisDistances(Vec3f point, bool alongZ);

    using SpecialConstructor::transformHandlerCompleted;
    using SpecialConstructor::updateHandler;

    // On (the default): the per-step work uses what was built at opening.
    void setCachedRebuild(bool on) { cachedRebuild = on; }

    bool hasChartHeight() const;
    const QString& getToothId() const { return toothId; }
    Object3D* getTooth() const { return tooth; }
    Vec3f getOrigin() const { return origin; }
    Vec3f getAxisX() const { return axisX; }
    Vec3f getAxisY() const { return axisY; }
    Vec3f getAxisZ() const { return axisZ; }
    float getChartHeight() const { return chartHeight; }
    bool isAdapting() const { return adapt; }
    float getTravelMargin() const { return margin; }
    Handler3D* getPanHandle() const { return panHandle; }
    Handler3D* getTrnXHandle() const { return trnXHandle; }
    Handler3D* getTrnZHandle() const { return trnZHandle; }
    Handler3D* getRotYZHandle() const { return rotYZHandle; }
    Handler3D* getRotZXHandle() const { return rotZXHandle; }
    Handler3D* getRotXYHandle() const { return rotXYHandle; }
    // Whether the last rebuild found the tooth inside the jig.
    bool lastCollision() const { return collided; }

    // Time spent in each stage of the rebuilds since the last reset, in milliseconds.
    struct StageTimes {
        double cast = 0, adapt = 0, seat = 0, models = 0, scene = 0, collision = 0, heights = 0, labels = 0;
    };
    const StageTimes& stageTimes() const { return times; }
    void resetStageTimes() { times = {}; }

signals:
    void updated(QString id);
    void heightChanged(float height, float delta);

public slots:
    void highlightedHandler(const QString& hid, bool mode) override;
    void updateHandler(const QString& hid) override;
    void transformHandlerCompleted(int hid) override;
    void transformHandlerCompleted(const QString& hid) override;

private:
    struct Frame {
        Vec3f origin, axisX, axisY, axisZ;
    };
    void init(Object3D* bracket, Object3D* tooth, int sizeClass, bool tube);
    Frame frame() const { return {origin, axisX, axisY, axisZ}; }
    void setFrame(const Frame& f);
    // The handles' frames re-seated at the origin; every handle, or all but except, sent home.
    void reseatHandles(Handler3D* except, bool panToo);
    Vec3f homeOf(const Handler3D* h) const;
    // Rebuilds; on failure returns to previous and sends the handles home.
    bool rebuildOrRestore(const Frame& previous);
    bool translate(Handler3D* h, int kind);
    void replaceLabel(const QString& name, const Vec3f& position, const QString& text);

    bool adapt = false;
    bool showDistances = false;
    bool showJig = true;
    bool highlightCollisions = true;
    QString toothId;
    Object3D* tooth = nullptr;
    std::unique_ptr<meshkernel::rtCore> caster;
    float chartHeight = 0;
    Vec3f toothAxisX, toothAxisY, toothAxisZ;
    Vec3f toothCentre;
    std::array<float, 4> toothExtent{};   // maxY, minY, maxZ, minZ
    std::array<float, 4> travelLimits{};  // maxY - m, minY + m, maxZ - m, minZ + m
    std::unique_ptr<BracketPlacer> placer;
    Vec3f origin, axisX, axisY, axisZ;
    Frame savedFrame;
    float handleDistance = 0;
    Handler3D* panHandle = nullptr;
    Handler3D* trnXHandle = nullptr;
    Handler3D* trnZHandle = nullptr;
    Handler3D* rotYZHandle = nullptr;
    Handler3D* rotZXHandle = nullptr;
    Handler3D* rotXYHandle = nullptr;
    int modelVariant = 0;
    int cutVariant = 0;
    float surfaceOffset = 0;
    float margin = 0.5f;

    // Built at opening for the cached rebuild: the part models in catalogue coordinates (null when the
    // catalogue has none), the base for the seat, the jig's collision test and the crown top.
    bool cachedRebuild = true;
    std::unique_ptr<meshkernel::Mesh> models[3];  // bracket, jig, cut
    BracketPlacer::SeatBase seat;
    std::unique_ptr<BracketPlacer::JigCollision> jigTest;
    Vec3f crownTop;
    bool collided = false;
    StageTimes times;
};
