// The scene's one coordinator of manipulation handles. It files every handle under its owner, a scene
// object or a scene editor (HandlerOwner), places the handles from the owner's frame, keeps the list of
// current handles and a screen-space pick tree over the pickable ones, shows five reference glyphs
// ("RefDisk", "RefFrom", "RefTo", "RefToothAxis", "RefCR") while a handle is picked or dragged, and turns
// picks, drags and numeric moves into transforms of the owner and into the scene's handle signals.
//
//   handles     owned by the scene's handle list (HandleHost::newHandler3D / removeHandler3D)
//   glyphs      owned by the scene; made once by ensureReferenceGlyphs, removed by the destructor
//   watching    every object with handles is watched (Object3DWatcher): its destruction, by whoever
//               holds it last, drops its handles
//   forgetAll   drops every pointer without touching the scene: the scene calls it before it deletes
//               everything at once (CustomOpenGLScene::clearAll)
//
// A drag: pickHandler(startDrag) - dragHandler ... - endDrag. During it only the object's GPU records and
// its mesh frame move (Object3D::applyTransform, buffer only); the tool commits the geometry. Within a step
// the value signal comes first, then handlerTransform, then the move. An editor slot or a signal's
// listener may remove or rebuild handles, which leaves none active: after each such call the active handle
// is found again by its name and owner, and when it is gone the drag is over (no further slot calls, later
// steps and the release do nothing).
//
// Each owner gets handles of its own: a handle name that another owner's handle carries already (names
// come from project files and may repeat) gives a second handle of that name, never the other's.
//
// GUI thread only.
#pragma once

#include <QPoint>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "3DObjects/Object3DWatcher.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class Axis3D;
class HandleHost;
class Disk3D;
class Handler3D;
class HandlerOwner;
class Marker3D;
class Object3D;

namespace meshkernel {
class KDtree;
}

class HandlerController : private Object3DWatcher {
public:
    explicit HandlerController(HandleHost* scene);
    virtual ~HandlerController();
    HandlerController(const HandlerController&) = delete;
    HandlerController& operator=(const HandlerController&) = delete;

    // --- handle sets ---
    Handler3D* addObjectHandler(Object3D* object, int kind, const meshkernel::point& origin,
                                const meshkernel::point& axisX, const meshkernel::point& axisY,
                                const meshkernel::point& axisZ, const meshkernel::point& centre, float size);
    // The name is the editor's name, the kind's suffix (none for kinds 8 to 13) and the caller's suffix.
    Handler3D* addEditorHandler(HandlerOwner* editor, int kind, const QString& suffix,
                                const meshkernel::point& origin, const meshkernel::point& axisX,
                                const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                const meshkernel::point& centre, float size, bool placeByKind,
                                const meshkernel::point& offset);
    // The suffix is the number in at least three digits, zero-padded.
    Handler3D* addNumberedEditorHandler(HandlerOwner* editor, int kind, int number,
                                        const meshkernel::point& origin, const meshkernel::point& axisX,
                                        const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                        const meshkernel::point& centre, float size, bool placeByKind,
                                        const meshkernel::point& offset);
    // Every handle of the object again from its mesh's current frame.
    void placeObjectHandlers(Object3D* object);
    void removeObjectHandlers(Object3D* object);
    void removeEditorHandlers(HandlerOwner* editor);
    void removeEditorHandler(HandlerOwner* editor, Handler3D* handle);
    void setObjectHandlersEnabled(Object3D* object, bool enabled);
    void setEditorHandlersEnabled(HandlerOwner* editor, bool enabled);
    void disableAll();
    // currentHandles from the maps, a new pick tree; no handle stays active.
    void refreshHandlers();
    void updatePickTree();
    // Forgets every handle, owner and reference glyph without calling the scene.
    void forgetAll();

