/*
 * Creates Embree devices that report their errors through a callback, and turns a mesh into a
 * committed triangle scene. newTriangleScene first lists the usable faces, then copies vertices
 * and indices into buffers Embree allocates, and hands the scene out only if the device reports no
 * error after the commit.
 */
#include "MeshKernel/rt/embree_support.h"

#include <cstddef>
#include <utility>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

void embreeErrorCallback(void* /*userData*/, RTCError code, const char* message) {
    verbose_printf("error %d %s\n", int(code), message ? message : "");
}

namespace rt {
namespace {

// Below this many items a parallel region costs more than the copy.
constexpr long kParallelCopy = 131072;

bool cornerUsable(const point& p) {
    return withinLimit(p[0]) && withinLimit(p[1]) && withinLimit(p[2]);
}

bool faceUsable(const Mesh& m, const Mesh::Face& f) {
    const long nv = long(m.vertices.size());
    // The index is tested before the vertex is read, so the order of the conditions matters.
    for (int k = 0; k < 3; ++k)
        if (f[k] < 0 || f[k] >= nv || !cornerUsable(m.vertices[f[k]])) return false;
    return true;
}

}  // namespace

RTCDevice newDevice(const char* config) {
    RTCDevice device = rtcNewDevice(config);
    if (!device) {
        // No device exists to ask, and Embree keeps the reason for a failed creation under the
        // null device.
        verbose_printf("error %d : cannot create device.\n", int(rtcGetDeviceError(nullptr)));
        return nullptr;
    }
    rtcSetDeviceErrorFunction(device, embreeErrorCallback, nullptr);
    return device;
}

RTCScene newTriangleScene(RTCDevice device, const Mesh* mesh, const char* owner, RTCSceneFlags flags,
                          RTCFilterFunctionN filter, std::vector<unsigned>* faceIds) {
    if (!device || !mesh) return nullptr;
    // Entry i is the mesh face of primitive i: if face 1 of three is unusable the list is {0, 2},
    // and primitive 1 stands for face 2.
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
    // All vertices are copied, even unusable ones, so the face indices need no renumbering; no
    // kept face refers to an unusable corner.
    const long nv = long(mesh->vertices.size()), nf = long(usable.size());
    // The stride of 12 bytes is three packed 4-byte values, which the copy loops below rely on
    // when they write at 3 * i + k. Embree owns both buffers.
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
    // The geometry must be committed before the scene that uses it. Attaching gives the scene its
    // own hold on the geometry, so the release drops only the local one.
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    // The callback has printed what went wrong; a scene that failed to commit must not be traversed.
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
        rtcReleaseScene(scene);
        return nullptr;
    }
    // Written on success only; after a failure the caller's list is as it was.
    if (faceIds) *faceIds = std::move(usable);
    return scene;
}

}  // namespace rt
}  // namespace meshkernel
