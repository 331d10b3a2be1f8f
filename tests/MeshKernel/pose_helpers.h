// Poses, pose comparisons and a scan-like surface for the fit, registration and alignment tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"

namespace posetest {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// Registration prints a lot with its messages on; these tests keep them off.
class QuietTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = meshkernel::messages_enabled();
        meshkernel::enable_messages(false);
    }
    void TearDown() override { meshkernel::enable_messages(saved_); }

private:
    bool saved_ = true;
};

// Rotation by `degrees` about the unit axis through `centre`, then the shift.
inline xform rigidPose(point axis, double degrees, const point& centre, const point& shift) {
    axis /= meshkernel::len(axis);
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double x = axis[0], y = axis[1], z = axis[2];
    const double r[3][3] = {{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                            {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
                            {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}};
    xform m;
    for (int i = 0; i < 3; ++i) {
        double rc = 0.0;
        for (int j = 0; j < 3; ++j) {
            m(i, j) = r[i][j];
            rc += r[i][j] * centre[j];
        }
        m(i, 3) = centre[i] - rc + shift[i];
    }
    return m;
}

// The largest distance by which the two poses place any of the points apart.
inline double poseGap(const xform& a, const xform& b, const std::vector<point>& points) {
    double worst = 0.0;
    for (const point& p : points)
        worst = std::max(worst, double(meshkernel::dist(a * p, b * p)));
    return worst;
}

// The upper-left 3x3 is a rotation: orthonormal with determinant +1; the last row is (0, 0, 0, 1).
inline void expectRotation(const xform& m, double tol = 1e-5) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double d = 0.0;
            for (int k = 0; k < 3; ++k)
                d += m(k, i) * m(k, j);
            EXPECT_NEAR(d, i == j ? 1.0 : 0.0, tol) << "columns " << i << ", " << j;
        }
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                       m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                       m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    EXPECT_NEAR(det, 1.0, tol);
    EXPECT_EQ(m(3, 0), 0.0);
    EXPECT_EQ(m(3, 1), 0.0);
    EXPECT_EQ(m(3, 2), 0.0);
    EXPECT_EQ(m(3, 3), 1.0);
}

inline void expectXformNear(const xform& a, const xform& b, double tol) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// A height field over a 30 x 20 patch of (cols + 1) x (rows + 1) vertices, like a patch of a scanned arch:
// cusps of several sizes at irregular places on a gently curved base, so that no slide or turn leaves
// it on itself. Faces face +z. With mirrorX the bumps are placed symmetrically about x = 15.
inline Mesh scanPatch(int cols, int rows, bool mirrorX = false) {
    struct Bump {
        float x, y, height, width;
    };
    const std::vector<Bump> bumps = {{6, 5, 3.0f, 2.5f},
                                     {13, 14, 2.2f, 3.0f},
                                     {22, 7, 2.6f, 2.0f},
                                     {26, 16, 1.8f, 2.8f},
                                     {9, 15, 1.2f, 1.5f}};
    Mesh m;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float x = 30.0f * float(i) / float(cols), y = 20.0f * float(j) / float(rows);
            float z = 0.01f * (x - 15.0f) * (x - 15.0f) + 0.3f * std::sin(0.4f * y);
            for (const Bump& b : bumps) {
                auto bump = [&](float bx) {
                    const float d2 = (x - bx) * (x - bx) + (y - b.y) * (y - b.y);
                    return b.height * std::exp(-d2 / (b.width * b.width));
                };
                z += bump(b.x);
                if (mirrorX) z += bump(30.0f - b.x);
            }
            m.vertices.emplace_back(x, y, z);
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int a = j * (cols + 1) + i, b = a + 1, c = a + cols + 1, d = c + 1;
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}

}  // namespace posetest
