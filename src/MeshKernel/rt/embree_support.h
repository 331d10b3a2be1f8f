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

#include <cmath>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

void embreeErrorCallback(void* userData, RTCError code, const char* message);

namespace rt {

RTCDevice newDevice(const char* config = nullptr);

RTCScene newTriangleScene(RTCDevice device, const Mesh* mesh, const char* owner, RTCSceneFlags flags,
                          RTCFilterFunctionN filter, std::vector<unsigned>* faceIds);

// Embree's FLT_LARGE: it rejects ray coordinates beyond it and leaves out primitives with corners beyond it.
constexpr float kCoordinateLimit = 1.844e18f;

// NaN fails the comparison as well.
inline bool withinLimit(float x) {
    return std::fabs(x) <= kCoordinateLimit;
}

// Inline, as every query starts here: the caller's record is filled in place.
inline bool prepareRay(const float origin[3], const float direction[3], float tNear, float tFar,
                       RTCRayHit& rayHit, float& offset) {
    // Bitwise tests leave the usual ray one branch.
    const float ox = origin[0], oy = origin[1], oz = origin[2];
    const float dx = direction[0], dy = direction[1], dz = direction[2];
    const bool usable = std::isfinite(tNear) & (tNear < tFar) & withinLimit(ox) & withinLimit(oy) &
                        withinLimit(oz) & withinLimit(dx) & withinLimit(dy) & withinLimit(dz) &
                        ((dx != 0.0f) | (dy != 0.0f) | (dz != 0.0f));
    if (!usable) return false;
    const float back = tNear < 0.0f ? tNear : 0.0f;
    offset = back;
    // Exact with back 0, as the sums in doubles below.
    float x = ox + back * dx, y = oy + back * dy, z = oz + back * dz;
    // Moved back to a negative tNear, the origin is computed in doubles so that it stays on the ray.
    if (back != 0.0f) {
        x = float(double(ox) + double(back) * double(dx));
        y = float(double(oy) + double(back) * double(dy));
        z = float(double(oz) + double(back) * double(dz));
        if (!(withinLimit(x) & withinLimit(y) & withinLimit(z))) return false;
    }

    rayHit = RTCRayHit{};
    rayHit.ray.org_x = x;
    rayHit.ray.org_y = y;
    rayHit.ray.org_z = z;
    rayHit.ray.dir_x = dx;
    rayHit.ray.dir_y = dy;
    rayHit.ray.dir_z = dz;
    rayHit.ray.tnear = tNear - back;
    rayHit.ray.tfar = tFar - back;
    rayHit.ray.mask = ~0u;
    rayHit.ray.flags = 0;
    rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    return true;
}

}  // namespace rt
}  // namespace meshkernel
