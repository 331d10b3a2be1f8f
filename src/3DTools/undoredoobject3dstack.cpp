/*
 * Each record holds a reference to a scene element, or to a list of them, and for mesh, colour and
 * name changes also an owned payload with the value to put back. Recording appends to the undo
 * list, empties the redo list and trims old steps; replaying exchanges the payload with the
 * element's present value and appends the inverse to the opposite list. Records tagged first,
 * middle and last form one step, replayed by step and playUndoRedoChange calling each other.
 * References and payloads move on to the inverse, so they are given up only when a record is
 * trimmed, cleared or discarded. With a null scene, recording and replay are refused.
 */
#include "3DTools/undoredoobject3dstack.h"

#include <easylogging++.h>

#include <QColor>
#include <algorithm>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"

using Change = Object3DChange;
using ObjectList = std::vector<Object3D*>;

namespace {

// Undo starts with a group's last record, and that record's inverse ends up on top of the redo
// list. Redo meets it first, so it has to carry the first tag there; middle and single tags read
// the same both ways.
int inverseTag(int tag) {
    if (tag == Change::FirstTag) return Change::LastTag;
    if (tag == Change::LastTag) return Change::FirstTag;
    return tag;
}

// Whether a record of this tag hands the step on to the next record in the given direction.
bool continuesGroup(int tag, bool undo) {
    // Undo runs from the last tag down to the first and stops there; redo runs from the first tag
    // to the last.
    return undo ? (tag == Change::MiddleTag || tag == Change::LastTag)
                : (tag == Change::FirstTag || tag == Change::MiddleTag);
}

// Whether a record of this tag can be the next record of a group being replayed in that direction.
bool belongsToGroup(int tag, bool undo) {
    // Guards against a group with a missing end: undoing a middle record that lies on top of a
    // single one stops instead of undoing that step as well.
    return undo ? (tag == Change::FirstTag || tag == Change::MiddleTag)
                : (tag == Change::MiddleTag || tag == Change::LastTag);
}

// How many records at the old end of the list form its oldest step. A group whose closing record has
// not come yet takes the whole rest of the list.
qsizetype oldestStepLength(const QList<Change>& list) {
    if (list.isEmpty()) return 0;
    // A single record, or a last one without its group, is a step of its own.
    if (list[0].tag != Change::FirstTag && list[0].tag != Change::MiddleTag) return 1;
    // The tags first, middle, last, single give 3; first, middle, single give 2, because the
    // single record starts another step.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list[i].tag == Change::LastTag) return i + 1;
        // A group that was never closed ends where the next step starts.
        if (list[i].tag == Change::SingleTag || list[i].tag == Change::FirstTag) return i;
    }
    return list.size();
}

// Calls f with the record's element as its own type; false for a kind that names no single element.
template <class F>
bool visitElement(int kind, void* object, F&& f) {
    // The pointer has lost its type, and the cast checks nothing, so a record's kind must match
    // the element it was made with. ObjectGroupKind ends in the default branch, and callers handle
    // it before they come here.
    switch (kind) {
        case Change::ObjectKind:
            f(static_cast<Object3D*>(object));
            return true;
        case Change::PlaneKind:
            f(static_cast<Plane3D*>(object));
            return true;
        case Change::AxisKind:
            f(static_cast<Axis3D*>(object));
            return true;
        case Change::CurveKind:
            f(static_cast<Curve3D*>(object));
            return true;
        case Change::MarkerKind:
            f(static_cast<Marker3D*>(object));
            return true;
        case Change::LabelKind:
            f(static_cast<Label3D*>(object));
            return true;
        case Change::MeasureKind:
            f(static_cast<Measure3D*>(object));
            return true;
        default:
            return false;
    }
}

// Where the kinds differ in how they show their colour and name.
template <class T>
QColor colourOf(const T* e) {
    return e->getColor();
}
// The object's own colour: getColor() answers red while the object collides, and putting that back
// later would paint the object red for good.
QColor colourOf(const Object3D* e) {
    // Clamping keeps values outside 0 to 1 from giving an invalid QColor. The fraction is cut off,
    // so 0.5 becomes 127.
    auto channel = [](float c) { return std::clamp(int(c * 255.0f), 0, 255); };
    return QColor(channel(e->color[0]), channel(e->color[1]), channel(e->color[2]), 255);
}
// For a label the colour that is recorded and restored is its fill colour.
QColor colourOf(const Label3D* e) {
    return e->fillColor;
}
template <class T>
void setColourOf(T* e, const QColor& c) {
    e->setColor(c);
}
void setColourOf(Label3D* e, const QColor& c) {
    e->setFillColor(c);
}

