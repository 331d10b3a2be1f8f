// The hole filler's working parts, shared by its source files (holes_*.cpp) and its tests.
//
// A patch is built in one vertex numbering: an index below the mesh's vertex count is a mesh vertex
// (position and normal from the mesh), index count + k is entry k of the fill call's PatchVertex list.
// The mesh itself changes only when a fill call finishes, so no index moves while patches are built.
//
//   findHoles                   boundary half-edges -> neighbour map and loops (null loops: none yet)
//   triangleWeight(t, new, a, b, c, ear)
//                               quality of the triangle oriented (c, b, a) for target edge length t:
//                               higher is better; -1000 for a repeated corner, no area, a normal
//                               against a corner's normal, or a weight that is not a number
//   triangulateLoop             greedy ear cutting of a loop into loop size - 2 faces, reversed to match
//                               the faces around the hole, avoiding diagonals that are mesh edges
//   linkPatchFaces              fills the across fields (-1 on the rim)
//   flipPatchEdges              2F random edge flips, drawn from the fill call's own generator (the
//                               patch never depends on draws made elsewhere); never creates an edge the
//                               patch or rim already has
//   shouldFlip(t, new, a, b, c, d)
//                               whether the edge a-c of (a, c, d) and (c, a, b) should become b-d;
//                               never when a new triangle would have no area
//   refinePatch(len, new, p)    splits the longest interior edge of each face at least len long
//   fairPatch                   umbrella smoothing plus a bending term on this hole's new vertices
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/random.h"

namespace meshkernel {

struct PatchVertex {
    point position;
    point normal;
};

struct PatchFace {
    Mesh::Face corners;
    // Across edge k (corner k to corner k + 1): the patch face on its other side, -1 for none.
    Mesh::Face across{-1, -1, -1};
};

using PatchVertices = std::vector<PatchVertex>;
using Patch = std::vector<PatchFace>;
using Loop = std::vector<int>;

struct EarCandidate {
    int i, j, k;  // loop positions; j is the ear tip
    float weight;
};

struct HoleFillerImpl {
    static constexpr float kDegenerateWeight = -1000.0f;
    static constexpr float kLaterDiagonalWeight = -2000.0f;

    explicit HoleFillerImpl(Mesh* mesh);

    Mesh* mesh;
    std::map<int, std::set<int>> boundaryNeighbors;
    std::unique_ptr<std::vector<Loop>> loops;

    // holes_loops.cpp
    void findHoles();
    void collectBoundaryNeighbors(const HalfEdgeSet& boundary);
    void extractLoops(HalfEdgeSet& boundary);
    bool areNeighbors(int v, int u) const;

    // holes_patch.cpp
    float triangleWeight(float target, const PatchVertices& added, int a, int b, int c, bool ear) const;
    void triangulateLoop(float target, const PatchVertices& added, const Loop& loop, Patch& patch) const;

    // holes_refine.cpp
    void linkPatchFaces(Patch& patch) const;
    void flipPatchEdges(float target, const PatchVertices& added, Patch& patch, UniformRandom& draws) const;
    bool shouldFlip(float target, const PatchVertices& added, int a, int b, int c, int d) const;
    void refinePatch(float length, PatchVertices& added, Patch& patch) const;
    void fairPatch(float step, float bending, int iterations, PatchVertices& added, int first,
                   const Patch& patch) const;

    // holes_fill.cpp
    void fillHolesUpTo(int maxSize, bool coarse, bool flat);
    void fillHoles(const BitList& selection, bool coarse, bool flat);
    bool fillSingleHole(int index, bool coarse, bool flat);
    // Refinement cycles for a first patch of `faces` triangles: 0 up to 2 faces, 4 from 8 faces on.
    static int refinementCycles(int faces);

    const point& position(int v, const PatchVertices& added) const {
        const int n = int(mesh->vertices.size());
        return v < n ? mesh->vertices[v] : added[v - n].position;
    }
    const point& normal(int v, const PatchVertices& added) const {
        const int n = int(mesh->vertices.size());
        return v < n ? mesh->normals[v] : added[v - n].normal;
    }
};

// True when the triangle's area is within rounding of zero for its size, as for three points on a line
// or an edge and its own midpoint. Such a triangle has no normal of its own: the fallback (1, 0, 0), or
// the direction rounding gives, would make its weight depend on how the surface faces the axes.
inline bool hasNoArea(const point& a, const point& b, const point& c) {
    const float longest2 = std::max({dist2(a, b), dist2(b, c), dist2(c, a)});
    return len(cross(b - a, c - a)) <= 1e-5f * longest2;
}

// Unit normal of the triangle (a, b, c) in its own orientation; (1, 0, 0) when degenerate.
inline point triangleNormal(const point& a, const point& b, const point& c) {
    return normalized(cross(b - a, c - a));
}

}  // namespace meshkernel
