// Raw Embree over one triangle mesh: the peer that the ray, pick and distance benchmarks time ours beside.
#pragma once

#include <embree3/rtcore.h>

#include <cstring>

#include "MeshKernel/Mesh.h"

namespace benchdata {

// The mesh copied into a committed scene. Embree pads the buffers it allocates itself, so its 16-byte
// loads past the last vertex stay inside them.
class RawEmbree {
public:
    // config is Embree's device configuration, null for its defaults.
    explicit RawEmbree(const meshkernel::Mesh& m, const char* config = nullptr,
                       RTCSceneFlags flags = RTC_SCENE_FLAG_NONE)
        : device_(rtcNewDevice(config)), scene_(rtcNewScene(device_)) {
        static_assert(sizeof(meshkernel::point) == 12 && sizeof(meshkernel::Mesh::Face) == 12);
        rtcSetSceneFlags(scene_, flags);
        RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        void* v =
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, m.vertices.size());
        void* f = rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, m.faces.size());
        std::memcpy(v, m.vertices.data(), 12 * m.vertices.size());
        std::memcpy(f, m.faces.data(), 12 * m.faces.size());
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene_, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene_);
    }
    ~RawEmbree() {
        rtcReleaseScene(scene_);
        rtcReleaseDevice(device_);
    }
    RawEmbree(const RawEmbree&) = delete;
    RawEmbree& operator=(const RawEmbree&) = delete;

    RTCScene scene() const { return scene_; }

private:
    RTCDevice device_;
    RTCScene scene_;
};

}  // namespace benchdata
