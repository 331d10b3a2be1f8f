// Booleans of two triangle meshes A and B.
//
//   BooleanOp
//       the operations by name, with their codes: Union 0, Intersection 1, Difference 2 (A - B),
//       CutIntersection 3 (A's surface inside B only), CutDifference 4 (A's surface outside B only).
//   booleanToMesh(op, a, b, treeA = null, treeB = null)
//       meshBoolean's result as one new mesh, its pieces appended in order (appendMeshes). Null whenever
//       meshBoolean gives nothing: a null mesh, an op outside the five, input CGAL cannot take (each with
//       an error line). A mesh without faces only for a boolean that succeeded with nothing left, such as
//       A minus a solid enclosing it: a caller to whom that is no result says so itself. The trees let
//       an open operand be resolved, as in meshBoolean.
//   meshBoolean(op, a, treeA, b, treeB)
//       op is a BooleanOp's code (callers outside the kernel write unsigned(BooleanOp::...)). When both
//       meshes are closed, or a tree is null, CGAL computes the result exactly (cgal/CorkMeshBoolean.h).
//       When a mesh is open and both trees are given (KD-trees over the vertices of a and of b), the two
//       surfaces are split along their intersection curves and joined there, and meshBooleanFallback
//       sorts the pieces. Returns one new mesh owned by the caller, with vertex normals (it may have no
//       faces); an empty vector for another op or a null mesh, and, with an error line, when CGAL cannot
//       take the input (self-intersecting or non-manifold meshes; open ones where no fallback is
//       possible). The meshes and trees are only read, though with both trees the meshes' connectivity
//       caches get filled.
//   meshBooleanFallback(r, a, treeA, aClosed, b, treeB, bClosed, op)
//       sorts a resolved mesh r in place and returns a vector holding it. Its patches are the sets of
//       faces joined across edges with exactly two faces; each belongs to B when the first corner of its
//       lowest-index face has a vertex of B at least as near as any of A (within a distance of 0.1),
//       else to A. At edges with four faces, two of each mesh, the faces of one mesh are inside the
//       other when they lie behind the other's face plane there (a mesh with a single patch counts as
//       outside). Every patch is classified, or found to meet no such edge, before any is kept:
//
//         op                  A in   A out  A unset | B in          B out  B unset
//         0 Union             drop   keep   keep    | drop          keep   keep
//         1 Intersection      keep   drop   keep    | keep          drop   keep
//         2 Difference        drop   keep   keep    | turned over   drop   keep
//         3 CutIntersection   keep   drop   keep    | drop          drop   drop
//         4 CutDifference     drop   keep   keep    | drop          drop   drop
//
//       With both meshes open, difference follows the cut-difference row. When neither mesh splits into
//       two or more patches no patch is classified. Afterwards the unused vertices are gone, the
//       normals are recomputed, the connectivity caches are empty and so are flags (used for patch
//       numbers). A mesh without faces, one with a face naming a missing vertex (error line) and any
//       other op leave r unchanged. A null r gives an empty vector.
//   edgeFaceMap(m)
//       every undirected edge (smaller index, larger index), in that order, with the faces having it in
//       face order; edges visited per face as corners 0-1, 1-2, 2-0.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

using EdgeFaceMap = std::map<std::pair<int, int>, std::vector<int>>;

enum class BooleanOp : unsigned {
    Union = 0,
    Intersection = 1,
    Difference = 2,
    CutIntersection = 3,
    CutDifference = 4
};

std::unique_ptr<Mesh> booleanToMesh(BooleanOp op, Mesh* a, Mesh* b, const KDtree* treeA = nullptr,
                                    const KDtree* treeB = nullptr);
std::vector<Mesh*> meshBoolean(unsigned op, Mesh* a, const KDtree* treeA, Mesh* b, const KDtree* treeB);
std::vector<Mesh*> meshBooleanFallback(Mesh* r, const Mesh* a, const KDtree* treeA, bool aClosed,
                                       const Mesh* b, const KDtree* treeB, bool bClosed, unsigned op);
std::unique_ptr<EdgeFaceMap> edgeFaceMap(const Mesh* mesh);

}  // namespace meshkernel
