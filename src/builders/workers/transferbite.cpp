#include "builders/workers/transferbite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>

#include "3DObjects/Object3D.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/pooltask.h"

using meshkernel::BooleanOp;
using meshkernel::Mesh;

WorkerMakeTransferBite::~WorkerMakeTransferBite() {
    for (Mesh* m : cutMeshes)
        delete m;
    delete result;
}

WorkerMakeDigitalDistalizerTransferBite::~WorkerMakeDigitalDistalizerTransferBite() {
    for (Mesh* m : cutMeshes)
        delete m;
    delete leftResult;
    delete rightResult;
}

namespace {

void prepareObject(Object3D* object) {
    if (object && object->mesh) object->mesh->need_vertex_faces(true);
}

constexpr float kModelClearance = 0.1f;

// The closed-surface node answers the plain signed distance of its mesh: its offset only widens its box.
// This node moves the surface itself out by the offset, so that what the bite loses really is the model
// grown by it.
class GrownSolid final : public meshkernel::SDF_Base {
public:
    GrownSolid(const meshkernel::SDF_Base* solid, double by) : solid_(solid), by_(by) {
        setBoundsFrom(solid->getBounds());
    }
    double distance(const meshkernel::dpoint& p) const override { return solid_->distance(p) - by_; }

private:
    const meshkernel::SDF_Base* solid_;
    double by_;
};

// The undercut model grown by 0.1, so that the bite keeps that clearance from the teeth.
meshkernel::SDF_Base* modelField(Object3D* undercut, meshkernel::SDFGarbageCollector& nodes) {
    auto* model = new meshkernel::SDF_SurfClosedDist(undercut->mesh, undercut->getKDtree(), kModelClearance);
    nodes.add(model);
    auto* grown = new GrownSolid(model, kModelClearance);
    nodes.add(grown);
    return grown;
}

// Whether the box from lo to hi lies wholly inside or wholly outside the node's box, whose faces count as
// inside (SDF_Base::isOutside).
bool onOneSide(const meshkernel::SDF_Base* node, const meshkernel::dpoint& lo, const meshkernel::dpoint& hi) {
    const meshkernel::SDF_Bounds b = node->getBounds();
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        const double end = b.min[a] + b.size[a];
        if (hi[a] < b.min[a] || lo[a] > end) return true;
        inside = inside && lo[a] >= b.min[a] && hi[a] <= end;
    }
    return inside;
}

// Where a box of points lies wholly on one side of each node's box, every node gives there either a
// constant or a signed distance to a closed mesh (less a constant), and the rounded difference of such
// values changes no faster than its points move; floats measure the distances to well within the slack.
meshkernel::SDF_LipschitzRegion biteFieldRegions(const meshkernel::SDF_Base* field,
                                                 const meshkernel::SDF_Base* block,
                                                 const meshkernel::SDF_Base* model) {
    return [=](const meshkernel::dpoint& lo, const meshkernel::dpoint& hi) {
        return onOneSide(field, lo, hi) && onOneSide(block, lo, hi) && onOneSide(model, lo, hi);
    };
}

// The model node's box is the closed-surface node's, inside which that node measures (GrownSolid).
Mesh* biteMesh(Object3D* bite, meshkernel::SDF_Base* model, double cell,
               meshkernel::SDFGarbageCollector& nodes, QString& error, const std::atomic<bool>* stop) {
    auto* block = new meshkernel::SDF_SurfClosedDist(bite->mesh, bite->getKDtree(), 0.0f);
    nodes.add(block);
    block->inflateBounds(0.2);
    auto* field = new meshkernel::SDF_difference_rounded(block, model, 2.0f);
    nodes.add(field);
    const meshkernel::SDF_LipschitzRegion regions = biteFieldRegions(field, block, model);
    Mesh* mesh = frameworkconstructors::polygoniseBody(field, cell, &error, stop, &regions);
    if (mesh && !isStopRequested(stop)) meshkernel::keepLargestComponent(mesh);
    return mesh;
}

