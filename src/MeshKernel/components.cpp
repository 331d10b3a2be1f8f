#include "MeshKernel/components.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

// Whether g, listed under p's corner i, is joined to p. Mode 0: g runs one of p's two edges through
// that corner the other way round (a consistently oriented neighbour). A shared edge is met from both
// of its ends, so testing the edges through the corner finds every one.
bool joined(const Mesh::Face& p, int i, const Mesh::Face& g, int mode) {
    const int v = p[i];
    for (int j = 0; j < 3; ++j) {
        if (g[j] != v) continue;
        // A map left from other faces may list g under a vertex it no longer uses: only corners count.
        if (mode != 0) return true;
        if (g[(j + 1) % 3] == p[(i + 2) % 3] || g[(j + 2) % 3] == p[(i + 1) % 3]) return true;
    }
    return false;
}

// Numbers the components by decreasing size; equal sizes keep their order of discovery.
void numberBySize(std::vector<int>& components, std::vector<int>& sizes) {
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    std::vector<int> newNumber(sizes.size());
    std::vector<int> sorted(sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newNumber[order[i]] = int(i);
        sorted[i] = sizes[order[i]];
    }
    for (int& c : components)
        c = newNumber[c];
    sizes = std::move(sorted);
}

}  // namespace

void findComponents(Mesh* mesh, std::vector<int>& components, std::vector<int>& sizes, int mode) {
    if (!mesh || mesh->vertices.empty() || mesh->faces.empty()) return;
    Mesh& m = *mesh;
    m.need_vertex_faces(false);
    const std::size_t nf = m.faces.size();
    components.assign(nf, -1);
    sizes.clear();

    std::vector<int> stack;
    for (std::size_t start = 0; start < nf; ++start) {
        if (components[start] != -1) continue;
        const int k = int(sizes.size());
        components[start] = k;
        sizes.push_back(1);
        // A face naming missing vertices stays a component of its own.
        if (!faceInRange(m, m.faces[start])) continue;
        stack.assign(1, int(start));
        while (!stack.empty()) {
            const Mesh::Face p = m.faces[stack.back()];
            stack.pop_back();
            for (int j = 0; j < 3; ++j) {
                const int v = p[j];
                if (!inRange(v, m.vertex_faces.size())) continue;
                for (int g : m.vertex_faces[v]) {
                    if (!inRange(g, nf) || components[g] != -1 || !faceInRange(m, m.faces[g])) continue;
                    if (!joined(p, j, m.faces[g], mode)) continue;
                    components[g] = k;
                    ++sizes[k];
                    stack.push_back(g);
                }
            }
        }
    }
    if (sizes.size() >= 2) numberBySize(components, sizes);
}

namespace {

// The component map must describe the faces as they are; anything else would erase the wrong faces.
bool mapFits(const Mesh& m, const std::vector<int>& components, const char* caller) {
    if (components.size() == m.faces.size()) return true;
    error_printf("%s: component map of %lu faces for a mesh of %lu faces\n", caller,
                 (unsigned long)components.size(), (unsigned long)m.faces.size());
    return false;
}

template <class Drop>
void eraseFacesWhere(Mesh& m, const std::vector<int>& components, Drop drop) {
    BitList marked(m.faces.size());
    for (std::size_t f = 0; f < components.size(); ++f)
        if (drop(components[f])) marked.set(f);
    erase_faces(&m, marked);
    erase_unused_vertices(&m);
}

enum class Decision { DropSmall, KeepLargest, KeepLargestN };

// The three whole-mesh operations: fresh components, a size threshold, and no vertex left without a face.
bool keepBySize(Mesh* mesh, Decision decision, int n) {
    if (!mesh) return false;
    Mesh& m = *mesh;
    std::vector<std::vector<int>>().swap(m.vertex_faces);
    std::vector<int> comps, sizes;
    findComponents(&m, comps, sizes, 0);
    int threshold = -1;
    switch (decision) {
        case Decision::DropSmall:
            if (sizes.size() >= 2) threshold = n + 1;
            break;
        case Decision::KeepLargest:
            if (sizes.size() >= 2) threshold = sizes[0] - 1;
            break;
        case Decision::KeepLargestN:
            if (n >= 1 && sizes.size() > std::size_t(n)) threshold = sizes[n - 1] - 1;
            break;
    }
    const bool kept = threshold >= 0;
    if (kept) keepBigComponents(&m, comps, sizes, threshold, std::numeric_limits<int>::max());
    erase_unused_vertices(&m);
    return kept;
}

}  // namespace

void keepBigComponents(Mesh* mesh, const std::vector<int>& components, const std::vector<int>& sizes,
                       int minSize, int maxCount) {
    if (!mesh || !mapFits(*mesh, components, "keepBigComponents")) return;
    int k = int(std::min<std::size_t>(std::size_t(std::max(maxCount, 0)), sizes.size()));
    while (k > 0 && sizes[k - 1] < minSize)
        --k;
    eraseFacesWhere(*mesh, components, [k](int c) { return c < 0 || c >= k; });
}

void keepComponent(Mesh* mesh, const std::vector<int>& components, int number) {
    if (!mesh || !mapFits(*mesh, components, "keepComponent")) return;
    eraseFacesWhere(*mesh, components, [number](int c) { return c != number; });
}

