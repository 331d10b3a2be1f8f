// Services on top of the ICP registration: overlap of two posed meshes, mesh alignment, the refinement
// of a mirror plane, and the closest surface point near a vertex.
//
//   meshOverlap(mesh1, mesh2, xf1, xf2, kd1, kd2, size, distance)
//       overlapping area (mean of both directions) and the RMS distance across it; distance is left as
//       it was when there is no overlap. Trees index the meshes' own vertices.
//   directedOverlap(m1, m2, xf1, xf2, kd2, size, distance)
//       up to 10000 vertices of m1, weighted by their point areas, that find a non-border vertex of m2
//       with an agreeing normal: size = matched share scaled to m1's area, distance = the area-weighted
//       RMS distance along m2's normals; both 0 when nothing matches, or m1 has no faces (no area).
//       m1's normals and point areas and m2's normals and maps must be current (meshOverlap builds them).
//   alignMeshesICP(mesh1, mesh2, xf1, xf2, distance, affine, scale, verbose, checkOverlap)
//       two registrations of mesh 2 onto mesh 1 (maxdist 5); false with "Insufficient overlap" when
//       checkOverlap finds less than a tenth of the smaller area overlapping (always so for a mesh
//       without area) or with "ICP failed" when a registration fails; true sets distance to the RMS
//       point-to-plane distance. Only xf2 changes, also on failure. The overload takes the two meshes'
//       KD-trees (over their own vertices; false when one is missing), for repeated runs on one mesh.
//   findSymmetryPlane(mesh, o, n, centroid, normal, mainAxis, thirdAxis, maxDistance, smallestEigenvalue,
//                     meshTree)
//       registers the mesh's mirror image across the plane (o, n) onto it and fits a plane through
//       midpoints of corresponding vertices (every N/30-th, at least every one): the refined plane goes
//       through centroid with the given side's normal. False, with outputs untouched, when the
//       registration fails or fewer than 3 midpoints result; the normal output is turned toward n in
//       every case. meshTree, when given, indexes mesh->vertices and is used instead of a tree of its
//       own. The mesh gains the caches the registration reads (normals, neighbour and face maps,
//       bounding box) when they are missing; with them built beforehand it is only read.
//   closestPointOnMesh(mesh, kd, p, maxdist2, result, hint)
//       the closest point to p on the faces around the vertex nearest p (strictly within sqrt(maxdist2),
//       <= 0 for the tree's default); returns that vertex's address, or null (result untouched) when no
//       vertex of this mesh is found. vertex_faces must be current. A hint (a vertex address, as the
//       answer near p of a query close by) only speeds the search (KDtree::nearest_point_near).
//   closestPointOnTriangle(mesh, f, p)
//       closest point of face f to p; a face with a repeated corner or zero area gives its first vertex,
//       a face index or corner outside the mesh gives p itself.
#pragma once

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

void meshOverlap(Mesh* mesh1, Mesh* mesh2, const xform& xf1, const xform& xf2, const KDtree* kd1,
                 const KDtree* kd2, float& size, float& distance);
void directedOverlap(Mesh* m1, Mesh* m2, const xform& xf1, const xform& xf2, const KDtree* kd2, float& size,
                     float& distance);

bool alignMeshesICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, float& distance, bool affine,
                    bool scale, int verbose, bool checkOverlap);
bool alignMeshesICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                    const KDtree* kd2, float& distance, bool affine, bool scale, int verbose,
                    bool checkOverlap);

bool findSymmetryPlane(Mesh* mesh, const point& o, const point& n, point& centroid, point& normal,
                       point& mainAxis, point& thirdAxis, float& maxDistance, double& smallestEigenvalue,
                       const KDtree* meshTree = nullptr);

const float* closestPointOnMesh(const Mesh* mesh, const KDtree* kd, const point& p, float maxdist2,
                                point& result, const float* hint = nullptr);
point closestPointOnTriangle(const Mesh* mesh, int f, const point& p);

}  // namespace meshkernel
