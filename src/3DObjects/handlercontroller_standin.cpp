// Stand-in for HandlerController until the handle controller lands (see the header).
#include "3DObjects/handlercontroller_standin.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <limits>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DObjects/Handler3D.h"
#include "MeshKernel/Mesh.h"

using meshkernel::point;

namespace {

// Indexed directly by kind, so the order is fixed: an object named "A" with kind 5 gets the handle
// name "A_TRNX". Reordering entries would change which handle a name stands for.
const char* const kSuffixes[17] = {"_VIEWPAN",  "_VIEWROTATION",   "_ROTXY",       "_ROTYZ",     "_ROTZX",
                                   "_TRNX",     "_TRNY",           "_TRNZ",        "_TIP",       "_TORQUE",
                                   "_ROTATION", "_LINGUALBUCCALL", "_MESIODISTAL", "_EXTRUSION", "_TRNXY",
                                   "_TRNXZ",    "_TRNYZ"};

// Handles along or about an axis take that axis' colour, the others a neutral one.
QColor kindColour(int kind) {
    // Turning in the YZ plane is turning about x, so kind 3 shares red with the x translation,
    // kind 5. In the same way 4 goes with 6 and 2 with 7.
    switch (kind) {
        case 3:
        case 5:
            return QColor(Qt::red);
        case 4:
        case 6:
            return QColor(Qt::green);
        case 2:
        case 7:
            return QColor(Qt::blue);
        default:
            return QColor(Qt::yellow);
    }
}

}  // namespace

HandlerController::HandlerController(CustomOpenGLScene* owner) : scene(owner) {}

// Calls into the scene for every filed handle, so the scene has to outlive the controller.
HandlerController::~HandlerController() {
    for (auto& [object, list] : objectHandles)
        for (Entry& e : list)
            scene->removeHandler3D(e.handle, false);
    for (auto& [owner, list] : editorHandles)
        for (Entry& e : list)
            scene->removeHandler3D(e.handle, false);
}

bool HandlerController::hasObjectHandlers(Object3D* object) const {
    auto it = objectHandles.find(object);
    return it != objectHandles.end() && !it->second.empty();
}

// Files the handle together with its axes in the given list. It enters `current` and the pick data
// only at the next refreshHandlers(), so until then it can't be picked. When the handle is in the
// list already, the axes filed first stay in force.
Handler3D* HandlerController::addEntry(std::vector<Entry>& list, int kind, const QString& name,
                                       const point& position, const point& axisX, const point& axisY,
                                       const point& axisZ, float size) {
    Handler3D* handle = scene->addHandler3D(kind, position, size, kindColour(kind), name, 1.0f);
    // The scene hands back a handle already registered under the name; it is not filed twice.
    for (const Entry& e : list)
        if (e.handle == handle) return handle;
    list.push_back({handle, {axisX, axisY, axisZ}});
    return handle;
}

Handler3D* HandlerController::addObjectHandler(Object3D* object, int kind, const point& origin,
                                               const point& axisX, const point& axisY, const point& axisZ,
                                               const point&, float size) {
    // Runs before the map lookup and the suffix table: a null object must not create a map key,
    // and kind must stay within the table's 17 entries.
    if (!object || kind < 0 || kind > 16) return nullptr;
    return addEntry(objectHandles[object], kind, object->name + kSuffixes[kind], origin, axisX, axisY, axisZ,
                    size);
}

// Leaves the pick data as it is. pickHandler() tests the enabled state again, so a disabled handle
// drops out at once, while one that was disabled at the last updatePickTree() can be picked only
// after the next.
void HandlerController::setObjectHandlersEnabled(Object3D* object, bool enabled) {
    auto it = objectHandles.find(object);
    if (it == objectHandles.end()) return;
    for (Entry& e : it->second)
        e.handle->setEnabled(enabled);
}

