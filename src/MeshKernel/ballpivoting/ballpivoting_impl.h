// The ball-pivoting mesher's working parts, shared by its source files (ballpivoting*.cpp) and its tests.
//
//   circumsphere(a, b, c, centre, r2)   smallest sphere through three points (centre in their plane);
//                                       false for three points too close to a line to have one
//   PointSearchGrid                     uniform grid over the points with removal, sphere, nearest and
//                                       cylinder queries; points are indices into the borrowed array
//   FrontQueue                          multi-level stack of front-edge indices: fresh edges last in,
//                                       first out; a lower level is always taken before a higher one
//   FrontEdgeMap                        finds a front edge by its unordered vertex pair
//   PivotSurface                        front-edge store, triangle store and per-vertex counters with
//                                       the operations that grow the surface (seed, triangle) and the
//                                       post-processing (triplet filling, non-manifold repair)
//
// Every store is sized once from the point count; operations that would overrun one refuse instead.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "MeshKernel/Vec.h"

namespace meshkernel::ballpivot {

bool circumsphere(const dpoint& a, const dpoint& b, const dpoint& c, dpoint& centre, double& r2);

class PointSearchGrid {
public:
    // False for a density <= 0, no points, or a point set whose box is not finite or so large that
    // squared distances could overflow. A cell lists its points from the highest index down.
    bool build(const double* points, int n, double density);
    void remove(int i);
    bool contains(int i) const;
    int size() const { return count_; }

    // Points with squared distance below r^2 from c, other than `exclude`, cells x outer, then y, then
    // z, list order within a cell; into out (replaced, no allocation once it holds n entries).
    void pointsInSphere(const dpoint& c, double r, int exclude, std::vector<int>& out) const;
    // The first point in that order with squared distance below r2, or -1.
    int firstInSphere(const dpoint& c, double r2) const;
    // The nearest point other than i, or -1 (distance +infinity) when there is none.
    int nearestOther(int i, double& distance) const;
    // The distance from i to the nearest point at another position (+infinity when there is none), and
    // whether a point of a higher index lies at i's very position.
    double nearestApart(int i, bool& twinAfter) const;
    // Where the points strictly within r of the line through c along the unit direction n lie, leaving
    // out the indices in skip: +1 all on the side n points to, -1 all on the other side (or on the
    // plane through c), 0 no point at all, 2 points on both sides.
    int cylinderSide(const dpoint& c, const dpoint& n, double r, const int skip[3]) const;

    dpoint point(int i) const { return dpoint(pts_ + 3 * std::size_t(i)); }

private:
    int cellIndex(int axis, double coordinate) const;
    int cellOf(int i) const;
    // z runs fastest, so that the cells of a block's z-run, visited one after the other, lie side by side.
    int cellNumber(int ix, int iy, int iz) const { return iz + nz_ * (iy + ny_ * ix); }
    // Calls f(point index, position) for every point in the cells of the block [lo, hi] (inclusive, per
    // axis) in visiting order; true as soon as f returns true.
    template <class F>
    bool forEachInBlock(const int lo[3], const int hi[3], F&& f) const;
    void sphereBlock(const dpoint& c, double r, int lo[3], int hi[3]) const;
    // Hands take(point index, position) every point of the cells around p, layer after layer outwards,
    // while a layer may still hold a point nearer than sqrt(best2), which take lowers as it goes.
    template <class Take>
    void growNearest(const dpoint& p, const double& best2, Take&& take) const;

    // A point with its position, stored by cell so that queries read memory in order; index -1 once
    // removed.
    struct Entry {
        dpoint position;
        int index;
    };

    const double* pts_ = nullptr;
    dpoint min_;
    double cell_ = 1.0;
    int nx_ = 0, ny_ = 0, nz_ = 0, count_ = 0;
    std::vector<int> cellStart_;  // entries of cell c: [cellStart_[c], cellStart_[c + 1])
    std::vector<Entry> entries_;
    std::vector<int> slot_;  // entry of each point
};

class FrontQueue {
public:
    static constexpr int kLevels = 5;