// The plain overloads that follow win over this template for their own types, as a non-template is
// preferred when both match equally. They serve the kinds whose name is read and written as a
// field.
template <class T>
QString nameOf(const T* e) {
    return e->getName();
}
template <class T>
void setNameOf(T* e, const QString& n) {
    e->setName(n);
}
QString nameOf(const Object3D* e) {
    return e->name;
}
void setNameOf(Object3D* e, const QString& n) {
    e->name = n;
}
QString nameOf(const Marker3D* e) {
    return e->name;
}
void setNameOf(Marker3D* e, const QString& n) {
    e->name = n;
}
QString nameOf(const Label3D* e) {
    return e->name;
}
void setNameOf(Label3D* e, const QString& n) {
    e->name = n;
}

// One overload per element type lets the generic lambda in applyAddedOrRemoved use a single name.
// A new kind needs a takeOut, a putBack and a case in visitElement.
void takeOut(CustomOpenGLScene* s, Object3D* e) {
    s->removeObject3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Plane3D* e) {
    s->removePlane3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Axis3D* e) {
    s->removeAxis3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Curve3D* e) {
    s->removeCurve3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Marker3D* e) {
    s->removeMarker3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Label3D* e) {
    s->removeLabel3D(e, true);
}
void takeOut(CustomOpenGLScene* s, Measure3D* e) {
    s->removeMeasure3D(e, true);
}
void putBack(CustomOpenGLScene* s, Object3D* e) {
    s->insertObject3D(e);
}
void putBack(CustomOpenGLScene* s, Plane3D* e) {
    s->insertPlane3D(e);
}
void putBack(CustomOpenGLScene* s, Axis3D* e) {
    s->insertAxis3D(e);
}
void putBack(CustomOpenGLScene* s, Curve3D* e) {
    s->insertCurve3D(e);
}
void putBack(CustomOpenGLScene* s, Marker3D* e) {
    s->insertMarker3D(e);
}
void putBack(CustomOpenGLScene* s, Label3D* e) {
    s->insertLabel3D(e);
}
void putBack(CustomOpenGLScene* s, Measure3D* e) {
    s->insertMeasure3D(e);
}

// Gives back the references taken when the change was recorded. A group's list belongs to the
// record and is deleted with it; an object listed twice was retained twice and is released twice.
void releaseElements(Change& change) {
    if (change.kind == Change::ObjectGroupKind) {
        auto* list = static_cast<ObjectList*>(change.object);
        for (Object3D* object : *list)
            object->release();
        delete list;
        return;
    }
    visitElement(change.kind, change.object, [](auto* e) { e->release(); });
}

// The payload is an untyped pointer, so the action decides which type is deleted. A new action
// with a payload needs its own case here, or the payload is never freed.
void deletePayload(Change& change) {
    switch (change.action) {
        case Change::MeshAction:
            delete static_cast<meshkernel::Mesh*>(change.payload);
            break;
        case Change::ColourAction:
            delete static_cast<QColor*>(change.payload);
            break;
        case Change::NameAction:
            delete static_cast<QString*>(change.payload);
            break;
        default:
            break;
    }
    change.payload = nullptr;
}

}  // namespace

UndoRedoObject3DStack::UndoRedoObject3DStack() = default;

UndoRedoObject3DStack::~UndoRedoObject3DStack() {
    // Without a scene the elements may be gone already; the records are then left as they are.
    if (!enabled) return;
    clearUndo();
    clearRedo();
}

// A null scene switches the stack off but leaves the records in their lists, and the clearing
// loops do not touch them while it is off.
void UndoRedoObject3DStack::setScene(CustomOpenGLScene* newScene) {
    scene = newScene;
    enabled = scene != nullptr;
}

// --- recording ---

bool UndoRedoObject3DStack::addMeshChange(Object3D* element, const QString& description, int tag) {
    if (!enabled) return false;
    if (!element || !element->mesh) {
        LOG(WARNING) << "Undo: no mesh to record for \"" << description.toStdString() << "\"";
        return false;
    }
    // The copy is taken from the mesh as it is now, so the call has to come before the edit;
    // afterwards it would record the edited state. The reference keeps the element alive for as
    // long as the record exists.
    record({Change::MeshAction, Change::ObjectKind, element->retain(), new meshkernel::Mesh(*element->mesh),
            tag, description});
    return true;
}

