// The face-mask editor's construction, its definition object, handles and parts, and its destruction.
#include "Commands/editors/scFaceMask.h"

#include <cmath>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/editor_geometry.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/rt/rtCore.h"
#include "MeshKernel/subdiv.h"
#include "catalogue/facemaskmodels.h"

using editors::unitOrX;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

// Restores the two mask frames from the stored eight-point object, or derives them from the
// landmarks, and builds the handles and parts that show them. create() makes the checks and passes
// any profile points it computed to the private constructor. That constructor reads the frames
// first, then makes the handles from them, then the parts, because the crosses are centred on the
// pan handles; placement comes last because it reads both. The frames live in origins and the axis
// vectors, and storeDefinition copies them back to the scene object after a drag and at
// destruction.
const char* const kFrontLandmark = "refFrontPt";
const char* const kChinLandmark = "refPogonionPt";
const char* const kCrossUpper = "CrossUpp";
const char* const kCrossLower = "CrossLow";
// The radius about each origin within which its profile points are gathered.
constexpr float kFrontCrossRadius = 25.0f;
constexpr float kChinCrossRadius = 20.0f;

// The factory, the constructor and createDefinition all take the name from here, so they look for
// the same object.
QString definitionNameOf(const QString& name) {
    return name + QStringLiteral("_def");
}

// A mesh with vertices but no faces is refused, unlike in hasPoints, which has to accept the
// point-only crosses.
bool usableFace(const Object3D* face) {
    return face && face->mesh && !face->mesh->vertices.empty() && !face->mesh->faces.empty();
}

// Points of the profile within the radius of the centre, nearest first.
std::vector<point> crossPoints(const meshkernel::KDtree& tree, const std::vector<point>& profile,
                               const point& centre, float radius) {
    // The tree answers with pointers to coordinates and index_of turns each into an index, so the
    // tree must have been built from this same profile vector.
    std::vector<const float*> found;
    tree.points_in_radius(found, centre.data(), radius);
    std::vector<point> out;
    out.reserve(found.size());
    for (const float* p : found)
        out.push_back(profile[std::size_t(tree.index_of(p))]);
    return out;
}

bool hasPoints(const Object3D* o) {
    return o && o->mesh && !o->mesh->vertices.empty();
}

}  // namespace

// The profile the factory already computed for its check, so the constructor need not subdivide again.
struct scFaceMask::Profile {
    std::vector<point> points;
};

// With a null profile, createParts computes the points itself if a cross is missing or empty.
scFaceMask::scFaceMask(const QString& name_, QColor, float, CustomOpenGLScene* scene_)
    : scFaceMask(name_, scene_, nullptr) {}

scFaceMask::scFaceMask(const QString& name_, CustomOpenGLScene* scene_, const Profile* profile)
    : SpecialConstructor(name_, scene_), definitionName(definitionNameOf(name_)) {
    // Sized before the early return below, so indexing by frame 0 or 1 stays in range even without
    // a scene.
    origins.assign(2, point());
    axesX.assign(2, point());
    axesY.assign(2, point());
    axesZ.assign(2, point());
    if (!scene) return;
    // A sensor left by an earlier editor tells the side it was put on.
    if (Object3D* sensor = scene->getObject3D(facemask::kFrontSensorObject); sensor && sensor->mesh) {
        const float x = sensor->mesh->getFrameOrigin()[0];
        // Within 0.1 of the plane x = 0 the sensor counts as central: x = 0.05 gives 0, x = 3
        // gives 1 and x = -3 gives -1.
        sensorPosition = std::fabs(x) < 0.1f ? 0 : (x > 0 ? 1 : -1);
    }
    sensorOffset = measureSensorOffset();
    face = scene->getObject3D(QStringLiteral("face"));
    definition = scene->getObject3D(definitionName);
    // A stored object with any other number of points cannot be read as two frames and is
    // replaced.
    if (!definition || !definition->mesh || definition->mesh->vertices.size() != 8)
        definition = createDefinition(name_, scene);
    if (definition && definition->mesh && definition->mesh->vertices.size() == 8) {
        const std::vector<point>& v = definition->mesh->vertices;
        for (std::size_t i = 0; i < 2; ++i) {
            // The points lie in front and chin pairs, so for i = 1 the frame is read from v[1],
            // v[3], v[5] and v[7].
            origins[i] = v[i];
            axesX[i] = v[2 + i];
            axesY[i] = v[4 + i];
            axesZ[i] = v[6 + i];
        }
    }
    createHandlers();
    createParts(profile);
    // Passing false leaves a sensor already in the project where it stands.
    placeParts(false);
}