bool dropSmallComponents(Mesh* mesh, int n) {
    return keepBySize(mesh, Decision::DropSmall, n);
}
bool keepLargestComponent(Mesh* mesh) {
    return keepBySize(mesh, Decision::KeepLargest, 0);
}
bool keepLargestComponents(Mesh* mesh, int n) {
    return keepBySize(mesh, Decision::KeepLargestN, n);
}

namespace {

// Colour for vertices that had none: the integer channels 1, 1, 1, a near-black grey.
const Color kFillColor(1, 1, 1);

// Appends src's values for its srcN vertices after dst's n. A side without values gets fill values, the
// source included; arrays of another length are padded or cut to their vertex count.
template <class T>
void appendPerVertex(std::vector<T>& dst, std::size_t n, std::vector<T>& src, std::size_t srcN,
                     const T& fill) {
    if (dst.empty() && src.empty()) return;
    if (src.empty()) src.assign(srcN, fill);
    dst.resize(n, fill);
    dst.insert(dst.end(), src.begin(), src.begin() + std::ptrdiff_t(std::min(src.size(), srcN)));
    dst.resize(n + srcN, fill);
}

void appendNormals(Mesh& dst, std::size_t n, Mesh& src) {
    const std::size_t srcN = src.vertices.size();
    // Normals that do not match their vertices count as none.
    if (dst.normals.size() != n) dst.normals.clear();
    const bool dstHas = !dst.normals.empty();
    const bool srcHas = src.normals.size() == srcN;
    if (srcN == 0 || (!dstHas && !srcHas)) return;
    if (!dstHas) {
        // The destination already holds the source's vertices and faces; those faces do not touch the
        // first n vertices, whose normals are kept.
        if (n > 0) dst.need_normals(false);
        dst.normals.resize(n);
    } else if (!srcHas) {
        src.need_normals(false);
    }
    dst.normals.insert(dst.normals.end(), src.normals.begin(), src.normals.end());
}

void appendOne(Mesh& dst, Mesh& src) {
    // Triangles kept only as strips would not travel.
    src.unpackTriangleStrips();
    if (!src.faces.empty() && !dst.tristrips.empty()) {
        // The destination's strips no longer describe its surface, and need_normals prefers strips.
        dst.unpackTriangleStrips();
        dst.tristrips.clear();
    }
    const std::size_t n = dst.vertices.size(), srcN = src.vertices.size();
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    appendPerVertex(dst.colors, n, src.colors, srcN, kFillColor);
    appendPerVertex(dst.confidences, n, src.confidences, srcN, 0.0f);
    const int shift = int(n);
    dst.faces.reserve(dst.faces.size() + src.faces.size());
    for (const Mesh::Face& f : src.faces) {
        // Shifted, a face naming a missing vertex would land on another source's vertex.
        if (!faceInRange(src, f)) continue;
        dst.faces.emplace_back(f[0] + shift, f[1] + shift, f[2] + shift);
    }
    appendNormals(dst, n, src);
}

// The caches of the destination describe its old vertices and faces; their need_ operations would
// trust non-empty maps and valid bounds.
void dropDerived(Mesh& m) {
    m.clear_connectivity();
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
    dropShapeCaches(m);
}

}  // namespace

void appendMeshes(Mesh* destination, const std::vector<Mesh*>& sources, bool deleteSources) {
    if (!destination) return;
    bool appended = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Mesh* src = sources[i];
        if (!src) continue;
        if (src == destination) {
            // Appending a mesh to itself reads what it writes: append a copy of what it holds now.
            Mesh self(src, false, false);
            self.tristrips = src->tristrips;
            appendOne(*destination, self);
        } else {
            appendOne(*destination, *src);
        }
        appended = true;
        // A source listed again is deleted after its last use; the destination never.
        const bool usedLater =
            std::find(sources.begin() + std::ptrdiff_t(i) + 1, sources.end(), src) != sources.end();
        if (deleteSources && src != destination && !usedLater) delete src;
    }
    if (appended) dropDerived(*destination);
}

void appendMesh(Mesh* destination, Mesh* source, bool deleteSource) {
    appendMeshes(destination, std::vector<Mesh*>{source}, deleteSource);
}

std::vector<BoundingBox> componentBoxes(const Mesh& mesh, const std::vector<int>& components,
                                        std::size_t count) {
    std::vector<BoundingBox> boxes(count);
    const std::size_t nf = std::min(mesh.faces.size(), components.size());
    for (std::size_t f = 0; f < nf; ++f) {
        const int c = components[f];
        if (c < 0 || std::size_t(c) >= count) continue;
        BoundingBox& b = boxes[std::size_t(c)];
        for (int k = 0; k < 3; ++k) {
            const point& p = mesh.vertices[std::size_t(mesh.faces[f][k])];
            // Plain min/max: BoundingBox::add serialises its updates for callers that share one box.
            if (!b.valid) {
                b.min = b.max = p;
                b.valid = true;
            }
            b.min = b.min.min(p);
            b.max = b.max.max(p);
        }
    }
    return boxes;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float grow) {
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < b.min[i] - grow || a.min[i] > b.max[i] + grow) return false;
    return true;
}

}  // namespace meshkernel