    bool hasHandlers() const { return !currentHandles.empty(); }
    bool hasObjectHandlers(Object3D* object) const;
    bool objectHasEnabledHandler(Object3D* object) const;
    // The object's first filed handle of the kind, or null.
    Handler3D* objectHandler(Object3D* object, int kind) const;
    void ensureReferenceGlyphs();

    // --- picking and dragging ---
    // screenPoint: pixel x, pixel y, 0.
    bool pickHandler(const meshkernel::point& screenPoint, bool startDrag, bool shift, bool emitSignal);
    bool releaseActiveHandler(bool shift);
    void dragHandler(const QPoint& screenPoint, bool shift);
    void endDrag(bool shift);
    // A numeric move of the handle's own object by its kind; frameOnly moves the frame and handles only.
    // The object's name, or empty when nothing moved (no such object, a view or plane kind, value 0).
    QString activateHandler(Handler3D* handle, bool frameOnly, float value);
    void setShiftOverride(bool value);
    void clearShiftOverride();

    // The handle last picked, or null.
    Handler3D* currentHandler() const { return activeHandle; }
    float getAccumulatedValue() const { return accumulatedValue; }
    int getActiveKind() const { return activeKind; }
    const std::vector<Handler3D*>& getPickableHandles() const { return pickableHandles; }

private:
    // An object deleted elsewhere (an undo record's, after it left the scene) takes its handles along.
    void objectDestroyed(Object3D* object) override { removeObjectHandlers(object); }
    Handler3D* registerObjectHandle(Object3D* object, Handler3D* handle);
    Handler3D* registerEditorHandle(HandlerOwner* editor, Handler3D* handle);
    void showToothFrame(Object3D* object);
    bool applyShift(bool shift) const { return shiftOverride ? shiftOverrideValue : shift; }
    Object3D* objectOf(const Handler3D* handle) const;
    HandlerOwner* editorOf(const Handler3D* handle) const;
    void dropHandle(Handler3D* handle);
    // Drag steps by kind; false when the step is skipped.
    bool rotationStep(Handler3D* h, const QPoint& m, bool shift, meshkernel::xform& M);
    void limitTravel(Handler3D* h, bool shift, float& delta);
    // What a drag knows its handle by across calls out, which may delete it.
    struct ActiveId {
        QString name;
        Object3D* object;
        HandlerOwner* editor;
    };
    ActiveId idOf(const Handler3D* h) const;
    // The active handle if it is still the one of the id, else null.
    Handler3D* activeAgain(const ActiveId& id) const;
    void applyToObject(const meshkernel::xform& M, bool frameOnly);
    // The editor's two update slots; the handle still active after them, or null.
    Handler3D* applyToEditorHandle(const meshkernel::xform& M, const ActiveId& id);
    meshkernel::point pickRayOrigin(const meshkernel::point& screen) const;

    HandleHost* scene;
    std::multimap<Object3D*, Handler3D*> objectHandles;
    std::map<Handler3D*, Object3D*> handleObject;
    std::multimap<HandlerOwner*, Handler3D*> editorHandles;
    std::map<Handler3D*, HandlerOwner*> handleEditor;
    std::vector<Handler3D*> currentHandles;
    std::vector<Handler3D*> pickableHandles;
    std::vector<meshkernel::point> pickPoints;
    float handleSize = 0;
    std::unique_ptr<meshkernel::KDtree> pickTree;
    meshkernel::point viewDirection;
    Handler3D* activeHandle = nullptr;
    float accumulatedValue = 0;
    // GUI thread only, so a plain vector.
    meshkernel::point accumulatedTranslation;
    int activeKind = -1;
    bool shiftOverride = false;
    bool shiftOverrideValue = false;
    Disk3D* refDisk = nullptr;
    Axis3D* refFrom = nullptr;
    Axis3D* refTo = nullptr;
    Axis3D* refToothAxis = nullptr;
    Marker3D* refCR = nullptr;
    // The current direction of a rotation, for "RefTo" once the step has moved the handle.
    meshkernel::point refToDirection;
};
