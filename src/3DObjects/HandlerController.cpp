// Handle sets: creation and placement, removal, enabling, the current list, the pick tree and the
// reference glyphs.
#include "3DObjects/HandlerController.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Disk3D.h"
#include "3DObjects/HandleHost.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/HandlerOwner.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

using meshkernel::point;

namespace {

// Indexed by kind, so the order must follow the kind numbers. The suffix ends up in the handle's
// name, and filedUnder finds an existing handle by that name.
const char* const kSuffixes[17] = {"_VIEWPAN",  "_VIEWROTATION",   "_ROTXY",       "_ROTYZ",     "_ROTZX",
                                   "_TRNX",     "_TRNY",           "_TRNZ",        "_TIP",       "_TORQUE",
                                   "_ROTATION", "_LINGUALBUCCALL", "_MESIODISTAL", "_EXTRUSION", "_TRNXY",
                                   "_TRNXZ",    "_TRNYZ"};

// Colours of object handles by kind; editor handles have a table of their own, in which kind 2,
// for one, is green instead of blue. A colour is passed on only when a handle is created, so a
// handle found again keeps the one it has.
const QColor kObjectColours[17] = {Qt::yellow, Qt::red,   Qt::blue,    Qt::red,  Qt::green, Qt::red,
                                   Qt::green,  Qt::blue,  Qt::red,     Qt::blue, Qt::green, Qt::blue,
                                   Qt::red,    Qt::green, Qt::magenta, Qt::cyan, Qt::gray};

bool isToothKind(int kind) {
    return kind >= 8 && kind <= 13;
}

// The foot of the origin on the line through the centre along Z: the pivot of the tooth handles.
point toothFoot(const point& origin, const point& centre, const point& axisZ) {
    // Projects origin - centre onto axisZ. With centre (1, 2, 0), origin (4, 6, 5) and Z (0, 0, 1)
    // the dot product is 5 and the foot is (1, 2, 5). axisZ must be of unit length: at twice that
    // the offset would come out four times too long.
    return centre + axisZ * meshkernel::dot(origin - centre, axisZ);
}

// Where a tooth handle sits, its pivot and radius, for a frame of radius s.
void toothPlacement(int kind, const point& foot, const point& axisX, const point& axisZ, float s,
                    point& position, float& radius) {
    // Extra reach beyond s for kinds 8 to 13, so kind must lie in that range or the index leaves
    // the table.
    static const float kReach[6] = {1, 2, 1, 2.5f, 4, 3.5f};
    radius = s + kReach[kind - 8];
    // Kinds 8, 9 and 13 share the line along Z, the other three the line along -X; on each line
    // the reaches differ, which keeps the handles apart. For s = 5, kind 9 sits at foot + 7 Z and
    // kind 13 at foot + 8.5 Z, while kind 11 sits at foot - 7.5 X.
    const bool alongZ = kind == 8 || kind == 9 || kind == 13;
    position = alongZ ? foot + axisZ * radius : foot - axisX * radius;
}

// The owner's own handle of the name, or null: asking again for a handle it has gives that handle back.
template <class Owner>
Handler3D* filedUnder(const std::multimap<Owner*, Handler3D*>& handles, Owner* owner, const QString& name) {
    // Only this owner's entries are searched, so a handle of the same name under another owner is
    // not taken for it.
    auto [first, last] = handles.equal_range(owner);
    for (auto it = first; it != last; ++it)
        if (it->second->name == name) return it->second;
    return nullptr;
}

}  // namespace

HandlerController::HandlerController(HandleHost* owner) : scene(owner) {}

// Everything is removed through the scene, which must therefore still exist here. The watched
// objects must exist too, because forgetAll calls removeWatcher on them.
HandlerController::~HandlerController() {
    if (refCR) scene->removeMarker3D(refCR, true);
    if (refDisk) scene->removeDisk3D(refDisk, true);
    for (Axis3D* axis : {refFrom, refTo, refToothAxis})
        if (axis) scene->removeAxis3D(axis, true);
    scene->deleteAllHandlers();
    forgetAll();
}

// Drops the records without deleting a handle or glyph. The glyph pointers become null until
// ensureReferenceGlyphs looks the glyphs up by name again.
void HandlerController::forgetAll() {
    // upper_bound jumps over the remaining handles of the same object, so removeWatcher is called
    // once per object however many handles it has. The loop needs the map intact, hence the clear
    // comes after it.
    for (auto it = objectHandles.begin(); it != objectHandles.end();
         it = objectHandles.upper_bound(it->first))
        it->first->removeWatcher(this);
    objectHandles.clear();
    handleObject.clear();
    editorHandles.clear();
    handleEditor.clear();
    currentHandles.clear();
    pickableHandles.clear();
    pickPoints.clear();
    pickTree.reset();
    activeHandle = nullptr;
    refDisk = nullptr;
    refFrom = refTo = refToothAxis = nullptr;
    refCR = nullptr;
}