// The record's cut meshes joined on the pool while the bites are polygonised; none without cut meshes.
template <class Record>
QFuture<Mesh*> joinOnPool(const Record& record) {
    if (record.cutMeshes.empty()) return {};
    return onPool([&record] { return joinTransferBiteOpenings(record.cutMeshes, &record.stop).release(); });
}

Mesh* joined(QFuture<Mesh*>& joining) {
    return joining.isValid() ? joining.result() : nullptr;
}

// A build stopped at any point gives nothing, whatever stage it had reached.
void dropIfStopped(const std::atomic<bool>& stop, QString& error, std::initializer_list<Mesh**> results) {
    if (!isStopRequested(&stop)) return;
    for (Mesh** result : results) {
        delete *result;
        *result = nullptr;
    }
    error = kBuildStoppedText;
}

using meshkernel::point;

// Room around an opening's box within which the bite's faces are cut: far more than float rounding.
constexpr float kNearOpening = 0.01f;

// The openings' separate solids' boxes; empty unless the openings are closed and fall apart into solids
// of positive volume whose boxes, grown by the room, keep apart (so that none lies inside another).
std::vector<meshkernel::BoundingBox> openingBoxes(Mesh& openings) {
    if (openings.faces.empty() || !openings.is_closed()) return {};
    std::vector<int> components, sizes;
    meshkernel::findComponents(&openings, components, sizes, 1);
    std::vector<meshkernel::BoundingBox> boxes =
        meshkernel::componentBoxes(openings, components, sizes.size());
    std::vector<double> volumes(sizes.size(), 0.0);
    for (std::size_t f = 0; f < openings.faces.size(); ++f) {
        const Mesh::Face& t = openings.faces[f];
        const meshkernel::dpoint a(openings.vertices[t[0]]), b(openings.vertices[t[1]]),
            c(openings.vertices[t[2]]);
        volumes[components[f]] += meshkernel::dot(a, meshkernel::cross(b, c)) / 6.0;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!(volumes[i] > 0.0)) return {};
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (meshkernel::boxesMeet(boxes[i], boxes[j], 2 * kNearOpening)) return {};
    }
    return boxes;
}

std::uint64_t edgeKey(int from, int to) {
    return std::uint64_t(std::uint32_t(from)) << 32 | std::uint32_t(to);
}

// Whether the cut part, in the bite's numbers (new vertices after the bite's), closes the bite again wound
// one way: about every vertex of the part or new, each edge runs once and so does its reverse. The faces
// there are the cut ones and the bite's kept faces that touch the part; edges away from it are the bite's.
bool closesTheBite(const Mesh& bite, const std::vector<char>& near, const std::vector<int>& slot,
                   const std::vector<Mesh::Face>& cut) {
    const auto local = [&](int v) { return std::size_t(v) >= slot.size() || slot[v] >= 0; };
    std::vector<std::uint64_t> edges;
    const auto add = [&](const Mesh::Face& t) {
        for (int k = 0; k < 3; ++k) {
            const int from = t[k], to = t[(k + 1) % 3];
            if (local(from) || local(to)) edges.push_back(edgeKey(from, to));
        }
    };
    for (const Mesh::Face& t : cut)
        add(t);
    for (std::size_t f = 0; f < bite.faces.size(); ++f) {
        const Mesh::Face& t = bite.faces[f];
        if (!near[f] && (local(t[0]) || local(t[1]) || local(t[2]))) add(t);
    }
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    return std::all_of(edges.begin(), edges.end(), [&](std::uint64_t e) {
        return std::binary_search(edges.begin(), edges.end(), e << 32 | e >> 32);
    });
}

}  // namespace

Mesh* transferBiteBlock(Object3D* bite, Object3D* undercut, double cell, QString& error,
                        const std::atomic<bool>* stop) {
    meshkernel::SDFGarbageCollector nodes;
    return biteMesh(bite, modelField(undercut, nodes), cell, nodes, error, stop);
}

