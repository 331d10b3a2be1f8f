// The Wexa editor's construction and its checks, its handles, the stored net, the slots and the destruction.
#include "Commands/editors/scWexaEditor.h"

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/components.h"
#include "MeshKernel/rt/EmbreeScene.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The constructor, storedNet and saveNet must agree on this name, or a saved net would not be
// found again.
QString netName(const QString& elementName) {
    return elementName + QStringLiteral("_def");
}

bool hasMesh(const Object3D* o) {
    return o && o->mesh && !o->mesh->vertices.empty();
}

// The scene's stored net when it has the 72 points the editor reads back; null otherwise.
Object3D* storedNet(CustomOpenGLScene* scene, const QString& elementName) {
    // Only the number of points is checked. An element with another count is treated as absent,
    // and the net is derived from the limit curves instead.
    Object3D* o = scene->getObject3D(netName(elementName));
    return o && o->mesh && o->mesh->vertices.size() == std::size_t(scWexaEditor::kNetPoints) ? o : nullptr;
}

}  // namespace

scWexaEditor::scWexaEditor(const QString& name, float distance, Object3D* upperReference,
                           Object3D* lowerReference, bool showDistances, CustomOpenGLScene* scene)
    : SpecialConstructor(name, scene), elementName(name), distance(distance), showDistances(showDistances) {
    model = scene->getObject3D(elementName);
    netObject = scene->getObject3D(netName(elementName));

    // Both arches are merged into one mesh, so a single ray query per vertex covers the two of
    // them in the distance check.
    referenceMesh = std::make_unique<Mesh>();
    std::vector<Mesh*> references;
    if (upperReference) references.push_back(upperReference->mesh);
    if (lowerReference) references.push_back(lowerReference->mesh);
    meshkernel::appendMeshes(referenceMesh.get(), references, false);
    referenceMesh->need_vertex_faces(false);
    referenceRays = std::make_unique<meshkernel::EmbreeScene>(referenceMesh.get());

    scene->removeEditorHandlers(this);
    if (Object3D* stored = storedNet(scene, elementName)) {
        const std::vector<point>& v = stored->mesh->vertices;
        rows.assign(kRows, {});
        // Row j takes the points from 24 j up to, but not including, 24 (j + 1): row 1 is 24 to
        // 47. saveNet writes them in the same order.
        for (int j = 0; j < kRows; ++j)
            rows[std::size_t(j)].assign(v.begin() + j * kRowPoints, v.begin() + (j + 1) * kRowPoints);
        netPoints = v;
    } else {
        // The result is not looked at, since create() has already tried the same derivation.
        // Should it fail, rows stays empty, no handles are made and updateModel returns at once.
        buildDefaultNet();
    }
    // Handles are made from netPoints and the shape from rows, so both must be filled by now. The
    // rays must exist too, because the rebuild may run the distance check.
    createHandlers();
    updateModel(false);
}

std::unique_ptr<scWexaEditor> scWexaEditor::create(const QString& name, float distance,
                                                   Object3D* upperReference, Object3D* lowerReference,
                                                   bool showDistances, CustomOpenGLScene* scene,
                                                   QString* reason) {
    auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return std::unique_ptr<scWexaEditor>();
    };
    // This test comes first because storedNet and the curve lookups below go through the scene.
    if (!scene) return refuse(QStringLiteral("no scene"));
    if (!hasMesh(upperReference)) return refuse(QStringLiteral("no upper reference model"));
    if (!hasMesh(lowerReference)) return refuse(QStringLiteral("no lower reference model"));
    // A stored net makes the limit curves unnecessary, so they are neither looked up nor required
    // in that case.
    if (!storedNet(scene, name)) {
        const Curve3D* lower = scene->getCurve3D(name + QStringLiteral("_cl"));
        const Curve3D* upper = scene->getCurve3D(name + QStringLiteral("_cu"));
        if (!lower) return refuse(QStringLiteral("no lower limit curve"));
        if (!upper) return refuse(QStringLiteral("no upper limit curve"));
        // A trial run for the sake of its reason: this net is dropped and the constructor derives
        // its own.
        std::vector<std::vector<point>> net;
        QString why;
        if (!deriveNet(lower->getPoints(false), upper->getPoints(false), distance, net, &why))
            return refuse(why);
    }
    return std::make_unique<scWexaEditor>(name, distance, upperReference, lowerReference, showDistances,
                                          scene);
}

