#include "builders/workers/frameworkpostprocess.h"

#include <omp.h>

#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/biharmonicdeformer.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/kdtree.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/connectorboxes.h"
#include "builders/frameworkconstructors/ringframe.h"
#include "builders/schemetraits.h"
#include "builders/workers/pooltask.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

constexpr float kKeyInset = 0.02f;
constexpr float kSideInset = -1.0f;
constexpr float kFairingReach = 1.0f;
constexpr float kFairingSlab = 0.2f;
constexpr int kComponentsKept = 200;
// How far the holes' box is grown before the post-processing's changes must
// keep out of it.
constexpr float kHoleZoneMargin = 0.01f;

void note(WorkerMakeFramework& record, const QString& text) {
    qDebug() << "framework post-processing:" << text;
    appendErrorNote(record.error, text);
}

// body op other; the body stays as it was when the boolean fails.
void applyBoolean(meshkernel::BooleanOp op, std::unique_ptr<Mesh>& body, Mesh* other,
                  WorkerMakeFramework& record, const QString& failure) {
    std::unique_ptr<Mesh> result = meshkernel::booleanToMesh(op, body.get(), other);
    if (!result) {
        note(record, failure);
        return;
    }
    body = std::move(result);
}

void fairAtHandles(Mesh& body, const Mesh& handle, int scheme) {
    const std::array<point, 4> H = {handle.vertices[0], handle.vertices[1], handle.vertices[2],
                                    handle.vertices[3]};
    const point n =
        frameworkconstructors::unitOr(H[0] - (schemetraits::isQuillonExpander(scheme) ? H[1] : H[2]));
    body.need_vertex_faces();
    body.fitSelections();

    // Bytes, not selection bits: neighbouring vertices and faces share the bits'
    // words across threads.
    std::vector<std::uint8_t> vertexMarked(body.vertices.size(), 0);
    {
        const meshkernel::KDtree tree(body.vertices);
        std::vector<const float*> near;
        for (const point& P : H) {
            near.clear();
            tree.points_in_radius(near, P.data(), kFairingReach);
            const int count = int(near.size());
#pragma omp parallel for schedule(static)
            for (int i = 0; i < count; ++i) {
                const int v = tree.index_of(near[i]);
                if (std::abs(meshkernel::signedPlaneDistance(P, n, body.vertices[v])) < kFairingSlab)
                    vertexMarked[v] = 1;
            }
        }
    }
    const int faceCount = int(body.faces.size());
    std::vector<std::uint8_t> faceMarked(body.faces.size(), 0);
#pragma omp parallel for schedule(static)
    for (int f = 0; f < faceCount; ++f) {
        const Mesh::Face& face = body.faces[f];
        faceMarked[f] = vertexMarked[face[0]] || vertexMarked[face[1]] || vertexMarked[face[2]];
    }
    for (int f = 0; f < faceCount; ++f)
        if (faceMarked[f]) body.face_selection.set(std::size_t(f));

    body.clearVertexSelection();
    meshkernel::smoothBiHarmonic_byFaces(&body, 0);
    body.clearSelections();
    body.need_normals(true);
}

// A face by its corners' coordinates, read from its least corner on so that a
// face whose corners start elsewhere reads the same. Faces are matched across
// meshes by these, never by index.
struct FaceKey {
    std::array<float, 9> c;
    int face;
};

bool cornerLess(const point& a, const point& b) {
    if (a[0] != b[0]) return a[0] < b[0];
    if (a[1] != b[1]) return a[1] < b[1];
    return a[2] < b[2];
}

// The faces' keys in ascending order; false for a face naming a missing vertex,
// or two faces on the very same corners, which no key could tell apart.
bool sortedKeys(const Mesh& m, std::vector<FaceKey>& keys) {
    keys.resize(m.faces.size());
    const int nv = int(m.vertices.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const Mesh::Face& t = m.faces[f];
        for (int k = 0; k < 3; ++k)
            if (t[k] < 0 || t[k] >= nv) return false;
        int s = 0;
        for (int k = 1; k < 3; ++k)
            if (cornerLess(m.vertices[t[k]], m.vertices[t[s]])) s = k;
        for (int k = 0; k < 3; ++k) {
            const point& p = m.vertices[t[(s + k) % 3]];
            for (int i = 0; i < 3; ++i)
                keys[f].c[std::size_t(3 * k + i)] = p[i];
        }
        keys[f].face = int(f);
    }
    std::sort(keys.begin(), keys.end(),
              [](const FaceKey& a, const FaceKey& b) { return a.c != b.c ? a.c < b.c : a.face < b.face; });
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].c == keys[i - 1].c) return false;
    return true;
}

