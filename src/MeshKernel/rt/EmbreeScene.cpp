/*
 * Builds one Embree scene from a mesh and answers ray queries against it. Both public queries go
 * through cast, which has the ray checked and filled in, then runs either the occlusion or the
 * nearest-hit query.
 */
#include "MeshKernel/rt/EmbreeScene.h"

#include "MeshKernel/rt/embree_support.h"

namespace meshkernel {

EmbreeScene::EmbreeScene(const Mesh* mesh) : device_(rt::newDevice()) {
    scene_ = rt::newTriangleScene(device_, mesh, "EmbreeScene", RTC_SCENE_FLAG_NONE, nullptr, nullptr);
}

EmbreeScene::~EmbreeScene() {
    // Either handle may be null after a failed build.
    if (scene_) rtcReleaseScene(scene_);
    if (device_) rtcReleaseDevice(device_);
}

// hits() asks only whether some face is met, which Embree's occlusion query answers at the first it finds.
bool EmbreeScene::cast(const point& origin, const point& direction, float tNear, float tFar, Answer answer,
                       float& t) const {
    RTCRayHit rayHit;
    float offset = 0.0f;
    if (!scene_ || !rt::prepareRay(origin.data(), direction.data(), tNear, tFar, rayHit, offset))
        return false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    if (answer == Answer::anyHit) {
        rtcOccluded1(scene_, &context, &rayHit.ray);
        return rayHit.ray.tfar < 0.0f;  // Embree marks a blocked ray with tfar = -inf
    }
    rtcIntersect1(scene_, &context, &rayHit);
    if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    // Back to the caller's parameter: with tNear = -2 the ray starts two units of t earlier and
    // offset is -2, so a reported 5 means t = 3.
    t = rayHit.ray.tfar + offset;
    return true;
}

bool EmbreeScene::hits(const point& origin, const point& direction, float tNear, float tFar) const {
    // Left unset, because the occlusion branch never writes it.
    float t;
    return cast(origin, direction, tNear, tFar, Answer::anyHit, t);
}

bool EmbreeScene::hitPoint(const point& origin, const point& direction, point& out, float tNear,
                           float tFar) const {
    float t;
    if (!cast(origin, direction, tNear, tFar, Answer::nearestHit, t)) return false;
    out = origin + direction * t;
    return true;
}

}  // namespace meshkernel