// Looks each glyph up by name before adding it, so repeated calls create no duplicates. Only a
// newly added glyph is hidden; one that the scene already has keeps its present visibility.
void HandlerController::ensureReferenceGlyphs() {
    const point o(0, 0, 0), z(0, 0, 1);
    refDisk = scene->getDisk3D("RefDisk");
    if (!refDisk) {
        refDisk = scene->addDisk3D(o, z, 10, Qt::black, "RefDisk", 0.2f);
        refDisk->setVisible(false);
    }
    auto axis = [&](const char* name, const QColor& colour, int width) {
        Axis3D* a = scene->getAxis3D(name);
        if (!a) {
            a = scene->addAxis3D(o, z, 10, colour, width, name);
            a->persistent = false;
            a->setSeeThrough(true);
            a->setVisible(false);
        }
        return a;
    };
    refFrom = axis("RefFrom", Qt::black, 2);
    refTo = axis("RefTo", Qt::black, 1);
    refToothAxis = axis("RefToothAxis", Qt::red, 4);
    refCR = scene->getMarker3D("RefCR");
    if (!refCR) {
        refCR = scene->addMarker3D(o, 0.3f, Qt::gray, "RefCR", QString(), QString(), 1.0f);
        refCR->setSeeThrough(true);
        refCR->setVisible(false);
    }
}

// A handle the owner had already is filed once only.
Handler3D* HandlerController::registerObjectHandle(Object3D* object, Handler3D* handle) {
    // handleObject is the reverse of objectHandles and tells whether the handle is filed. The
    // multimap itself would accept the same pair twice, and removal would then call dropHandle
    // twice on one handle.
    if (!handleObject.count(handle)) {
        object->addWatcher(this);
        objectHandles.emplace(object, handle);
        handleObject[handle] = object;
    }
    return handle;
}

// Keeps editorHandles and its reverse map handleEditor in step. Unlike an object, an editor gets
// no watcher here.
Handler3D* HandlerController::registerEditorHandle(HandlerOwner* editor, Handler3D* handle) {
    if (!handleEditor.count(handle)) {
        editorHandles.emplace(editor, handle);
        handleEditor[handle] = editor;
    }
    return handle;
}

// Picks position, pivot, radius and limit by kind, then creates the handle or reuses the one of
// the same name. A reused handle gets the new frame, but its position stays, since setFrame does
// not write it; placeObjectHandlers does. The result is null for a null object, a kind outside 0
// to 16 or when the scene returns no handle.
Handler3D* HandlerController::addObjectHandler(Object3D* object, int kind, const point& O, const point& X,
                                               const point& Y, const point& Z, const point& C, float s) {
    if (!object || kind < 0 || kind > 16) return nullptr;
    ensureReferenceGlyphs();
    const point F = toothFoot(O, C, Z);
    handleSize = 0.3f;
    point position = O, pivot = O;
    // The -1 means no change: setTravelLimit ignores values that are not positive, so a new handle
    // of a kind without a limit stays at 0, which is none.
    float radius = s, limit = -1;
    switch (kind) {
        case 0:
            handleSize = 0.02f * s;
            break;
        case 1:
            position = O + Z * 5.0f;
            break;
        // A rotation handle is set off at a right angle to the axis it turns about, so that
        // position - pivot gives its arrow a tangent. With O at the origin and s = 10, kind 2 sits
        // at (0, 10, 0) and its arrow runs along X.
        case 2:
            handleSize = 0.02f * s;
            position = O + Y * s;
            break;
        case 3:
            handleSize = 0.02f * s;
            position = O + Z * s;
            break;
        case 4:
            handleSize = 0.02f * s;
            position = O + X * s;
            break;
        case 5:
        case 6:
        case 7: {
            handleSize = 0.02f * s;
            const point& axis = kind == 5 ? X : kind == 6 ? Y : Z;
            // Works out to 1.3 s from O: for s = 10 the size is 0.2 and the distance 13, clear of
            // the rotation handles at 10.
            position = O + axis * (s + 15 * handleSize);
            break;
        }
        case 14:
        case 15:
        case 16:
            pivot = point(0, 0, 0);
            break;
        // Only kinds 8 to 13 get here, as the range was checked on entry and the other kinds have
        // cases; toothPlacement relies on this.
        default:
            pivot = F;
            toothPlacement(kind, F, X, Z, s, position, radius);
            // Radians for the rotations, 0.5 for kinds 8 and 9 and a quarter turn for kind 10;
            // model units for the translations 11 to 13.
            limit = kind <= 9 ? 0.5f : kind == 10 ? 1.5708f : 2.0f;
            break;
    }
    const QString name = object->name + kSuffixes[kind];
    Handler3D* handle = filedUnder(objectHandles, object, name);
    if (!handle) handle = scene->newHandler3D(kind, position, handleSize, kObjectColours[kind], name, 1);
    if (!handle) return nullptr;
    handle->setFrame(pivot, X, Y, Z, C, radius);
    handle->setTravelLimit(limit);
    return registerObjectHandle(object, handle);
}

