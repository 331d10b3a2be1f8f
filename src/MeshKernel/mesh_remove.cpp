// Face and vertex removal and vertex renumbering; see mesh_remove.h.
#include "MeshKernel/mesh_remove.h"

#include <algorithm>
#include <cstddef>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"

namespace meshkernel {
namespace {

// Vertex k of the old numbering moves to table[k]. Positions nobody moves into keep their entry. The
// count never grows: remap_verts refuses new indices at or beyond the old count.
template <class T>
void moveEntries(std::vector<T>& a, const std::vector<int>& table, std::size_t newCount) {
    const std::vector<T> source = a;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const int t = table[k];
        if (t >= 0 && std::size_t(t) != k) a[std::size_t(t)] = source[k];
    }
    a.resize(newCount);
}

// A per-vertex array follows the vertices only when it has one entry per vertex. Derived caches of
// another length would be recomputed anyway and are dropped, so that they cannot come to match the new
// count by chance; other arrays of another length (a short parameter list in vertex_values) are kept.
template <class T>
void follow(std::vector<T>& a, const std::vector<int>& table, std::size_t newCount, bool derived) {
    if (a.empty()) return;
    if (a.size() != table.size()) {
        if (derived) a.clear();
        return;
    }
    moveEntries(a, table, newCount);
}

void dropFaceMaps(Mesh& m) {
    std::vector<std::vector<int>>().swap(m.vertex_faces);
    std::vector<Mesh::Face>().swap(m.across_edge);
    m.corner_areas.clear();
    m.point_areas.clear();
}

}  // namespace

void erase_faces(Mesh* mesh, const BitList& toRemove) {
    if (!mesh || mesh->faces.empty()) return;
    Mesh& m = *mesh;
    const bool hadStrips = !m.tristrips.empty();
    m.tristrips.clear();
    std::vector<std::vector<int>>().swap(m.vertex_neighbors);
    dropFaceMaps(m);

    verbose_printf("Removing faces... ");
    const std::size_t nf = m.faces.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < nf; ++i)
        if (!toRemove.test(i)) m.faces[kept++] = m.faces[i];
    if (kept == nf) {
        verbose_printf("None removed.\n");
        return;
    }
    m.faces.resize(kept);
    verbose_printf("%d faces removed... Done.\n", int(nf - kept));
    if (hadStrips) m.buildTriangleStrips();
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
}

void erase_vertices(Mesh* mesh, const BitList& toRemove) {
    if (!mesh || mesh->vertices.empty()) return;
    verbose_printf("Removing vertices... ");
    const std::size_t nv = mesh->vertices.size();
    std::vector<int> table(nv);
    int next = 0;
    for (std::size_t i = 0; i < nv; ++i)
        table[i] = toRemove.test(i) ? -1 : next++;
    const int removed = int(nv) - next;
    if (removed == 0) {
        verbose_printf("None removed.\n");
        return;
    }
    remap_verts(mesh, table);
    verbose_printf("%d vertices removed... Done.\n", removed);
}

void erase_unused_vertices(Mesh* mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->faces.empty()) return;
    const std::size_t nv = mesh->vertices.size();
    BitList unused(nv);
    for (std::size_t i = 0; i < nv; ++i)
        unused.set(i);
    for (const Mesh::Face& f : mesh->faces)
        for (int j = 0; j < 3; ++j)
            if (inRange(f[j], nv)) unused.set(std::size_t(f[j]), false);
    erase_vertices(mesh, unused);
}

