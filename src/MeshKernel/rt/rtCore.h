// Nearest-hit ray casting against a triangle mesh: which face a ray meets first, and at what distance.
//
//   rtCore* rt = new rtCore(&mesh)
//       copies the mesh's vertices and faces into an Embree hierarchy of its own (later changes to the mesh
//       do not reach it) and prints "rtCore build time" through the kernel's timing line. Faces with a
//       vertex index out of range or a corner that is not finite (or beyond 1.8e18, Embree's limit) are left
//       out with an error line; a null mesh, or one without usable faces, builds nothing and every query
//       misses.
//   rt->intersect(origin, direction, tMin, tMax, cullBackFaces)
//       true when origin + t * direction meets a triangle with tMin < t < tMax (both ends excluded). t is in
//       units of the direction's length, which need not be 1; a negative tMin reaches behind the origin.
//       With cullBackFaces only triangles whose corners turn counter-clockwise seen from the origin count
//       ((b - a) x (c - a) against the ray); without it both sides do. Hits are watertight: a ray through a
//       shared edge or vertex is not lost. Of faces met at one t (around such an edge or vertex) one is
//       reported, the same whatever the culling (when it leaves them all) and the range (when it holds the
//       hit). An origin or direction not finite or beyond 1.8e18, a zero direction or an empty or NaN range
//       is a miss.
//   rt->hitFaceId()      face of the nearest hit of the last query; all bits set after a miss
//   rt->hitDistance()    its t; the tMax of that query after a miss
//
//   rt->share()          a new caster over the same hierarchy with a last hit of its own (nothing is
//                        copied or rebuilt; the hierarchy lives until its last caster goes)
//
// The last hit lives in the object, so one rtCore answers one query at a time: give each thread its own,
// through share() when they cast against the same mesh.
// Embree device errors are printed as "error %d %s\n" through verbose_printf.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

struct rtCoreImpl;

class rtCore {
public:
    explicit rtCore(const Mesh* mesh);
    ~rtCore();
    rtCore(const rtCore&) = delete;
    rtCore& operator=(const rtCore&) = delete;

    bool intersect(const float origin[3], const float direction[3], float tMin, float tMax,
                   bool cullBackFaces);
    std::unique_ptr<rtCore> share() const;
    unsigned hitFaceId() const;
    float hitDistance() const;

private:
    explicit rtCore(std::unique_ptr<rtCoreImpl> impl);
    std::unique_ptr<rtCoreImpl> impl_;
};

}  // namespace meshkernel