// Editor counterpart of addObjectHandler. With placeByKind the kind decides the place and offset
// is ignored; without it the handle goes to O + offset. No travel limit is set, so a new handle
// has none.
Handler3D* HandlerController::addEditorHandler(HandlerOwner* editor, int kind, const QString& suffix,
                                               const point& O, const point& X, const point& Y, const point& Z,
                                               const point& centre, float s, bool placeByKind,
                                               const point& offset) {
    if (!editor || kind < 0 || kind > 16) return nullptr;
    ensureReferenceGlyphs();
    handleSize = 0.3f;
    QColor colour = Qt::black;
    point position = placeByKind ? O : O + offset, pivot = O;
    QString name = editor->getName();
    // Tooth kinds start at the model origin and get no kind suffix in the name. The caller's
    // suffix has to tell two of them apart, or the second request returns the first handle.
    if (isToothKind(kind)) {
        position = pivot = point(0, 0, 0);
    } else {
        // The empty entries stand for kinds 8 to 13, which took the branch above, and keep the
        // later kinds at their own index.
        static const QColor kEditorColours[17] = {
            Qt::yellow, Qt::red, Qt::green, Qt::red, Qt::blue, Qt::green,   Qt::red,  Qt::blue, {},
            {},         {},      {},        {},      {},       Qt::magenta, Qt::cyan, Qt::gray};
        name += kSuffixes[kind];
        colour = kind >= 14 ? kEditorColours[kind].lighter(150) : kEditorColours[kind];
        // Kind 1 keeps the fixed size 0.3, just as its distance of 5 below does not depend on s.
        if (kind != 1) handleSize = 0.02f * s;
        if (placeByKind) {
            switch (kind) {
                case 1:
                    position = O + Z * 5.0f;
                    break;
                case 2:
                    position = O + Y * s;
                    break;
                case 3:
                    position = O + Z * s;
                    break;
                case 4:
                    position = O + X * s;
                    break;
                case 5:
                    // Comes to 1.1 s, closer in than the 1.3 s of an object's handle: 11 instead
                    // of 13 for s = 10.
                    position = O + X * (s + 5 * handleSize);
                    break;
                case 6:
                    position = O + Y * (s + 5 * handleSize);
                    break;
                case 7:
                    position = O + Z * (s + 5 * handleSize);
                    break;
                default:
                    break;
            }
        }
    }
    Handler3D* handle = filedUnder(editorHandles, editor, name + suffix);
    if (!handle) handle = scene->newHandler3D(kind, position, handleSize, colour, name + suffix, 1);
    if (!handle) return nullptr;
    handle->setFrame(pivot, X, Y, Z, centre, s);
    return registerEditorHandle(editor, handle);
}

Handler3D* HandlerController::addNumberedEditorHandler(HandlerOwner* editor, int kind, int number,
                                                       const point& O, const point& X, const point& Y,
                                                       const point& Z, const point& centre, float s,
                                                       bool placeByKind, const point& offset) {
    // The number is padded with zeros to three digits, 7 giving 007; a longer one is kept whole,
    // 1234 giving 1234.
    return addEditorHandler(editor, kind, QString("%1").arg(number, 3, 10, QChar('0')), O, X, Y, Z, centre, s,
                            placeByKind, offset);
}

