// Cleaning, welding and the manifold test.
//
// A vertex is fit for the design tools when its unpaired half-edges form at most one border through it
// (boundary count 0 or 2) and its faces form one fan (one edge-connected run of faces around it). The fans
// are found by flood-filling the vertex's own face list with `flags` as one mark per face: kOutsideList for
// faces not under test, 0 for faces of the list not reached yet, 1 for reached ones.
#include "MeshKernel/cleaner.h"

#include <parallel/algorithm>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/selection.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

constexpr std::uint32_t kOutsideList = std::numeric_limits<std::uint32_t>::max();

// One half-edge seen on its undirected edge: the far end and whether it runs from the lower index.
struct EdgeEvent {
    int high;
    bool fromLow;
};

// Stable by far end: equal ends keep face order, which decides what an edge leaves unpaired.
void sortEventsByHigh(EdgeEvent* first, EdgeEvent* last) {
    auto byHigh = [](const EdgeEvent& a, const EdgeEvent& b) { return a.high < b.high; };
    if (last - first > 32) {
        std::stable_sort(first, last, byHigh);
        return;
    }
    for (EdgeEvent* i = first + 1; i < last; ++i) {
        const EdgeEvent e = *i;
        EdgeEvent* j = i;
        for (; j > first && e.high < (j - 1)->high; --j)
            *j = *(j - 1);
        *j = e;
    }
}

// The half-edges left without an opposite, ordered by from, then to. Walking the faces in order, a
// half-edge cancels its held opposite and is otherwise held itself (again, if already held); only the
// half-edges of one undirected edge interact, so the half-edges are bucketed by lower end in face order
// and each edge's run is replayed on its own, without a search tree over all of them.
std::vector<HalfEdge> unpairedHalfEdgeList(const Mesh& mesh) {
    const std::size_t nv = mesh.vertices.size();
    std::vector<std::size_t> start(nv + 1, 0);
    for (const Mesh::Face& f : mesh.faces) {
        if (!faceInRange(mesh, f)) continue;
        for (int j = 0; j < 3; ++j)
            ++start[std::size_t(std::min(f[j], f[(j + 1) % 3])) + 1];
    }
    for (std::size_t v = 0; v < nv; ++v)
        start[v + 1] += start[v];
    std::vector<EdgeEvent> events(start[nv]);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const Mesh::Face& f : mesh.faces) {
        if (!faceInRange(mesh, f)) continue;
        for (int j = 0; j < 3; ++j) {
            const int a = f[j], b = f[(j + 1) % 3];
            const int low = std::min(a, b);
            events[fill[std::size_t(low)]++] = EdgeEvent{std::max(a, b), a <= b};
        }
    }

    std::vector<HalfEdge> unpaired;
    for (std::size_t v = 0; v < nv; ++v) {
        EdgeEvent* first = events.data() + start[v];
        EdgeEvent* const last = events.data() + start[v + 1];
        sortEventsByHigh(first, last);
        const int low = int(v);
        while (first < last) {
            const int high = first->high;
            // 0: nothing held, 1: low->high held, -1: high->low held. A loop edge is its own opposite.
            int held = 0;
            for (; first < last && first->high == high; ++first) {
                const int dir = first->fromLow ? 1 : -1;
                if (high == low)
                    held = held != 0 ? 0 : 1;
                else
                    held = held == -dir ? 0 : dir;
            }
            if (held == 1)
                unpaired.push_back(HalfEdge{low, high});
            else if (held == -1)
                unpaired.push_back(HalfEdge{high, low});
        }
    }
    std::sort(unpaired.begin(), unpaired.end());
    return unpaired;
}

std::vector<int> boundaryCounts(const Mesh& m) {
    std::vector<int> counts(m.vertices.size(), 0);
    for (const HalfEdge& e : unpairedHalfEdgeList(m)) {
        ++counts[e.from];
        ++counts[e.to];
    }
    return counts;
}

bool regularBoundaryCount(int count) {
    return count == 0 || count == 2;
}

