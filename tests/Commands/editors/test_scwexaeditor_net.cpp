// The Wexa net derived from the limit curves, without a scene: arc sampling, orientation, offset and the
// refusals of curves that cannot give a net. Synthetic, not clinical.
#include <gtest/gtest.h>

#include "MeshKernel/planarloops.h"
#include "scwexa_fixture.h"

namespace {

using namespace wexatest;

TEST(WexaNet, SampleArcTakesTheStartOfEachFullShare) {
    std::vector<point> p;
    for (int i = 0; i < 12; ++i)
        p.emplace_back(float(i), 5.0f * float(i % 2), 0.0f);  // y is ignored
    const std::vector<point> s = scWexaEditor::sampleArc(p, 0, 11, 7);
    ASSERT_EQ(s.size(), 5u);
    for (std::size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k][0], float(2 * k + 1)) << k;
    EXPECT_TRUE(scWexaEditor::sampleArc(p, 4, 5, 3).empty()) << "no edge before the end's";
    EXPECT_TRUE(scWexaEditor::sampleArc(p, 6, 3, 3).empty());
}

TEST(WexaNet, MidpointsLeaveTheClosingEdgeAlone) {
    const std::vector<point> m =
        scWexaEditor::insertMidpoints({point(0, 0, 0), point(2, 0, 0), point(2, 0, 4)});
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[1], point(1, 0, 0));
    EXPECT_EQ(m[3], point(2, 0, 2));
    EXPECT_EQ(m[4], point(2, 0, 4));
}

TEST(WexaNet, LoopStartsClockwiseAtTheMidPlane) {
    for (bool reversed : {false, true}) {
        // Phase 0.3: the top crossing's end at x < 0 lies nearer the mid-plane than the bottom one's.
        std::vector<point> p = archLoop(10, 8, 0, 40, reversed, 0.3);
        scWexaEditor::normaliseLoop(p);
        EXPECT_TRUE(meshkernel::isClockwise(p, 0, 2)) << reversed;
        // The start is the crossing's end of smaller x: of the two crossings the one of smaller x wins.
        EXPECT_LT(p[0][0], 0.0f);
        EXPECT_GT(p[1][0], 0.0f);
        EXPECT_GT(p[0][2], 0.0f) << "the top crossing";
    }
}

TEST(WexaNet, LoopsAreOffsetOutwardAndResampledToTwentyFour) {
    std::vector<point> loop;
    QString why;
    ASSERT_TRUE(scWexaEditor::deriveLoop(archLoop(25, 20, 4, 200), 3.0f, loop, &why)) << why.toStdString();
    ASSERT_EQ(loop.size(), 24u);
    // Point 0 is the crossing of larger z, 3 outside the ellipse's top; every point keeps its height.
    EXPECT_NEAR(loop[0][2], 23.0f, 0.05f);
    EXPECT_NEAR(loop[0][0], 0.0f, 0.5f);
    // Every point keeps its height and lies the distance outside the curve.
    const std::vector<point> dense = archLoop(25, 20, 4, 4000);
    for (const point& q : loop) {
        EXPECT_EQ(q[1], 4.0f);
        float nearest = 1e9f;
        for (const point& d : dense)
            nearest = std::min(nearest, meshkernel::dist(q, d));
        EXPECT_NEAR(nearest, 3.0f, 0.05f) << q[0] << "," << q[2];
    }
}

TEST(WexaNet, DefaultNetDoesNotDependOnTheCurvesDirection) {
    std::vector<std::vector<point>> a, b;
    QString why;
    ASSERT_TRUE(scWexaEditor::deriveNet(archLoop(25, 20, 0, 200, false, 0.37),
                                        archLoop(27, 22, 10, 180, false, 0.37), 3.0f, a, &why));
    ASSERT_TRUE(scWexaEditor::deriveNet(archLoop(25, 20, 0, 200, true, 0.37),
                                        archLoop(27, 22, 10, 180, true, 0.37), 3.0f, b, &why));
    ASSERT_EQ(a.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(a[std::size_t(r)].size(), 24u);
        for (int k = 0; k < 24; ++k)
            EXPECT_LT(meshkernel::dist(a[std::size_t(r)][std::size_t(k)], b[std::size_t(r)][std::size_t(k)]),
                      1e-3f)
                << r << " " << k;
    }
    // Row 1 lies midway between the loops.
    for (int k = 0; k < 24; ++k)
        EXPECT_LT(
            meshkernel::dist(a[1][std::size_t(k)], (a[0][std::size_t(k)] + a[2][std::size_t(k)]) * 0.5f),
            1e-4f);
}

TEST(WexaNet, IdenticalCurvesGiveCoincidingRows) {
    std::vector<std::vector<point>> rows;
    QString why;
    ASSERT_TRUE(
        scWexaEditor::deriveNet(archLoop(25, 20, 0, 200), archLoop(25, 20, 0, 200), 3.0f, rows, &why));
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(rows[0][std::size_t(k)], rows[1][std::size_t(k)]);
        EXPECT_EQ(rows[0][std::size_t(k)], rows[2][std::size_t(k)]);
    }
}

TEST(WexaNet, CurvesThatGiveNoNetAreRefused) {
    std::vector<point> aside = archLoop(5, 5, 0, 100);
    for (point& p : aside)
        p[0] += 20;  // wholly at x > 0: never meets the mid-plane
    const struct {
        const char* what;
        std::vector<point> lower, upper;
        const char* reason;
    } cases[] = {
        {"lower aside", aside, archLoop(25, 20, 10, 200), "lower limit curve crosses the mid-plane"},
        {"upper aside", archLoop(25, 20, 0, 200), aside, "upper limit curve crosses the mid-plane"},
        {"coarse lower", archLoop(25, 20, 0, 8), archLoop(25, 20, 10, 200), "instead of 24"},
        {"empty upper", archLoop(25, 20, 0, 200), {}, "upper limit curve crosses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<point>> rows;
        QString why;
        EXPECT_FALSE(scWexaEditor::deriveNet(c.lower, c.upper, 3.0f, rows, &why));
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        EXPECT_TRUE(rows.empty());
    }
}

}  // namespace
