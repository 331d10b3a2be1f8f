#include "builders/frameworkconstructors/ringframe.h"

namespace frameworkconstructors {

using meshkernel::point;

point unitOr(const point& v) {
    const float l = meshkernel::len(v);
    if (l == 0.0f) return point(1, 0, 0);
    return v / l;
}

point perpendicularPart(const point& v, const point& axis) {
    return v - axis * meshkernel::dot(v, axis);
}

point armDirection(const point& C, const point& A, const point& towards) {
    return unitOr(perpendicularPart(towards - C, A));
}

RingEnd firstRingEnd(const meshkernel::Mesh& m) {
    RingEnd e{m.frame_origin, m.frame_axis_x, m.frame_axis_y, point(1, 0, 0)};
    if (!m.vertices.empty()) e.D = armDirection(e.C, e.A, m.vertices.front());
    return e;
}

bool hasSecondRingEnd(const meshkernel::Mesh& m) {
    return m.colors.size() >= m.vertices.size() + 3;
}

RingEnd secondRingEnd(const meshkernel::Mesh& m) {
    const std::size_t n = m.vertices.size();
    const auto entry = [&](std::size_t i) { return point(m.colors[i][0], m.colors[i][1], m.colors[i][2]); };
    RingEnd e{entry(n), entry(n + 1), entry(n + 2), point(1, 0, 0)};
    if (n > 0) e.D = armDirection(e.C, e.A, m.vertices.back());
    return e;
}

RingFrame ringFrame(const RingEnd& end) {
    const meshkernel::xform frame =
        meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), end.C, end.U, end.A);
    // The arm direction in the frame's own coordinates: the frame is rigid, so its inverse rotation is the
    // transpose of its linear part.
    const meshkernel::dpoint d(end.D[0], end.D[1], end.D[2]);
    meshkernel::dpoint local;
    for (int c = 0; c < 3; ++c)
        local[c] = frame(0, c) * d[0] + frame(1, c) * d[1] + frame(2, c) * d[2];
    const meshkernel::xform turn = meshkernel::rotation_from_to(meshkernel::dpoint(0, 0, 1), local, 1e-6);
    RingFrame r;
    r.pose = frame * turn;
    const auto column = [&](int c) {
        return unitOr(point(float(r.pose(0, c)), float(r.pose(1, c)), float(r.pose(2, c))));
    };
    r.C = end.C;
    r.S = column(0);
    r.Ap = column(1);
    r.D = column(2);
    return r;
}

}  // namespace frameworkconstructors
