// Ring ends and ring frames of arm definitions built in code.
#include <gtest/gtest.h>

#include "MeshKernel/Mesh.h"
#include "builders/frameworkconstructors/ringframe.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;

// The tolerance is absolute and applies to each component separately, so it suits the unit vectors
// and small coordinates used here.
void expectNear(const point& a, const point& b) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5) << "component " << i;
}

// Gives the mesh exactly one colour per vertex, so any colour a test appends later counts as an
// extra entry after the path.
Mesh definition(const point& C, const point& U, const point& A, std::vector<point> path) {
    Mesh m;
    m.frame_origin = C;
    m.frame_axis_x = U;
    m.frame_axis_y = A;
    m.vertices = std::move(path);
    // Counts m.vertices because path has already been moved from.
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        m.colors.emplace_back(0.0f, 0.0f, 1.0f);
    return m;
}

// The expected D is the offset from C to the path point, less its part along A, normalised. In the
// last case (-4, 4, 9) loses the 9 along z, and (-4, 4, 0) divided by 5.657 gives (-0.7071,
// 0.7071, 0).
TEST(RingFrame, AxesFollowTheArmDirectionAcrossTheRingAxis) {
    struct Case {
        point U, A, towards, D;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 5}, {0, 0, 1}},
        {{1, 0, 0}, {0, 1, 0}, {3, 7, 0}, {1, 0, 0}},  // the component along A is dropped
        {{0, 0, 1}, {1, 0, 0}, {2, 0, -2}, {0, 0, -1}},
        {{1, 0, 0}, {0, 0, 1}, {-4, 4, 9}, {-0.70710678f, 0.70710678f, 0}},
    };
    for (const Case& c : cases) {
        const point C(1, 2, 3);
        const Mesh m = definition(C, c.U, c.A, {C + c.towards});
        const RingEnd end = firstRingEnd(m);
        expectNear(end.D, c.D);
        const RingFrame f = ringFrame(end);
        expectNear(f.C, C);
        expectNear(f.D, c.D);
        expectNear(f.Ap, c.A);
        EXPECT_NEAR(meshkernel::dot(f.S, f.D), 0.0f, 1e-5);
        EXPECT_NEAR(meshkernel::dot(f.S, f.Ap), 0.0f, 1e-5);
        // The pose must carry the local origin to the ring centre and local z to the arm
        // direction.
        expectNear(f.pose * point(0, 0, 0), C);
        expectNear(f.pose * point(0, 0, 1), C + c.D);
    }
}

TEST(RingFrame, APathPointOnTheRingAxisFallsBackToTheFirstWorldAxis) {
    // Removing the part along A from (0, 4, 0) leaves a zero vector with no direction to
    // normalise. U is z here, so a fallback to U would fail the test.
    const Mesh m = definition({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {{0, 4, 0}});
    const RingEnd end = firstRingEnd(m);
    expectNear(end.D, {1, 0, 0});
    expectNear(ringFrame(end).D, {1, 0, 0});
    // An empty path gives the same fallback.
    expectNear(firstRingEnd(definition({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {})).D, {1, 0, 0});
}

TEST(RingFrame, TheFarRingComesFromTheColoursAfterThePath) {
    Mesh m = definition({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{1, 0, 0}, {9, 0, 0}});
    EXPECT_FALSE(hasSecondRingEnd(m));
    m.colors.emplace_back(10.0f, 0.0f, 0.0f);  // E
    m.colors.emplace_back(0.0f, 0.0f, 1.0f);   // EU
    // Two extra colours are not enough; the third completes the far ring.
    EXPECT_FALSE(hasSecondRingEnd(m));
    m.colors.emplace_back(0.0f, 1.0f, 0.0f);  // EA
    ASSERT_TRUE(hasSecondRingEnd(m));
    const RingEnd far = secondRingEnd(m);
    expectNear(far.C, {10, 0, 0});
    expectNear(far.U, {0, 0, 1});
    expectNear(far.A, {0, 1, 0});
    // The far direction points from E back towards the path: (9, 0, 0) - (10, 0, 0) = (-1, 0, 0).
    expectNear(far.D, {-1, 0, 0});
}

TEST(RingFrame, CustomRingValuesApplyOnlyWithOneEntryPerItem) {
    const std::vector<point> three(3);
    EXPECT_TRUE(ringParametersApply(three, 3));
    EXPECT_FALSE(ringParametersApply(three, 2));
    EXPECT_FALSE(ringParametersApply(three, 4));
    // No entries for no items still counts as a match.
    EXPECT_TRUE(ringParametersApply({}, 0));
}

}  // namespace