    bool allocate(int capacity);
    void release();
    // Onto the top, level 0. False (nothing stored) when the queue is full.
    bool push(int edge);
    // At the bottom of level `level`'s block; ignored for a level outside 0 to kLevels - 1.
    bool insert(int edge, int level);
    bool pop(int& edge);
    bool empty() const { return top_ < 0; }

private:
    std::vector<int> items_;
    int top_ = -1;
    int mark_[kLevels] = {};  // block n starts at mark_[n]; level 0 is on top
};

class FrontEdgeMap {
public:
    bool allocate(int vertices, int capacity);
    void insert(int u, int v, int edge);
    int find(int u, int v) const;  // edge index, or -1

private:
    struct Node {
        int smaller, edge, next;
    };
    std::vector<int> head_;  // by the larger vertex of the pair
    std::vector<Node> nodes_;
};

// An edge of the front runs a -> b, the way its owner triangle traverses it. A status >= 0 is the second
// triangle (closed edge); a negative status is open and counts its retries: -1 - angle level - 100 x ball
// level.
struct FrontEdge {
    int a, b, owner, status;
    bool open() const { return status < 0; }
    bool openOwned() const { return status < 0 && owner >= 0; }
};

using Triangle = std::array<int, 3>;

struct PivotSurface {
    // Stores for 3.2 n edges and 2.1 n triangles (at least one seed's worth). False when n < 1, the
    // capacities would not fit an int, or memory cannot be had.
    bool allocate(int n);
    int edgeCapacity() const { return edgeCapacity_; }
    int triangleCapacity() const { return triangleCapacity_; }
    int vertexCount() const { return int(frontEdgesAt.size()); }

    int findEdge(int u, int v) const { return map.find(u, v); }
    // The seed (u, v, w) as the next triangle with its three edges; their indices into edgesOut. False,
    // nothing changed, when one of the three vertices already has a triangle or an edge, or when the
    // stores have no room left.
    bool addSeed(int u, int v, int w, int edgesOut[3]);
    // Triangle (i, k, j) on the front edge `pivoted` (i -> j): edges i -> k and k -> j are created
    // (their indices into created, count into createdCount) or closed. False, nothing changed, when
    // either store has no room left.
    bool addTriangle(int i, int k, int j, int pivoted, int created[2], int& createdCount);

    // Closes triangular holes of three open edges; prints its count. True.
    bool fillTriplets();
    // Removes the triangles around vertices where the surface is not one fan; prints the count of such
    // vertices. False only when it has run before.
    bool repairNonManifold();
    // Takes triangle t out (first index -1), handing its edges to their other triangle; returns its
    // corners as they were.
    Triangle removeTriangle(int t);
    // Drops the removed triangles, keeping the order of the others.
    void compact();

    std::vector<FrontEdge> edges;
    std::vector<Triangle> triangles;  // first index -1: removed
    std::vector<int> frontEdgesAt, trianglesAt;
    std::vector<int> openOwnedAt;  // filled by the repair
    FrontEdgeMap map;
    int removedTriangles = 0;

private:
    int createEdge(int a, int b, int owner);
    void closeEdge(int e, int t) { edges[e].status = t; }
    void classifyChains(std::vector<std::uint8_t>& state) const;
    // Removes, starting from the corners of a removed triangle, the owners across its open edges that
    // accept(edge) admits, and so on from each triangle removed.
    template <class Accept>
    void removeAcross(const Triangle& removed, Accept accept);
    bool crowded(const FrontEdge& e) const { return openOwnedAt[e.a] > 2 || openOwnedAt[e.b] > 2; }
    bool uses(int t, int v) const;

    int edgeCapacity_ = 0, triangleCapacity_ = 0;
};

}  // namespace meshkernel::ballpivot
