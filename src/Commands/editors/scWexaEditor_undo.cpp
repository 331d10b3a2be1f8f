// The Wexa editor's own history of handle moves: each finished drag records the pose its handle had
// before; undo puts a handle back into a recorded pose and redo does the reverse, each moving the net
// point with its handle, rebuilding the shape and storing the net.
#include "3DObjects/Handler3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scWexaEditor.h"

scWexaEditor::HandlerPose scWexaEditor::poseOf(const Handler3D* h) const {
    return {h->getPosition(), h->getPivot(), h->getCentre(), h->getAxisX(), h->getAxisY(), h->getAxisZ()};
}

void scWexaEditor::refreshPoses() {
    for (auto it = poseByName.begin(); it != poseByName.end(); ++it)
        if (const Handler3D* h = handlerByName.value(it.key())) it.value() = poseOf(h);
}

void scWexaEditor::emitHistoryState() {
    emit undoEnabled(!undoList.isEmpty());
    emit redoEnabled(!redoList.isEmpty());
}

void scWexaEditor::transformHandlerCompleted(const QString& hid) {
    if (!poseByName.contains(hid)) return;
    undoList.append({hid, poseByName.value(hid)});
    refreshPoses();
    redoList.clear();
    modified = true;
    saveNet();
    emitHistoryState();
}

bool scWexaEditor::applyPose(const HandlerChange& change) {
    Handler3D* h = handlerByName.value(change.name);
    const int idx = HandlerOwner::handlerNumber(change.name);
    if (!h || idx < 0 || idx >= kNetPoints || std::size_t(idx) >= handlers.size() || !netIsComplete())
        return false;
    h->setPosition(change.pose.position);
    h->setAxes(change.pose.axisX, change.pose.axisY, change.pose.axisZ);
    h->setCentre(change.pose.centre);
    h->setPivot(change.pose.pivot);
    refreshPoses();
    rows[std::size_t(idx / kRowPoints)][std::size_t(idx % kRowPoints)] =
        handlers[std::size_t(idx)]->getPosition();
    updateModel(false);
    scene->update();
    saveNet();
    return true;
}

void scWexaEditor::undoHandlerChange() {
    if (!undoList.isEmpty()) {
        const HandlerChange change = undoList.takeLast();
        redoList.append({change.name, poseByName.value(change.name)});
        applyPose(change);
    }
    modified = !undoList.isEmpty();
    emitHistoryState();
}

void scWexaEditor::redoHandlerChange() {
    if (!redoList.isEmpty()) {
        const HandlerChange change = redoList.takeLast();
        undoList.append({change.name, poseByName.value(change.name)});
        // A redo brings a change back, so the shape differs from the one built before the editor opened.
        if (applyPose(change)) modified = true;
    }
    emitHistoryState();
}