scFaceMask::~scFaceMask() {
    // Frames changed by a drag that has not finished are stored here as well.
    storeDefinition();
    if (scene) scene->removeEditorHandlers(this);
    faceRays.reset();
}

std::unique_ptr<scFaceMask> scFaceMask::create(const QString& name, QColor colour, float size,
                                               CustomOpenGLScene* scene, QString* reason) {
    auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return std::unique_ptr<scFaceMask>();
    };
    if (!scene) return refuse(QStringLiteral("no scene"));
    Object3D* faceObject = scene->getObject3D(QStringLiteral("face"));
    if (!usableFace(faceObject)) return refuse(QStringLiteral("the project has no face model"));
    std::vector<point> def;
    if (Object3D* stored = scene->getObject3D(definitionNameOf(name));
        stored && stored->mesh && stored->mesh->vertices.size() == 8) {
        // This copy only serves the test of the two origins below; the constructor reads the
        // stored object itself.
        def = stored->mesh->vertices;
    } else if (!landmarkDefinition(scene, def)) {
        return refuse(
            QStringLiteral("the face has no landmarks %1 and %2").arg(kFrontLandmark, kChinLandmark));
    }
    // The origins slide along the profile points near them: without one there is nothing to slide to.
    Profile profile;
    // This is the same condition as in createParts: one missing or empty cross means both are
    // rebuilt. With both present the profile stays empty and the subdivision is saved.
    if (!hasPoints(scene->getObject3D(kCrossUpper)) || !hasPoints(scene->getObject3D(kCrossLower))) {
        profile.points = profilePoints(faceObject->mesh);
        meshkernel::KDtree tree(profile.points);
        // The radii match those createParts uses, so passing here means each new cross gets at
        // least one point.
        if (crossPoints(tree, profile.points, def[0], kFrontCrossRadius).empty() ||
            crossPoints(tree, profile.points, def[1], kChinCrossRadius).empty())
            return refuse(QStringLiteral("the face does not cross its mid-plane near the landmarks"));
    }
    (void)colour;
    (void)size;
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<scFaceMask>(new scFaceMask(name, scene, &profile));
}

bool scFaceMask::landmarkDefinition(CustomOpenGLScene* scene, std::vector<point>& out) {
    Object3D* faceObject = scene->getObject3D(QStringLiteral("face"));
    Marker3D* front = scene->getMarker3D(kFrontLandmark);
    Marker3D* chin = scene->getMarker3D(kChinLandmark);
    if (!usableFace(faceObject) || !front || !chin) return false;
    const point P0 = front->getPosition(), P1 = chin->getPosition();
    point nf, nc;
    faceObject->getAverageNormal(P0, nf, -1);
    faceObject->getAverageNormal(P1, nc, -1);
    // Dropping the x component keeps the frame's X axis in the mid-plane. The rest is not brought
    // back to unit length: a normal of (0.6, 0, 0.8) gives an X vector 20 long, not 25.
    nf[0] = 0;
    nc[0] = 0;
    auto zAxis = [](const point& n, float length) {
        // The result is perpendicular to both the normal and the x direction: n = (0, 0, 1) with
        // length 20 gives (0, 20, 0). A normal that has become zero has no such direction, and the
        // fallback avoids dividing by zero.
        const point c = meshkernel::cross(n, point(1, 0, 0));
        return meshkernel::len(c) > 0 ? length * (c / meshkernel::len(c)) : point(length, 0, 0);
    };
    // The widths 41.5 and 33 and the heights 20 and 16 are the divisors resizeShape uses, so a pad
    // on the initial frame has scale 1. Changing one means changing the other.
    out = {P0, P1, 25.0f * nf, 25.0f * nc, point(41.5f, 0, 0), point(33, 0, 0), zAxis(nf, 20), zAxis(nc, 16)};
    return true;
}

// Any object of that name is removed first. On a null return the scene holds no definition, and
// the constructor keeps its initial origins and axes.
Object3D* scFaceMask::createDefinition(const QString& name, CustomOpenGLScene* scene) {
    const QString defName = definitionNameOf(name);
    if (Object3D* old = scene->getObject3D(defName)) scene->removeObject3D(old, false);
    std::vector<point> def;
    if (!landmarkDefinition(scene, def)) return nullptr;
    auto* m = new Mesh;
    m->vertices = std::move(def);
    return scene->addObject3D(m, defName, false, true);
}