// Fresh vertex_faces and across_edge for the current faces, and every face marked as not under test.
void prepareFanTest(Mesh& m) {
    // A forced build of across_edge completes the entries already there; links left from other faces
    // would join fans that do not touch.
    m.across_edge.clear();
    m.need_vertex_faces(true);
    m.need_across_edge(true);
    m.flags.assign(m.faces.size(), kOutsideList);
}

void dropFanTestData(Mesh& m) {
    std::vector<std::uint32_t>().swap(m.flags);
    std::vector<std::vector<int>>().swap(m.vertex_faces);
    std::vector<Mesh::Face>().swap(m.across_edge);
}

// The face counts of the fans of a vertex with face list `list`, in the order found. The first fan grows
// from the first face; when it misses faces and `all` is set, further fans grow from the first face not
// yet reached. A face listed twice (a face using the vertex at two corners) is reached once, so such a
// vertex never counts as having one fan.
//
// The fill counts what floodFillFaces would reach, but runs on the caller's stack and the list in place:
// this is done for every vertex, and the copies and result lists were most of its cost.
std::size_t fanFrom(Mesh& m, const std::vector<int>& list, int first, std::vector<int>& stack) {
    const std::size_t nf = m.faces.size();
    auto enterable = [&](int f) {
        return inRange(f, nf) && std::size_t(f) < m.flags.size() && m.flags[f] == 0 &&
               std::find(list.begin(), list.end(), f) != list.end();
    };
    std::size_t reached = 0;
    stack.assign(1, first);
    while (!stack.empty()) {
        const int f = stack.back();
        stack.pop_back();
        if (!enterable(f)) continue;
        m.flags[f] = 1;
        ++reached;
        if (std::size_t(f) >= m.across_edge.size()) continue;
        for (int j = 0; j < 3; ++j) {
            const int g = m.across_edge[f][j];
            if (enterable(g)) stack.push_back(g);
        }
    }
    return reached;
}

std::vector<std::size_t> fanSizes(Mesh& m, const std::vector<int>& list, bool all, std::vector<int>& stack) {
    for (int f : list)
        m.flags[f] = 0;
    std::vector<std::size_t> fans{fanFrom(m, list, list[0], stack)};
    std::size_t reached = fans[0];
    for (std::size_t p = 0; all && reached < list.size() && p < list.size(); ++p) {
        if (m.flags[list[p]] != 0) continue;
        fans.push_back(fanFrom(m, list, list[p], stack));
        reached += fans.back();
    }
    for (int f : list)
        m.flags[f] = kOutsideList;
    return fans;
}

bool oneFan(const std::vector<std::size_t>& fans, const std::vector<int>& list) {
    return fans.size() == 1 && fans[0] == list.size();
}

// Erases the vertices that no face uses, a mesh without faces included (erase_unused_vertices keeps a
// point cloud whole, but a cleaned mesh holds only vertices of its surface).
void eraseVerticesWithoutFaces(Mesh* m) {
    if (!m->faces.empty()) {
        erase_unused_vertices(m);
        return;
    }
    if (m->vertices.empty()) return;
    BitList all(m->vertices.size());
    for (std::size_t v = 0; v < m->vertices.size(); ++v)
        all.set(v);
    erase_vertices(m, all);
}

// Faces erased, then the vertices they leave without faces. Curvatures are only recomputed when their
// count differs from the vertex count, so those of the remaining vertices would outlive the faces they
// were fitted to, and the edge list would name edges (and vertex numbers) that are gone; erase_faces
// already drops the connectivity and areas and clears the bounds.
void eraseFacesAndOrphans(Mesh* m, const BitList& mask) {
    erase_faces(m, mask);
    eraseVerticesWithoutFaces(m);
    m->clear_edges();
    dropCurvatures(*m);
}

// Faces that name a vertex the mesh does not have: no pass can test them, so they go first.
bool eraseFacesOutsideMesh(Mesh* m) {
    BitList mask(m->faces.size());
    std::size_t bad = 0;
    for (std::size_t f = 0; f < m->faces.size(); ++f)
        if (!faceInRange(*m, m->faces[f])) {
            mask.set(f);
            ++bad;
        }
    if (bad == 0) return false;
    error_printf("cleanMeshPass: %lu faces name vertices the mesh does not have; erased\n",
                 (unsigned long)bad);
    eraseFacesAndOrphans(m, mask);
    return true;
}