// Moves the handles an object already has to its mesh's present frame, with the bounding sphere's
// radius in place of s. It does not project the handles again: the pick points follow at the next
// updatePickTree.
void HandlerController::placeObjectHandlers(Object3D* object) {
    if (!object || !object->mesh) return;
    const meshkernel::Mesh* mesh = object->mesh;
    const point O = mesh->getFrameOrigin(), C = mesh->getReferencePoint();
    const point X = mesh->getFrameAxisX(), Y = mesh->getFrameAxisY(), Z = mesh->getFrameAxisZ();
    const float r = mesh->bounding_sphere.r;
    const point F = toothFoot(O, C, Z);
    auto [first, last] = objectHandles.equal_range(object);
    for (auto it = first; it != last; ++it) {
        Handler3D* h = it->second;
        const int kind = h->getKind();
        point position = O, pivot = O;
        float radius = r;
        switch (kind) {
            case 1:
            case 3:
                position = O + Z * r;
                break;
            case 2:
                position = O + Y * r;
                break;
            case 4:
                position = O + X * r;
                break;
            case 5:
                position = O + X * (r + 15 * handleSize);
                break;
            case 6:
                position = O + Y * (r + 15 * handleSize);
                break;
            case 7:
                position = O + Z * (r + 15 * handleSize);
                break;
            default:
                if (isToothKind(kind)) {
                    pivot = F;
                    toothPlacement(kind, F, X, Z, r, position, radius);
                }
                break;
        }
        h->setPlacement(position, pivot, X, Y, Z, C, radius);
    }
    // The tooth axis is one glyph shared by all objects, so it is redrawn only if it is showing
    // and this object has an enabled handle. Otherwise placing some other object would pull the
    // axis over to it.
    if (refToothAxis && refToothAxis->isVisible() && objectHasEnabledHandler(object)) showToothFrame(object);
}

// Deletes the handle and its reverse entries but leaves the multimap entry to the caller, which
// may be iterating over it. currentHandles and pickableHandles still hold the pointer afterwards,
// so a caller must finish with refreshHandlers.
void HandlerController::dropHandle(Handler3D* handle) {
    // With the active handle cleared here, the refreshHandlers that follows makes no
    // handlerSelected call for it.
    if (activeHandle == handle) activeHandle = nullptr;
    handleObject.erase(handle);
    handleEditor.erase(handle);
    scene->removeHandler3D(handle, true);
}

void HandlerController::removeObjectHandlers(Object3D* object) {
    if (!object) return;
    auto [first, last] = objectHandles.equal_range(object);
    for (auto it = first; it != last; ++it)
        dropHandle(it->second);
    // Erased only after the loop, whose iterators point into this range.
    objectHandles.erase(object);
    object->removeWatcher(this);
    if (refDisk && refDisk->isVisible()) {
        refDisk->setVisible(false);
        if (refFrom) refFrom->setVisible(false);
        if (refTo) refTo->setVisible(false);
    }
    if (refToothAxis) refToothAxis->setVisible(false);
    if (refCR) refCR->setVisible(false);
    refreshHandlers();
}

void HandlerController::removeEditorHandlers(HandlerOwner* editor) {
    auto [first, last] = editorHandles.equal_range(editor);
    for (auto it = first; it != last; ++it)
        dropHandle(it->second);
    editorHandles.erase(editor);
    refreshHandlers();
}

void HandlerController::removeEditorHandler(HandlerOwner* editor, Handler3D* handle) {
    auto [first, last] = editorHandles.equal_range(editor);
    for (auto it = first; it != last; ++it) {
        if (it->second != handle) continue;
        // Erasing invalidates the iterator, so the loop has to end after this match. A handle that
        // is not filed under this editor is left alone.
        editorHandles.erase(it);
        dropHandle(handle);
        break;
    }
    refreshHandlers();
}

// The caller must make sure that the object has a mesh and that refToothAxis and refCR are set;
// nothing is checked here.
void HandlerController::showToothFrame(Object3D* object) {
    const meshkernel::Mesh* mesh = object->mesh;
    const point O = mesh->getFrameOrigin(), C = mesh->getReferencePoint(), Z = mesh->getFrameAxisZ();
    const float r = mesh->bounding_sphere.r;
    // With C at height 0, O at height 6 along Z and r = 5, the axis starts at -2 and the last
    // value is 13 + 5 = 18. That length reaches 16, past the farthest tooth handle at 6 + 5 + 3.5
    // = 14.5. The absolute value keeps the result positive when O lies far below C.
    refToothAxis->setGeometry(C - Z * 2.0f, Z, std::abs(meshkernel::dot(O - C, Z) + r + 2) + 5);
    refToothAxis->setVisible(true);
    refCR->setPosition(C);
    refCR->setVisible(true);
}

