// The scene's layer over the handler controller: registering and removing the handles of objects and
// scene editors, numeric moves through a handle, the Shift override, and the handle signals that the
// controller raises through the scene.
#include "3DObjects/HandlerController.h"
#include "3DView/customopenglscene.h"
#include "3DView/scene_elements.h"
#include "MeshKernel/Mesh.h"

using meshkernel::point;

// Passes handle work to handlerController and turns the outcome into Qt signals. Methods that add
// or remove handles change the controller first and emit interactionModeChanged afterwards, so a
// slot that asks hasHandlers sees the new state. A numeric move goes down the same way and ends in
// undo, change and repaint notices. The notify methods run in the opposite direction: they re-emit
// their arguments as scene signals and change no state.
Handler3D* CustomOpenGLScene::addObjectHandler(Object3D* object, int kind, bool enabled) {
    // The handle's frame, reference point and radius are read from the mesh, so without one the
    // caller gets nullptr and no signal is emitted.
    if (!object || !object->mesh) return nullptr;
    const meshkernel::Mesh* mesh = object->mesh;
    // The radius as stored: a handle follows the sphere its object was last measured with.
    Handler3D* handle = handlerController->addObjectHandler(
        object, kind, mesh->getFrameOrigin(), mesh->getFrameAxisX(), mesh->getFrameAxisY(),
        mesh->getFrameAxisZ(), mesh->getReferencePoint(), mesh->bounding_sphere.r);
    // Takes the object, not the new handle: the flag is given for the object's handles as a group.
    handlerController->setObjectHandlersEnabled(object, enabled);
    handlerController->refreshHandlers();
    emit interactionModeChanged();
    return handle;
}

// Unlike the two editor removals below, this also announces a change of the undo state.
void CustomOpenGLScene::removeObjectHandlers(Object3D* object) {
    handlerController->removeObjectHandlers(object);
    emit undoRedoStateChanged();
    emit interactionModeChanged();
}

bool CustomOpenGLScene::hasObjectHandlers(Object3D* object) const {
    return handlerController->hasObjectHandlers(object);
}

// Answers false while there is no controller, which lets dispatchPick ask this before it
// dereferences handlerController.
bool CustomOpenGLScene::hasHandlers() const {
    return handlerController && handlerController->hasHandlers();
}

// An editor has no mesh to read a frame from, so the caller supplies position, axes, reference and
// size. Enabling goes by owner, as it does by object above.
Handler3D* CustomOpenGLScene::addEditorHandler(HandlerOwner* owner, int kind, const QString& name,
                                               const point& position, const point& axisX, const point& axisY,
                                               const point& axisZ, const point& reference, float size,
                                               bool flag, const point& extra) {
    Handler3D* handle = handlerController->addEditorHandler(owner, kind, name, position, axisX, axisY, axisZ,
                                                            reference, size, flag, extra);
    handlerController->setEditorHandlersEnabled(owner, true);
    emit interactionModeChanged();
    return handle;
}

// Same sequence as addEditorHandler, with a number in place of the name.
Handler3D* CustomOpenGLScene::addNumberedEditorHandler(HandlerOwner* owner, int kind, int number,
                                                       const point& position, const point& axisX,
                                                       const point& axisY, const point& axisZ,
                                                       const point& reference, float size, bool flag,
                                                       const point& extra) {
    Handler3D* handle = handlerController->addNumberedEditorHandler(
        owner, kind, number, position, axisX, axisY, axisZ, reference, size, flag, extra);
    handlerController->setEditorHandlersEnabled(owner, true);
    emit interactionModeChanged();
    return handle;
}

void CustomOpenGLScene::removeEditorHandler(HandlerOwner* owner, Handler3D* handle) {
    handlerController->removeEditorHandler(owner, handle);
    emit interactionModeChanged();
}

void CustomOpenGLScene::removeEditorHandlers(HandlerOwner* owner) {
    handlerController->removeEditorHandlers(owner);
    emit interactionModeChanged();
}

// An empty description from the controller means that nothing is to be reported: the result is
// false, with no signal and no repaint. Otherwise the description becomes the argument of
// objectChanged.
bool CustomOpenGLScene::moveByHandler(Handler3D* handle, bool frameOnly, float value) {
    const QString description = handlerController->activateHandler(handle, frameOnly, value);
    if (description.isEmpty()) return false;
    // Comes before the signals, so that a slot which picks a handle at once works on the updated
    // tree.
    handlerController->updatePickTree();
    emit undoRedoStateChanged();
    emit objectChanged(description);
    requestRepaint();
    return true;
}

// With on false the shift argument is ignored.
void CustomOpenGLScene::setHandlerShiftOverride(bool on, bool shift) {
    if (on)
        handlerController->setShiftOverride(shift);
    else
        handlerController->clearShiftOverride();
}

void CustomOpenGLScene::notifyHandlerSelected(int htype) {
    emit handlerSelected(htype);
}

void CustomOpenGLScene::notifyHandlerTranslation(int htype, float value) {
    emit handlerTranslation(htype, value);
}

void CustomOpenGLScene::notifyHandlerRotation(int htype, float radians) {
    emit handlerRotation(htype, radians);
}

void CustomOpenGLScene::notifyHandlerMovement(int htype, const point& d) {
    emit handlerMovement(htype, d[0], d[1], d[2]);
}

void CustomOpenGLScene::notifyHandlerTransform(meshkernel::xform xf) {
    emit handlerTransform(xf);
}

void CustomOpenGLScene::notifyHandlerMovementCompleted(int htype) {
    emit handlerMovementCompleted(htype);
}
