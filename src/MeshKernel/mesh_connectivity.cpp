// Connectivity caches of Mesh: vertex neighbours, vertex faces, faces across edges, and the edge list.
//
// Each need_ operation rebuilds under its own test (see Mesh.h). A forced build of vertex_neighbors or
// across_edge completes what is there rather than starting afresh, so code that changed the faces
// empties those maps first. Faces with a corner outside the vertex array take no part in any map.
#include <algorithm>
#include <cstddef>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"

namespace meshkernel {
namespace {

// Face corners per vertex, to reserve each list once.
std::vector<int> cornerCounts(const Mesh& m) {
    std::vector<int> counts(m.vertices.size(), 0);
    for (const Mesh::Face& f : m.faces) {
        if (!faceInRange(m, f)) continue;
        for (int i = 0; i < 3; ++i)
            ++counts[f[i]];
    }
    return counts;
}

void appendUnique(std::vector<int>& list, int v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

void Mesh::need_vertex_neighbors(bool force) {
    if (!(force || vertex_neighbors.empty()) || faces.empty()) return;
    verbose_printf("Finding vertex neighbors... ");
    const std::vector<int> counts = cornerCounts(*this);
    vertex_neighbors.resize(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertex_neighbors[v].reserve(counts[v] + 2);
    for (const Face& f : faces) {
        if (!faceInRange(*this, f)) continue;
        for (int i = 0; i < 3; ++i) {
            std::vector<int>& list = vertex_neighbors[f[i]];
            appendUnique(list, f[(i + 1) % 3]);
            appendUnique(list, f[(i + 2) % 3]);
        }
    }
    verbose_printf("Done.\n");
}

void Mesh::need_vertex_faces(bool force) {
    if (!force && vertex_faces.size() == vertices.size()) return;
    std::vector<std::vector<int>>().swap(vertex_faces);
    if (faces.empty()) return;
    verbose_printf("Finding vertex to triangle maps... ");
    const std::vector<int> counts = cornerCounts(*this);
    vertex_faces.resize(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertex_faces[v].reserve(counts[v]);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        if (!faceInRange(*this, f)) continue;
        for (int j = 0; j < 3; ++j)
            vertex_faces[f[j]].push_back(int(i));
    }
    verbose_printf("Done.\n");
}

void Mesh::need_across_edge(bool force) {
    if (!force && !across_edge.empty()) return;
    need_vertex_faces(false);
    if (vertex_faces.empty()) return;
    verbose_printf("Finding across-edge maps... ");
    const long nf = long(faces.size());
    across_edge.resize(std::size_t(nf), Face(-1, -1, -1));

    // Across each edge lies the lowest-index face that runs it the other way round. A thread writes only
    // the entries of its own faces: where more than two faces share an edge, back links written into
    // neighbours would make the pairing depend on which thread came first, and all that is built on it
    // (the cleaner's fan test among them) on the machine's load.
#pragma omp parallel for schedule(static)
    for (long i = 0; i < nf; ++i) {
        const Face& fi = faces[i];
        if (!faceInRange(*this, fi)) continue;
        for (int j = 0; j < 3; ++j) {
            int& entry = across_edge[i][j];
            if (entry != -1) continue;
            const int a = fi[(j + 1) % 3], b = fi[(j + 2) % 3];
            const std::vector<int>& facesOfB = vertex_faces[b];
            for (int e : vertex_faces[a]) {
                // Lists left from other faces may name faces that no longer exist.
                if (e == i || e < 0 || e >= nf) continue;
                const Face& fe = faces[e];
                const int k = fe[0] == a ? 0 : fe[1] == a ? 1 : fe[2] == a ? 2 : -1;
                // Only a face that runs the edge the other way round is a consistent neighbour; the
                // corners are tested before the (longer) list of the other end.
                if (k < 0 || fe[(k + 2) % 3] != b || !contains(facesOfB, e)) continue;
                entry = e;
                break;
            }
        }
    }
    verbose_printf("Done.\n");
}

bool Mesh::is_closed() {
    for (std::size_t v = 0; v < vertices.size(); ++v)
        if (is_boundary_vertex(int(v))) return false;
    return true;
}

bool Mesh::is_boundary_vertex(int v) {
    if (vertex_neighbors.empty() || vertex_faces.empty()) {
        need_vertex_neighbors(false);
        need_vertex_faces(false);
    }
    // A vertex without lists (unused, or a mesh without faces) is not on a border.
    if (!inRange(v, vertices.size()) || !inRange(v, vertex_neighbors.size()) ||
        !inRange(v, vertex_faces.size()))
        return false;
    return vertex_neighbors[v].size() != vertex_faces[v].size();
}

void Mesh::buildEdgeList(bool withAngles) {
    edges.clear();
    need_across_edge(false);
    const std::size_t nf = faces.size();

    // Work on a copy sized to the faces; links to faces that do not exist or cannot be used (a map
    // left from other faces) count as borders rather than being followed.
    std::vector<Face> seen = across_edge;
    seen.resize(nf, Face(-1, -1, -1));
    for (Face& t : seen)
        for (int k = 0; k < 3; ++k)
            if (!usableFace(*this, t[k])) t[k] = -1;

    // -2 marks an edge already met from the face across it.
    std::size_t edgeCount = 0, borderCount = 0;
    for (std::size_t j = 0; j < nf; ++j) {
        if (!faceInRange(*this, faces[j])) continue;
        for (int k = 0; k < 3; ++k) {
            const int x = seen[j][k];
            if (x == -2) continue;
            ++edgeCount;
            if (x == -1) {
                ++borderCount;
                continue;
            }
            Face& back = seen[x];
            for (int l = 0; l < 3; ++l)
                if (back[l] == int(j)) {
                    back[l] = -2;
                    break;
                }
        }
    }
    verbose_printf("Edges %lu over %lu Faces with %lu Bounds\n", (unsigned long)edgeCount, (unsigned long)nf,
                   (unsigned long)borderCount);

    edges.reserve(edgeCount);
    for (std::size_t j = 0; j < nf; ++j) {
        const Face& f = faces[j];
        if (!faceInRange(*this, f)) continue;
        for (int k = 0; k < 3; ++k) {
            const int x = seen[j][k];
            if (x == -2) continue;
            const double value = withAngles ? double(dihedralAngle(int(j), k)) : double(x);
            edges.push_back(EdgeInfo{f[(k + 1) % 3], f[(k + 2) % 3], value});
        }
    }
    across_edge.clear();
}

}  // namespace meshkernel
