// The ball pivoting's front queue, front-edge map and the stores the front grows the surface in.
#include <algorithm>
#include <climits>
#include <exception>

#include "MeshKernel/ballpivoting/ballpivoting_impl.h"

namespace meshkernel::ballpivot {

bool FrontQueue::allocate(int capacity) {
    release();
    try {
        items_.assign(std::size_t(std::max(capacity, 1)), -1);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void FrontQueue::release() {
    items_.clear();
    items_.shrink_to_fit();
    top_ = -1;
    std::fill(mark_, mark_ + kLevels, 0);
}

bool FrontQueue::push(int edge) {
    if (top_ + 1 >= int(items_.size())) return false;
    items_[++top_] = edge;
    return true;
}

bool FrontQueue::insert(int edge, int level) {
    if (level < 0 || level >= kLevels || top_ + 1 >= int(items_.size())) return false;
    // Each block above the target level hands its first entry on to the slot just past its end, which
    // opens a slot at the start of the target block.
    ++top_;
    items_[top_] = items_[mark_[0]];
    for (int m = 0; m < level; ++m) {
        items_[mark_[m]] = items_[mark_[m + 1]];
        ++mark_[m];
    }
    items_[mark_[level]] = edge;
    return true;
}

bool FrontQueue::pop(int& edge) {
    if (top_ < 0) return false;
    edge = items_[top_--];
    // A block emptied from the top ends where the stack now ends, so no mark points past the top.
    for (int& m : mark_)
        m = std::min(m, top_ + 1);
    return true;
}

bool FrontEdgeMap::allocate(int vertices, int capacity) {
    try {
        head_.assign(std::size_t(std::max(vertices, 0)), -1);
        nodes_.clear();
        nodes_.reserve(std::size_t(std::max(capacity, 0)));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void FrontEdgeMap::insert(int u, int v, int edge) {
    const int lo = std::min(u, v), hi = std::max(u, v);
    nodes_.push_back({lo, edge, head_[hi]});
    head_[hi] = int(nodes_.size()) - 1;
}

int FrontEdgeMap::find(int u, int v) const {
    const int lo = std::min(u, v), hi = std::max(u, v);
    if (lo < 0 || std::size_t(hi) >= head_.size()) return -1;
    for (int k = head_[hi]; k >= 0; k = nodes_[k].next)
        if (nodes_[k].smaller == lo) return nodes_[k].edge;
    return -1;
}

bool PivotSurface::allocate(int n) {
    edges.clear();
    triangles.clear();
    openOwnedAt.clear();
    removedTriangles = 0;
    edgeCapacity_ = triangleCapacity_ = 0;
    if (n < 1) return false;
    // Room for the seed even on the smallest sets the tests build.
    const long long e = std::max(3LL, (long long)(3.2 * n)), t = std::max(1LL, (long long)(2.1 * n));
    if (e > INT_MAX) return false;
    try {
        edges.reserve(std::size_t(e));
        triangles.reserve(std::size_t(t));
        frontEdgesAt.assign(std::size_t(n), 0);
        trianglesAt.assign(std::size_t(n), 0);
    } catch (const std::exception&) {
        return false;
    }
    if (!map.allocate(n, int(e))) return false;
    edgeCapacity_ = int(e);
    triangleCapacity_ = int(t);
    return true;
}

int PivotSurface::createEdge(int a, int b, int owner) {
    const int e = int(edges.size());
    edges.push_back({a, b, owner, -1});
    ++frontEdgesAt[a];
    ++frontEdgesAt[b];
    map.insert(a, b, e);
    return e;
}

bool PivotSurface::addSeed(int u, int v, int w, int edgesOut[3]) {
    const int t = int(triangles.size());
    if (t >= triangleCapacity_ || int(edges.size()) + 3 > edgeCapacity_) return false;
    // A seed starts a surface of its own: on a vertex already meshed it would overlap the earlier one.
    for (int x : {u, v, w})
        if (trianglesAt[x] > 0 || frontEdgesAt[x] > 0) return false;
    triangles.push_back({u, v, w});
    edgesOut[0] = createEdge(u, v, t);
    edgesOut[1] = createEdge(v, w, t);
    edgesOut[2] = createEdge(w, u, t);
    for (int x : {u, v, w})
        ++trianglesAt[x];
    return true;
}

bool PivotSurface::addTriangle(int i, int k, int j, int pivoted, int created[2], int& createdCount) {
    createdCount = 0;
    const int t = int(triangles.size());
    const int ik = findEdge(i, k), kj = findEdge(k, j);
    // One pivot may add two edges; the stores were sized for a typical surface, not for every input.
    if (t >= triangleCapacity_ || int(edges.size()) + (ik < 0) + (kj < 0) > edgeCapacity_) return false;
    if (ik < 0)
        created[createdCount++] = createEdge(i, k, t);
    else
        closeEdge(ik, t);
    if (kj < 0)
        created[createdCount++] = createEdge(k, j, t);
    else
        closeEdge(kj, t);
    closeEdge(pivoted, t);
    triangles.push_back({i, k, j});
    for (int x : {i, k, j})
        ++trianglesAt[x];
    return true;
}

void PivotSurface::compact() {
    if (removedTriangles == 0) return;
    std::erase_if(triangles, [](const Triangle& t) { return t[0] < 0; });
}

}  // namespace meshkernel::ballpivot
