// Glyph shapes, built on the CPU; their upload and drawing are tested with a real context in tests/gl.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "3DObjects/VBOHandler.h"
#include "MeshKernel/Mesh.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

std::unique_ptr<Mesh> glyph(int kind, int resolution) {
    return std::unique_ptr<Mesh>(VBOHandler::makeGlyphMesh(kind, resolution));
}

float radius(const point& p) {
    return std::hypot(p[0], p[1]);
}

// Largest radius among the vertices at height z.
float radiusAt(const Mesh& m, float z) {
    float r = -1;
    for (const auto& v : m.vertices)
        if (std::fabs(v[2] - z) < 1e-6f) r = std::max(r, radius(v));
    return r;
}

TEST(GlyphMesh, SphereOfResolutionTwentyHasFortySegmentsAndDivisions) {
    auto m = glyph(0, 20);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertices.size(), 1562u);
    EXPECT_EQ(m->faces.size(), 3120u);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    for (std::size_t i = 0; i < m->vertices.size(); ++i)
        EXPECT_GT(dot(m->normals[i], m->vertices[i]), 0.99f) << "vertex " << i;
}

TEST(GlyphMesh, ArrowIsSevenLongWithTwoDifferentCones) {
    auto m = glyph(1, 10);
    ASSERT_TRUE(m);
    // Five unwelded revolved sections of 2 rings x 20 columns.
    EXPECT_EQ(m->vertices.size(), 5u * 2 * 20);
    EXPECT_EQ(m->faces.size(), 5u * 2 * 20);
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    m->need_bounding_box(false);
    EXPECT_NEAR(m->bounding_box.min[2], -3.5f, 1e-6f);
    EXPECT_NEAR(m->bounding_box.max[2], 3.5f, 1e-6f);
    EXPECT_NEAR(radiusAt(*m, 1.8f), 0.7f, 1e-5f);
    EXPECT_NEAR(radiusAt(*m, -1.8f), 0.75f, 1e-5f);
    // One shaft section spans the cones at radius 0.25, with no ring in between.
    EXPECT_EQ(radiusAt(*m, 0.0f), -1.0f);
}

TEST(GlyphMesh, DoubleArrowLeavesTheMiddleOpen) {
    auto m = glyph(2, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertices.size(), 8u * 2 * 20);
    m->need_bounding_box(false);
    EXPECT_NEAR(m->bounding_box.min[2], -3.5f, 1e-6f);
    EXPECT_NEAR(m->bounding_box.max[2], 3.5f, 1e-6f);
    for (const auto& v : m->vertices)
        EXPECT_GE(std::fabs(v[2]), 1.3f - 1e-6f);
    // Each stub is closed by a disc at z = +-1.3, outward for the stub: facing the open middle.
    EXPECT_NEAR(radiusAt(*m, 1.3f), 0.25f, 1e-5f);
    for (int f = 0; f < int(m->faces.size()); ++f) {
        const auto& t = m->faces[f];
        const point& a = m->vertices[t[0]];
        const point& b = m->vertices[t[1]];
        const point& c = m->vertices[t[2]];
        if (std::fabs(a[2]) == 1.3f && std::fabs(b[2]) == 1.3f && std::fabs(c[2]) == 1.3f) {
            EXPECT_LT(m->faceNormal(f)[2] * a[2], 0.0f) << "face " << f;
        }
    }
}

TEST(GlyphMesh, QuadAndUnknownKindsHaveNoMesh) {
    EXPECT_EQ(glyph(3, 10), nullptr);
    EXPECT_EQ(glyph(4, 10), nullptr);
    EXPECT_EQ(glyph(-1, 10), nullptr);
}

}  // namespace