// The faces of a not in b and those of b not in a, each in key order.
void differences(const std::vector<FaceKey>& a, const std::vector<FaceKey>& b, std::vector<FaceKey>& onlyA,
                 std::vector<FaceKey>& onlyB) {
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].c < b[j].c)) {
            onlyA.push_back(a[i++]);
        } else if (i == a.size() || b[j].c < a[i].c) {
            onlyB.push_back(b[j++]);
        } else {
            ++i;
            ++j;
        }
    }
}

// Whether the box of the face's corners meets one of the closed boxes.
bool meetsZone(const FaceKey& key, const std::vector<meshkernel::BoundingBox>& zone) {
    meshkernel::BoundingBox face;
    face.valid = true;
    for (int i = 0; i < 3; ++i) {
        const float a = key.c[std::size_t(i)], b = key.c[std::size_t(3 + i)], c = key.c[std::size_t(6 + i)];
        face.min[i] = std::min({a, b, c});
        face.max[i] = std::max({a, b, c});
    }
    return std::any_of(zone.begin(), zone.end(),
                       [&](const meshkernel::BoundingBox& z) { return meshkernel::boxesMeet(face, z); });
}

// The box of each face-connected piece of the cutters (one per tube), grown by
// the margin.
std::vector<meshkernel::BoundingBox> cutterZone(Mesh& cutters) {
    std::vector<int> components, sizes;
    meshkernel::findComponents(&cutters, components, sizes, 0);
    std::vector<meshkernel::BoundingBox> zone = meshkernel::componentBoxes(cutters, components, sizes.size());
    const point margin(kHoleZoneMargin, kHoleZoneMargin, kHoleZoneMargin);
    for (meshkernel::BoundingBox& z : zone) {
        z.min -= margin;
        z.max += margin;
    }
    return zone;
}

}  // namespace

