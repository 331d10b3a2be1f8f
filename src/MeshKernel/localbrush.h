// The passes of a local sculpting tool over a working copy of a mesh's vertex positions (one entry per
// vertex, the mesh itself untouched until the tool commits), and the frozen-area pass that keeps such a
// tool off the places other parts rest on. Per-vertex flags (frozen, modified) are a byte per vertex,
// 0 or 1, so that threads setting them never share a word.
//
//   freezeNearBody(positions, frozen, body, tree, r2, clearance)
//       sets flag i of frozen for each position whose flag is clear and that lies behind the body's surface
//       or in front of it by less than clearance (strictly), measured from the closest point on the
//       faces around the body vertex nearest to it, along that vertex's normal. A position with no body
//       vertex strictly within sqrt(r2) stays clear. Flags are only ever set. The body needs normals and
//       vertex_faces; tree indexes body.vertices. False, nothing set, when either is missing or frozen
//       has another size than positions.
//   brushRegion(mesh, positions, frozen, seed, centre, r2, region)
//       the unfrozen vertices connected to the seed through unfrozen vertices within the ball (centre,
//       |centre - p|^2 <= r2), the seed first; the seed is taken even when it has left the ball. Empty for
//       a frozen seed or one outside the mesh. mesh.flags (one entry per vertex, all 0) are the visited
//       marks and are 0 again on return; mesh.vertex_neighbors must be current.
//   DepthGuard: a candidate q for vertex i is accepted only when
//       (q - reference[i]) . (normals[i] * sign) > limit (strictly); without reference arrays, always.
//   smoothRegion(mesh, positions, region, weight, guard, modified, candidates)
//       one step: each region vertex to (1 - w) p + w m, m the mean of all its neighbours' positions as
//       they stood at the start of the step; the candidates go to the second buffer and the accepted
//       ones are written after all are computed, their modified flags set. A vertex without neighbours
//       stays. Returns the number accepted.
//   displaceRegion(positions, region, centre, r2, direction, step, guard, modified)
//       each region vertex moved by step / (1 + exp(10 (s2 / r2 - 0.5))) along direction, s2 its squared
//       distance from centre: about 99.3 % of step at the centre, 50 % at r / sqrt 2, 0.67 % at r.
//       Returns the number accepted.
//   countFlags(flags)  the number of set flags, as a parallel reduction.
//
// The loops run as OpenMP teams above a few thousand items (a few hundred closest-point queries) and are
// joined before returning; a region vertex writes only its own position and its own flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

struct DepthGuard {
    const std::vector<point>* reference = nullptr;
    const std::vector<point>* normals = nullptr;
    float sign = 1.0f;
    float limit = -0.01f;

    bool accepts(int i, const point& q) const {
        if (!reference || !normals) return true;
        const point n = (*normals)[i] * sign;
        return dot(q - (*reference)[i], n) > limit;
    }
};

bool freezeNearBody(const std::vector<point>& positions, std::vector<std::uint8_t>& frozen, const Mesh& body,
                    const KDtree* tree, float searchRadius2, float clearance);

void brushRegion(Mesh& mesh, const std::vector<point>& positions, const std::vector<std::uint8_t>& frozen,
                 int seed, const point& centre, float radius2, std::vector<int>& region);

std::size_t smoothRegion(const Mesh& mesh, std::vector<point>& positions, const std::vector<int>& region,
                         float weight, const DepthGuard& guard, std::vector<std::uint8_t>& modified,
                         std::vector<point>& candidates);

std::size_t displaceRegion(std::vector<point>& positions, const std::vector<int>& region, const point& centre,
                           float radius2, const point& direction, float step, const DepthGuard& guard,
                           std::vector<std::uint8_t>& modified);

std::size_t countFlags(const std::vector<std::uint8_t>& flags);

}  // namespace meshkernel