void HandlerController::setObjectHandlersEnabled(Object3D* object, bool enabled) {
    bool tooth = false;
    auto [first, last] = objectHandles.equal_range(object);
    for (auto it = first; it != last; ++it) {
        // Enabling shows a handle whichever way it faces; the refreshHandlers at the end hides
        // those that do not face the view.
        it->second->setEnabled(enabled);
        // Only the tooth rotations, kinds 8 to 10, bring up the axis and the centre marker; an
        // object with just translations 11 to 13 does not.
        tooth = tooth || (it->second->getKind() >= 8 && it->second->getKind() <= 10);
    }
    if (!enabled) {
        if (refToothAxis) refToothAxis->setVisible(false);
        if (refCR) refCR->setVisible(false);
    } else if (tooth && object->mesh && refToothAxis && refCR) {
        showToothFrame(object);
    }
    refreshHandlers();
}

void HandlerController::setEditorHandlersEnabled(HandlerOwner* editor, bool enabled) {
    auto [first, last] = editorHandles.equal_range(editor);
    for (auto it = first; it != last; ++it)
        it->second->setEnabled(enabled);
    refreshHandlers();
}

void HandlerController::disableAll() {
    if (refToothAxis) refToothAxis->setVisible(false);
    if (refCR) refCR->setVisible(false);
    for (Handler3D* h : currentHandles)
        h->setEnabled(false);
    refreshHandlers();
}

// Rebuilds currentHandles from both multimaps, then the pick tree, and ends the selection. A
// handle just added or removed is not reflected in these lists until this runs.
void HandlerController::refreshHandlers() {
    // Has to come before activeHandle is cleared, or the editor would not be told with an empty
    // name that its handle is no longer selected. For an object's handle or none editorOf gives
    // null and nothing is called.
    if (HandlerOwner* editor = editorOf(activeHandle)) editor->handlerSelected(QString());
    currentHandles.clear();
    for (const auto& [object, h] : objectHandles)
        currentHandles.push_back(h);
    for (const auto& [editor, h] : editorHandles)
        currentHandles.push_back(h);
    updatePickTree();
    activeHandle = nullptr;
}

// Depends on the view direction and the projection, so its result holds only for the view it was
// computed from.
void HandlerController::updatePickTree() {
    pickPoints.clear();
    pickableHandles.clear();
    if (!currentHandles.empty()) {
        viewDirection = scene->getViewDirection();
        for (Handler3D* h : currentHandles) {
            // setEnabled(false) has already made a disabled handle invisible, so it can be skipped
            // whole.
            if (!h->isEnabled()) continue;
            const bool facing = h->updateFacing(viewDirection);
            if (facing) {
                const point p = scene->projectToScreen(h->getPosition());
                // Depth is set to 0 so that distances in the tree are measured on the screen
                // alone. The two lists grow together: point i belongs to pickableHandles[i].
                pickPoints.emplace_back(p[0], p[1], 0.0f);
                pickableHandles.push_back(h);
            }
            // A hidden handle stays invisible here although it was added to the pick lists above.
            h->setShown(facing);
        }
    }
    pickTree.reset();
    // With no pickable handle the tree stays null, so users of pickTree must test it first.
    if (!pickPoints.empty()) pickTree = std::make_unique<meshkernel::KDtree>(pickPoints);
}

bool HandlerController::hasObjectHandlers(Object3D* object) const {
    return objectHandles.count(object) > 0;
}

bool HandlerController::objectHasEnabledHandler(Object3D* object) const {
    auto [first, last] = objectHandles.equal_range(object);
    // An object without handles gives an empty range and so false.
    return std::any_of(first, last, [](const auto& e) { return e.second->isEnabled(); });
}

Handler3D* HandlerController::objectHandler(Object3D* object, int kind) const {
    auto [first, last] = objectHandles.equal_range(object);
    auto it = std::find_if(first, last, [kind](const auto& e) { return e.second->getKind() == kind; });
    return it == last ? nullptr : it->second;
}

Object3D* HandlerController::objectOf(const Handler3D* handle) const {
    // The map's key is a pointer to non-const, hence the cast; find only compares the pointer and
    // does not touch the handle.
    auto it = handleObject.find(const_cast<Handler3D*>(handle));
    return it == handleObject.end() ? nullptr : it->second;
}

HandlerOwner* HandlerController::editorOf(const Handler3D* handle) const {
    // A null handle is never filed, so it yields null; refreshHandlers counts on this when nothing
    // is active.
    auto it = handleEditor.find(const_cast<Handler3D*>(handle));
    return it == handleEditor.end() ? nullptr : it->second;
}