void remap_verts(Mesh* mesh, const std::vector<int>& remap) {
    if (!mesh) return;
    Mesh& m = *mesh;
    const std::size_t nv = m.vertices.size();
    if (remap.size() != nv) {
        error_printf("remap_verts called with wrong table size!\n");
        return;
    }
    int top = -1;
    bool removed = false;
    for (int t : remap) {
        if (t < 0)
            removed = true;
        else
            top = std::max(top, t);
    }
    // Growing the mesh would leave vertices without positions.
    if (top >= 0 && std::size_t(top) >= nv) {
        error_printf("remap_verts called with a new index of %d for %lu vertices!\n", top, (unsigned long)nv);
        return;
    }
    if (top < 0) {
        m.clear();
        return;
    }
    const std::size_t newCount = std::size_t(top) + 1;

    // What existed is noted first: the grid path erases faces on its way, which empties these caches.
    const bool hadFaces = !m.faces.empty(), hadStrips = !m.tristrips.empty();
    const bool hadAreas = !m.point_areas.empty() || !m.corner_areas.empty();
    const bool hadNeighbors = !m.vertex_neighbors.empty(), hadVertexFaces = !m.vertex_faces.empty();
    const bool hadAcross = !m.across_edge.empty();
    const bool hadBox = m.bounding_box.valid, hadSphere = m.bounding_sphere.valid;
    // Only faces can come back from the grid; strips of a mesh without faces take the strip path.
    const bool useGrid = gridFits(m) && hadFaces;

    if (removed) {
        if (useGrid) {
            m.faces.clear();
            m.tristrips.clear();
        } else if (hadStrips) {
            m.unpackTriangleStrips();
            m.tristrips.clear();
        }
    }

    moveEntries(m.vertices, remap, newCount);
    follow(m.colors, remap, newCount, false);
    follow(m.confidences, remap, newCount, false);
    follow(m.flags, remap, newCount, false);
    follow(m.normals, remap, newCount, true);
    follow(m.principal_dir1, remap, newCount, true);
    follow(m.principal_dir2, remap, newCount, true);
    follow(m.principal_curv1, remap, newCount, true);
    follow(m.principal_curv2, remap, newCount, true);
    follow(m.curv_derivs, remap, newCount, false);
    follow(m.vertex_values, remap, newCount, false);
    follow(m.texture_coords, remap, newCount, false);

    // Maps an old index, or -1 for one that is removed or names no vertex.
    auto mapped = [&](int v) { return inRange(v, nv) ? std::max(remap[std::size_t(v)], -1) : -1; };
    std::size_t kept = 0;
    for (const Mesh::Face& f : m.faces) {
        const Mesh::Face g(mapped(f[0]), mapped(f[1]), mapped(f[2]));
        if (g[0] >= 0 && g[1] >= 0 && g[2] >= 0) m.faces[kept++] = g;
    }
    m.faces.resize(kept);

    if (!m.range_grid.empty()) {
        for (int& cell : m.range_grid)
            if (cell >= 0) cell = mapped(cell);
        // The faces emptied above come back from the renumbered grid.
        if (removed && useGrid) m.triangulateGrid(true);
    }

    // Left only when no vertex went. Entries that name no vertex stay as they are: still out of range.
    if (!m.tristrips.empty()) {
        m.convertStrips(1);
        for (int& e : m.tristrips)
            if (inRange(e, nv)) e = remap[std::size_t(e)];
        m.convertStrips(0);
    }

    if (hadAreas) {
        m.corner_areas.clear();
        m.point_areas.clear();
        m.need_pointareas();
    }
    if (hadBox) {
        m.bounding_box.valid = false;
        m.need_bounding_box();
    }
    if (hadSphere) {
        m.bounding_sphere.valid = false;
        m.need_bounding_sphere();
    }
    if (hadNeighbors) {
        std::vector<std::vector<int>>().swap(m.vertex_neighbors);
        m.need_vertex_neighbors();
    }
    if (hadVertexFaces) {
        std::vector<std::vector<int>>().swap(m.vertex_faces);
        m.need_vertex_faces();
    }
    if (hadAcross) {
        std::vector<Mesh::Face>().swap(m.across_edge);
        m.need_across_edge();
    }
    if (hadStrips) m.buildTriangleStrips();

    // A mesh described by strips alone stays so. The face maps and areas built above belong to the
    // faces unpacked for the renumbering; kept, they would name faces that no longer exist.
    if (!hadFaces) {
        m.faces.clear();
        dropFaceMaps(m);
    }
}

}  // namespace meshkernel