// The order must match the constructor's reading loop and the list built in landmarkDefinition.
std::vector<point> scFaceMask::definitionPoints() const {
    return {origins[0], origins[1], axesX[0], axesX[1], axesY[0], axesY[1], axesZ[0], axesZ[1]};
}

void scFaceMask::storeDefinition() {
    // Looked up again: the object may have left the scene since (a cleared scene, a reset elsewhere).
    Object3D* def = scene ? scene->getObject3D(definitionName) : nullptr;
    // An object that merely has the same name, but is not the one this editor read or made, is
    // left untouched.
    if (!def || def != definition || !def->mesh) return;
    def->mesh->vertices = definitionPoints();
}

void scFaceMask::createHandlers() {
    scene->removeEditorHandlers(this);
    // Both slots exist and are null until filled, so a handle that could not be added is seen as
    // null by the later checks.
    for (auto* v : {&viewPanHandles, &moveXHandles, &moveYHandles, &moveZHandles, &rotateHandles})
        v->assign(2, nullptr);
    const point red(1, 0, 0), darkRed(0.5f, 0, 0), blue(0, 0, 1), darkBlue(0, 0, 0.5f);
    for (int i = 0; i < 2; ++i) {
        const std::size_t k = std::size_t(i);
        // The frame number is padded to three digits, giving _000 and _001; updateHandler splits
        // the handle's name at underscores and reads it back.
        const QString suffix = QStringLiteral("_%1").arg(i, 3, 10, QLatin1Char('0'));
        // The unit vectors orient the handles, while the full-length vectors serve below as
        // offsets that put each handle at its axis tip.
        const point O = origins[k], X = unitOrX(axesX[k]), Y = unitOrX(axesY[k]), Z = unitOrX(axesZ[k]);
        auto add = [&](int kind, const point& offset) {
            Handler3D* h = scene->addEditorHandler(this, kind, suffix, O, X, Y, Z, O, 0.4f, false, offset);
            if (h) h->setSeeThrough(true);
            return h;
        };
        viewPanHandles[k] = add(0, point());
        moveXHandles[k] = add(5, axesX[k]);
        moveYHandles[k] = add(6, axesY[k]);
        moveZHandles[k] = add(7, axesZ[k]);
        // The handle stands 15 beyond the X tip, so 40 from the origin for an axis of 25.
        // kRotateReach in the drag code has to agree, or the handle would jump on the first drag
        // step.
        rotateHandles[k] = add(4, axesX[k] + 15.0f * X);
        for (Handler3D* h : {moveXHandles[k], moveYHandles[k], moveZHandles[k]})
            if (h) h->setColors(red, &darkRed);
        if (rotateHandles[k]) rotateHandles[k]->setColors(blue, &darkBlue);
    }
    scene->update(QRectF());
}

std::vector<point> scFaceMask::profilePoints(const Mesh* faceMesh) {
    std::vector<point> kept;
    if (!faceMesh) return kept;
    // The subdivision works on a copy, so the face in the scene keeps its own mesh.
    Mesh copy(faceMesh, false, false);
    meshkernel::subdiv(&copy, 1);
    copy.buildEdgeList(false);
    for (const auto& e : copy.edges) {
        const point& p = copy.vertices[std::size_t(e.v0)];
        const point& q = copy.vertices[std::size_t(e.v1)];
        // Both ends at the same x would make the division below one by zero, so edges parallel to
        // the plane or lying in it add nothing.
        if (p[0] == q[0]) continue;
        // For ends at x = -1 and x = 3, t is 0.25, a quarter of the way along. Several edges
        // meeting in a vertex on the plane each add that point, so duplicates can occur.
        const float t = -p[0] / (q[0] - p[0]);
        if (t >= 0 && t <= 1) kept.push_back(p + t * (q - p));
    }
    return kept;
}

Object3D* scFaceMask::makeCross(const std::vector<point>& profile, const point& centre, float radius,
                                const QString& crossName) {
    auto* m = new Mesh;
    // An empty profile still yields a cross object, but one without points, on which a pan drag
    // does nothing.
    if (!profile.empty()) {
        meshkernel::KDtree tree(profile);
        m->vertices = crossPoints(tree, profile, centre, radius);
    }
    Object3D* cross = scene->addObject3D(m, crossName, false, true);
    if (cross) cross->persistent = false;
    return cross;
}

Object3D* scFaceMask::lookUpOrAdd(const char* partName, Mesh* (*build)()) {
    // An existing part keeps its present pose, which is enough because placement maps from the
    // mesh's own frame to the target.
    if (Object3D* o = scene->getObject3D(partName)) return o;
    return scene->addObject3D(build(), partName, false, false);
}