bool UndoRedoObject3DStack::addObjectAdded(Object3D* element, const QString& description, int tag) {
    if (!enabled) return false;
    if (!element) {
        LOG(WARNING) << "Undo: no element to record for \"" << description.toStdString() << "\"";
        return false;
    }
    // No payload is needed: undo takes the element out of the scene and redo puts the same one
    // back, kept alive by the record's reference in between.
    record({Change::AddedAction, Change::ObjectKind, element->retain(), nullptr, tag, description});
    return true;
}

bool UndoRedoObject3DStack::addObjectsAdded(const QList<Object3D*>& elements, const QString& description,
                                            int tag) {
    if (!enabled) return false;
    auto* list = new ObjectList;
    // Null entries are skipped, and a list with nothing else in it is refused below; no reference
    // has been taken in that case.
    for (Object3D* element : elements)
        if (element) list->push_back(element->retain());
    if (list->empty()) {
        delete list;
        LOG(WARNING) << "Undo: no elements to record for \"" << description.toStdString() << "\"";
        return false;
    }
    record({Change::AddedAction, Change::ObjectGroupKind, list, nullptr, tag, description});
    return true;
}

void UndoRedoObject3DStack::record(Object3DChange change) {
    // Appending before trimming makes the new record count towards the limit. The redo records go
    // because they continue from a state that this edit has left behind.
    undoList.append(change);
    clearRedo();
    trimUndoList();
    emitState();
}

// Whole steps go from the old end: dropping only the first records of a group would leave a tail whose
// replay runs on into whatever step lies next to it. The newest step stays, even a group longer than
// the limit, until the next step is recorded.
void UndoRedoObject3DStack::trimUndoList() {
    // With a limit of 3, a list of first, last, single, single loses its two oldest records
    // together and ends with 2. A limit of zero or less turns trimming off.
    while (limit > 0 && undoList.size() > limit) {
        const qsizetype count = oldestStepLength(undoList);
        // The oldest step is the whole list, so it is also the newest and stays.
        if (count >= undoList.size()) return;
        for (qsizetype i = 0; i < count; ++i) {
            Change change = undoList.takeFirst();
            disposeChange(change);
        }
    }
}

// --- replay ---

void UndoRedoObject3DStack::undo() {
    step(Direction::Undo);
}

void UndoRedoObject3DStack::redo() {
    step(Direction::Redo);
}

void UndoRedoObject3DStack::step(Direction direction) {
    if (!enabled) {
        emit canUndoSignal(false);
        emit canRedoSignal(false);
        return;
    }
    QList<Change>& from = direction == Direction::Undo ? undoList : redoList;
    QList<Change>& to = direction == Direction::Undo ? redoList : undoList;
    if (from.isEmpty()) {
        emitState();
        return;
    }
    // The record must be off the list before it is played, because the play looks at the list's
    // new last record to decide whether the group goes on.
    Change change = from.takeLast();
    Change inverse;
    playUndoRedoChange(change, direction, inverse);
    // The group's earlier records were replayed inside the call, so their inverses are in place already.
    to.append(inverse);
    // Nested calls come through here as well, so replaying a group of three emits the state three
    // times.
    emitState();
}

void UndoRedoObject3DStack::playUndoRedoChange(Object3DChange& change, Direction direction,
                                               Object3DChange& inverse) {
    const bool undo = direction == Direction::Undo;
    // The inverse keeps the action and the kind, since the direction of the replay tells what to
    // do with them. It takes over the element pointer with its reference, so nothing is retained
    // again.
    inverse = {change.action,          change.kind,       change.object, nullptr,
               inverseTag(change.tag), change.description};

    switch (change.action) {
        case Change::AddedAction:
        case Change::RemovedAction:
            // True means out of the scene: undoing an addition or redoing a removal. Redoing an
            // addition or undoing a removal puts the element back.
            applyAddedOrRemoved(change, (change.action == Change::AddedAction) == undo);
            break;
        case Change::MeshAction:
            if (change.kind == Change::ObjectKind && change.payload) {
                auto* object = static_cast<Object3D*>(change.object);
                // The meshes change hands; neither is copied.
                inverse.payload = object->mesh;
                // The element's own mesh pointer is saved before this call puts the record's mesh
                // in its place.
                object->setMesh(static_cast<meshkernel::Mesh*>(change.payload));
            } else {
                LOG(WARNING) << "Undo: mesh record without a mesh element, \""
                             << change.description.toStdString() << "\"";
                // The payload goes along unused, so that it is still freed when the inverse is
                // disposed of.
                inverse.payload = change.payload;
            }
            change.payload = nullptr;
            break;
        case Change::ColourAction:
            applyColour(change, inverse);
            break;
        case Change::NameAction:
            applyName(change, inverse);
            break;
        default:
            LOG(WARNING) << "Undo: unknown action " << change.action;
            break;
    }
    // The reference now belongs to the inverse; left here as well, it would have two owners.
    change.object = nullptr;

    if (!continuesGroup(change.tag, undo)) return;
    // Only a record of the same group carries the step on; a record of another step ends it.
    const QList<Change>& next = undo ? undoList : redoList;
    // This runs before step has appended the present inverse, so the inverses of a group are
    // appended from the innermost call outwards and the record played first ends on top.
    if (!next.isEmpty() && belongsToGroup(next.last().tag, undo)) step(direction);
}

