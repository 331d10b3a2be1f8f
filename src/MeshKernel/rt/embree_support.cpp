#include "MeshKernel/rt/embree_support.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

void embreeErrorCallback(void* /*userData*/, RTCError code, const char* message) {
    verbose_printf("error %d %s\n", int(code), message ? message : "");
}

namespace rt {
namespace {

// Embree's FLT_LARGE: it rejects ray coordinates beyond it and leaves out primitives with corners beyond it.
constexpr float kCoordinateLimit = 1.844e18f;

// Below this many items a parallel region costs more than the copy.
constexpr long kParallelCopy = 131072;

// NaN fails the comparison as well.
bool withinLimit(float x) {
    return std::fabs(x) <= kCoordinateLimit;
}

bool cornerUsable(const point& p) {
    return withinLimit(p[0]) && withinLimit(p[1]) && withinLimit(p[2]);
}

bool faceUsable(const Mesh& m, const Mesh::Face& f) {
    const long nv = long(m.vertices.size());
    for (int k = 0; k < 3; ++k)
        if (f[k] < 0 || f[k] >= nv || !cornerUsable(m.vertices[f[k]])) return false;
    return true;
}

}  // namespace

RTCDevice newDevice(const char* config) {
    RTCDevice device = rtcNewDevice(config);
    if (!device) {
        verbose_printf("error %d : cannot create device.\n", int(rtcGetDeviceError(nullptr)));
        return nullptr;
    }
    rtcSetDeviceErrorFunction(device, embreeErrorCallback, nullptr);
    return device;
}

RTCScene newTriangleScene(RTCDevice device, const Mesh* mesh, const char* owner, RTCSceneFlags flags,
                          RTCFilterFunctionN filter, std::vector<unsigned>* faceIds) {
    if (!device || !mesh) return nullptr;
    std::vector<unsigned> usable;
    usable.reserve(mesh->faces.size());
    for (std::size_t f = 0; f < mesh->faces.size(); ++f)
        if (faceUsable(*mesh, mesh->faces[f])) usable.push_back(unsigned(f));
    if (usable.size() < mesh->faces.size())
        error_printf(
            "%s: %zu faces left out (vertex index out of range, or corner not finite or beyond 1.8e18)\n",
            owner, mesh->faces.size() - usable.size());
    if (usable.empty()) return nullptr;

    RTCScene scene = rtcNewScene(device);
    if (!scene) return nullptr;
    rtcSetSceneFlags(scene, flags);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    const long nv = long(mesh->vertices.size()), nf = long(usable.size());
    auto* vertices = geometry ? static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX,
                                                                            0, RTC_FORMAT_FLOAT3, 12, nv))
                              : nullptr;
    auto* indices = geometry ? static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX,
                                                                              0, RTC_FORMAT_UINT3, 12, nf))
                             : nullptr;
    if (!vertices || !indices) {
        if (geometry) rtcReleaseGeometry(geometry);
        rtcReleaseScene(scene);
        return nullptr;
    }

    // Own parallel regions: reached from inside a running team they nest as one thread, whereas bare
    // work-sharing loops would copy only the calling thread's share.
#pragma omp parallel for schedule(static) if (nv >= kParallelCopy)
    for (long i = 0; i < nv; ++i)
        for (int k = 0; k < 3; ++k)
            vertices[3 * i + k] = mesh->vertices[i][k];
#pragma omp parallel for schedule(static) if (nf >= kParallelCopy)
    for (long i = 0; i < nf; ++i)
        for (int k = 0; k < 3; ++k)
            indices[3 * i + k] = unsigned(mesh->faces[usable[i]][k]);

    if (filter) rtcSetGeometryIntersectFilterFunction(geometry, filter);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    // The callback has printed what went wrong; a scene that failed to commit must not be traversed.
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
        rtcReleaseScene(scene);
        return nullptr;
    }
    if (faceIds) *faceIds = std::move(usable);
    return scene;
}

bool prepareRay(const float origin[3], const float direction[3], float tNear, float tFar, RTCRayHit& rayHit,
                float& offset) {
    // Every query comes through here: bitwise tests leave the usual ray one branch, on values kept in
    // registers.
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
