// Lets the user move one scene object freely with the standard handle set: translations along the mesh
// frame's X, Y and Z (kinds 5, 6, 7), rotations about them (3, 4, 2) and the view pan (0). The handles
// move the object themselves (HandlerController); the transformer adds the feedback: the running value of
// a drag as the scene's message ("Δx 1.50 mm", "θz 5.73 deg", "Δ (1.00,2.00,3.00)mm"), a companion curve
// that follows every step, and on request a translucent "Ghost" copy of an object (opacity 0.1) while the
// object itself is clipped to the axis-aligned cube around the pan handle whose half size is twice the
// target's bounding-sphere radius. The ghost is always an element of its own: named "Ghost", or the first
// free "Ghost_<i>" while another element carries that name.
//
//   ObjectTransformer(target, companion, scene, showValues)   connects to the scene's handle signals
//   createHandlers()                 right after construction: the seven handles, see-through
//   showGhost(object, true)          after createHandlers: clip planes and the "Ghost" element
//   setTarget(target, companion)     another object; handles follow only when the old target had some
//   delete                           handles removed, clipping off, "Ghost" removed
//
// The owner commits the target's moved geometry (Object3D::commitGeometry) before it deletes the
// transformer. The slots answer the handle signals of every handle in the scene, so only one transformer
// should exist at a time.
//
// The cube follows every translation and pan step and is set once more when the drag ends, since each step
// signals its value before it moves the handles.
//
// Nothing here keeps a handle: the controller deletes handles whenever their object's set is removed, so
// the pan handle is looked up in the controller each time it is needed. The ghost and the clipped object
// are touched at clean-up only while the scene still holds them.
//
// GUI thread only.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <vector>

#include "MeshKernel/XForm.h"

class Curve3D;
class Handler3D;
class Object3D;
class TransformerHost;

// The value label of a handle kind: 0 "Δ", 2 "θz", 3 "θx", 4 "θy", 5 "Δx", 6 "Δy", 7 "Δz"; empty otherwise.
QString objectTransformerKindLabel(int kind);

class ObjectTransformer : public QObject {
    Q_OBJECT

public:
    // The handle kinds in the order they are made: X, Y, Z translations, XY, YZ, ZX rotations, the pan.
    static constexpr int kHandleKinds[7] = {5, 6, 7, 2, 3, 4, 0};
    static constexpr int kPanKind = 0;

    ObjectTransformer(Object3D* target, Curve3D* companion, TransformerHost* scene, bool showValues);
    ~ObjectTransformer() override;
    ObjectTransformer(const ObjectTransformer&) = delete;
    ObjectTransformer& operator=(const ObjectTransformer&) = delete;

    // Makes the seven handles of the target (enabled) and sets them see-through.
    void createHandlers();
    void setTarget(Object3D* target, Curve3D* companion);
    // on: clips object to the cube around the pan handle and adds its "Ghost" copy; nothing without a pan
    // handle. off: the object shows whole again and the ghost is removed.
    void showGhost(Object3D* object, bool on);
    // The six clip planes again around the pan handle's current position.
    void updateGhostClip();

    // The target's handle of that kind as the controller holds it now, or null.
    Handler3D* handler(int kind) const;
    Object3D* getTarget() const { return target; }
    float getCubeHalfSize() const { return cubeHalfSize; }
    Object3D* getGhost() const { return ghost; }
    int getSelectedKind() const { return selectedKind; }

public slots:
    void handlerSelected(int hid);
    void handlerTranslation(int hid, float val);
    void handlerRotation(int hid, float rad);
    void handlerMovement(int hid, float dx, float dy, float dz);
    void handlerTransform(meshkernel::xform xf);
    void handlerMovementCompleted(int hid);

private:
    void setTargetFields(Object3D* newTarget, Curve3D* newCompanion);
    void removeTargetHandlers();
    void setGhostClipPlanes();
    // Unclips the ghost's object and removes the ghost, each while the scene still holds it.
    void hideGhost();
    // The clip planes around the pan handle after a translation or pan step, again once the drag ends.
    void followPanHandle();

    Object3D* target = nullptr;
    Curve3D* companion = nullptr;
    TransformerHost* scene;
    bool showValues;
    int selectedKind = -1;
    Object3D* ghostTarget = nullptr;
    float cubeHalfSize = 0;
    bool ghostOn = false;
    Object3D* ghost = nullptr;
    // A translation or pan step moved the handles after the planes were set.
    bool clipBehind = false;
    std::vector<QMetaObject::Connection> connections;
};
