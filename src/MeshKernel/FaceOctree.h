// The faces of one mesh filed into an octree of cubic cells, for picking rays and self-intersection marks.
//
//   FaceOctree tree(&mesh, c, h, minH)  an empty root cell spanning c +- h on each axis; callers pass the
//                                  bounding sphere: c = its centre, h = its radius r, minH = r / 30
//   tree.build()                   files every face; a cell is split while its half size is above minH, at
//                                  most kMaxDepth levels below the root, and only where vertices lie.
//                                  Call once; later calls do nothing.
//   tree.cellsAlongRay(o, d, out)  appends, in pre-order, each cell holding faces whose closed cube the
//                                  forward ray from o along d meets (a cube around o counts). Test their
//                                  faces with rayTriangleIntersect; a face may be filed in several cells.
//   tree.markSelfIntersections()   face_selection of the mesh = one bit per face, set for faces found to
//                                  intersect another face filed in the same cell (triangleTriangleIntersect
//                                  with eps = 0.001 * median edge length); returns the number of set bits
//   cell.faceCount(), faceAt(j)    the faces filed in one cell; faceAt is -1 outside 0 .. faceCount - 1
//   cell.center(), halfSize(), child(k)  the cell's cube and its child in octant k (null when absent)
//
// Octant of p in a cell: 4 [p.x >= c.x] + 2 [p.y >= c.y] + [p.z >= c.z]. A face whose three corners lie
// in three different octants stays in the cell; otherwise it goes to the children of its corners' octants
// that exist. So a face is not filed in every cell it passes through: one larger than the finest cells can
// be missed by a ray that meets it only in a cell none of its corners leads to.
// Marking is a fast partial search: faces in different cells are never compared (so a large face kept
// high in the tree is not compared with the small faces below it), and a face already marked is skipped as
// a partner. Every face it marks does intersect another one; faces sharing an edge count only when folded
// onto each other, coincident but differently indexed vertices (an unwelded seam) count as touching.
//
// The mesh is referenced, not owned: keep it alive, and its vertices and faces unchanged, while the tree is
// used; build a new tree after a change. A null or empty mesh gives an empty root and 0 marks. Faces with a
// vertex index out of range or a corner that is not finite are left out, with one error line; vertices
// that are not finite create no cells, and a root cube that is not finite is not split. A ray with a
// non-finite origin or direction meets no cell. Queries only read the tree and may run on many threads at
// once; marking writes the mesh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

class FaceOctree {
public:
    // Bounds the depth whatever the minimum half size (zero, negative or NaN would never stop the split).
    static constexpr int kMaxDepth = 16;

    FaceOctree(Mesh* mesh, const point& center, float halfSize, float minHalfSize);
    ~FaceOctree();
    FaceOctree(const FaceOctree&) = delete;
    FaceOctree& operator=(const FaceOctree&) = delete;

    void build();
    void cellsAlongRay(const point& origin, const point& direction,
                       std::vector<const FaceOctree*>& cells) const;
    std::size_t markSelfIntersections();

    std::uint64_t faceCount() const { return faces_.size(); }
    int faceAt(int j) const { return j >= 0 && std::size_t(j) < faces_.size() ? faces_[j] : -1; }

    const point& center() const { return center_; }
    float halfSize() const { return halfSize_; }
    const FaceOctree* child(int k) const { return k >= 0 && k < 8 ? children_[k].get() : nullptr; }

private:
    struct Ray;
    struct FaceBox;

    FaceOctree(Mesh* mesh, const point& center, float halfSize, float minHalfSize, int depth);
    bool splits() const;
    int octant(const point& p) const;
    FaceOctree& childAt(int k);
    void file(int f, const point& v0, const point& v1, const point& v2);
    bool cubeHit(const Ray& ray) const;
    void collect(const Ray& ray, std::vector<const FaceOctree*>& cells) const;
    void mark(Mesh& mesh, const std::vector<FaceBox>& boxes, float eps) const;

    Mesh* mesh_;
    point center_;
    float halfSize_;
    float minHalfSize_;
    int depth_;
    bool built_ = false;
    std::vector<int> faces_;
    std::array<std::unique_ptr<FaceOctree>, 8> children_;
};

}  // namespace meshkernel
