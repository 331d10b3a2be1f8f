// Mesh booleans and their fallback for open meshes; see boolean.h.
#include "MeshKernel/boolean.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cgal/CorkMeshBoolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/mesh_remove.h"

namespace meshkernel {
namespace {

void load(CorkMeshBoolean& kit, bool first, const Mesh& m) {
    kit.allocateMesh(first, unsigned(m.vertices.size()), unsigned(m.faces.size()));
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        kit.setVertex(first, int(i), m.vertices[i][0], m.vertices[i][1], m.vertices[i][2]);
    for (std::size_t i = 0; i < m.faces.size(); ++i)
        kit.setTriangle(first, int(i), m.faces[i][0], m.faces[i][1], m.faces[i][2]);
}

Mesh* toMesh(std::vector<point>& vertices, std::vector<Mesh::Face>& faces) {
    Mesh* m = new Mesh;
    m->vertices.swap(vertices);
    m->faces.swap(faces);
    if (!m->vertices.empty()) m->need_normals();
    return m;
}

// Squared distance from p to the nearest vertex the tree finds within 0.1; infinity when none.
float nearestVertex2(const KDtree* tree, const point& p) {
    const float* q = tree ? tree->nearest_point(p.data(), 0.01f) : nullptr;
    return q ? dist2(p, point(q[0], q[1], q[2])) : std::numeric_limits<float>::infinity();
}

// A face's unit normal; false for a face without area, whose plane says nothing.
bool unitNormal(const Mesh& m, int f, point& n) {
    const Mesh::Face& t = m.faces[f];
    n = cross(m.vertices[t[1]] - m.vertices[t[0]], m.vertices[t[2]] - m.vertices[t[0]]);
    const float l = len(n);
    if (!(l > 0.0f) || !std::isfinite(l)) return false;
    n /= l;
    return true;
}

struct Patch {
    bool sideB = false;
    int inside = -1;  // 1 inside the other mesh, 0 outside, -1 not known
};

struct Classifier {
    const Mesh& r;
    std::vector<Patch>& patches;
    std::size_t assigned = 0;

    Patch& patchOf(int f) { return patches[r.flags[f] - 1]; }

    void assign(Patch& p, int inside) {
        if (p.inside >= 0) return;
        p.inside = inside;
        ++assigned;
    }

    // The faces of one mesh at a crossing edge against the plane of the other mesh's first face there
    // that has one. A mesh that did not split has nothing inside the other to tell apart.
    void classify(const std::vector<int>& faces, const std::vector<int>& others, int patchCount) {
        if (patchCount < 2) {
            assign(patchOf(faces.front()), 0);
            return;
        }
        point n;
        auto ref = std::find_if(others.begin(), others.end(), [&](int g) { return unitNormal(r, g, n); });
        if (ref == others.end()) return;
        const point c = r.faceCentroid(*ref);
        for (int f : faces)
            assign(patchOf(f), dot(n, r.faceCentroid(f) - c) <= 0.0f ? 1 : 0);
    }
};

// The adapter's operation for each operation code.
using KitOperation = bool (CorkMeshBoolean::*)(std::vector<point>&, std::vector<Mesh::Face>&);
constexpr KitOperation kKitOperations[5] = {
    &CorkMeshBoolean::computeUnion, &CorkMeshBoolean::computeIntersection,
    &CorkMeshBoolean::computeDifference, &CorkMeshBoolean::computeCutIntersection,
    &CorkMeshBoolean::computeCutDifference};

enum Action { Keep, Drop, Flip };

// Per operation, per side (A, B), per state (in, out, unset).
constexpr Action kRules[5][2][3] = {
    {{Drop, Keep, Keep}, {Drop, Keep, Keep}},  // union
    {{Keep, Drop, Keep}, {Keep, Drop, Keep}},  // intersection
    {{Drop, Keep, Keep}, {Flip, Drop, Keep}},  // difference
    {{Keep, Drop, Keep}, {Drop, Drop, Drop}},  // cut intersection
    {{Drop, Keep, Keep}, {Drop, Drop, Drop}},  // cut difference
};

}  // namespace

std::unique_ptr<EdgeFaceMap> edgeFaceMap(const Mesh* mesh) {
    auto map = std::make_unique<EdgeFaceMap>();
    if (!mesh) return map;
    for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
        const Mesh::Face& t = mesh->faces[f];
        for (int k = 0; k < 3; ++k)
            (*map)[std::minmax(t[k], t[(k + 1) % 3])].push_back(int(f));
    }
    return map;
}