std::unique_ptr<Mesh> joinTransferBiteOpenings(const std::vector<Mesh*>& cuts,
                                               const std::atomic<bool>* stop) {
    if (cuts.empty() || !cuts.front()) return nullptr;
    auto openings = std::make_unique<Mesh>();
    openings->vertices = cuts.front()->vertices;
    openings->faces = cuts.front()->faces;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        if (isStopRequested(stop)) return nullptr;
        openings = meshkernel::booleanToMesh(BooleanOp::Union, openings.get(), cuts[i]);
        if (!openings) return nullptr;
    }
    return openings;
}

// The kernel's boolean of the open part and the closed openings, sewn back by the positions of the part's own
// vertices.
std::unique_ptr<Mesh> cutOpeningsNearThem(const Mesh& bite, Mesh& openings) {
    const std::vector<meshkernel::BoundingBox> boxes = openingBoxes(openings);
    if (boxes.empty()) return nullptr;
    const std::size_t nf = bite.faces.size();
    std::vector<char> near(nf, 0);
    Mesh part;
    std::vector<int> slot(bite.vertices.size(), -1);
    for (std::size_t f = 0; f < nf; ++f) {
        const Mesh::Face& t = bite.faces[f];
        meshkernel::BoundingBox b{bite.vertices[t[0]], bite.vertices[t[0]], true};
        for (int k = 1; k < 3; ++k) {
            b.min = b.min.min(bite.vertices[t[k]]);
            b.max = b.max.max(bite.vertices[t[k]]);
        }
        near[f] = std::any_of(boxes.begin(), boxes.end(), [&](const meshkernel::BoundingBox& o) {
            return meshkernel::boxesMeet(b, o, kNearOpening);
        });
        if (!near[f]) continue;
        Mesh::Face local;
        for (int k = 0; k < 3; ++k) {
            int& s = slot[t[k]];
            if (s < 0) {
                s = int(part.vertices.size());
                part.vertices.push_back(bite.vertices[t[k]]);
            }
            local[k] = s;
        }
        part.faces.push_back(local);
    }
    if (part.faces.empty()) return nullptr;

    const meshkernel::KDtree partTree(part.vertices), openingsTree(openings.vertices);
    const std::unique_ptr<Mesh> cut =
        meshkernel::booleanToMesh(BooleanOp::Difference, &part, &openings, &partTree, &openingsTree);
    if (!cut || cut->faces.empty()) return nullptr;

    // The part's vertices by position, each position once.
    std::map<std::array<float, 3>, int> byPosition;
    for (std::size_t v = 0; v < bite.vertices.size(); ++v) {
        if (slot[v] < 0) continue;
        const point& p = bite.vertices[v];
        if (!byPosition.emplace(std::array<float, 3>{p[0], p[1], p[2]}, int(v)).second) return nullptr;
    }
    auto out = std::make_unique<Mesh>();
    out->vertices = bite.vertices;
    std::vector<int> number(cut->vertices.size());
    for (std::size_t v = 0; v < cut->vertices.size(); ++v) {
        const point& p = cut->vertices[v];
        const auto it = byPosition.find({p[0], p[1], p[2]});
        if (it != byPosition.end()) {
            number[v] = it->second;
        } else {
            number[v] = int(out->vertices.size());
            out->vertices.push_back(p);
        }
    }
    std::vector<Mesh::Face> cutFaces;
    cutFaces.reserve(cut->faces.size());
    for (const Mesh::Face& t : cut->faces)
        cutFaces.emplace_back(number[t[0]], number[t[1]], number[t[2]]);
    if (!closesTheBite(bite, near, slot, cutFaces)) return nullptr;

    // Faces of the bite lie on its surface, those of an opening on the opening's: none may lie inside one.
    const meshkernel::TriangleBVH openingsField(&openings);
    for (std::size_t f = 0; f < cut->faces.size(); ++f)
        if (openingsField.signedDistance(cut->faceCentroid(int(f))) < -1e-4f) return nullptr;

    out->faces.reserve(nf - part.faces.size() + cutFaces.size());
    for (std::size_t f = 0; f < nf; ++f)
        if (!near[f]) out->faces.push_back(bite.faces[f]);
    out->faces.insert(out->faces.end(), cutFaces.begin(), cutFaces.end());
    out->need_normals();
    return out;
}