// `current` and the pick data still hold the removed pointers when this returns, so the callers
// follow it with refreshHandlers().
void HandlerController::removeEntries(std::vector<Entry>& list) {
    for (Entry& e : list) {
        // Cleared before the scene removes the handle, so that currentHandle is not left pointing
        // at it.
        if (currentHandle == e.handle) currentHandle = nullptr;
        scene->removeHandler3D(e.handle, true);
    }
    list.clear();
}

void HandlerController::removeObjectHandlers(Object3D* object) {
    auto it = objectHandles.find(object);
    if (it == objectHandles.end()) return;
    removeEntries(it->second);
    objectHandles.erase(it);
    refreshHandlers();
}

Handler3D* HandlerController::addEditorHandler(HandlerOwner* owner, int kind, const QString& name,
                                               const point& position, const point& axisX, const point& axisY,
                                               const point& axisZ, const point&, float size, bool,
                                               const point&) {
    if (!owner) return nullptr;
    return addEntry(editorHandles[owner], kind, name, position, axisX, axisY, axisZ, size);
}

Handler3D* HandlerController::addNumberedEditorHandler(HandlerOwner* owner, int kind, int number,
                                                       const point& position, const point& axisX,
                                                       const point& axisY, const point& axisZ,
                                                       const point& reference, float size, bool flag,
                                                       const point& extra) {
    // Pads to at least three digits: 7 becomes "007", while 1234 stays "1234".
    return addEditorHandler(owner, kind, QString("%1").arg(number, 3, 10, QChar('0')), position, axisX, axisY,
                            axisZ, reference, size, flag, extra);
}

// Unlike the object version this refreshes, even for an unknown owner, so the current handle is
// dropped and newly enabled handles become pickable.
void HandlerController::setEditorHandlersEnabled(HandlerOwner* owner, bool enabled) {
    auto it = editorHandles.find(owner);
    if (it != editorHandles.end())
        for (Entry& e : it->second)
            e.handle->setEnabled(enabled);
    refreshHandlers();
}

void HandlerController::removeEditorHandler(HandlerOwner* owner, Handler3D* handle) {
    auto it = editorHandles.find(owner);
    if (it == editorHandles.end()) return;
    auto& list = it->second;
    auto e = std::find_if(list.begin(), list.end(), [handle](const Entry& x) { return x.handle == handle; });
    if (e == list.end()) return;
    if (currentHandle == handle) currentHandle = nullptr;
    scene->removeHandler3D(handle, true);
    list.erase(e);
    refreshHandlers();
}

void HandlerController::removeEditorHandlers(HandlerOwner* owner) {
    auto it = editorHandles.find(owner);
    if (it == editorHandles.end()) return;
    removeEntries(it->second);
    editorHandles.erase(it);
    refreshHandlers();
}

// Has to run after each change to the maps that removes handles. `current` is rebuilt first,
// because both the deactivation and updatePickTree() walk it and must not meet a removed pointer.
// Any selection is lost.
void HandlerController::refreshHandlers() {
    current.clear();
    for (auto& [object, list] : objectHandles)
        for (Entry& e : list)
            current.push_back(e.handle);
    for (auto& [owner, list] : editorHandles)
        for (Entry& e : list)
            current.push_back(e.handle);
    for (Handler3D* h : current)
        h->setActive(false);
    currentHandle = nullptr;
    updatePickTree();
}

// Searches the object handles only; for an editor's handle it gives null, which makes
// activateHandler() return without doing anything.
Object3D* HandlerController::ownerOf(const Handler3D* handle) const {
    for (const auto& [object, list] : objectHandles)
        for (const Entry& e : list)
            if (e.handle == handle) return object;
    return nullptr;
}