std::unique_ptr<Mesh> joinSeparateEdits(const Mesh& base, const Mesh& edited, const Mesh& cut,
                                        const std::vector<meshkernel::BoundingBox>& zone) {
    std::vector<FaceKey> keysBase, keysEdited, keysCut;
    bool keyed[3] = {false, false, false};
    // Three sorts of the whole body's faces, one beside the other.
#pragma omp parallel sections num_threads(std::min(3, omp_get_max_threads()))
    {
#pragma omp section
        keyed[0] = sortedKeys(base, keysBase);
#pragma omp section
        keyed[1] = sortedKeys(edited, keysEdited);
#pragma omp section
        keyed[2] = sortedKeys(cut, keysCut);
    }
    if (!keyed[0] || !keyed[1] || !keyed[2]) return nullptr;
    std::vector<FaceKey> goneEdited, newEdited, goneCut, newCut;
    differences(keysBase, keysEdited, goneEdited, newEdited);
    for (const auto* list : {&goneEdited, &newEdited})
        for (const FaceKey& k : *list)
            if (meetsZone(k, zone)) return nullptr;
    differences(keysBase, keysCut, goneCut, newCut);
    for (const auto* list : {&goneCut, &newCut})
        for (const FaceKey& k : *list)
            if (!meetsZone(k, zone)) return nullptr;

    // The faces of the edited mesh that the cut took away: base faces the edit
    // kept as they were.
    std::vector<char> removed(edited.faces.size(), 0);
    {
        std::size_t i = 0, found = 0;
        for (const FaceKey& k : goneCut) {
            while (i < keysEdited.size() && keysEdited[i].c < k.c)
                ++i;
            if (i == keysEdited.size() || keysEdited[i].c != k.c) return nullptr;
            removed[std::size_t(keysEdited[i].face)] = 1;
            ++found;
        }
        if (found != goneCut.size()) return nullptr;
    }

    // The new faces meet the kept ones only at corners of the removed faces;
    // those are found by their coordinates, which must name one vertex each.
    const int nv = int(edited.vertices.size());
    std::vector<char> rim(std::size_t(nv), 0);
    for (std::size_t f = 0; f < edited.faces.size(); ++f)
        if (removed[f])
            for (int k = 0; k < 3; ++k)
                rim[std::size_t(edited.faces[f][k])] = 1;
    std::vector<std::pair<point, int>> rimPoints;
    for (int v = 0; v < nv; ++v)
        if (rim[std::size_t(v)]) rimPoints.emplace_back(edited.vertices[std::size_t(v)], v);
    const auto byPoint = [](const std::pair<point, int>& a, const std::pair<point, int>& b) {
        return cornerLess(a.first, b.first);
    };
    std::sort(rimPoints.begin(), rimPoints.end(), [&](const auto& a, const auto& b) {
        return byPoint(a, b) || (!byPoint(b, a) && a.second < b.second);
    });
    for (std::size_t i = 1; i < rimPoints.size(); ++i)
        if (rimPoints[i].first == rimPoints[i - 1].first) return nullptr;

    // The cut's new faces in its own order; each corner becomes a rim vertex or a
    // vertex of its own.
    std::vector<int> newFaces;
    newFaces.reserve(newCut.size());
    for (const FaceKey& k : newCut)
        newFaces.push_back(k.face);
    std::sort(newFaces.begin(), newFaces.end());
    std::vector<char> used(std::size_t(nv), 0);
    for (std::size_t f = 0; f < edited.faces.size(); ++f)
        if (!removed[f])
            for (int k = 0; k < 3; ++k)
                used[std::size_t(edited.faces[f][k])] = 1;
    constexpr int kUnset = -1;
    std::vector<int> cutTo(cut.vertices.size(),
                           kUnset);  // >= 0: edited vertex; < -1: -2 - own index
    std::vector<point> own;
    for (int f : newFaces)
        for (int k = 0; k < 3; ++k) {
            const int v = cut.faces[std::size_t(f)][k];
            int& to = cutTo[std::size_t(v)];
            if (to != kUnset) continue;
            const std::pair<point, int> probe(cut.vertices[std::size_t(v)], -1);
            const auto it = std::lower_bound(rimPoints.begin(), rimPoints.end(), probe, byPoint);
            if (it != rimPoints.end() && it->first == probe.first) {
                to = it->second;
                used[std::size_t(to)] = 1;
            } else {
                to = -2 - int(own.size());
                own.push_back(probe.first);
            }
        }

    auto out = std::make_unique<Mesh>();
    std::vector<int> slot(std::size_t(nv), kUnset);
    for (int v = 0; v < nv; ++v)
        if (used[std::size_t(v)]) {
            slot[std::size_t(v)] = int(out->vertices.size());
            out->vertices.push_back(edited.vertices[std::size_t(v)]);
        }
    const int ownStart = int(out->vertices.size());
    out->vertices.insert(out->vertices.end(), own.begin(), own.end());
    // Edges next to the rim, in the result's numbering, to check that the new
    // faces close the gap.
    std::vector<char> near(out->vertices.size(), 0);
    for (int v = 0; v < nv; ++v)
        if (rim[std::size_t(v)] && used[std::size_t(v)]) near[std::size_t(slot[std::size_t(v)])] = 1;
    std::fill(near.begin() + ownStart, near.end(), 1);
    std::vector<std::pair<int, int>> edges;
    const auto addFace = [&](const Mesh::Face& face) {
        out->faces.push_back(face);
        for (int k = 0; k < 3; ++k) {
            const int a = face[k], b = face[(k + 1) % 3];
            if (near[std::size_t(a)] && near[std::size_t(b)]) edges.emplace_back(a, b);
        }
    };
    for (std::size_t f = 0; f < edited.faces.size(); ++f)
        if (!removed[f]) {
            const Mesh::Face& t = edited.faces[f];
            addFace(Mesh::Face(slot[std::size_t(t[0])], slot[std::size_t(t[1])], slot[std::size_t(t[2])]));
        }
    for (int f : newFaces) {
        Mesh::Face face;
        for (int k = 0; k < 3; ++k) {
            const int to = cutTo[std::size_t(cut.faces[std::size_t(f)][k])];
            face[k] = to >= 0 ? slot[std::size_t(to)] : ownStart + (-2 - to);
        }
        addFace(face);
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (i > 0 && edges[i] == edges[i - 1]) return nullptr;
        const std::pair<int, int> back(edges[i].second, edges[i].first);
        if (!std::binary_search(edges.begin(), edges.end(), back)) return nullptr;
    }
    out->need_normals();
    return out;
}