// The scene must outlive the editor, as every stage but the release of the reference data calls
// into it.
scWexaEditor::~scWexaEditor() {
    updateModel(true);
    saveNet();
    // The ray scene was built over referenceMesh, so it is released while that mesh still exists.
    referenceRays.reset();
    referenceMesh.reset();
    scene->removeEditorHandlers(this);
}

// Guards the code that indexes or skins rows: exactly three rows of 24 points pass, and an empty
// net does not.
bool scWexaEditor::netIsComplete() const {
    if (rows.size() != std::size_t(kRows)) return false;
    for (const auto& row : rows)
        if (row.size() != std::size_t(kRowPoints)) return false;
    return true;
}

void scWexaEditor::createHandlers() {
    scene->removeEditorHandlers(this);
    // One slot per net point, null where the scene gave no handle, so that a slot's index is
    // always the net index.
    handlers.assign(netPoints.size(), nullptr);
    // The maps refer to the handles just removed and have to be emptied with them.
    handlerByName.clear();
    poseByName.clear();
    const point blue(0, 0, 1), darkBlue(0, 0, 0.5f);
    for (std::size_t i = 0; i < netPoints.size(); ++i) {
        // Padded to three digits: net point 7 gets "_007".
        const QString suffix = QStringLiteral("_%1").arg(int(i), 3, 10, QLatin1Char('0'));
        Handler3D* h = scene->addEditorHandler(this, 0, suffix, netPoints[i], point(1, 0, 0), point(0, 1, 0),
                                               point(0, 0, 1), netPoints[i], 0.4f, false, point(0, 0, 0));
        if (!h) continue;
        h->setColors(blue, &darkBlue);
        h->setSeeThrough(false);
        handlerByName.insert(h->name, h);
        poseByName.insert(h->name, poseOf(h));
        handlers[i] = h;
    }
    scene->update();
}

void scWexaEditor::saveNet() {
    // An incomplete net leaves the stored one untouched.
    if (!netIsComplete()) return;
    // The element may have left the scene since it was stored, so the scene is asked before the
    // pointer is used for removal.
    if (netObject && scene->holdsObject3D(netObject)) scene->removeObject3D(netObject, false);
    // Whatever else carries the name would keep the new net out of the scene.
    scene->removeObject3DNamed(netName(elementName), false);
    auto* mesh = new Mesh();
    for (const auto& row : rows)
        mesh->vertices.insert(mesh->vertices.end(), row.begin(), row.end());
    netObject = scene->addObject3D(mesh, netName(elementName), false, true);
}

void scWexaEditor::updateHandler(int hid) {
    if (hid < 0 || hid >= kNetPoints || std::size_t(hid) >= handlers.size() || !handlers[std::size_t(hid)] ||
        !netIsComplete())
        return;
    // The handle number splits into row and place: 50 / 24 = 2 and 50 % 24 = 2, so handle 50 moves
    // the third point of the upper row.
    rows[std::size_t(hid / kRowPoints)][std::size_t(hid % kRowPoints)] =
        handlers[std::size_t(hid)]->getPosition();
    updateModel(false);
}

void scWexaEditor::toggleDistances(bool mode) {
    showDistances = mode;
    // Colours and transparency are set during a rebuild, so switching the check needs a full one.
    updateModel(false);
}

void scWexaEditor::resetModel() {
    QString why;
    // A failed derivation changes nothing, so the rows, handles and shape still belong together
    // when this returns early.
    if (!buildDefaultNet(&why)) {
        scene->showMessage(QStringLiteral("The shape keeps its net: %1.").arg(why));
        return;
    }
    // The old handles still stand on the previous net, so they are replaced before the rebuild.
    createHandlers();
    updateModel(false);
    saveNet();
}
