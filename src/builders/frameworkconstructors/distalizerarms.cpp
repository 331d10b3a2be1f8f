#include "builders/frameworkconstructors/distalizerarms.h"

#include <easylogging++.h>

#include "3DObjects/Object3D.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;

std::unique_ptr<Mesh> buildConformedArm(Object3D*, const meshkernel::TriangleBVH*, int, const point&,
                                        const point&, float, const point&, const point&, const point&,
                                        std::vector<point>, int, float, bool&) {
    LOG(WARNING) << "buildConformedArm: not built yet";
    return nullptr;
}

std::vector<point> conformedArmPath(int, Object3D*, const point&, const point&, float, float) {
    LOG(WARNING) << "conformedArmPath: not built yet";
    return {};
}

std::unique_ptr<Mesh> buildCurvedArm(const meshkernel::TriangleBVH*, int, const point&, const point&,
                                     const point&, const point&, const point&, std::vector<point>, int, float,
                                     bool&) {
    LOG(WARNING) << "buildCurvedArm: not built yet";
    return nullptr;
}

float curveArcLengthTable(const meshkernel::nlCurve&, ArcLengthTable& table, int) {
    LOG(WARNING) << "curveArcLengthTable: not built yet";
    table = {};
    return 0.0f;
}

std::vector<point> sweepArmProfile(const std::vector<point>&, const std::vector<ArmStation>&, const point&,
                                   const meshkernel::TriangleBVH*, float, bool, bool&, int& rows) {
    LOG(WARNING) << "sweepArmProfile: not built yet";
    rows = 0;
    return {};
}

}  // namespace frameworkconstructors