// Faces with a corner at a vertex whose boundary count is neither 0 nor 2.
bool eraseFacesAtIrregularBorders(Mesh* m) {
    const std::vector<int> counts = boundaryCounts(*m);
    if (std::all_of(counts.begin(), counts.end(), regularBoundaryCount)) return false;
    BitList mask(m->faces.size());
    for (std::size_t f = 0; f < m->faces.size(); ++f)
        for (int j = 0; j < 3; ++j)
            if (!regularBoundaryCount(counts[m->faces[f][j]])) mask.set(f);
    eraseFacesAndOrphans(m, mask);
    return true;
}

// Marks the faces of every vertex with more than one fan; true when there was one.
bool markFacesAtSingularVertices(Mesh& m, BitList& mask) {
    bool found = false;
    std::vector<int> stack;
    for (std::size_t v = 0; v < m.vertex_faces.size(); ++v) {
        const std::vector<int>& list = m.vertex_faces[v];
        if (list.empty()) continue;
        const std::vector<std::size_t> fans = fanSizes(m, list, true, stack);
        if (oneFan(fans, list)) continue;
        verbose_printf("Singular point %d Adjacents &d\n", int(v));
        std::size_t largest = 0;
        for (std::size_t i = 0; i < fans.size(); ++i) {
            verbose_printf("Loop %d faces %d\n", int(i + 1), int(fans[i]));
            if (fans[i] > fans[largest]) largest = i;
        }
        verbose_printf("Max Loop %d faces %d\n", int(largest + 1), int(fans[largest]));
        for (int f : list)
            mask.set(std::size_t(f));
        found = true;
    }
    return found;
}

// Faces that repeat a vertex index; the test is on the indices, not on the area.
bool markFacesRepeatingIndex(const Mesh& m, BitList& mask) {
    bool found = false;
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const Mesh::Face& t = m.faces[f];
        if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) {
            mask.set(f);
            found = true;
        }
    }
    return found;
}

struct GlueRecord {
    point p;
    int index;
};

// Ascending by x, then y, then z. A function object rather than a function pointer, so that the sort
// inlines it.
struct LessByPosition {
    bool operator()(const GlueRecord& a, const GlueRecord& b) const {
        if (a.p[0] != b.p[0]) return a.p[0] < b.p[0];
        if (a.p[1] != b.p[1]) return a.p[1] < b.p[1];
        return a.p[2] < b.p[2];
    }
};

bool apart(const point& a, const point& b, float tolerance) {
    return std::fabs(a[0] - b[0]) > tolerance || std::fabs(a[1] - b[1]) > tolerance ||
           std::fabs(a[2] - b[2]) > tolerance;
}

}  // namespace

std::unique_ptr<HalfEdgeSet> unpairedHalfEdges(const Mesh& mesh) {
    const std::vector<HalfEdge> list = unpairedHalfEdgeList(mesh);
    // Already in the set's order, so each insertion lands at the end in constant time.
    return std::make_unique<HalfEdgeSet>(list.begin(), list.end());
}

bool cleanMeshPass(Mesh* mesh) {
    if (!mesh) return false;
    Mesh& m = *mesh;
    // flags is scratch: whatever length it was left at, the vertex removals below must not carry it along.
    m.flags.clear();
    bool erased = eraseFacesOutsideMesh(mesh);
    eraseVerticesWithoutFaces(mesh);
    erased |= eraseFacesAtIrregularBorders(mesh);

    prepareFanTest(m);
    BitList mask(m.faces.size());
    const bool singular = markFacesAtSingularVertices(m, mask);
    m.flags.clear();
    const bool zeroArea = markFacesRepeatingIndex(m, mask);
    if (singular || zeroArea) {
        verbose_printf("Cleaning Singular Faces %d\n", singular ? 1 : 0);
        verbose_printf("Cleaning ZeroArea Faces %d\n", zeroArea ? 1 : 0);
        eraseFacesAndOrphans(mesh, mask);
        erased = true;
    }

    dropFanTestData(m);
    m.need_normals(true);
    return erased;
}

