#include "components.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "index_checks.h"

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

}  // namespace meshkernel
