#include "MeshKernel/filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "MeshKernel/BitList.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

void normalizeOrDefault(point& n) {
    const float l = len(n);
    if (l == 0.0f)
        n = point(1, 0, 0);
    else
        n *= 1.0f / l;
}

}  // namespace

void apply_xform(Mesh* mesh, const xform& xf, bool frame, bool geometry) {
    if (!mesh) return;
    Mesh& m = *mesh;
    const xform nxf = normal_xform(xf);

    if (frame) {
        m.frame_origin = xf * m.frame_origin;
        m.reference_point = xf * m.reference_point;
        m.frame_axis_x = nxf * m.frame_axis_x;
        m.frame_axis_y = nxf * m.frame_axis_y;
        m.frame_axis_z = nxf * m.frame_axis_z;
    }
    if (!geometry) return;

    const long nv = long(m.vertices.size());
    // Normals of another count cannot be matched to the vertices; they would be recomputed anyway.
    if (m.normals.size() != m.vertices.size()) m.normals.clear();
    if (m.normals.empty()) {
#pragma omp parallel for schedule(static)
        for (long i = 0; i < nv; ++i)
            m.vertices[i] = xf * m.vertices[i];
    } else {
#pragma omp parallel for schedule(static)
        for (long i = 0; i < nv; ++i) {
            m.vertices[i] = xf * m.vertices[i];
            m.normals[i] = nxf * m.normals[i];
            normalizeOrDefault(m.normals[i]);
        }
    }
    dropShapeCaches(m);

    // Bounds nobody asked for stay uncomputed; the ones in use are kept current.
    if (m.bounding_box.valid) m.need_bounding_box(true);
    if (m.bounding_sphere.valid) m.need_bounding_sphere(true);
}

void offset(Mesh* mesh, float distance) {
    if (!mesh) return;
    Mesh& m = *mesh;
    m.need_normals(false);
    verbose_printf("Creating offset surface... ");
    // need_normals leaves them as they were when there is nothing to compute from.
    if (m.normals.size() == m.vertices.size()) {
        const long nv = long(m.vertices.size());
#pragma omp parallel for schedule(static)
        for (long i = 0; i < nv; ++i)
            m.vertices[i] += distance * m.normals[i];
    }
    verbose_printf("Done.\n");
    // The normals still serve the moved surface; its bounds, curvatures and areas do not.
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
    dropShapeCaches(m);
}

namespace {

constexpr std::uint32_t kUnassigned = 0xffffffffu;

float largestX(const Mesh& m, const Mesh::Face& f) {
    return std::max({m.vertices[f[0]][0], m.vertices[f[1]][0], m.vertices[f[2]][0]});
}

int cornerOf(const Mesh::Face& f, int v) {
    return f[0] == v ? 0 : f[1] == v ? 1 : f[2] == v ? 2 : -1;
}

// Grows component c from face `start` across shared edges, turning every face that runs a shared edge
// the same way as its neighbour. Returns the face of the component with the largest x, where the
// component's outside is decided. Sets `turned` when a face was turned.
int growOrientedComponent(Mesh& m, int start, std::uint32_t c, std::vector<int>& stack, bool& turned) {
    const std::size_t nf = m.faces.size();
    int seed = start;
    float best = largestX(m, m.faces[start]);
    stack.assign(1, start);
    while (!stack.empty()) {
        const Mesh::Face f = m.faces[stack.back()];
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const int a = f[k], b = f[(k + 1) % 3];
            if (!inRange(a, m.vertex_faces.size())) continue;
            for (int g : m.vertex_faces[a]) {
                // The map may predate the faces: names of missing faces and faces without the edge are
                // skipped.
                if (!inRange(g, nf) || m.flags[g] != kUnassigned || !faceInRange(m, m.faces[g])) continue;
                Mesh::Face& fg = m.faces[g];
                const int ia = cornerOf(fg, a), ib = cornerOf(fg, b);
                if (ia < 0 || ib < 0) continue;
                if (ib == (ia + 1) % 3) {
                    std::swap(fg[1], fg[2]);
                    turned = true;
                }
                m.flags[g] = c;
                const float x = largestX(m, fg);
                if (x > best) {
                    seed = g;
                    best = x;
                }
                stack.push_back(g);
            }
        }
    }
    return seed;
}

// At the vertex of largest x the surface faces +x when its outside is up; a negative x component of the
// area vector summed around that vertex means the component is inside out.
bool isInverted(const Mesh& m, int seed) {
    const Mesh::Face& s = m.faces[seed];
    const float x0 = m.vertices[s[0]][0], x1 = m.vertices[s[1]][0], x2 = m.vertices[s[2]][0];
    const int corner = x1 > x0 ? (x2 > x1 ? 2 : 1) : (x2 > x0 ? 2 : 0);
    const int v = s[corner];
    if (!inRange(v, m.vertex_faces.size())) return false;
    point sum(0, 0, 0);
    for (int g : m.vertex_faces[v]) {
        if (!usableFace(m, g)) continue;
        const Mesh::Face& f = m.faces[g];
        const point& p0 = m.vertices[f[0]];
        sum += cross(m.vertices[f[1]] - p0, m.vertices[f[2]] - p0) * 0.5f;
    }
    return sum[0] < 0.0f;
}

}  // namespace

void orient(Mesh* mesh) {
    if (!mesh) return;
    Mesh& m = *mesh;
    // Strips would no longer match the faces; a mesh held only as strips keeps its triangles as faces.
    m.unpackTriangleStrips();
    m.tristrips.clear();
    m.need_vertex_faces(false);
    const std::size_t nf = m.faces.size();
    m.flags.assign(nf, kUnassigned);
    verbose_printf("Auto-orienting mesh... ");

    bool turned = false;
    std::vector<int> seeds;
    std::vector<int> stack;
    for (std::size_t i = 0; i < nf; ++i) {
        if (m.flags[i] != kUnassigned) continue;
        const std::uint32_t c = std::uint32_t(seeds.size());
        m.flags[i] = c;
        // A face naming missing vertices makes a component of its own and is never turned.
        seeds.push_back(faceInRange(m, m.faces[i]) ? growOrientedComponent(m, int(i), c, stack, turned) : -1);
    }

    std::vector<char> inverted(seeds.size(), 0);
    for (std::size_t c = 0; c < seeds.size(); ++c)
        inverted[c] = seeds[c] >= 0 && isInverted(m, seeds[c]);
    if (nf > 0) {
        const char reference = inverted[m.flags[0]];
        for (std::size_t j = 0; j < nf; ++j)
            if (inverted[m.flags[j]] != reference) {
                std::swap(m.faces[j][1], m.faces[j][2]);
                turned = true;
            }
    }
    verbose_printf("Done.\n");

    if (!turned) return;
    // The across-edge map links only faces that run their edge in opposite directions, edges are
    // recorded in their face's direction and curvature signs follow the normals: all describe the old
    // orientation. Normals of the right count would be trusted by need_normals, so they are redone now.
    m.across_edge.clear();
    m.edges.clear();
    dropCurvatures(m);
    if (!m.normals.empty()) m.need_normals(true);
}

void Mesh::erase_boundary_vertices() {
    BitList border(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        if (is_boundary_vertex(int(v))) border.set(v);
    erase_vertices(this, border);
}

bool thin_polyline(std::vector<point>& line, float threshold) {
    if (line.size() < 2) return false;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        // Written so that an undefined distance removes the point too.
        if (!(dist2(line[i], line[kept - 1]) > threshold)) continue;
        line[kept++] = line[i];
    }
    const bool removed = kept < line.size();
    line.resize(kept);
    return removed;
}

}  // namespace meshkernel