void UndoRedoObject3DStack::applyAddedOrRemoved(const Object3DChange& change, bool out) {
    // The generic lambda is compiled once per element type, and overload resolution then picks the
    // matching scene call.
    auto apply = [this, out](auto* e) { out ? takeOut(scene, e) : putBack(scene, e); };
    if (change.kind == Change::ObjectGroupKind) {
        for (Object3D* object : *static_cast<ObjectList*>(change.object))
            apply(object);
        return;
    }
    if (!visitElement(change.kind, change.object, apply))
        LOG(WARNING) << "Undo: unknown element kind " << change.kind;
}

void UndoRedoObject3DStack::applyColour(Object3DChange& change, Object3DChange& inverse) {
    auto* colour = static_cast<QColor*>(change.payload);
    change.payload = nullptr;
    QColor current;
    // A null payload stops the condition before the element is touched. The present colour has to
    // be read before the new one is set, or there would be nothing to put into the inverse.
    if (!colour || !visitElement(change.kind, change.object, [&](auto* e) {
            current = colourOf(e);
            setColourOf(e, *colour);
        })) {
        LOG(WARNING) << "Undo: colour record of kind " << change.kind << " without a colour element";
        // An unusable payload moves to the inverse, which keeps it owned until it is disposed of.
        inverse.payload = colour;
        return;
    }
    inverse.payload = new QColor(current);
    delete colour;
}

void UndoRedoObject3DStack::applyName(Object3DChange& change, Object3DChange& inverse) {
    auto* name = static_cast<QString*>(change.payload);
    change.payload = nullptr;
    QString current;
    // The same exchange as for colours: read the present name, set the recorded one, and hand the
    // old name to the inverse.
    if (!name || !visitElement(change.kind, change.object, [&](auto* e) {
            current = nameOf(e);
            setNameOf(e, *name);
        })) {
        LOG(WARNING) << "Undo: name record of kind " << change.kind << " without a named element";
        inverse.payload = name;
        return;
    }
    inverse.payload = new QString(current);
    delete name;
}

// --- state and clearing ---

bool UndoRedoObject3DStack::canUndo() const {
    return enabled && !undoList.isEmpty();
}

bool UndoRedoObject3DStack::canRedo() const {
    return enabled && !redoList.isEmpty();
}

void UndoRedoObject3DStack::emitState() {
    emit canUndoSignal(canUndo());
    emit canRedoSignal(canRedo());
}

void UndoRedoObject3DStack::clear() {
    // While the stack is off this returns without a signal, unlike clearUndo and clearRedo, which
    // emit theirs even then.
    if (!enabled) return;
    clearUndo();
    clearRedo();
}

void UndoRedoObject3DStack::clearUndo() {
    // The check on enabled keeps elements from being released when there is no scene and they may
    // no longer exist.
    while (enabled && !undoList.isEmpty()) {
        Change change = undoList.takeLast();
        disposeChange(change);
    }
    emit canUndoSignal(false);
}

void UndoRedoObject3DStack::clearRedo() {
    while (enabled && !redoList.isEmpty()) {
        Change change = redoList.takeLast();
        disposeChange(change);
    }
    emit canRedoSignal(false);
}

void UndoRedoObject3DStack::discardLast(bool undoSide) {
    if (!enabled) return;
    if (undoSide) {
        // One record is dropped, whatever its tag, so a group loses only its newest part. The redo
        // side is emptied completely.
        if (!undoList.isEmpty()) {
            Change change = undoList.takeLast();
            disposeChange(change);
        }
    } else {
        clearRedo();
    }
    emitState();
}

void UndoRedoObject3DStack::disposeChange(Object3DChange& change) {
    // Both pointers are null afterwards, so disposing of the same record again does nothing.
    deletePayload(change);
    if (change.object) releaseElements(change);
    change.object = nullptr;
}