QString HandlerController::activateHandler(Handler3D* handle, int kind, float value) {
    Object3D* object = ownerOf(handle);
    if (!object) return QString();
    setObjectHandlersEnabled(object, true);
    if (currentHandle) currentHandle->setActive(false);
    currentHandle = handle;
    // The handle is active from here on even if nothing moves, so a call with value 0 just selects
    // it and returns an empty string.
    handle->setActive(true);
    // A NaN or infinite value would spoil every vertex of the mesh, so it is turned away before
    // any is touched.
    if (kind < 5 || kind > 7 || value == 0.0f || !std::isfinite(value)) return QString();
    const Entry* entry = nullptr;
    // Finds an entry each time, since ownerOf() met the handle in this same list.
    for (const Entry& e : objectHandles[object])
        if (e.handle == handle) entry = &e;
    // Kinds 5, 6 and 7 select axes 0, 1 and 2. The copy is normalised, so value is a length in
    // model units: kind 6 with a y axis of (0, 2, 0) and value 3 gives the shift (0, 3, 0).
    point axis = entry->axes[kind - 5];
    meshkernel::normalize(axis);
    const point d = axis * value;
    if (d == point(0, 0, 0)) return QString();
    meshkernel::Mesh* mesh = object->mesh;
    for (point& v : mesh->vertices)
        v += d;
    // A translation moves the frame's origin and reference point but turns none of its axes, so
    // the axes filed with the handles still hold for the next move.
    mesh->setFrame(mesh->getFrameOrigin() + d, mesh->getReferencePoint() + d, mesh->getFrameAxisX(),
                   mesh->getFrameAxisY(), mesh->getFrameAxisZ());
    mesh->need_bounding_box(true);
    object->updateMesh(true, nullptr, false);
    // All of the object's handles shift by the same amount, not just the one used, which keeps
    // them in place relative to the mesh.
    for (Entry& e : objectHandles[object])
        e.handle->setPosition(e.handle->getPosition() + d);
    return object->name;
}

void HandlerController::updatePickTree() {
    pickData.clear();
    for (Handler3D* h : current)
        if (h->isEnabled() && h->isVisible()) pickData.emplace_back(h, scene->projectToScreen(h->getPosition()));
}

void HandlerController::setShiftOverride(bool shift) {
    shiftOverridden = true;
    overriddenShift = shift;
}

void HandlerController::clearShiftOverride() {
    shiftOverridden = false;
}

// Drops the old selection first, so a miss leaves no current handle. Among the handles within
// reach the nearest wins: with a reach of 10 and distances 7 and 4, the one at 4 is taken. On a
// tie the earlier one in the pick data stays.
bool HandlerController::pickHandler(const point& screen, bool, bool, bool emitSignal) {
    if (currentHandle) currentHandle->setActive(false);
    currentHandle = nullptr;
    if (pickData.empty()) return false;
    const float reach = scene->getScaleFactor(2);
    float best = std::numeric_limits<float>::infinity();
    for (const auto& [h, p] : pickData) {
        if (!h->isEnabled()) continue;
        const float d = meshkernel::dist(point(screen[0], screen[1], 0), p);
        if (d <= reach && d < best) {
            best = d;
            currentHandle = h;
        }
    }
    if (!currentHandle) return false;
    currentHandle->setActive(true);
    // Sent after currentHandle is set, so a receiver that asks currentHandler() gets the new
    // handle.
    if (emitSignal) scene->notifyHandlerSelected(currentHandle->getKind());
    return true;
}

void HandlerController::dragHandler(const point&, bool) {}

void HandlerController::endDrag(bool) {}

// Only the active mark goes; currentHandler() still returns the handle. A second call in a row
// therefore gives false.
bool HandlerController::releaseActiveHandler(bool) {
    if (!currentHandle || !currentHandle->isActive()) return false;
    currentHandle->setActive(false);
    return true;
}

// Walks `current`, so handles added since the last refreshHandlers() are not reached.
void HandlerController::disableAll() {
    for (Handler3D* h : current) {
        h->setEnabled(false);
        h->setActive(false);
    }
}
