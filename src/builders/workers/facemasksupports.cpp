// The face-mask supports: offset face, the two plates and their support parts, the face support.
#include "builders/workers/facemasksupports.h"

#include <easylogging++.h>
#include <omp.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/biharmonicdeformer.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/workers/modelhealing.h"
#include "catalogue/facemaskmodels.h"

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

namespace {

// The templates' rays start this far out along d, so that a template lying up to here beyond the offset
// face, or behind it, still lands on it.
constexpr float kRayStart = 20.0f;
constexpr float kRayNear = 0.000001f;
constexpr float kRayFar = 1e30f;
constexpr float kGlueTolerance = 0.000001f;
constexpr int kCleanupRuns = 6;
constexpr int kSmallHole = 50;
constexpr int kFrontSmoothPasses = 5;
constexpr float kChinHandleRadius = 6.25f;
constexpr float kSupportGap = 2.0f;
constexpr float kBottomDrop = 10.0f;
// Below this many faces per thread a smoothing pass costs less than waking the team.
constexpr std::size_t kSmoothFacesPerThread = 20000;

MeshPtr copyMesh(const Mesh* m) {
    if (!m) return nullptr;
    auto copy = std::make_unique<Mesh>(m, false, false);
    copy->need_normals();
    return copy;
}

// Positive for a closed mesh whose faces turn outward.
double signedVolume(const Mesh& m) {
    double v = 0.0;
    for (const Mesh::Face& f : m.faces)
        v += double(
            meshkernel::dot(m.vertices[std::size_t(f[0])],
                            meshkernel::cross(m.vertices[std::size_t(f[1])], m.vertices[std::size_t(f[2])])));
    return v / 6.0;
}

// A copy of an open part with its holes filled and its faces turned outward. The chin's support part and
// holder are open shells; the booleans that resolve open operands leave edges of four faces where the
// holder meets the plate, while two closed solids join and cut exactly.
MeshPtr closedSolid(const Mesh* m) {
    MeshPtr c = copyMesh(m);
    if (!c) return c;
    meshkernel::HoleFiller(c.get()).fillHolesUpTo(0, false, false);
    if (signedVolume(*c) < 0.0) c->flip();
    return c;
}

point unitOrX(const point& v) {
    const float l = meshkernel::len(v);
    return l > 0 ? v / l : point(1, 0, 0);
}

// Casts one ray per listed vertex along -d from `start` along d beyond it and moves the vertex to the hit
// shortened by `back`: the caster is shared per thread. A miss leaves the vertex and is counted.
int layOntoFace(Mesh& m, const std::vector<int>& which, const point& d, float start, float back,
                const meshkernel::rtCore* rays) {
    int missed = 0;
    const point dir = -d;
    const int n = int(which.size());
#pragma omp parallel reduction(+ : missed)
    {
        std::unique_ptr<meshkernel::rtCore> caster = rays->share();
#pragma omp for
        for (int i = 0; i < n; ++i) {
            point& v = m.vertices[std::size_t(which[std::size_t(i)])];
            const point origin = v + start * d;
            if (!caster->intersect(origin.data(), dir.data(), kRayNear, kRayFar, true)) {
                ++missed;
                continue;
            }
            v = origin - (caster->hitDistance() - back) * d;
        }
    }
    return missed;
}

std::vector<int> allVertices(const Mesh& m) {
    std::vector<int> all(m.vertices.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    return all;
}

std::vector<int> boundaryVertices(Mesh& m) {
    m.need_vertex_neighbors();
    m.need_vertex_faces();
    std::vector<int> border;
    for (int v = 0; v < int(m.vertices.size()); ++v)
        if (m.is_boundary_vertex(v)) border.push_back(v);
    return border;
}

MeshPtr glued(MeshPtr m) {
    if (Mesh* g = meshkernel::glueVertices(m.get(), false, false, kGlueTolerance)) return MeshPtr(g);
    return m;
}

MeshPtr boolean(meshkernel::BooleanOp op, Mesh* a, Mesh* b, bool trees, const char* what,
                QStringList& notes) {
    MeshPtr r;
    if (trees) {
        meshkernel::KDtree ta(a->vertices), tb(b->vertices);
        r = meshkernel::booleanToMesh(op, a, b, &ta, &tb);
    } else {
        r = meshkernel::booleanToMesh(op, a, b);
    }
    if (!r || r->faces.empty()) {
        notes << QStringLiteral("The %1 failed.").arg(QLatin1String(what));
        return nullptr;
    }
    return r;
}

// How far off the line through a cap edge a skirt point may lie and still be taken as on it.
constexpr float kOnEdge = 0.0001f;

bool onLine(const point& p, const point& a, const point& b) {
    const point ab = b - a;
    const float l2 = meshkernel::len2(ab);
    if (!(l2 > 0.0f)) return false;
    const point off = (p - a) - (meshkernel::dot(p - a, ab) / l2) * ab;
    return meshkernel::len(off) <= kOnEdge * std::max(1.0f, std::sqrt(l2));
}

// The skirt's bottom ring runs straight where the skirt stands on a side of the box, and the ear clipping
// of its cap leaves out the points inside such a run: a cap edge then spans a chain of skirt edges, a slit
// without area that leaves the solid open. Each such cap face becomes a fan from its third corner over the
// chain's points, so every skirt edge meets a cap edge.
void closeCapSlits(Mesh& m) {
    const std::unique_ptr<meshkernel::HalfEdgeSet> open = meshkernel::unpairedHalfEdges(m);
    if (!open || open->empty()) return;
    std::unordered_map<int, std::vector<int>> next;
    for (const meshkernel::HalfEdge& e : *open)
        next[e.from].push_back(e.to);
    const std::size_t faces = m.faces.size();
    for (std::size_t f = 0; f < faces; ++f)
        for (int k = 0; k < 3; ++k) {
            const int a = m.faces[f][k], b = m.faces[f][(k + 1) % 3], w = m.faces[f][(k + 2) % 3];
            if (!open->count({a, b})) continue;
            // The skirt's open edges from b back to a, every point between on the line through a and b.
            std::vector<int> run;
            bool closes = false;
            for (int at = b; run.size() < m.vertices.size();) {
                const auto out = next.find(at);
                if (out == next.end() || out->second.size() != 1) break;
                at = out->second.front();
                if (at == a) {
                    closes = !run.empty();
                    break;
                }
                if (!onLine(m.vertices[std::size_t(at)], m.vertices[std::size_t(a)],
                            m.vertices[std::size_t(b)]))
                    break;
                run.push_back(at);
            }
            if (!closes) continue;
            std::vector<int> fan{a};
            fan.insert(fan.end(), run.rbegin(), run.rend());
            fan.push_back(b);
            for (int v : fan)
                next.erase(v);
            m.faces[f] = Mesh::Face(fan[0], fan[1], w);
            for (std::size_t i = 1; i + 1 < fan.size(); ++i)
                m.faces.emplace_back(fan[i], fan[i + 1], w);
            break;
        }
    m.clear_connectivity();
    m.need_normals(true);
}

}  // namespace

MeshPtr innerFace(const Mesh* shape, const meshkernel::rtCore* offsetFaceRays, int& missedRays) {
    MeshPtr inner = copyMesh(shape);
    if (!inner || !offsetFaceRays) return inner;
    inner->normals.clear();
    missedRays += layOntoFace(*inner, allVertices(*inner), unitOrX(shape->getFrameAxisZ()), kRayStart, 0.0f,
                              offsetFaceRays);
    inner->need_normals(true);
    return inner;
}

bool raiseChinOuterFace(Mesh& outer, const point& o, const point& d) {
    point p0;
    {
        meshkernel::rtCore rays(&outer);
        const point dir = -d;
        if (!rays.intersect(o.data(), dir.data(), 0.0f, kRayFar, false)) {
            LOG(WARNING) << "Face mask: the chin support's axis misses the chin plate; its outer face stays "
                            "unshaped";
            return false;
        }
        p0 = o - rays.hitDistance() * d;
    }
    outer.need_vertex_neighbors();
    outer.need_vertex_faces();
    const int n = int(outer.vertices.size());
    std::vector<int> roles(std::size_t(n), -1);
#pragma omp parallel for
    for (int v = 0; v < n; ++v)
        if (outer.is_boundary_vertex(v)) roles[std::size_t(v)] = 0;
    std::vector<int> handles;
    {
        meshkernel::KDtree tree(outer.vertices);
        std::vector<const float*> near;
        tree.points_in_radius(near, p0.data(), kChinHandleRadius);
        for (const float* p : near)
            handles.push_back(int((p - outer.vertices.front().data()) / 3));
    }
    for (int v : handles)
        roles[std::size_t(v)] = 1;
    // The deformer takes the roles only with handles, held and free vertices all present; refused, the
    // face is left as it is rather than flattened by hand around the handles alone.
    meshkernel::BiharmonicDeformer deformer(&outer);
    if (!deformer.setHandles(roles)) {
        LOG(WARNING)
            << "Face mask: no handle within " << kChinHandleRadius
            << " mm of the chin support's axis (or no free vertex); the chin's outer face stays unshaped";
        return false;
    }
    // Each handle's target: flattened onto the plane through p0 normal to d, then lifted to o.
    const point lift = o - p0;
    for (int v : handles) {
        const point& q = outer.vertices[std::size_t(v)];
        deformer.setHandlePoint(v, q - meshkernel::dot(q - p0, d) * d + lift);
    }
    if (!deformer.run(2, true, true)) {
        LOG(WARNING) << "Face mask: the chin's outer face could not be shaped";
        return false;
    }
    return true;
}

WorkerFaceMask::WorkerFaceMask() = default;
WorkerFaceMask::~WorkerFaceMask() = default;

QStringList missingFaceMaskElements(const FaceMaskElements& e) {
    QStringList missing;
    const std::pair<Object3D*, const char*> required[] = {
        {e.face, "face"},
        {e.bar, facemask::kBarObject},
        {e.frontShape, facemask::kFrontShapeObject},
        {e.frontSupport, facemask::kFrontSupportObject},
        {e.chinShape, facemask::kChinShapeObject},
        {e.chinSupport, facemask::kChinSupportObject},
        {e.chinHolder, facemask::kChinHolderObject},
    };
    for (const auto& [object, name] : required)
        if (!object || !object->mesh || object->mesh->vertices.empty()) missing << QLatin1String(name);
    return missing;
}

bool fillFaceMaskRecord(WorkerFaceMask& r, const FaceMaskElements& e) {
    if (!missingFaceMaskElements(e).isEmpty()) return false;
    const auto meshOf = [](Object3D* o) { return o ? o->mesh : nullptr; };
    r.face = copyMesh(e.face->mesh);
    r.faceTree = std::make_unique<meshkernel::KDtree>(r.face->vertices);
    r.bar = copyMesh(meshOf(e.bar));
    r.frontShape = copyMesh(meshOf(e.frontShape));
    r.frontSupport = copyMesh(meshOf(e.frontSupport));
    r.frontHolder = copyMesh(meshOf(e.frontHolder));
    r.chinShape = copyMesh(meshOf(e.chinShape));
    r.chinSupport = copyMesh(meshOf(e.chinSupport));
    r.chinHolder = copyMesh(meshOf(e.chinHolder));
    return true;
}

MeshPtr makeOffsetFace(const Mesh* face, float offset) {
    MeshPtr m = copyMesh(face);
    if (!m || m->faces.empty()) return m;
    for (std::size_t i = 0; i < m->vertices.size(); ++i)
        m->vertices[i] = m->vertices[i] + offset * m->normals[i];
    const int h0 = meshkernel::HoleFiller(m.get()).holeCount();
    // A closed face may tear anywhere: then any hole the clean-up opens is filled whatever its size.
    const int fillLimit = h0 > 0 ? kSmallHole : int(m->vertices.size());
    for (int run = 1; run <= kCleanupRuns; ++run) {
        if (removeSelfIntersections(m.get(), true)) continue;
        meshkernel::HoleFiller holes(m.get());
        if (holes.holeCount() < 2) break;
        const std::size_t before = m->faces.size();
        holes.fillHolesUpTo(fillLimit, false, false);
        if (m->faces.size() == before) break;
    }
    m->need_normals(true);
    return m;
}

void smoothFrontOuterFace(Mesh& outer) {
    const int before = omp_get_max_threads();
    const int team =
        int(std::clamp<std::size_t>(outer.faces.size() / kSmoothFacesPerThread, 1, std::size_t(before)));
    omp_set_num_threads(team);
    meshkernel::lmsmooth(&outer, kFrontSmoothPasses, false, false, true, false, false, 3, 1.0f);
    omp_set_num_threads(before);
}

MeshPtr buildSupports(bool front, const Mesh* shape, const Mesh* support, float thickness,
                      const Mesh* offsetFace, const meshkernel::rtCore* offsetFaceRays, const Mesh* holder,
                      int& missedRays, QStringList& notes) {
    if (!shape || !support || !offsetFace || !offsetFaceRays) return nullptr;
    if (!front && !holder) return std::make_unique<Mesh>();
    const point d = unitOrX(shape->getFrameAxisZ());
    const char* which = front ? "front support" : "chin support";

    MeshPtr inner = innerFace(shape, offsetFaceRays, missedRays);
    MeshPtr outer = std::make_unique<Mesh>(inner.get(), false, false);
    for (point& v : outer->vertices)
        v = v + thickness * d;
    if (front)
        smoothFrontOuterFace(*outer);
    else
        raiseChinOuterFace(*outer, support->getFrameOrigin(), d);

    std::vector<int> loop;
    meshkernel::HoleFiller(inner.get()).holeVertices(0, loop);
    std::vector<point> ringA, ringB;
    for (int v : loop) {
        ringA.push_back(inner->vertices[std::size_t(v)]);
        ringB.push_back(outer->vertices[std::size_t(v)]);
    }
    MeshPtr wall(meshkernel::MeshGenerator().loft(ringA, ringB, true, 0));
    inner->flip();
    if (wall) wall->flip();
    auto plate = std::make_unique<Mesh>();
    meshkernel::appendMeshes(plate.get(), {inner.get(), outer.get(), wall.get()}, false);
    plate = glued(std::move(plate));
    plate->need_normals(true);

    if (front && holder) {
        MeshPtr h = copyMesh(holder);
        MeshPtr cut = boolean(meshkernel::BooleanOp::Difference, plate.get(), h.get(), true,
                              "sensor slot cut of the front support", notes);
        if (!cut) return nullptr;
        plate = std::move(cut);
    }

    MeshPtr result;
    if (front) {
        MeshPtr part = copyMesh(support);
        missedRays += layOntoFace(*part, boundaryVertices(*part), d, 0.0f, kSupportGap, offsetFaceRays);
        part->clear_connectivity();
        part->need_normals(true);
        // The support part is an open shell: the trees let the boolean resolve it.
        result = boolean(meshkernel::BooleanOp::Union, plate.get(), part.get(), true,
                         "union of the front plate and its support", notes);
    } else {
        MeshPtr part = closedSolid(support);
        MeshPtr joined = boolean(meshkernel::BooleanOp::Union, plate.get(), part.get(), false,
                                 "union of the chin plate and its support", notes);
        if (!joined) return nullptr;
        meshkernel::cleanMesh(joined.get());
        MeshPtr h = closedSolid(holder);
        result = boolean(meshkernel::BooleanOp::Difference, joined.get(), h.get(), false,
                         "chin holder cut of the chin support", notes);
        if (result) meshkernel::HoleFiller(result.get()).fillHolesUpTo(0, false, false);
    }
    if (!result) {
        LOG(WARNING) << "Face mask: the " << which << " has not been built";
        return nullptr;
    }
    result->clear_extras();
    result->clear_connectivity();
    return result;
}

MeshPtr buildFaceSupport(const Mesh* face, const meshkernel::KDtree* faceTree, const Mesh* bar,
                         const Mesh* front, const Mesh* chin, QStringList& notes) {
    if (!face || !bar || bar->vertices.empty()) return nullptr;
    meshkernel::BoundingBox box;
    for (const Mesh* m : {bar, front, chin})
        if (m)
            for (const point& v : m->vertices)
                box.add(v);
    const float b[6] = {box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]};
    MeshPtr boxMesh(meshkernel::MeshGenerator().box(b));
    MeshPtr faceCopy = copyMesh(face);
    meshkernel::KDtree boxTree(boxMesh->vertices);
    // The face's own surface inside the box: a full intersection of a closed face (or of one the trees
    // resolve as closed) would be a solid, with no border to extrude.
    MeshPtr patch = meshkernel::booleanToMesh(meshkernel::BooleanOp::CutIntersection, faceCopy.get(),
                                              boxMesh.get(), faceTree, &boxTree);
    if (!patch || patch->faces.empty()) {
        notes << QStringLiteral("The face under the mask could not be cut out.");
        return nullptr;
    }
    meshkernel::cleanMesh(patch.get());
    meshkernel::keepLargestComponent(patch.get());
    std::vector<point> rim;
    if (!meshkernel::HoleFiller(patch.get()).holePoints(0, rim) || rim.size() < 3) {
        notes << QStringLiteral("The face under the mask has no border to close.");
        return nullptr;
    }
    point up(0, 0, 1);
    bool lost = false;
    MeshPtr skirt(meshkernel::MeshGenerator().extrude(point(box.min[0], box.min[1], box.min[2] - kBottomDrop),
                                                      up, rim, lost, 3, true, true, -1.0f, 0.0f, -1.0f));
    if (!skirt) {
        notes << QStringLiteral("The face support's base could not be made.");
        return nullptr;
    }
    meshkernel::appendMeshes(patch.get(), {skirt.get()}, false);
    MeshPtr welded(meshkernel::weldMesh(patch.release(), false, false, kGlueTolerance));
    if (welded) closeCapSlits(*welded);
    return welded;
}

WorkerFaceMask* workerFaceMaskSupports(WorkerFaceMask* r) {
    if (!r || !r->face) return r;
    MeshPtr offsetFace = makeOffsetFace(r->face.get(), r->faceOffset);
    auto rays = std::make_unique<meshkernel::rtCore>(offsetFace.get());
    r->frontResult =
        buildSupports(true, r->frontShape.get(), r->frontSupport.get(), r->frontThickness, offsetFace.get(),
                      rays.get(), r->frontHolder.get(), r->missedRays, r->notes);
    r->chinResult = buildSupports(false, r->chinShape.get(), r->chinSupport.get(), r->chinThickness,
                                  offsetFace.get(), rays.get(), r->chinHolder.get(), r->missedRays, r->notes);
    r->faceSupport = buildFaceSupport(r->face.get(), r->faceTree.get(), r->bar.get(), r->frontResult.get(),
                                      r->chinResult.get(), r->notes);
    if (r->missedRays > 0)
        LOG(WARNING) << "Face mask: " << r->missedRays
                     << " rays missed the offset face; their vertices stay where they were";
    for (const QString& note : r->notes)
        LOG(WARNING) << "Face mask: " << note.toStdString();
    return r;
}
