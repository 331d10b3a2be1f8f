// Boundary loops: the neighbourhoods of the boundary vertices, the loop walk and the hole queries.
#include <climits>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/holes/holes_impl.h"
#include "MeshKernel/index_checks.h"

namespace meshkernel {

HoleFillerImpl::HoleFillerImpl(Mesh* m) : mesh(m) {
    if (!mesh) return;
    // The triangle weights of the fills read the vertex normals.
    mesh->need_normals(false);
    findHoles();
}

void HoleFillerImpl::findHoles() {
    std::unique_ptr<HalfEdgeSet> boundary = unpairedHalfEdges(*mesh);
    collectBoundaryNeighbors(*boundary);
    extractLoops(*boundary);
}

void HoleFillerImpl::collectBoundaryNeighbors(const HalfEdgeSet& boundary) {
    BitList marked(mesh->vertices.size());
    for (const HalfEdge& e : boundary) {
        marked.set(std::size_t(e.from));
        marked.set(std::size_t(e.to));
    }
    for (const Mesh::Face& f : mesh->faces) {
        // Faces naming a missing vertex have no half-edges in the boundary either.
        if (!faceInRange(*mesh, f)) continue;
        for (int k = 0; k < 3; ++k) {
            if (!marked.test(std::size_t(f[k]))) continue;
            std::set<int>& ring = boundaryNeighbors[f[k]];
            ring.insert(f[(k + 1) % 3]);
            ring.insert(f[(k + 2) % 3]);
        }
    }
}

bool HoleFillerImpl::areNeighbors(int v, int u) const {
    auto it = boundaryNeighbors.find(v);
    return it != boundaryNeighbors.end() && it->second.count(u) != 0;
}

namespace {

// Removes the smallest half-edge leaving v from the set; false when there is none.
bool takeEdgeFrom(HalfEdgeSet& edges, int v, int& to) {
    auto it = edges.lower_bound(HalfEdge{v, INT_MIN});
    if (it == edges.end() || it->from != v) return false;
    to = it->to;
    edges.erase(it);
    return true;
}

}  // namespace

void HoleFillerImpl::extractLoops(HalfEdgeSet& boundary) {
    loops = std::make_unique<std::vector<Loop>>();
    // Side loops met at a vertex where two boundaries touch wait here until the loop that met them closes.
    HalfEdgeSet aside;
    // First position of each vertex in the loop being walked, -1 elsewhere: the walk asks at every step.
    std::vector<int> positionInLoop(mesh->vertices.size(), -1);
    auto append = [&](Loop& loop, int v) {
        if (positionInLoop[v] < 0) positionInLoop[v] = int(loop.size());
        loop.push_back(v);
    };
    auto giveUp = [&]() {
        loops->clear();
        return;
    };

    while (!boundary.empty()) {
        const HalfEdge start = *boundary.begin();
        boundary.erase(boundary.begin());
        loops->emplace_back();
        Loop& loop = loops->back();
        append(loop, start.from);
        append(loop, start.to);
        int current = start.to;
        for (;;) {
            int next;
            if (!takeEdgeFrom(boundary, current, next)) {
                verbose_printf("Couldn't find an edge out of vert %d\n", current);
                return giveUp();
            }
            if (next == start.from) break;
            const int p = positionInLoop[next];
            if (p < 1) {
                append(loop, next);
                current = next;
                continue;
            }
            // Back at a touching vertex: the stretch since its first visit is a loop of its own.
            for (std::size_t t = std::size_t(p); t + 1 < loop.size(); ++t)
                aside.insert(HalfEdge{loop[t], loop[t + 1]});
            aside.insert(HalfEdge{loop.back(), next});
            for (std::size_t t = std::size_t(p) + 1; t < loop.size(); ++t)
                if (positionInLoop[loop[t]] == int(t)) positionInLoop[loop[t]] = -1;
            loop.resize(std::size_t(p) + 1);
            if (!takeEdgeFrom(boundary, next, current)) return giveUp();
            append(loop, current);
        }
        for (int v : loop)
            positionInLoop[v] = -1;
        boundary.insert(aside.begin(), aside.end());
        aside.clear();
    }
    verbose_printf("Done.\n");
}

// --- the public object ---

HoleFiller::HoleFiller(Mesh* mesh) : impl_(std::make_unique<HoleFillerImpl>(mesh)) {}

HoleFiller::~HoleFiller() = default;

int HoleFiller::holeCount() const {
    return impl_->loops ? int(impl_->loops->size()) : 0;
}

int HoleFiller::holeSize(int i) const {
    if (i < 0 || i >= holeCount()) return -1;
    return int((*impl_->loops)[std::size_t(i)].size());
}

bool HoleFiller::holeVertices(int i, std::vector<int>& vertices) const {
    if (i < 0 || i >= holeCount()) return false;
    vertices = (*impl_->loops)[std::size_t(i)];
    return true;
}

bool HoleFiller::holePoints(int i, std::vector<point>& points) const {
    if (i < 0 || i >= holeCount()) return false;
    points.clear();
    for (int v : (*impl_->loops)[std::size_t(i)])
        points.push_back(impl_->mesh->vertices[std::size_t(v)]);
    return true;
}

const std::vector<Loop>& HoleFiller::holes() const {
    static const std::vector<Loop> none;
    return impl_->loops ? *impl_->loops : none;
}

int HoleFiller::largestHoleSize() const {
    int largest = -1;
    for (const Loop& loop : holes())
        largest = std::max(largest, int(loop.size()));
    return largest;
}

void HoleFiller::fillHolesUpTo(int maxSize, bool coarse, bool flat) {
    impl_->fillHolesUpTo(maxSize, coarse, flat);
}

void HoleFiller::fillHoles(const BitList& selection, bool coarse, bool flat) {
    impl_->fillHoles(selection, coarse, flat);
}

bool HoleFiller::fillSingleHole(int index, bool coarse, bool flat) {
    return impl_->fillSingleHole(index, coarse, flat);
}

}  // namespace meshkernel