void scFaceMask::createParts(const Profile* profile) {
    face = scene->getObject3D(QStringLiteral("face"));
    crossUpper = scene->getObject3D(kCrossUpper);
    crossLower = scene->getObject3D(kCrossLower);
    // An empty cross is as good as none: the origin could not slide anywhere.
    if (!hasPoints(crossUpper) || !hasPoints(crossLower)) {
        if (crossUpper) scene->removeObject3D(crossUpper, false);
        if (crossLower) scene->removeObject3D(crossLower, false);
        std::vector<point> computed;
        // The factory's profile is empty when it found both crosses complete, so an empty one is
        // treated like none.
        const std::vector<point>* points = profile && !profile->points.empty() ? &profile->points : nullptr;
        if (!points) {
            computed = profilePoints(face ? face->mesh : nullptr);
            points = &computed;
        }
        // The centres are handle positions, so createHandlers must have run before.
        crossUpper = makeCross(*points, viewPanHandles[0]->getPosition(), kFrontCrossRadius, kCrossUpper);
        crossLower = makeCross(*points, viewPanHandles[1]->getPosition(), kChinCrossRadius, kCrossLower);
    }

    bar = scene->getObject3D(facemask::kBarObject);
    if (!bar) {
        Mesh* core = faceMaskBarMesh();
        // The two meshes are coloured before they are joined, which lets a single object show a
        // white core and a blue outer part.
        core->colors.assign(core->vertices.size(), meshkernel::Color(1.0f, 1.0f, 1.0f));
        Mesh* outer = faceMaskBarOuterMesh();
        outer->colors.assign(outer->vertices.size(), meshkernel::Color(0.0f, 0.0f, 1.0f));
        appendMesh(core, outer, true);
        bar = scene->addObject3D(core, facemask::kBarObject, false, false);
    }
    bar->setVisible(true);
    frontConnector = lookUpOrAdd(facemask::kFrontConnectorObject, faceMaskFrontConnectorMesh);
    frontSupport = lookUpOrAdd(facemask::kFrontSupportObject, faceMaskFrontSupportMesh);
    frontSupport->setColor(Qt::green);
    frontShape = lookUpOrAdd(facemask::kFrontShapeObject, faceMaskFrontShapeMesh);
    frontShape->setColor(Qt::green);
    frontShape->setAlpha(0.75f);
    for (Object3D* o : {frontConnector, frontSupport, frontShape})
        o->setVisible(true);
    // The sensor and its holder come and go together; a project holding only one of them carries no
    // sensor until it is shown again, which completes the pair.
    sensorPair(frontSensor, frontHolder);
    if (frontSensor) frontSensor->setVisible(true);
    if (frontHolder) frontHolder->setVisible(false);
    chinConnector = lookUpOrAdd(facemask::kChinConnectorObject, faceMaskChinConnectorMesh);
    chinSupport = lookUpOrAdd(facemask::kChinSupportObject, faceMaskChinSupportMesh);
    chinSupport->setColor(Qt::green);
    chinShape = lookUpOrAdd(facemask::kChinShapeObject, faceMaskChinShapeMesh);
    chinShape->setColor(Qt::green);
    chinShape->setAlpha(0.75f);
    chinHolder = lookUpOrAdd(facemask::kChinHolderObject, faceMaskChinHolderMesh);
    for (Object3D* o : {chinConnector, chinSupport, chinShape})
        o->setVisible(true);
    chinHolder->setVisible(false);

    auto rimOf = [](Object3D* shape, std::vector<int>& rim) {
        // The rim is a list of vertex indices taken once. shapeCheck goes on using it after
        // resizeShape swaps the mesh, so a rebuilt pad must keep the same vertex order.
        meshkernel::HoleFiller holes(shape->mesh);
        if (!holes.holeVertices(0, rim)) rim.clear();
    };
    rimOf(frontShape, frontShapeRim);
    rimOf(chinShape, chinShapeRim);
    faceRays = std::make_unique<meshkernel::rtCore>(face ? face->mesh : nullptr);
}

void scFaceMask::sensorPair(Object3D*& sensor, Object3D*& holder) const {
    sensor = scene->getObject3D(facemask::kFrontSensorObject);
    holder = scene->getObject3D(facemask::kFrontHolderObject);
    // Clearing both lets callers test the sensor alone.
    if (!sensor || !holder) sensor = holder = nullptr;
}

void scFaceMask::transformHandlerCompleted(int hid) {
    if (hid < 0) scene->updateMessage(QString());
    // The end of a drag commits it: the project holds the frames it shows.
    storeDefinition();
}
