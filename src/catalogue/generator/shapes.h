// The primitive shapes the catalogue's generated models are made of, placed by plain transforms.
//
//   extrudeOutline(outline, z0, z1)       closed prism over a counter-clockwise outline in the x-y plane
//                                         (no three consecutive points on a line), caps by ear clipping
//   superellipseOutline(n, cx, cy, a, b, p)  n points counter-clockwise on |x/a|^p + |y/b|^p = 1 around
//                                         (cx, cy), the first at the top; convex for p >= 1
//   revolveProfile(segments, profile)     profile points (r, axial) turned about the z axis with
//                                         MeshGenerator::revolve, coincident vertices merged: a profile
//                                         point on the axis becomes a pole, a profile that ends where it
//                                         started a closed ring
//   ellipticPatch(segments, rings, hx, hz, sag)  MeshGenerator::disk scaled to the half axes hx (x) and
//                                         hz (z), facing +y, its centre at y = 0 and its rim at y = -sag
//   roundedBox(size, radius, k) / box(bounds)  MeshGenerator's, centred at the origin / as given, no normals
//   place(mesh, xf)                       moves the vertices (and normals, when present)
//   axisZToX(), axisZToY()                proper rotations taking the z axis to +x (x to y, y to z) and
//                                         to +y (y to -z)
//   append(into, piece)                   adds a separate piece
//   mergeCoincident(mesh)                 merges vertices with equal coordinates, first occurrence kept,
//                                         and drops the faces that collapse
//
// Every shape is wound outward when closed; meshes are returned by value, without normals.
#pragma once

#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/earclip.h"

namespace catalogue_generator {

using meshkernel::Mesh;
using meshkernel::PolygonRing;
using Profile = std::vector<std::pair<double, double>>;

Mesh extrudeOutline(const PolygonRing& outline, float z0, float z1);
PolygonRing superellipseOutline(int n, double cx, double cy, double a, double b, double p);
Mesh revolveProfile(int segments, const Profile& profile);
Mesh ellipticPatch(int segments, int rings, float hx, float hz, float sag);
Mesh roundedBox(float sx, float sy, float sz, float radius, int resolution);
Mesh box(float x0, float y0, float z0, float x1, float y1, float z1);

void place(Mesh& mesh, const meshkernel::xform& xf);
meshkernel::xform axisZToX();
meshkernel::xform axisZToY();
meshkernel::xform rotationAboutZ(double degrees);
void append(Mesh& into, const Mesh& piece);
void mergeCoincident(Mesh& mesh);

}  // namespace catalogue_generator
