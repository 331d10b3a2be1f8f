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

    // The one rule by which every generator appends a triangle: it is kept only when its corners are
    // pairwise different vertices that already exist, so degenerate triangles drop out silently.
    static void addTriangle(Mesh& mesh, int a, int b, int c);
};

}  // namespace meshkernel
