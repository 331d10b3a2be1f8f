// Framework TAD rings, their necks and the support cutters, checked by evaluating the nodes at points given
// in the ring frame (side S, ring axis A', arm direction D).
#include <gtest/gtest.h>

#include <cmath>

#include "builders/frameworkconstructors/tadrings.h"
#include "tadring_probe.h"

namespace {

using namespace frameworkconstructors;
using namespace tadringprobe;
using meshkernel::Mesh;
using meshkernel::point;

// A ring end away from the origin whose axes are not the world's.
RingEnd tiltedEnd() {
    return {point(1, -2, 0.5f), point(0, 0, 1), point(1, 0, 0), point(0, 1, 0)};
}

TEST(TadRingBody, IsACylinderOfTheRadiusAndHeightWithEdgesRoundedByAFifth) {
    const struct { float r, h; } rings[] = {{2.0f, 1.5f}, {2.6f, 1.0f}};
    for (const auto& ring : rings) {
        meshkernel::SDFGarbageCollector nodes;
        const RingEnd end = tiltedEnd();
        const meshkernel::SDF_Base* body = makeTadRingBody(end, ring.r, ring.h, nodes);
        const RingFrame f = ringFrame(end);
        const float r = ring.r, a = ring.h / 2;
        expectSides(body, f,
                    {
                        {{0, 0, 0}, kIn},
                        {{r - 0.05f, 0, 0}, kIn},
                        {{0, 0, -(r - 0.05f)}, kIn},
                        {{r + 0.05f, 0, 0}, kOut},
                        {{0, 0, r + 0.05f}, kOut},
                        {{0, a - 0.05f, 0}, kIn},
                        {{0, -(a - 0.05f), 0}, kIn},
                        {{0, a + 0.05f, 0}, kOut},
                        {{0, -(a + 0.05f), 0}, kOut},
                        {{r - 0.1f, a - 0.1f, 0}, kIn},     // within the rounding of the rim
                        {{r - 0.03f, a - 0.03f, 0}, kOut},  // the sharp corner is rounded away
                        {{0, 0.2f, r + 1.0f}, kOut},
                    },
                    "ring body");
        // Near the surface (within the node's box) the value is the distance itself.
        EXPECT_NEAR(distanceAt(body, at(f, {r + 0.05f, 0, 0})), 0.05, 1e-4);
        EXPECT_NEAR(distanceAt(body, at(f, {0, -(a + 0.05f), 0})), 0.05, 1e-4);
        EXPECT_NEAR(distanceAt(body, at(f, {0, 0, r - 0.3f})), -0.3, 1e-4);
    }
}

// The neck values the arm builder passes for a ring radius r and an arm width W.
struct NeckValues {
    float c, d, e;
};
NeckValues neckFor(float r, float W) {
    const float c = 1.1f + W / 2;
    return {c, std::sqrt((r + 1.1f) * (r + 1.1f) - c * c), c * r / (r + 1.1f)};
}

TEST(TadRingWithNeck, TheNeckFlaresFromTheRingAndNarrowsToTheArmWidth) {
    const float h = 1.5f;  // ring height and neck thickness
    const struct {
        float r, W, c, d, e;
        std::vector<PointCase> points;
    } cases[] = {
        {2.0f,
         3.2f,
         2.7f,
         1.523f,
         1.742f,
         {
             {{1.47f, 0, 1.43f}, kIn},  // the flare outside the ring, inside the block
             {{-1.47f, 0, 1.43f}, kIn},
             {{1.47f, 0.8f, 1.43f}, kOut},  // above the neck's thickness
             {{1.45f, 0, 1.473f}, kIn},     // at the end of the neck: W - 0.1 wide
             {{1.65f, 0, 1.473f}, kOut},    // in the fillet
             {{-1.65f, 0, 1.473f}, kOut},
             {{1.45f, 0, 1.623f}, kOut},  // beyond the block
             {{0, 0, 2.1f}, kOut},        // the block ends inside the ring's outline
             {{0, 0, -2.1f}, kOut},       // nothing on the far side
         }},
        {2.15f,
         2.2f,
         2.2f,
         2.392f,
         1.455f,
         {
             {{0.81f, 0, 2.19f}, kIn},
             {{-0.81f, 0, 2.19f}, kIn},
             {{0, 0, 2.25f}, kIn},  // the block reaches past the ring here
             {{0.95f, 0, 2.342f}, kIn},
             {{1.15f, 0, 2.342f}, kOut},
             {{-1.15f, 0, 2.342f}, kOut},
             {{0.95f, 0, 2.492f}, kOut},
             {{0.81f, 0.8f, 2.19f}, kOut},
         }},
    };
    for (const auto& c : cases) {
        const NeckValues v = neckFor(c.r, c.W);
        EXPECT_NEAR(v.c, c.c, 1e-5);
        EXPECT_NEAR(v.d, c.d, 1e-3);
        EXPECT_NEAR(v.e, c.e, 1e-3);
        meshkernel::SDFGarbageCollector nodes;
        const RingEnd end = tiltedEnd();
        const auto* ring = makeTadRingWithNeck(end, c.r, h, v.c, v.d, v.e, h, nodes);
        const auto* plain = makeTadRingBody(end, c.r, h, nodes);
        const RingFrame f = ringFrame(end);
        expectSides(ring, f, c.points, "ring with neck");
        // The flare is the neck's own: the ring alone does not hold it.
        EXPECT_GT(distanceAt(plain, at(f, c.points.front().p)), 0.0);
        EXPECT_LT(distanceAt(ring, f.C), 0.0);
    }
}

TEST(TadRingWithNeck, WithoutAUsableNeckLengthTheRingStandsAlone) {
    const float r = 1.0f, W = 3.2f, h = 1.2f;  // a ring narrower than half the arm: no neck length
    const NeckValues v = neckFor(r, W);
    ASSERT_TRUE(std::isnan(v.d));
    const float lengths[] = {v.d, 0.0f, -1.0f, INFINITY};
    for (const float d : lengths) {
        meshkernel::SDFGarbageCollector nodes;
        const RingEnd end = tiltedEnd();
        auto* ring = makeTadRingWithNeck(end, r, h, v.c, d, v.e, h, nodes);
        const auto* plain = makeTadRingBody(end, r, h, nodes);
        ASSERT_NE(ring, nullptr);
        // The polygoniser's grid is the tree's box, and a blend above the ring carries any NaN below it.
        const meshkernel::SDF_Bounds box = ring->getBounds(), ringBox = plain->getBounds();
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(box.min[c], ringBox.min[c]) << "neck length " << d;
            EXPECT_EQ(box.size[c], ringBox.size[c]) << "neck length " << d;
        }
        auto* sphere = new meshkernel::SDF_Sphere(end.C + point(0, 0, 2.5f), 1.0f);
        nodes.add(sphere);
        auto* blend = new meshkernel::SDF_union_rounded(0.5f);
        nodes.add(blend);
        blend->addChild(ring);
        blend->addChild(sphere);
        for (int i = -12; i <= 12; ++i)
            for (int j = -6; j <= 6; ++j)
                for (int k = -12; k <= 12; ++k) {
                    const point p = end.C + point(i * 0.25f, j * 0.25f, k * 0.25f);
                    ASSERT_NEAR(distanceAt(ring, p), distanceAt(plain, p), 1e-12) << "neck length " << d;
                    ASSERT_TRUE(std::isfinite(distanceAt(blend, p))) << "neck length " << d;
                }
    }
}

