// TAD ring solids: holes, caps, ring cutters, TAD arms and the rings of the band workers, checked by
// evaluating the nodes at points given in a ring frame.
#include <gtest/gtest.h>

#include <cmath>

#include "3DObjects/Curve3D.h"
#include "builders/frameworkconstructors/tadringsolids.h"
#include "tadring_probe.h"

namespace {

using namespace frameworkconstructors;
using namespace tadringprobe;
using meshkernel::Mesh;
using meshkernel::point;

// Ring axis z, first axis x; the path leaves along -y, the frame's own third axis.
const point kU(1, 0, 0), kA(0, 0, 1);

Mesh armAt(const point& C) {
    return definition(C, kU, kA, {C + point(0, -4, 0), C + point(0, -8, 0)});
}

// The ring frame of a definition's first end: S = x, A' = z, D = -y for armAt.
RingFrame frameOf(const Mesh& m) {
    return ringFrame(firstRingEnd(m));
}

TEST(TadRingHole, OneCylinderOrTwoOffsetAcrossOrTowardsTheArm) {
    const RingEnd end{point(2, 3, -1), kU, kA, point(0, -1, 0)};
    const float y = 1.2f, L = 1.6f;
    const struct {
        int type, item;
        float alongS, alongD;  // reach of the hole from C
    } cases[] = {
        {0, 0, y, y},        {1, 1, y, y}, {2, 0, y + 0.1f, y},  // even item: elongated across the arm
        {2, 1, y, y + 0.1f},                                     // odd item: towards the arm
        {3, 4, y + 0.1f, y},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " item " << c.item);
        meshkernel::SDFGarbageCollector nodes;
        const auto* hole = makeRingHole(end, c.type, c.item, y, L, nodes);
        expectSides(hole, ringFrame(end),
                    {
                        {{0, 0, 0}, kIn},
                        {{c.alongS - 0.03f, 0, 0}, kIn},
                        {{-(c.alongS - 0.03f), 0, 0}, kIn},
                        {{c.alongS + 0.03f, 0, 0}, kOut},
                        {{0, 0, c.alongD - 0.03f}, kIn},
                        {{0, 0, -(c.alongD + 0.03f)}, kOut},
                        {{0, L / 2 - 0.03f, 0}, kIn},
                        {{0, -(L / 2 + 0.03f), 0}, kOut},
                    },
                    "hole");
    }
}

TEST(TadRingCaps, TwoCylindersLeaveASlabOfThicknessOne) {
    meshkernel::SDFGarbageCollector nodes;
    const point P(1, 1, 1), X(0, 1, 0);
    const auto* caps = makeRingCaps(P, X, 1.7f, 1.4f, nodes);
    const RingFrame f = frameAt(P, point(1, 0, 0), X, point(0, 0, 1));
    expectSides(caps, f,
                {
                    {{0, 0, 0}, kOut},
                    {{0, 0.45f, 0}, kOut},
                    {{0, -0.45f, 0}, kOut},
                    {{0, 0.55f, 0}, kIn},
                    {{0, -0.55f, 0}, kIn},
                    {{1.65f, 1.35f, 0}, kIn},
                    {{0, 1.45f, 0}, kOut},
                    {{0, -1.45f, 0}, kOut},
                    {{1.75f, 1.0f, 0}, kOut},
                    {{0, -1.0f, -1.65f}, kIn},
                },
                "caps");
}

