// Probing distance nodes of the TAD ring builders at points given in a ring frame, and arm definitions
// built in code.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "builders/frameworkconstructors/ringframe.h"

namespace tadringprobe {

using frameworkconstructors::RingFrame;
using meshkernel::point;

constexpr bool kIn = true;
constexpr bool kOut = false;

struct Local {
    float s, a, d;  // along the frame's side S, ring axis A' and arm direction D
};

struct PointCase {
    Local p;
    bool inside;
};

inline point at(const RingFrame& f, const Local& p) {
    return f.C + f.S * p.s + f.Ap * p.a + f.D * p.d;
}

inline double distanceAt(const meshkernel::SDF_Base* node, const point& p) {
    return node->distance(meshkernel::dpoint(p[0], p[1], p[2]));
}

// A frame of three orthonormal axes at C, for nodes that do not build one themselves.
inline RingFrame frameAt(const point& C, const point& S, const point& A, const point& D) {
    return RingFrame{meshkernel::xform(), C, S, A, D};
}

inline void expectSides(const meshkernel::SDF_Base* node, const RingFrame& f,
                        const std::vector<PointCase>& cases, const char* what) {
    for (const PointCase& c : cases) {
        const double v = distanceAt(node, at(f, c.p));
        EXPECT_EQ(v < 0.0, c.inside) << what << " at (" << c.p.s << ", " << c.p.a << ", " << c.p.d
                                     << "): " << v;
    }
}

// An arm definition with its first ring at C (axes U, A), its path and one up vector per path point.
inline meshkernel::Mesh definition(const point& C, const point& U, const point& A, std::vector<point> path) {
    meshkernel::Mesh m;
    m.frame_origin = C;
    m.frame_axis_x = U;
    m.frame_axis_y = A;
    m.frame_axis_z = meshkernel::cross(U, A);
    m.vertices = std::move(path);
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        m.colors.emplace_back(0.0f, 0.0f, 1.0f);
    return m;
}

}  // namespace tadringprobe
