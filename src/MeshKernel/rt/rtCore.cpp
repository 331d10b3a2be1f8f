#include "MeshKernel/rt/rtCore.h"

#include <utility>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/rt/embree_support.h"

namespace meshkernel {

namespace {

constexpr unsigned kNoFace = ~0u;

// The intersect context Embree hands to the filter, extended by what the filter needs to know of the query.
struct QueryContext {
    RTCIntersectContext base;
    float tNear;
    float tFar;
    bool cullBackFaces;
};

// Embree accepts hits at both ends of the ray's range and on both sides of a triangle; the caster excludes
// both ends and, when asked, triangles seen from behind. Embree's geometry normal is (b - a) x (c - a).
void filterHit(const RTCFilterFunctionNArguments* args) {
    const auto* query = reinterpret_cast<const QueryContext*>(args->context);
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1) continue;
        const float t = RTCRayN_tfar(args->ray, args->N, i);
        bool keep = t > query->tNear && t < query->tFar;
        if (keep && query->cullBackFaces) {
            const float facing = RTCHitN_Ng_x(args->hit, args->N, i) * RTCRayN_dir_x(args->ray, args->N, i) +
                                 RTCHitN_Ng_y(args->hit, args->N, i) * RTCRayN_dir_y(args->ray, args->N, i) +
                                 RTCHitN_Ng_z(args->hit, args->N, i) * RTCRayN_dir_z(args->ray, args->N, i);
            keep = facing < 0.0f;
        }
        if (!keep) args->valid[i] = 0;
    }
}

}  // namespace

struct rtCoreImpl {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    std::vector<unsigned> faceIds;  // mesh face of each primitive; empty when they are the same
    unsigned hitFace = kNoFace;
    float hitT = 0.0f;

    ~rtCoreImpl() {
        if (scene) rtcReleaseScene(scene);
        if (device) rtcReleaseDevice(device);
    }
};

rtCore::rtCore(const Mesh* mesh) : impl_(std::make_unique<rtCoreImpl>()) {
    TimeMeasure clock;
    if (mesh && !mesh->faces.empty()) {
        impl_->device = rt::newDevice();
        // The filter goes with the query rather than the geometry, where it would see each query's range.
        impl_->scene = rt::newTriangleScene(
            impl_->device, mesh, "rtCore",
            RTCSceneFlags(RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION), nullptr,
            &impl_->faceIds);
        // Looking a face up in a table as large as the mesh costs a cache miss per hit.
        if (impl_->faceIds.size() == mesh->faces.size()) impl_->faceIds = {};
    }
    clock.printElapsed("rtCore build time");
}

rtCore::rtCore(std::unique_ptr<rtCoreImpl> impl) : impl_(std::move(impl)) {}

rtCore::~rtCore() = default;

std::unique_ptr<rtCore> rtCore::share() const {
    auto impl = std::make_unique<rtCoreImpl>();
    // Embree counts the holders of a device and a committed scene, which any thread may query at once.
    if (impl_->device) rtcRetainDevice(impl_->device);
    if (impl_->scene) rtcRetainScene(impl_->scene);
    impl->device = impl_->device;
    impl->scene = impl_->scene;
    impl->faceIds = impl_->faceIds;
    return std::unique_ptr<rtCore>(new rtCore(std::move(impl)));
}

bool rtCore::intersect(const float origin[3], const float direction[3], float tMin, float tMax,
                       bool cullBackFaces) {
    impl_->hitFace = kNoFace;
    impl_->hitT = tMax;
    RTCRayHit rayHit;
    float offset = 0.0f;
    if (!impl_->scene || !rt::prepareRay(origin, direction, tMin, tMax, rayHit, offset)) return false;

    // Every query runs the filter. Faces that meet at an edge or a corner the ray passes through are hit
    // at the same t, and Embree breaks such a tie one way when a filter runs and another when none does;
    // with the filter always on, the face reported never depends on culling or on the range.
    QueryContext query;
    rtcInitIntersectContext(&query.base);
    query.base.filter = filterHit;
    query.tNear = rayHit.ray.tnear;
    query.tFar = rayHit.ray.tfar;
    query.cullBackFaces = cullBackFaces;
    rtcIntersect1(impl_->scene, &query.base, &rayHit);
    if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    impl_->hitFace = impl_->faceIds.empty() ? rayHit.hit.primID : impl_->faceIds[rayHit.hit.primID];
    impl_->hitT = rayHit.ray.tfar + offset;
    return true;
}

unsigned rtCore::hitFaceId() const {
    return impl_->hitFace;
}

float rtCore::hitDistance() const {
    return impl_->hitT;
}

}  // namespace meshkernel
