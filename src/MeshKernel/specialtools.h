// Undercuts of a model seen along an insertion direction, the undercut-free model built from it, and the
// two reconstructions of a surface from points it uses.
//
//   mapUndercuts(mesh, d, colour)
//       paints every vertex whose ray along d (t from 1e-6 to 1e30, either side of a face) meets the mesh
//       again; the others keep their colour. A mesh without colours is left alone; colours of another
//       count than the vertices, or a null mesh, are refused with an error line.
//   mapUndercuts(mesh, d, colour, colours)
//       the same into a colour list of the caller's (one entry per vertex, else refused with an error
//       line); the mesh is only read, so a pool thread may run it while the mesh stays in the scene.
//   verticesHiddenAlong(w, model, d)
//       one flag per vertex of w, set when the ray from the vertex along d (t from 1e-6 to 1e30) meets a
//       triangle of model turned towards it; the rays are cast on every OpenMP thread. Both meshes are only
//       read.
//   keepVisibleFaces(w, model, d)
//       keeps the faces of w that face d (unit normal against d not negative) and none of whose corners is
//       hidden along d (verticesHiddenAlong). Then the vertices no face uses go, the selections are emptied
//       and the mesh is cleaned (cleanMesh). w is usually a copy of model; model is only read. Null w:
//       nothing happens.
//   rebuildUndercutModel(model, tree, d, inPly, outPly)
//       a new mesh (owned by the caller): the part of the model visible along d (unit length), a curtain of
//       points hung from its edge back along -d for as long as it stays outside the model, and a surface
//       rebuilt through them, turned to face the way the model does. Both paths non-empty choose the
//       Poisson route (the files stay on disk), otherwise up to ten ball-pivoting attempts, each in its
//       own fixed order (kBallPivotingSeed + attempt), so the same model gives the same mesh on every run
//       and thread count; an attempt counts only when its surface runs through at least 80% of the visible
//       part's points. `tree` indexes model->vertices. The model's geometry is kept; its vertex maps and
//       normals are built when missing. Null, with an error line, for a null model or tree, a model
//       without faces, a direction that is zero or not finite, a model whose edges have no length, nothing
//       left visible, a curtain of more points than a mesher takes (2^28), or when no reconstruction
//       succeeds.
//   poissonSurfaceFromPoints(points, inPly, outPly)
//       writes the points with their normals as binary PLY to inPly, deletes the point set (always, also on
//       failure), reconstructs to outPly (depth 9, Dirichlet boundary) and reads, welds and cleans the
//       result: a new mesh, or null with an error line when a file cannot be written or read or the
//       reconstruction fails. A file left at outPly by an earlier run is never taken for the result.
//   ballPivotingSurfaceFromPoints(points, seed)
//       the surface the ball-pivoting mesher finds through the points (faces of the set are ignored), or
//       null for 3 points or fewer, when meshing fails or when nothing is left after cleaning. The caller
//       keeps the set; its vertices come back shuffled in the order `seed` gives, each with its own
//       normal, colour and other per-vertex data. Where the set has a normal per point, they tell the
//       mesher the outside: every separate part is turned to it, and no front runs on over the inside of
//       a neighbouring wall. The same points and seed give the same surface on every run; a retry with
//       another seed may succeed where a call failed.
//   circleThroughThreePoints(x1, y1, x2, y2, x3, y3, cx, cy, radius)
//       the circle through three points of a plane, computed in doubles; false, with the outputs
//       untouched and an error line, for collinear or coincident points and results that are not finite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MeshKernel/Color.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

void mapUndercuts(Mesh* mesh, const point& direction, const Color& colour);
void mapUndercuts(const Mesh& mesh, const point& direction, const Color& colour, std::vector<Color>& colours);

std::vector<unsigned char> verticesHiddenAlong(const Mesh& w, const Mesh* model, const point& direction);
void keepVisibleFaces(Mesh* w, const Mesh* model, const point& direction);
Mesh* rebuildUndercutModel(Mesh* model, const KDtree* tree, const point& direction,
                           const std::string& inputPlyPath, const std::string& outputPlyPath);

Mesh* poissonSurfaceFromPoints(Mesh* points, const std::string& inputPlyPath,
                               const std::string& outputPlyPath);
// The shuffle's seed unless the caller names another (the undercut model's retries take the next ones).
inline constexpr std::uint32_t kBallPivotingSeed = 5489u;
Mesh* ballPivotingSurfaceFromPoints(Mesh* points, std::uint32_t seed = kBallPivotingSeed);

bool circleThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3, float& cx,
                              float& cy, float& radius);

}  // namespace meshkernel
