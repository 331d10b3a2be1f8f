// Yes-or-no ray queries against a triangle mesh on an Embree scene of its own.
//
//   EmbreeScene scene(&mesh)
//       a new Embree device and a committed scene holding copies of the mesh's vertices and faces; later
//       changes to the mesh do not reach it. Faces with a vertex index out of range or a corner that is not
//       finite (or beyond 1.8e18, Embree's limit) are left out with an error line. When Embree cannot create
//       the device it prints "error %d : cannot create device.\n" with Embree's code; errors Embree reports
//       later are printed as "error %d %s\n" (both through verbose_printf). Without a device, or without
//       usable faces, every query misses.
//   scene.hits(origin, direction, tNear, tFar)
//       true when origin + t * direction meets a triangle (either side) with t between tNear and tFar;
//       whether a hit right at either end counts is Embree's affair
//   scene.hitPoint(origin, direction, out, tNear, tFar)
//       the same; on a hit out = origin + t * direction of the nearest hit, on a miss out is unchanged
//
// An origin or direction not finite or beyond 1.8e18, a zero direction or an empty or NaN range is a miss.
// Queries only read the committed scene and may run on many threads at once.
#pragma once

#include "MeshKernel/Mesh.h"

struct RTCDeviceTy;
struct RTCSceneTy;

namespace meshkernel {

class EmbreeScene {
public:
    explicit EmbreeScene(const Mesh* mesh);
    ~EmbreeScene();
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    bool hits(const point& origin, const point& direction, float tNear, float tFar) const;
    bool hitPoint(const point& origin, const point& direction, point& out, float tNear, float tFar) const;

private:
    enum class Answer { anyHit, nearestHit };  // t is set for the nearest hit only
    bool cast(const point& origin, const point& direction, float tNear, float tFar, Answer answer,
              float& t) const;

    RTCDeviceTy* device_ = nullptr;
    RTCSceneTy* scene_ = nullptr;
};

}  // namespace meshkernel