bool cleanMesh(Mesh* mesh) {
    if (!mesh) return false;
    const std::size_t before = mesh->faces.size();
    while (cleanMeshPass(mesh)) {
    }
    return mesh->faces.size() != before;
}

Mesh* glueVertices(const Mesh* mesh, bool manifoldCheck, bool verbose, float tolerance) {
    if (!mesh) return nullptr;
    if (!std::isfinite(tolerance)) {
        error_printf("glueVertices: the tolerance %g is not a finite number\n", double(tolerance));
        return nullptr;
    }
    const Mesh& source = *mesh;
    const std::size_t nv = source.vertices.size();

    // Non-finite coordinates have no place in the order (a NaN compares false both ways and would break
    // the sort); such vertices are never merged and follow the merged ones.
    std::vector<GlueRecord> records;
    records.reserve(nv);
    std::vector<int> unordered;
    for (std::size_t i = 0; i < nv; ++i) {
        if (isFinite(source.vertices[i]))
            records.push_back(GlueRecord{source.vertices[i], int(i)});
        else
            unordered.push_back(int(i));
    }
    __gnu_parallel::sort(records.begin(), records.end(), LessByPosition());

    auto glued = std::make_unique<Mesh>();
    glued->vertices.reserve(nv);
    std::vector<int> remap(nv, -1);
    int kept = 0, merged = 0;
    // Each record is compared with the one that started the current output vertex, not with its
    // predecessor, so a run of close points cannot creep further than the tolerance.
    for (const GlueRecord& r : records) {
        if (kept == 0 || apart(r.p, glued->vertices.back(), tolerance)) {
            glued->vertices.push_back(r.p);
            ++kept;
        } else {
            ++merged;
        }
        remap[r.index] = kept - 1;
    }
    for (int i : unordered) {
        glued->vertices.push_back(source.vertices[i]);
        remap[i] = kept++;
    }
    if (verbose)
        verbose_printf("Points gluing %d %d %f\n", kept, merged, kept > 0 ? double(merged / kept) : 0.0);

    glued->faces.reserve(source.faces.size());
    for (const Mesh::Face& f : source.faces) {
        // A corner outside the vertex array has nothing to map to.
        if (!faceInRange(source, f)) continue;
        const Mesh::Face g(remap[f[0]], remap[f[1]], remap[f[2]]);
        if (g[0] == g[1] || g[1] == g[2] || g[2] == g[0]) continue;
        glued->faces.push_back(g);
    }
    if (verbose) verbose_printf("Faces gluing %d %d\n", int(source.faces.size()), int(glued->faces.size()));

    if (glued->vertices.size() == nv && glued->faces.size() == source.faces.size()) {
        if (verbose) verbose_printf("Gluing not necessary!\n");
        return nullptr;
    }
    if (verbose) verbose_printf("====  Gluing necessary! ====\n");
    if (manifoldCheck) {
        if (verbose) verbose_printf("====  Manifold check ====\n");
        while (cleanMeshPass(glued.get())) {
        }
    }
    glued->need_normals(true);
    return glued.release();
}

Mesh* weldMesh(Mesh* mesh, bool manifoldCheck, bool verbose, float tolerance) {
    Mesh* glued = glueVertices(mesh, manifoldCheck, verbose, tolerance);
    if (!glued) {
        if (verbose) verbose_printf("Weld was NOT NECESSARY!\n");
        return mesh;
    }
    if (verbose) verbose_printf("Weld was necessary!\n");
    delete mesh;
    return glued;
}

bool Mesh::isManifold() {
    // A face that names a vertex the mesh does not have is no surface at all.
    for (const Face& f : faces)
        if (!faceInRange(*this, f)) return false;
    for (int c : boundaryCounts(*this))
        if (!regularBoundaryCount(c)) return false;

    prepareFanTest(*this);
    bool manifold = true;
    std::vector<int> stack;
    for (const std::vector<int>& list : vertex_faces) {
        if (list.empty()) continue;
        if (!oneFan(fanSizes(*this, list, false, stack), list)) {
            manifold = false;
            break;
        }
    }
    dropFanTestData(*this);
    return manifold;
}

}  // namespace meshkernel
