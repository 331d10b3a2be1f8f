// The distalizer: attachments on the synthetic arch, first molars on their real or offset surface, and
// the side bites.
#include <gtest/gtest.h>

#include "MeshKernel/TriangleBVH.h"

#include "bracket_test_fixtures.h"

namespace {

using namespace brackettest;

// Checks two calls of BracketPlacer on scenes the fixtures build. placeOnTemporaryTooth takes a
// list of tooth numbers and fills parallel lists, so index 0 of the brackets and of the jigs
// belongs to tooth 16, and it must leave the arch object in place. resetDistalizerBite builds the
// bite of one side from that side's molar and jig, which have to be in the scene before the call.
// A refusal must keep the earlier bite.
class DistalizerPlacementTest : public ArchFixture {};
class DistalizerBiteTest : public BoxFixture {};

TEST_F(DistalizerPlacementTest, AttachmentsOnTheRealOrTheOffsetMolar) {
    Object3D* arch = scene()->getObject3D("upperArch");
    scene()->addObject3D(new Mesh(*tooth("11", upper).crown), "temp_tooth", false, true);  // stale
    scene()->removeCurve3D(scene()->getCurve3D("marginLine_14"), false);
    const meshkernel::TriangleBVH realMolar(tooth("16", upper).crown.get());
    for (float offset : {0.0f, 0.3f}) {
        const BracketPlacer placer(scene(), 2, 1, offset);
        Placed placed;
        ASSERT_TRUE(placer.placeOnTemporaryTooth({"16", "", "15", "14", "18", "26"}, placed.brackets,
                                                 placed.jigs, placed.cuts, placed.collisions, &placed.teeth));
        EXPECT_EQ(placed.teeth, QStringList({"16", "15", "26"})) << "14 has no margin line, 18 no tooth";
        ASSERT_EQ(placed.brackets.size(), 3u);
        ASSERT_EQ(placed.jigs.size(), 3u);
        ASSERT_EQ(placed.cuts.size(), 3u);
        ASSERT_EQ(placed.collisions.size(), 3u);
        EXPECT_EQ(scene()->getObject3D("temp_tooth"), nullptr) << offset;
        // The distance is measured to the untouched crown, so it reads about 0 with offset 0 and
        // about 0.3 with offset 0.3.
        const point p = placed.brackets[0]->getFrameOrigin();
        EXPECT_NEAR(realMolar.signedDistance(p), offset, 0.05f) << "seated on the offset copy";
        EXPECT_TRUE(placed.jigs[0]) << "the molar jig";
        EXPECT_EQ(placed.jigs[0]->getFrameOrigin(), p);
    }
    EXPECT_EQ(scene()->getObject3D("upperArch"), arch);
}

TEST_F(DistalizerBiteTest, ThreeSectionsAlongTheMolarAndTheRefusals) {
    // Y has a vertical part that the bite must ignore: without it the direction normalizes to
    // (0.6, 0, 0.8), so the outer sections lie (4.5, 0, 6) to either side of the middle one.
    const point Y = meshkernel::normalized(point(0.6f, 0.3f, 0.8f));
    box("tooth_16", point(-20, -5, -15), point(3, 3, 3), Y);
    box("jig_16", point(-20, -11.5f, -15), point(2, 0.5f, 2));
    const BracketPlacer placer(scene(), 2, 0, 0.0f);
    ASSERT_TRUE(placer.resetDistalizerBite(false, true));
    Object3D* definition = scene()->getObject3D("bite_def_upp_right");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->isVisible());
    const std::vector<point>& rows = definition->mesh->vertices;
    ASSERT_EQ(rows.size(), 21u);
    const point Yh = meshkernel::normalized(point(Y[0], 0, Y[2]));
    const float D = 10.0f;  // the jig's lowest point -12, the tooth's highest -2
    // The two extremes -12 and -2 have their middle at -7; going down D / 2 = 5 and one more puts
    // Q at y = -13, 1 mm below the jig.
    const point Q(-20, -7.0f - (D / 2 + 1), -15);
    EXPECT_NEAR(meshkernel::dist(rows[1], Q), 0.0f, 1e-4f);
    EXPECT_NEAR(meshkernel::dist(rows[0] - rows[1], 7.5f * Yh), 0.0f, 1e-4f);
    EXPECT_NEAR(meshkernel::dist(rows[1] - rows[2], 7.5f * Yh), 0.0f, 1e-4f);
    // The vertices are seven rows of three sections, so 3 + k is row 1, the direction from the
    // first section to the last, and 15 + k is row 5, here (0, 7.5, 0).
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(meshkernel::dist(rows[3 + k], -1.0f * Yh), 0.0f, 1e-5f);
        EXPECT_NEAR(meshkernel::dist(rows[9 + k], point(0, -0.001f, 0)), 0.0f, 1e-7f);
        EXPECT_NEAR(meshkernel::dist(rows[15 + k], point(0, 0.75f * D, 0)), 0.0f, 1e-4f) << "depth row";
        EXPECT_EQ(rows[18 + k], point(1, 1, 1));
    }
    // The curve editor's centre curve through the three sections, and the body beside it.
    Curve3D* curve = scene()->getCurve3D("bite_upp_right");
    ASSERT_TRUE(curve);
    EXPECT_NEAR(meshkernel::dist(curve->getPoint(0), rows[0]), 0.0f, 1e-2f);
    EXPECT_NEAR(meshkernel::dist(curve->getPoint(curve->getPointCount() - 1), rows[2]), 0.0f, 1e-2f);
    EXPECT_TRUE(scene()->getObject3D("bite_upp_right"));

    // The left side has no molar: nothing is built and the old bite stays.
    oldBite("upp_left");
    EXPECT_FALSE(placer.resetDistalizerBite(true, true));
    EXPECT_TRUE(hasBite("upp_left"));
    box("tooth_26", point(20, -5, -15), point(3, 3, 3));
    EXPECT_FALSE(placer.resetDistalizerBite(true, true)) << "no jig";
    EXPECT_TRUE(hasBite("upp_left"));
}

}  // namespace