std::vector<Mesh*> meshBooleanFallback(Mesh* r, const Mesh* a, const KDtree* treeA, bool aClosed,
                                       const Mesh* b, const KDtree* treeB, bool bClosed, unsigned op) {
    if (!r) return {};
    if (r->faces.empty() || op > 4) return {r};
    const std::size_t nf = r->faces.size();
    for (std::size_t f = 0; f < nf; ++f)
        if (!faceInRange(*r, r->faces[f])) {
            error_printf("meshBooleanFallback: face %zu names a missing vertex\n", f);
            return {r};
        }

    // Adjacency across each face's edges (corners 0-1, 0-2, 1-2): the one other face, -1 on a border,
    // -2 where three or more faces meet.
    const std::unique_ptr<EdgeFaceMap> edges = edgeFaceMap(r);
    constexpr int kEdgeCorners[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    std::vector<Mesh::Face> across(nf);
    for (std::size_t f = 0; f < nf; ++f) {
        const Mesh::Face& t = r->faces[f];
        for (int e = 0; e < 3; ++e) {
            const std::vector<int>& list =
                edges->at(std::minmax(t[kEdgeCorners[e][0]], t[kEdgeCorners[e][1]]));
            across[f][e] = list.size() == 2   ? (list[0] == int(f) ? list[1] : list[0])
                           : list.size() == 1 ? -1
                                              : -2;
        }
    }

    // Patches, numbered from 1 in flags, each flooded from its lowest-index face.
    r->flags.assign(nf, 0);
    std::vector<int> seeds;
    std::vector<int> stack;
    for (std::size_t f = 0; f < nf; ++f) {
        if (r->flags[f] != 0) continue;
        seeds.push_back(int(f));
        const auto number = std::uint32_t(seeds.size());
        r->flags[f] = number;
        stack.assign(1, int(f));
        while (!stack.empty()) {
            const int g = stack.back();
            stack.pop_back();
            for (int h : across[g])
                if (h >= 0 && r->flags[h] == 0) {
                    r->flags[h] = number;
                    stack.push_back(h);
                }
        }
    }

    std::vector<Patch> patches(seeds.size());
    int nA = 0, nB = 0;
    for (std::size_t p = 0; p < seeds.size(); ++p) {
        const point& corner = r->vertices[r->faces[seeds[p]][0]];
        patches[p].sideB = nearestVertex2(treeB, corner) <= nearestVertex2(treeA, corner);
        ++(patches[p].sideB ? nB : nA);
    }

    verbose_printf("Components for Operator A %d\n", nA);
    if (nA == 1) verbose_printf("  Operator A not completly cutted");
    verbose_printf("Components for Operator B %d\n", nB);
    bool classify = true;
    if (nB == 1) {
        verbose_printf("  Operator B not completly cutted\n");
        if (nA == 1) {
            verbose_printf(" ->>>> No intersections : Volumetric problem?\n");
            classify = false;
        }
    }

    // Each patch takes the state of the first crossing edge it reaches. The scan ends only when every
    // patch has one: a patch left unknown would be kept by most rules, inside pieces of a union among them.
    Classifier classifier{*r, patches};
    std::vector<int> facesA, facesB;
    for (auto it = edges->begin(); classify && it != edges->end(); ++it) {
        if (it->second.size() != 4) continue;
        facesA.clear();
        facesB.clear();
        for (int f : it->second)
            (classifier.patchOf(f).sideB ? facesB : facesA).push_back(f);
        if (facesA.empty() || facesB.empty()) continue;
        classifier.classify(facesA, facesB, nA);
        classifier.classify(facesB, facesA, nB);
        if (classifier.assigned == patches.size()) {
            verbose_printf("Assigment completed\n");
            break;
        }
    }

    const unsigned row = op == 2 && !aClosed && !bClosed ? 4 : op;
    BitList erase(nf);
    bool erased = false, flipped = false;
    for (std::size_t f = 0; f < nf; ++f) {
        const Patch& p = classifier.patchOf(int(f));
        const int state = p.inside == 1 ? 0 : p.inside == 0 ? 1 : 2;
        switch (kRules[row][p.sideB ? 1 : 0][state]) {
            case Keep:
                break;
            case Drop:
                erase.set(f);
                erased = true;
                break;
            case Flip:
                std::swap(r->faces[f][1], r->faces[f][2]);
                flipped = true;
                break;
        }
    }
    r->flags.clear();
    if (!erased && !flipped) return {r};

    if (erased) {
        erase_faces(r, erase);
        erase_unused_vertices(r);
    }
    if (r->faces.empty()) {
        // Removing unused vertices keeps the points of a mesh without faces; the result has none.
        r->clear();
        return {r};
    }
    // Turned faces spoil everything that depends on orientation; the rest of the connectivity is
    // simply dropped, so that no cache of the resolved mesh survives.
    r->clear_connectivity();
    r->principal_dir1.clear();
    r->principal_dir2.clear();
    r->principal_curv1.clear();
    r->principal_curv2.clear();
    r->curv_derivs.clear();
    r->need_normals(true);
    return {r};
}

std::vector<Mesh*> meshBoolean(unsigned op, Mesh* a, const KDtree* treeA, Mesh* b, const KDtree* treeB) {
    if (!a || !b) {
        error_printf("meshBoolean: a mesh is missing\n");
        return {};
    }
    if (op > 4) return {};
    CorkMeshBoolean kit;
    load(kit, true, *a);
    load(kit, false, *b);
    // Whether the operands are closed matters only where the fallback could take them, with both trees.
    const bool trees = treeA && treeB;
    const bool aClosed = trees && a->is_closed(), bClosed = trees && b->is_closed();

    std::vector<point> vertices;
    std::vector<Mesh::Face> faces;
    if ((aClosed && bClosed) || !trees) {
        const bool ok = (kit.*kKitOperations[op])(vertices, faces);
        if (!ok) return {};
        return {toMesh(vertices, faces)};
    }
    if (!kit.resolveIntersections(vertices, faces)) return {};
    return meshBooleanFallback(toMesh(vertices, faces), a, treeA, aClosed, b, treeB, bClosed, op);
}

std::unique_ptr<Mesh> booleanToMesh(BooleanOp op, Mesh* a, Mesh* b, const KDtree* treeA,
                                    const KDtree* treeB) {
    if (unsigned(op) > unsigned(BooleanOp::CutDifference)) {
        error_printf("booleanToMesh: unknown operation %u\n", unsigned(op));
        return nullptr;
    }
    // An empty vector is the kernel's only sign of failure; a successful empty result is a mesh.
    const std::vector<Mesh*> pieces = meshBoolean(unsigned(op), a, treeA, b, treeB);
    if (pieces.empty()) return nullptr;
    auto result = std::make_unique<Mesh>();
    appendMeshes(result.get(), pieces, true);
    return result;
}

}  // namespace meshkernel