std::unique_ptr<Mesh> finishFrameworkBody(std::unique_ptr<Mesh> body, WorkerMakeFramework& record) {
    if (!body) return nullptr;
    const std::unique_ptr<Mesh> cutters = frameworkconstructors::tubeHoleCutters(record);
    if (cutters->faces.empty()) return postProcessModels(std::move(body), record);
    // Found before the boolean reads the cutters, as finding components fills the
    // mesh's caches.
    const std::vector<meshkernel::BoundingBox> zone = cutterZone(*cutters);

    // The holes are cut into a copy of the body while the post-processing runs,
    // and the two results joined: each boolean takes most of its time on the
    // whole body. Where the post-processing changed anything near the holes, they
    // are cut into its result after all, as one step after the other.
    auto base = std::make_unique<Mesh>(*body);
    QFuture<Mesh*> holed = onPool([&base, &cutters] {
        return meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, base.get(), cutters.get())
            .release();
    });
    std::unique_ptr<Mesh> processed = postProcessModels(std::move(body), record);
    const std::unique_ptr<Mesh> cut(holed.result());

    if (cut && processed)
        if (std::unique_ptr<Mesh> joined = joinSeparateEdits(*base, *processed, *cut, zone)) return joined;

    Mesh* raw = processed.release();
    QString error;
    if (!frameworkconstructors::cutTubeHoles(raw, record, &error)) appendErrorNote(record.error, error);
    return std::unique_ptr<Mesh>(raw);
}

std::unique_ptr<Mesh> postProcessModels(std::unique_ptr<Mesh> mesh, WorkerMakeFramework& record) {
    if (!mesh) return nullptr;
    if (!record.connectorObjects.empty()) {
        if (!schemetraits::hasExpanderBore(record.scheme) && record.frameworkArmDefinitions.empty()) {
            const std::unique_ptr<Mesh> boxes = frameworkconstructors::makeConnectorCutBoxes(
                record.connectorObjects, record.expanderCodes, record.expanderFlags, kKeyInset, kSideInset);
            if (!boxes->faces.empty())
                applyBoolean(meshkernel::BooleanOp::Difference, mesh, boxes.get(), record,
                             kConnectorCutFailedText);
        }

        // Copies, so that nothing (not even missing normals) is written into the
        // scene's meshes.
        std::vector<Mesh*> copies;
        for (const Object3D* connector : record.connectorObjects)
            if (connector && connector->mesh) copies.push_back(new Mesh(connector->mesh, false, false));
        auto connectors = std::make_unique<Mesh>();
        meshkernel::appendMeshes(connectors.get(), copies, true);
        if (!connectors->faces.empty())
            applyBoolean(meshkernel::BooleanOp::Union, mesh, connectors.get(), record,
                         kConnectorUnionFailedText);

        // The Quillon expanders and their distalizers are faired where the body
        // meets the first handle.
        if (schemetraits::isQuillonExpander(record.scheme) ||
            schemetraits::isQuillonDistalizer(record.scheme)) {
            const Mesh* handle = record.handlerMeshes.empty() ? nullptr : record.handlerMeshes.front();
            if (handle && handle->vertices.size() >= 4)
                fairAtHandles(*mesh, *handle, record.scheme);
            else
                qDebug() << "framework post-processing: no first handle mesh of four "
                            "points; no fairing";
        }
    }
    meshkernel::keepLargestComponents(mesh.get(), kComponentsKept);
    return mesh;
}