TEST(FrameworkRingValues, CustomValuesOnlyWithOneEntryPerDefinition) {
    const std::vector<point> two{{2.5f, 1.2f, 1.8f}, {2.7f, 1.3f, 1.6f}};
    const struct {
        std::size_t i, definitions;
        std::vector<point> params;
        int type;
        RingValues expected;
    } cases[] = {
        {0, 2, two, 0, {2.5f, 1.8f}}, {1, 2, two, 2, {2.7f, 1.6f}},
        {0, 3, two, 1, {3.0f, 1.4f}},  // one entry too few: the job's ring for every definition
        {2, 3, two, 1, {3.0f, 1.4f}}, {0, 1, two, 1, {3.0f, 1.4f}},  // one too many
        {0, 2, {}, 0, {2.0f, 1.4f}},                                 // the standard ring keeps its radius
        {1, 2, {}, 2, {3.0f, 1.4f}},
    };
    for (const auto& c : cases) {
        const RingValues v = frameworkRingValues(c.i, c.definitions, c.params, c.type, 3.0f, 1.4f);
        EXPECT_FLOAT_EQ(v.r, c.expected.r) << "item " << c.i << " of " << c.definitions;
        EXPECT_FLOAT_EQ(v.h, c.expected.h) << "item " << c.i << " of " << c.definitions;
    }
}

