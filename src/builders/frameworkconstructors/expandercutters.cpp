#include "builders/frameworkconstructors/expandercutters.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <optional>

#include "MeshKernel/XForm.h"
#include "builders/frameworkconstructors/ringframe.h"
#include "builders/schemetraits.h"

namespace frameworkconstructors {

using meshkernel::point;

namespace {

using HandlePoints = std::array<point, 4>;

// The first four handle points of entry k, when the entry has a handle mesh that holds them.
std::optional<HandlePoints> handlePoints(const WorkerMakeFramework& record, std::size_t k) {
    const meshkernel::Mesh* handle = k < record.handlerMeshes.size() ? record.handlerMeshes[k] : nullptr;
    if (!handle || handle->vertices.size() < 4) {
        qDebug() << "expander cutters: entry" << k << "has no handle mesh of four points; skipped";
        return std::nullopt;
    }
    return HandlePoints{handle->vertices[0], handle->vertices[1], handle->vertices[2], handle->vertices[3]};
}

bool takesSeat(int code) {
    static constexpr std::array<int, 12> kSeated = {0, 2, 3, 4, 5, 6, 7, 8, 9, 19, 62, 63};
    return std::find(kSeated.begin(), kSeated.end(), code) != kSeated.end();
}

template <class T>
T* keep(T* node, meshkernel::SDFGarbageCollector& nodes) {
    nodes.add(node);
    return node;
}

void addSeat(const HandlePoints& P, meshkernel::SDF_union* target, meshkernel::SDFGarbageCollector& nodes) {
    const point m01 = (P[0] + P[1]) * 0.5f;
    const point m23 = (P[2] + P[3]) * 0.5f;
    const point u0 = unitOr(P[0] - m01), u1 = unitOr(P[1] - m01);
    const point u2 = unitOr(P[2] - m23), u3 = unitOr(P[3] - m23);
    const point w = unitOr(m01 - m23);
    const point n = unitOr(meshkernel::cross(P[2] - P[0], P[1] - P[0]));

    const point a0 = P[0] + u0 * 2.1f - w * 1.2f + n * 0.3f;
    const point a1 = P[1] + u1 * 2.1f - w * 1.2f + n * 0.3f;
    const point a2 = P[2] + u2 * 2.1f + w * 1.2f + n * 0.3f;
    const point a3 = P[3] + u3 * 2.1f + w * 1.2f + n * 0.3f;
    target->addChild(keep(new meshkernel::SDF_Cylinder(a0, a1, 1.1f), nodes));
    target->addChild(keep(new meshkernel::SDF_Cylinder(a2, a3, 1.1f), nodes));

    // Coincident handle points can leave u1 along n; such a frame has no third axis and its box no place.
    if (meshkernel::len(meshkernel::cross(u1, n)) < 1e-6f) {
        qDebug() << "expander cutters: handle points without a plane; the seat box is left out";
        return;
    }
    const point centre = (P[0] + P[1] + P[2] + P[3]) * 0.25f + n * 1.375f;
    const meshkernel::xform frame =
        meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), centre, u1, n);
    const point size(meshkernel::dist(a1, a0), 2.75f, meshkernel::dist(a2, a0) + 2.2f);
    target->addChild(keep(new meshkernel::SDF_Box_Oriented(point(0, 0, 0), size, frame), nodes));
}

void addBore(const HandlePoints& P, meshkernel::SDF_union* target, meshkernel::SDFGarbageCollector& nodes) {
    const point m02 = (P[0] + P[2]) * 0.5f;
    const point m13 = (P[1] + P[3]) * 0.5f;
    const point d = unitOr(m13 - m02);
    target->addChild(keep(new meshkernel::SDF_Cylinder(m02 - d * 1.5f, m13 + d * 1.5f, 4.0f), nodes));
}

}  // namespace

meshkernel::SDF_Base* cutExpanderSeats(const WorkerMakeFramework& record, meshkernel::SDF_Base* body,
                                       meshkernel::SDFGarbageCollector& nodes) {
    if (!body) return nullptr;
    auto* seats = keep(new meshkernel::SDF_union, nodes);
    for (std::size_t k = 0; k < record.expanderCodes.size(); ++k) {
        if (!takesSeat(record.expanderCodes[k])) continue;
        if (const auto P = handlePoints(record, k)) addSeat(*P, seats, nodes);
    }
    return keep(new meshkernel::SDF_difference_rounded(body, seats, 0.1f), nodes);
}

meshkernel::SDF_Base* cutExpanderBore(const WorkerMakeFramework& record, meshkernel::SDF_Base* body,
                                      meshkernel::SDFGarbageCollector& nodes) {
    if (!body) return nullptr;
    auto* bores = keep(new meshkernel::SDF_union, nodes);
    if (schemetraits::hasExpanderBore(record.scheme))
        for (std::size_t k = 0; k < record.expanderCodes.size(); ++k)
            if (const auto P = handlePoints(record, k)) addBore(*P, bores, nodes);
    return keep(new meshkernel::SDF_difference(body, bores), nodes);
}

}  // namespace frameworkconstructors
