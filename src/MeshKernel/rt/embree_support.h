// Embree plumbing shared by the two ray casters (rtCore, EmbreeScene); not for other callers.
//
//   embreeErrorCallback(user, code, message)
//       a device's error function: prints "error %d %s\n" through verbose_printf
//   rt::newDevice(config)
//       a device with embreeErrorCallback installed; null after printing "error %d : cannot create
//       device.\n" with Embree's code when Embree refuses
//   rt::newTriangleScene(device, mesh, owner, flags, filter, faceIds)
//       a committed scene of one triangle geometry holding copies of the mesh's vertices and of its usable
//       faces (every index in range, every corner finite and within Embree's coordinate limit); the others
//       are left out with one error line naming the owner. Null for a null device or mesh, a mesh without
//       usable faces, or a build Embree reported an error for. faceIds (may be null) receives the mesh
//       face of each primitive.
//   rt::prepareRay(origin, direction, tNear, tFar, rayHit, offset)
//       fills a ray-hit record for rtcIntersect1 (its ray for rtcOccluded1), or returns false for a ray
//       Embree must not see (its debug checks abort the process): a coordinate that is not finite or beyond
//       Embree's limit, a zero direction, an empty or NaN range. A negative tNear is served by moving the
//       origin back to it; offset is then what to add to the t Embree reports.
#pragma once

#include <embree3/rtcore.h>

#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

void embreeErrorCallback(void* userData, RTCError code, const char* message);

namespace rt {

RTCDevice newDevice(const char* config = nullptr);

RTCScene newTriangleScene(RTCDevice device, const Mesh* mesh, const char* owner, RTCSceneFlags flags,
                          RTCFilterFunctionN filter, std::vector<unsigned>* faceIds);

bool prepareRay(const float origin[3], const float direction[3], float tNear, float tFar, RTCRayHit& rayHit,
                float& offset);

}  // namespace rt
}  // namespace meshkernel
