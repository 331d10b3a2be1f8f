// Exact booleans of two triangle meshes, on CGAL's corefinement. This header keeps CGAL out of its
// users: CGAL is included only by the operations' own files (cork_kit.h lists them), which form a
// library of their own, meshkernel_cgal.
//
//   CorkMeshBoolean b;                      one adapter per operation
//   b.allocateMesh(first, nv, nt)           (re)sizes an operand: vertices and triangles set to zero
//   b.setVertex(first, i, x, y, z)          stores vertex i; an index outside the allocated count is
//   b.setTriangle(first, i, a, b, c)        ignored with an error line, as is triangle i
//   b.computeUnion(v, t)                    the solid A + B
//   b.computeIntersection(v, t)             the solid A * B
//   b.computeDifference(v, t)               the solid A - B: A outside B, B inside A turned over
//   b.computeCutIntersection(v, t)          A's surface inside B (or on B's surface), open along the cut
//   b.computeCutDifference(v, t)            A's surface strictly outside B, open along the cut
//   b.resolveIntersections(v, t)            both surfaces split along their intersection curves and
//                                           joined there, A's triangles first: each edge on a curve is
//                                           shared by two triangles of each operand
//
// Each operation empties v and t, works on copies (so several operations may run on one loaded pair)
// and fills three floats per result vertex and three indices per result triangle. It returns false,
// with both vectors empty and an error line saying why, when CGAL cannot do it: a triangle naming a
// vertex outside its operand, a non-finite coordinate, an operand that is not a consistently oriented
// manifold triangle mesh or that intersects itself (degenerate triangles count), and, for the three
// solid operations, an operand that is not closed or does not bound a volume; for the cuts only B
// must bound a volume. A result without triangles is a success with both vectors empty.
//
// CGAL works in doubles; the corners are rounded to floats only in the result. Where both ends of an edge
// round to the same point, the edge is collapsed (collapseRoundedEdges), since a triangle without area
// would make the result unfit for the next operation.
//
// In the output of resolveIntersections every triangle that has a corner off the intersection curves
// starts at such a corner, and within each operand those triangles come first: the lowest-index
// triangle of a piece then starts at a vertex of its own operand wherever the piece has one.
#pragma once

#include <cstdint>
#include <vector>

#include "MeshKernel/Vec.h"

struct CorkMeshRecord {
    std::uint32_t triangleCount = 0;
    std::uint32_t vertexCount = 0;
    std::vector<std::uint32_t> triangles;  // 3 per triangle
    std::vector<float> vertices;           // 3 per vertex
};

// Merges the two ends of every edge whose corners have the very same coordinates, drops the triangles
// left with a repeated corner and the vertices no triangle uses; the rest keep their order and their
// corners' order. Every index must name a vertex of the record, as in the operations' results.
void collapseRoundedEdges(CorkMeshRecord& record);

class CorkMeshBoolean {
public:
    using Triangle = meshkernel::Vec<3, int>;

    CorkMeshBoolean() = default;
    ~CorkMeshBoolean() = default;
    CorkMeshBoolean(const CorkMeshBoolean&) = delete;
    CorkMeshBoolean& operator=(const CorkMeshBoolean&) = delete;

    void allocateMesh(bool first, unsigned vertexCount, unsigned triangleCount);
    void setVertex(bool first, int i, float x, float y, float z);
    void setTriangle(bool first, int i, int a, int b, int c);

    bool computeUnion(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);
    bool computeIntersection(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);
    bool computeDifference(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);
    bool computeCutIntersection(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);
    bool computeCutDifference(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);
    bool resolveIntersections(std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles);

private:
    using Entry = bool (*)(const CorkMeshRecord&, const CorkMeshRecord&, CorkMeshRecord&);

    CorkMeshRecord& record(bool first) { return first ? first_ : second_; }
    bool run(Entry entry, std::vector<meshkernel::point>& vertices, std::vector<Triangle>& triangles) const;
    static void copyResult(const CorkMeshRecord& result, std::vector<meshkernel::point>& vertices,
                           std::vector<Triangle>& triangles);

    CorkMeshRecord first_;
    CorkMeshRecord second_;
};