void cutTransferBiteOpenings(Mesh*& bite, Mesh* openings, QString& error, const std::atomic<bool>* stop) {
    if (!bite) return;
    std::unique_ptr<Mesh> cut;
    if (openings && !isStopRequested(stop)) {
        cut = cutOpeningsNearThem(*bite, *openings);
        if (!cut) cut = meshkernel::booleanToMesh(BooleanOp::Difference, bite, openings);
    }
    delete bite;
    bite = cut.release();
    if (!bite) {
        error = kTransferBiteOpeningsFailedText;
        return;
    }
    meshkernel::keepLargestComponent(bite);
}

void prepareTransferBite(WorkerMakeTransferBite* record) {
    if (!record) return;
    prepareObject(record->bite);
    prepareObject(record->undercutModel);
}

void prepareDistalizerTransferBite(WorkerMakeDigitalDistalizerTransferBite* record) {
    if (!record) return;
    prepareObject(record->leftBite);
    prepareObject(record->rightBite);
    prepareObject(record->undercutModel);
}

WorkerMakeTransferBite* workerTransferBite(WorkerMakeTransferBite* record) {
    const TimeMeasure clock;
    delete record->result;
    record->result = nullptr;
    record->error.clear();
    const std::atomic<bool>* stop = &record->stop;
    QFuture<Mesh*> joining = joinOnPool(*record);
    if (record->bite && record->undercutModel) {
        record->result =
            transferBiteBlock(record->bite, record->undercutModel, record->cellSize, record->error, stop);
    } else {
        record->error = kTransferBiteInputsMissingText;
    }
    const std::unique_ptr<Mesh> openings(joined(joining));
    if (record->result && !record->cutMeshes.empty() && !isStopRequested(stop))
        cutTransferBiteOpenings(record->result, openings.get(), record->error, stop);
    dropIfStopped(record->stop, record->error, {&record->result});
    clock.printElapsed("-> workerTransferBite build time", true);
    return record;
}

WorkerMakeDigitalDistalizerTransferBite* workerDigitalDistalizerTransferBite(
    WorkerMakeDigitalDistalizerTransferBite* record) {
    const TimeMeasure clock;
    delete record->leftResult;
    delete record->rightResult;
    record->leftResult = record->rightResult = nullptr;
    record->error.clear();
    const std::atomic<bool>* stop = &record->stop;
    QFuture<Mesh*> joining = joinOnPool(*record);
    if (record->undercutModel) {
        meshkernel::SDFGarbageCollector nodes;
        meshkernel::SDF_Base* model = modelField(record->undercutModel, nodes);
        if (record->leftBite)
            record->leftResult =
                biteMesh(record->leftBite, model, record->cellSize, nodes, record->error, stop);
        if (record->rightBite && !isStopRequested(stop))
            record->rightResult =
                biteMesh(record->rightBite, model, record->cellSize, nodes, record->error, stop);
    }
    if (!record->undercutModel || (!record->leftBite && !record->rightBite))
        record->error = kTransferBiteInputsMissingText;
    const std::unique_ptr<Mesh> openings(joined(joining));
    if ((record->leftResult || record->rightResult) && !record->cutMeshes.empty() && !isStopRequested(stop)) {
        // The two cuts at once, the right one on the pool with openings of its own (a boolean fills its
        // operands' caches); a failure's reason is kept as the cuts one after the other kept it.
        const std::unique_ptr<Mesh> rightOpenings(openings ? new Mesh(*openings) : nullptr);
        QFuture<QString> right = onPool([&record, &rightOpenings, stop] {
            QString error;
            cutTransferBiteOpenings(record->rightResult, rightOpenings.get(), error, stop);
            return error;
        });
        QString leftError;
        cutTransferBiteOpenings(record->leftResult, openings.get(), leftError, stop);
        const QString rightError = right.result();
        for (const QString& e : {leftError, rightError})
            if (!e.isEmpty()) record->error = e;
    }
    dropIfStopped(record->stop, record->error, {&record->leftResult, &record->rightResult});
    clock.printElapsed("-> workerDigitalDistalizerTransferBite build time", true);
    return record;
}
