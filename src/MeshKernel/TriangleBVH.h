// Signed distance to a closed, consistently oriented triangle mesh: negative inside, positive outside.
//
//   TriangleBVH bvh(&mesh)        builds a bounding-box hierarchy (four children per node, a few triangles
//                                 per leaf) and the angle-weighted pseudo-normals of vertices, edges and
//                                 faces, on several threads for a large mesh. The mesh is referenced, not
//                                 copied: keep it alive and unchanged while querying, and build a new
//                                 structure after changing it.
//   bvh.signedDistance(p)         signed distance to the surface; +infinity for a mesh without faces
//   bvh.closestPoint(p)           the closest surface point with its face, feature, barycentric weights and
//                                 the signed distance
//
// The sign comes from the pseudo-normal of the feature the closest point lies on (vertex, edge or face
// interior), so it is right just inside and outside sharp edges and corners; a point on the surface gets +0.
// Failures: a null mesh or one without faces gives a structure that is not valid: every result has
// found = false (face -1, distance the largest finite double) and signedDistance returns +infinity. So does
// a mesh with a face whose vertex index is out of range or whose corner is not finite (with an error line),
// and, on any mesh, a query point with non-finite coordinates. Faces without area are measured along their
// edges. Queries only read the structure and may run on many threads at once; the build uses OpenMP.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

class TriangleBVH {
public:
    // Features a closest point may lie on.
    enum Feature : int { Vertex0 = 0, Vertex1, Vertex2, Edge01, Edge12, Edge20, Interior };

    struct ClosestPointResult {
        bool found = false;
        double distance = 0.0;  // signed; the largest finite double when nothing was found
        point closestPoint;
        int feature = Interior;
        int face = -1;
        point weights;  // barycentric weights of the face's V0, V1, V2
    };

    explicit TriangleBVH(const Mesh* mesh);
    ~TriangleBVH();
    TriangleBVH(const TriangleBVH&) = delete;
    TriangleBVH& operator=(const TriangleBVH&) = delete;

    float signedDistance(const point& p) const;
    ClosestPointResult closestPoint(const point& p) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace meshkernel