TEST(TadSupportCutters, OneThinnerRingPerUsableDefinition) {
    const point U(1, 0, 0), A(0, 0, 1);
    const point C0(0, 0, 0), C1(10, 0, 0), C2(20, 0, 0), C3(30, 0, 0);
    Mesh first = definition(C0, U, A, {C0 + point(0, 4, 0), C0 + point(0, 8, 0)});
    Mesh second = definition(C1, U, A, {C1 + point(-4, 0, 0)});
    Mesh colourless = definition(C2, U, A, {C2 + point(0, 4, 0)});
    colourless.colors.clear();
    Mesh onAxis = definition(C3, point(0, 1, 0), A, {C3 + point(0, 0, 3)});  // the fallback direction
    const point C4(40, 0, 0), C5(50, 0, 0);
    Mesh betweenKinds = definition(C4, U, A, {C4 + point(0, 4, 0)});  // two colours for one path point
    betweenKinds.colors.emplace_back(0.0f, 0.0f, 1.0f);
    Mesh pathless = definition(C5, U, A, {});
    pathless.colors.emplace_back(0.0f, 0.0f, 1.0f);
    const std::vector<Mesh*> definitions{&first,  nullptr,       &second,  &colourless,
                                         &onAxis, &betweenKinds, &pathless};

    const struct {
        const char* name;
        std::vector<point> params;
        int type;
        float radius[4];  // cutter radius at C0, C1, C3 (none at C2, C4, C5); height as last entry
    } cases[] = {
        {"standard", {}, 0, {1.85f, 1.85f, 1.85f, 1.4f}},
        {"tolerant", {}, 1, {2.85f, 2.85f, 2.85f, 1.4f}},
        {"custom, one too few",
         {{2.5f, 1.2f, 1.0f}, {0, 0, 0}, {2.4f, 1.2f, 1.0f}, {0, 0, 0}, {2.3f, 1.2f, 1.0f}, {0, 0, 0}},
         1,
         {2.85f, 2.85f, 2.85f, 1.4f}},
        {"custom",
         {{2.5f, 1.2f, 1.0f},
          {0, 0, 0},
          {2.4f, 1.2f, 1.0f},
          {0, 0, 0},
          {2.3f, 1.2f, 1.0f},
          {2.5f, 1.2f, 1.0f},
          {2.5f, 1.2f, 1.0f}},
         2,
         {2.35f, 2.25f, 2.15f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meshkernel::SDFGarbageCollector nodes;
        const auto* cutters = makeTadSupportCutters(nodes, definitions, c.params, c.type, 3.0f, 1.4f);
        const float h = c.radius[3];
        const point centres[] = {C0, C1, C3};
        for (int k = 0; k < 3; ++k) {
            const float r = c.radius[k];
            const RingFrame f = frameAt(centres[k], point(0, 1, 0), A, point(1, 0, 0));
            expectSides(cutters, f,
                        {
                            {{0, 0, 0}, kIn},
                            {{r - 0.05f, 0, 0}, kIn},
                            {{0, 0, r - 0.05f}, kIn},
                            {{r + 0.05f, 0, 0}, kOut},
                            {{0, 0, -(r + 0.05f)}, kOut},
                            {{0, h / 2 - 0.05f, 0}, kIn},
                            {{0, h / 2 + 0.05f, 0}, kOut},
                        },
                        "support cutter");
        }
        for (const point& unused : {C2, C4, C5})
            EXPECT_GT(distanceAt(cutters, unused), 0.0);
    }
}

TEST(TadSupportCutters, NoDefinitionsGiveAnEmptyUnion) {
    meshkernel::SDFGarbageCollector nodes;
    const auto* cutters = makeTadSupportCutters(nodes, {}, {}, 0, 2.0f, 1.4f);
    ASSERT_NE(cutters, nullptr);
    EXPECT_FALSE(cutters->hasChildren());
    EXPECT_GT(distanceAt(cutters, point(0, 0, 0)), 0.0);
}

}  // namespace
