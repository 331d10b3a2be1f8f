// Closed-form primitive meshes: boxes, a gridded cube, a disc, an open tube, a capped cylinder, a unit
// sphere and surfaces of revolution.
//
//   box(bbox)                       8 vertices, 12 triangles from {min x, y, z, max x, y, z}
//   roundedBox(size, r, k)          box of the given size with edges and corners rounded at r, normals set
//   cube(n)                         [-1, 1]^3 with n x n grids on its faces, 6n^2 + 2 vertices
//   disk(s, rings)                  unit disc in z = 0 facing +z, centre first
//   tube(s, rings, r)               open tube along z from -1 to 1
//   cylinder(s, rings, r)           the tube capped by discs at z = -1 and z = 1
//   sphere(s, n)                    unit sphere, south pole first, n divisions from pole to pole
//   revolve(s, profile)             profile turned about z; null for fewer than 2 profile points
//
// Meshes from caller-computed point lists:
//   extrude(target, dir, outline, lost, rings, closed, caps, spacing, offset, sign)
//                                   the outline's largest simple loop (PlanarLoops on the plane through
//                                   target normal to dir) swept in `rings` rings onto that plane and capped
//                                   there (spacing > 0: regular triangulation, else ear clipping and orient);
//                                   dir is normalised in place (zero: (1, 0, 0)); `lost` tells that the loop
//                                   has fewer points than the outline. Null for rings < 1 or < 2 points.
//   loftRings(rings, closed)        the rows of the first m points of each ring (m = the first ring's
//                                   length) stitched in order, welded at 1e-6. Null for fewer than 2 rings
//                                   or a ring shorter than the first.
//   extendFromLoop(mesh, loop, rings, closed)
//                                   appends the rings' first m points to the mesh and stitches the loop to
//                                   the first ring and ring to ring; normals recomputed, connectivity
//                                   dropped. Null, with the mesh unchanged, for no rings, a loop of other
//                                   than m indices or naming no vertex of the mesh, or a short ring.
//   loft(a, b, closed, steps)       a, `steps` interpolated rings and b stitched, welded; null for lengths
//                                   that differ
//   grid(points, cols, rows, closed) row after row of `cols` points stitched, welded; null unless the
//                                   point count is cols x rows
// The stitch of two rows A, B of m indices: (A[i], B[i], B[e]) and (A[i], B[e], A[e]), e = i + 1, for
// i up to m - 2, and m - 1 with e = 0 when closed.
//
// Every result is a new mesh owned by the caller, closed solids wound outward (counter-clockwise seen
// from outside). Vertex and face order are fixed, so callers may address vertices by index. Counts
// below their minimum are raised to it silently (3 segments, 1 ring, n = 1 for the cube, 3 sphere
// divisions). Only roundedBox computes normals; no generator fills any other derived data.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

class MeshGenerator {
public:
    Mesh* box(const float bbox[6]) const;
    Mesh* roundedBox(const float size[3], float radius, int resolution) const;
    Mesh* cube(int n) const;
    Mesh* disk(int segments, int rings) const;
    Mesh* tube(int segments, int rings, float radius) const;
    Mesh* cylinder(int segments, int rings, float radius) const;
    Mesh* sphere(int segments, int n) const;
    Mesh* revolve(int segments, const std::vector<point>& profile) const;

    Mesh* extrude(const point& target, point& direction, const std::vector<point>& outline, bool& pointsLost,
                  int rings, bool closed, bool caps, float capSpacing, float outlineOffset,
                  float offsetSign) const;
    Mesh* loftRings(std::vector<std::vector<point>> rings, bool closed) const;
    Mesh* extendFromLoop(Mesh* mesh, const std::vector<int>& loop,
                         const std::vector<std::vector<point>>& rings, bool closed) const;
    Mesh* loft(std::vector<point> first, std::vector<point> second, bool closed, int steps) const;
    Mesh* grid(std::vector<point> points, int columns, int rows, bool closed) const;

    // The one rule by which every generator appends a triangle: it is kept only when its corners are
    // pairwise different vertices that already exist, so degenerate triangles drop out silently.
    static void addTriangle(Mesh& mesh, int a, int b, int c);
};

}  // namespace meshkernel