TEST(TadRingCutters, HoleCapsAndChannelByRingTypeAndCustomValues) {
    const point C(0, 0, 0);
    Mesh arm = armAt(C);
    const std::vector<Mesh*> items{&arm};
    const std::vector<point> screws{C, point(0, 1, 0)};  // insertion away from the arm
    const struct {
        const char* name;
        int type;
        std::vector<point> params;
        std::vector<PointCase> points;
    } cases[] = {
        {"standard at radius 3.0: caps 1.7, hole 1.125 and 1.0 long",
         0,
         {},
         {
             {{1.1f, 0, 0}, kIn},
             {{1.25f, 0, 0}, kOut},
             {{0, 0.45f, 0}, kIn},
             {{1.65f, 0.9f, 0}, kIn},
             {{1.75f, 0.9f, 0}, kOut},
             {{0, 1.45f, 0}, kOut},
             {{0, 0, -9.5f}, kIn},
             {{0, 0, -10.1f}, kOut},
             {{1.2f, 0, -5.0f}, kOut},
         }},
        {"tolerant at radius 3.0: caps 2.0 (clamped), hole 1.225",
         1,
         {},
         {
             {{1.2f, 0, 0}, kIn},
             {{1.35f, 0, 0}, kOut},
             {{1.95f, 0.9f, 0}, kIn},
             {{2.05f, 0.9f, 0}, kOut},
             {{0, 0, -9.5f}, kIn},
         }},
        {"custom: no caps, hole custom height + 0.5",
         0,
         {point(2.4f, 1.0f, 2.0f)},
         {
             {{0.95f, 0, 0}, kIn},
             {{1.1f, 0, 0}, kOut},
             {{0, 1.2f, 0}, kIn},
             {{0, 1.3f, 0}, kOut},
             {{1.5f, 0.9f, 0}, kOut},
             {{0.95f, 0, -9.5f}, kIn},
         }},
        {"custom count off by one: defaults for all",
         1,
         {point(2.4f, 1.0f, 2.0f), point(2.4f, 1.0f, 2.0f)},
         {
             {{1.2f, 0, 0}, kIn},
             {{1.95f, 0.9f, 0}, kIn},
             {{0, 0.7f, 0}, kIn},  // in the caps (the custom hole would not reach this far without them)
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meshkernel::SDFGarbageCollector nodes;
        const auto* cutters = makeTadRingCutters(nodes, items, c.params, screws, c.type, 3.0f, 1.4f);
        expectSides(cutters, frameOf(arm), c.points, "cutter");
    }
}

TEST(TadRingCutters, ChannelOnlyForANonZeroDirectionOfAScrewWithinAThousandth) {
    const point C(0.5f, 0.25f, 0);
    Mesh arm = armAt(C);
    const point along(-1, 0, 0);  // across the arm, perpendicular to the ring axis
    const struct {
        const char* name;
        std::vector<point> screws;
        bool channel;
    } cases[] = {
        {"matched", {C, along}, true},
        {"within 0.0009", {C + point(0.0009f, 0, 0), along}, true},
        {"0.0011 away", {C + point(0, 0.0011f, 0), along}, false},
        {"zero direction", {C, point(0, 0, 0)}, false},
        {"first match wins", {point(7, 7, 7), point(1, 0, 0), C, along, C, point(1, 0, 0)}, true},
        {"first match has no direction", {C, point(0, 0, 0), C, along}, false},
        {"an unpaired screw is ignored", {C}, false},
        {"not a number", {C, point(NAN, 0, 0)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meshkernel::SDFGarbageCollector nodes;
        const auto* cutters = makeTadRingCutters(nodes, {&arm}, {}, c.screws, 0, 2.0f, 1.4f);
        EXPECT_EQ(distanceAt(cutters, C + along * 6.0f) < 0.0, c.channel);
        EXPECT_GT(distanceAt(cutters, C - along * 6.0f), 0.0);
        EXPECT_LT(distanceAt(cutters, C), 0.0);
    }
}

TEST(TadRingCutters, SharedCentresUnusableDefinitionsAndFarRings) {
    const point C0(0, 0, 0);
    // Custom inner radii tell which definition a cutter came from: 0.6 for the first, 1.4 for the others.
    const point thin(2.0f, 0.6f, 1.0f), wide(2.0f, 1.4f, 1.0f);
    Mesh first = armAt(C0);
    Mesh near = armAt(C0 + point(0.3f, 0, 0));  // squared distance 0.09: the same ring
    Mesh apart = armAt(point(20, 0.33f, 0));
    Mesh apartFirst = armAt(point(20, 0, 0));  // 0.33 from it: squared 0.1089, rings of their own
    Mesh colourless = armAt(point(40, 0, 0));
    colourless.colors.clear();
    Mesh pathless = armAt(point(50, 0, 0));
    pathless.vertices.clear();
    Mesh shortColours = armAt(point(60, 0, 0));  // between the kinds: one colour entry too many
    shortColours.colors.emplace_back(0.0f, 0.0f, 1.0f);
    Mesh twoTads = armAt(point(70, 0, 0));  // the far ring at (70, 12, 0)
    for (const point& p : {point(70, 12, 0), kU, kA, point(0, 1, 0)})
        twoTads.colors.emplace_back(p[0], p[1], p[2]);
    Mesh toFirst = armAt(point(80, 0, 0));  // its far ring is the first ring of the arm before it
    for (const point& p : {point(70, 12.2f, 0), kU, kA, point(0, 1, 0)})
        toFirst.colors.emplace_back(p[0], p[1], p[2]);

    const std::vector<Mesh*> items{&first,      &near,     nullptr,       &apartFirst, &apart,
                                   &colourless, &pathless, &shortColours, &twoTads,    &toFirst};
    std::vector<point> params(items.size(), wide);
    params[0] = thin;
    params[3] = thin;
    params[8] = thin;
    meshkernel::SDFGarbageCollector nodes;
    const auto* cutters = makeTadRingCutters(nodes, items, params, {}, 0, 2.0f, 1.4f);
    const struct {
        point p;
        bool inside;
    } cases[] = {
        {C0 + point(0.5f, 0, 0), kIn},   // the first definition's hole
        {C0 + point(1.0f, 0, 0), kOut},  // the second one's would reach 1.7 here
        {point(20.5f, 0, 0), kIn},
        {point(20, 1.6f, 0), kIn},                     // 1.27 from the second centre: its own ring
        {point(40, 0, 0), kOut},                       // no colours: no cutter
        {point(50, 0, 0), kOut},                       // no path
        {point(60, 0, 0), kOut},                       // colour count fits no kind
        {point(70, 0, 0), kIn},                        // first ring of the TAD-to-TAD arm
        {point(70, 12.5f, 0), kIn},                    // its far ring, built with its own (thin) radius
        {point(70, 12, 0) + point(0.9f, 0, 0), kOut},  // ... so the second, shared one adds nothing
        {point(80, 0, 0) + point(1.3f, 0, 0), kIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distanceAt(cutters, c.p) < 0.0, c.inside) << c.p[0] << ", " << c.p[1] << ", " << c.p[2];
}

TEST(TadRingCutters, TheFallbackDirectionTiltsTheHoleButNotTheCaps) {
    // Ring axis in the x-y plane and the path on it: the arm direction falls back to (1, 0, 0), which is
    // not perpendicular to the axis, so the ring frame's axis A' leaves A.
    const point C(1, 2, 3), A(0.6f, 0.8f, 0), U(0.8f, -0.6f, 0);
    Mesh arm = definition(C, U, A, {C + A * 5.0f});
    const RingFrame f = frameOf(arm);
    ASSERT_NEAR(meshkernel::dot(f.D, point(1, 0, 0)), 1.0f, 1e-5f);
    ASSERT_LT(std::abs(meshkernel::dot(f.Ap, A)), 0.99f);

    meshkernel::SDFGarbageCollector nodes;
    const auto* hole = makeRingHole(firstRingEnd(arm), 0, 0, 1.125f, 1.0f, nodes);
    expectSides(hole, f,
                {{{0, 0.45f, 0}, kIn}, {{0, 0.55f, 0}, kOut}, {{1.1f, 0, 0}, kIn}, {{0, 0, 1.15f}, kOut}},
                "tilted hole");
    const auto* caps = makeRingCaps(C, A, 1.7f, 1.4f, nodes);
    const RingFrame along = frameAt(C, U, A, meshkernel::cross(U, A));
    expectSides(caps, along, {{{0, 0.9f, 0}, kIn}, {{0, 0.45f, 0}, kOut}}, "caps on the ring axis");
}

TEST(TadArms, TubeAndRingPerDefinitionWithACurve) {
    const point C0(0, 0, 0), C1(20, 0, 0), C2(40, 0, 0);
    Mesh first = armAt(C0), second = armAt(C1), third = armAt(C2);
    second.colors.clear();  // colours are not read here
    // Sampled with midpoints: balls at 3, 6 and 9 from the ring (the repeated end point is dropped).
    Curve3D curve0({C0 + point(0, -3, 0), C0 + point(0, -9, 0), C0 + point(0, -9, 0)}, Curve3D::RGB{1, 1, 1},
                   "tad_0", false, nullptr);
    Curve3D curve1({C1 + point(0, -3, 0), C1 + point(0, -9, 0)}, Curve3D::RGB{1, 1, 1}, "tad_1", false,
                   nullptr);
    const std::vector<Mesh*> definitions{&first, &second, nullptr, &third};
    const std::vector<Curve3D*> curves{&curve0, &curve1, &curve1, nullptr};
    const struct {
        const char* name;
        int type;
        std::vector<point> params;
        float r, h;
    } cases[] = {
        {"standard", 0, {}, 2.0f, 1.4f},
        {"tolerant", 1, {}, 2.6f, 1.4f},
        {"custom", 2, std::vector<point>(4, point(2.3f, 1.0f, 1.1f)), 2.3f, 1.1f},
        {"custom count off by one", 2, std::vector<point>(3, point(2.3f, 1.0f, 1.1f)), 2.6f, 1.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meshkernel::SDFGarbageCollector nodes;
        const auto* arms = makeTadArms(nodes, definitions, curves, c.params, 0.6f, c.type, 2.6f, 1.4f);
        for (const Mesh* m : {&first, &second}) {
            // The ring's far side (away from the arm and the blend) and the middle of the tube.
            expectSides(arms, frameOf(*m),
                        {
                            {{0, 0, -(c.r - 0.05f)}, kIn},
                            {{0, 0, -(c.r + 0.05f)}, kOut},
                            {{0, c.h / 2 - 0.05f, -1.0f}, kIn},
                            {{0, c.h / 2 + 0.05f, -1.0f}, kOut},
                            {{0.55f, 0, 6.0f}, kIn},
                            {{0.65f, 0, 6.0f}, kOut},
                            {{0, 0, 9.55f}, kIn},
                            {{0, 0, 9.65f}, kOut},
                        },
                        "arm");
        }
        EXPECT_GT(distanceAt(arms, C2), 0.0);  // no curve, no arm
    }
}

TEST(TadRings, BodiesHolesCapsAndChannelsOfTheBandWorkers) {
    const point C0(0, 0, 0), C1(20, 0, 0);
    Mesh even = armAt(C0), odd = armAt(C1);
    even.colors.clear();           // colours are not read here
    const point towards(0, 1, 0);  // insertion across the ring axis, against the item's z axis
    const std::vector<point> screws{C0, towards, C1, towards};
    const std::vector<Mesh*> items{&even, &odd, nullptr};
    // Frames with S = x, A = z and the channels along y.
    const RingFrame f0 = frameAt(C0, kU, kA, towards), f1 = frameAt(C1, kU, kA, towards);
    const point custom(1.5f, 0.5f, 2.0f);  // caps of radius 1.5 from 1 to 3, hole 0.5 wide, channel 1.5 long
    const struct {
        const char* name;
        int type;
        std::vector<point> params;
        std::vector<PointCase> body, cutEven, cutOdd;
    } cases[] = {
        {"standard defaults: ring 2.0 by 1.0, hole 1.125",
         0,
         {},
         {{{1.95f, 0, 0}, kIn}, {{2.05f, 0, 0}, kOut}, {{0, 0.45f, 0}, kIn}, {{0, 0.55f, 0}, kOut}},
         {{{1.1f, 0, 0}, kIn},
          {{1.15f, 0, 0}, kOut},
          {{0, 0.6f, 0}, kIn},
          {{1.95f, 1.45f, 0}, kIn},
          {{0, 1.55f, 0}, kOut},
          {{2.05f, 1.0f, 0}, kOut}},
         {{{1.1f, 0, 0}, kIn}, {{1.15f, 0, 0}, kOut}}},
        {"ovalized defaults: hole 1.225 offset by 0.1 along x (even) or z (odd)",
         2,
         {},
         {{{1.95f, 0, 0}, kIn}, {{2.05f, 0, 0}, kOut}},
         {{{1.3f, 0, 0}, kIn}, {{-1.3f, 0, 0}, kIn}, {{1.35f, 0, 0}, kOut}, {{0, 0, 1.25f}, kOut}},
         {{{0, 0, 1.3f}, kIn}, {{0, 0, -1.3f}, kIn}, {{0, 0, 1.35f}, kOut}, {{1.25f, 0, 0}, kOut}}},
        {"custom: channels from both hole centres",
         2,
         {custom, custom, custom},
         {{{1.45f, 0, 0}, kIn}, {{1.55f, 0, 0}, kOut}, {{0, 0.95f, 0}, kIn}, {{0, 1.05f, 0}, kOut}},
         {{{0.55f, 0, 1.2f}, kIn},   // only in the channel from C + 0.1 x
          {{-0.55f, 0, 1.2f}, kIn},  // only in the channel from C - 0.1 x
          {{0.65f, 0, 1.2f}, kOut},
          {{0, 0, 1.65f}, kOut},  // the channels are 0.75 h long
          {{0, 0, -1.2f}, kOut},
          {{1.45f, 2.5f, 0}, kIn},  // caps of the ring radius
          {{0, 3.1f, 0}, kOut}},
         {{{0, 0, 1.2f}, kIn},  // odd: the holes are offset along the arm, both channels on the axis
          {{0.55f, 0, 1.2f}, kOut},
          {{0, 0, 1.65f}, kOut}}},
        {"custom count off by one: defaults",
         1,
         {custom, custom},
         {{{1.95f, 0, 0}, kIn}, {{0, 0.45f, 0}, kIn}, {{0, 0.55f, 0}, kOut}},
         {{{1.2f, 0, 0}, kIn}, {{1.25f, 0, 0}, kOut}},
         {{{1.2f, 0, 0}, kIn}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meshkernel::SDFGarbageCollector nodes;
        auto* bodies = new meshkernel::SDF_union();
        auto* cutters = new meshkernel::SDF_union();
        nodes.add(bodies);
        nodes.add(cutters);
        makeTadRings(nodes, bodies, cutters, c.type, 2.0f, items, c.params, screws);
        expectSides(bodies, f0, c.body, "body");
        expectSides(bodies, f1, c.body, "body");
        expectSides(cutters, f0, c.cutEven, "even cutter");
        expectSides(cutters, f1, c.cutOdd, "odd cutter");
    }
    meshkernel::SDFGarbageCollector nodes;
    makeTadRings(nodes, nullptr, nullptr, 0, 2.0f, items, {}, screws);  // nothing to add to: nothing done
}

}  // namespace
