// Bite definitions of an arch: on the placed synthetic arches and on small box scenes (the outline rules
// and the refusals).
#include <gtest/gtest.h>

#include <functional>

#include "bracket_test_fixtures.h"

namespace {

using namespace brackettest;

// Tests makeBracketScheme, which turns the teeth around the used brackets into a hidden bite
// definition, a centre curve and a body. The definition's vertices are a table of seven rows with
// one column per section, so vertex r * S + k is row r of section k. Row 0 holds positions, row 1
// unit tangents, rows 2 and 4 the outline, row 3 the scaled normal and row 5 the depth. Teeth,
// jigs and used markers must be in the scene before the call.
class BracketBiteTest : public ArchFixture {};
class BracketSchemeTest : public BoxFixture {};

// The bite definition over the used brackets 13 to 23 of the placed upper arch (system 0, class C).
TEST_F(BracketBiteTest, BiteDefinitionOverTheUsedBrackets) {
    const BracketPlacer placer(scene(), true, 0);
    placeIntoScene(placer, true, 2);
    const QStringList used = {"13", "12", "11", "21", "22", "23"};
    for (const QString& n : used)
        marker("bracketUsed_" + n);
    ASSERT_EQ(placer.makeBracketScheme(true, 0), BracketPlacer::SchemeResult::Built);

    Object3D* definition = scene()->getObject3D("bite_def_upper");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->isVisible());
    const std::vector<point>& rows = definition->mesh->vertices;
    EXPECT_TRUE(definition->mesh->faces.empty());
    // Six used brackets plus one more tooth at each end make 8 sections, and the 7 midpoints
    // between them bring the total to 15.
    ASSERT_EQ(rows.size(), 7u * 15u) << "14 to 24, refined";
    const int S = 15;
    auto row = [&](int r, int k) { return rows[std::size_t(r * S + k)]; };
    const point n = meshkernel::normalized(row(3, 0));
    EXPECT_LT(n[1], 0.0f) << "towards the occlusal plane of the upper arch";
    // The farthest jig vertex along n over all used teeth sets one level for every section, so the
    // positions in row 0 lie in a single plane.
    float jigLevel = -1e30f;
    for (const QString& N : used)
        for (const point& x : scene()->getObject3D("jig_" + N)->mesh->vertices)
            jigLevel = std::max(jigLevel, meshkernel::dot(x, n));
    for (int k = 0; k < S; ++k) {
        EXPECT_NEAR(meshkernel::dot(row(0, k), n), jigLevel + 1.0f, 1e-3f)
            << "1 mm past the jigs, section " << k;
        EXPECT_EQ(row(3, k), row(3, 0));
        EXPECT_EQ(row(5, k), row(5, 0));
        EXPECT_EQ(row(6, k), point(1, 1, 1));
        EXPECT_NEAR(meshkernel::len(row(1, k)), 1.0f, 1e-5f);
    }
    // Sections at the teeth 14 .. 24 in order, midpoints between them.
    const QStringList order = {"14", "13", "12", "11", "21", "22", "23", "24"};
    for (int k = 0; k < order.size(); ++k) {
        // The cross product vanishes when the offset from the tooth's origin is parallel to n: a
        // section is its tooth's origin moved straight along the normal.
        const point O = scene()->getObject3D("tooth_" + order[k])->mesh->getFrameOrigin();
        EXPECT_NEAR(meshkernel::len(meshkernel::cross(row(0, 2 * k) - O, n)), 0.0f, 1e-3f)
            << order[k].toStdString();
        if (k + 1 < order.size()) {
            EXPECT_NEAR(meshkernel::dist(row(0, 2 * k + 1), (row(0, 2 * k) + row(0, 2 * k + 2)) * 0.5f), 0.0f,
                        1e-4f);
            // A midpoint's tangent is not averaged but copied from the section before it, so
            // section 3 has the tangent of section 2.
            EXPECT_EQ(row(1, 2 * k + 1), row(1, 2 * k));
        }
    }
    // Even columns are teeth, so 0, 2 and 4 are 14, 13 and 12. Each direction is made unit length
    // before adding, so a longer gap on one side does not pull the tangent towards it.
    const point inner = meshkernel::normalized(meshkernel::normalized(row(0, 4) - row(0, 2)) +
                                               meshkernel::normalized(row(0, 2) - row(0, 0)));
    EXPECT_NEAR(meshkernel::dist(row(1, 2), inner), 0.0f, 1e-4f)
        << "the second section's tangent sees both sides";
    // The curve editor leaves its centre curve from the first to the last section and the body.
    Curve3D* curve = scene()->getCurve3D("bite_upper");
    ASSERT_TRUE(curve);
    EXPECT_NEAR(meshkernel::dist(curve->getPoint(0), row(0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(meshkernel::dist(curve->getPoint(curve->getPointCount() - 1), row(0, S - 1)), 0.0f, 1e-2f);
    Object3D* bite = scene()->getObject3D("bite_upper");
    ASSERT_TRUE(bite && bite->mesh);
    EXPECT_FALSE(bite->mesh->faces.empty());
    EXPECT_TRUE(scene()->getCurves3DContaining("bite_upper_CS_").isEmpty());
    EXPECT_FALSE(scene()->hasHandlers());

    // A used bracket on 17 (which has no bracket object) reaches the end of the arch.
    marker("bracketUsed_17");
    // The range now starts at 17, with no further tooth to add beyond it, and still ends at 24: 11
    // tooth sections and 10 midpoints make 21.
    ASSERT_EQ(placer.makeBracketScheme(true, 0), BracketPlacer::SchemeResult::Built);
    definition = scene()->getObject3D("bite_def_upper");
    EXPECT_EQ(definition->mesh->vertices.size(), 7u * 21u) << "17 to 24, eleven teeth";
    EXPECT_EQ(scene()->getCurves3DContaining("bite_upper").size(), 1) << "the old curve is replaced";
}

TEST_F(BracketBiteTest, OcclusalPlaneBiteOfTheLowerArch) {
    loadSyntheticArch(scene(), {false, kArchResolution, 2});
    const BracketPlacer placer(scene(), true, 0);
    placeIntoScene(placer, false, 2);
    for (const char* n : {"33", "32", "31", "41", "42", "43"})
        marker(QString("bracketUsed_") + n);
    ASSERT_EQ(placer.makeBracketScheme(false, 1), BracketPlacer::SchemeResult::Built);
    const std::vector<point>& rows = scene()->getObject3D("bite_def_lower")->mesh->vertices;
    const int S = int(rows.size() / 7);
    EXPECT_EQ(S, 15);
    // The normal here is exactly +y, so the level along it is the largest y of the used jigs.
    float jigTop = -1e30f;
    for (const char* n : {"33", "32", "31", "41", "42", "43"})
        for (const point& x : scene()->getObject3D(QString("jig_") + n)->mesh->vertices)
            jigTop = std::max(jigTop, x[1]);
    for (int k = 0; k < S; ++k)
        EXPECT_NEAR(rows[k][1], jigTop + 1.0f, 1e-3f) << "M.y + h, section " << k;
    EXPECT_NEAR(meshkernel::dist(rows[3 * S], point(0, 0.001f, 0)), 0.0f, 1e-7f) << "n = (0, 1, 0)";
}

TEST_F(BracketSchemeTest, NarrowTeethGetTheUnitOutline) {
    threeSmallTeeth();
    box("bracket_12", point(0, -1, 0.5f), point(0.5f, 0.5f, 0.5f));
    box("jig_12", point(0, -2.5f, 0.5f), point(0.5f, 0.5f, 0.5f));
    marker("bracketUsed_12");
    const BracketPlacer placer(scene(), true, 0);
    ASSERT_EQ(placer.makeBracketScheme(true, 0), Result::Built);
    const std::vector<point>& rows = scene()->getObject3D("bite_def_upper")->mesh->vertices;
    ASSERT_EQ(rows.size(), 7u * 5u);
    // Step 2 visits the tooth sections. B is the unit vector square to both the bite normal (0,
    // -1, 0) and the tangent; the outline rows hold B/2 towards one side and -B towards the other.
    for (int k = 0; k < 5; k += 2) {
        const point T = rows[5 + k];
        const point B = meshkernel::normalized(meshkernel::cross(point(0, -1, 0), T));
        EXPECT_NEAR(meshkernel::dist(rows[10 + k], B * 0.5f), 0.0f, 1e-5f) << "B/2, section " << k;
        EXPECT_NEAR(meshkernel::dist(rows[20 + k], B * -1.0f), 0.0f, 1e-5f) << "-B, section " << k;
    }
    // The mean is not scaled back to length, so where the neighbours' directions differ, an
    // inserted outline vector is shorter than 1/2 or 1.
    for (int k = 1; k < 5; k += 2) {  // inserted sections take the mean outline of their neighbours
        EXPECT_NEAR(meshkernel::dist(rows[10 + k], (rows[9 + k] + rows[11 + k]) * 0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(meshkernel::dist(rows[20 + k], (rows[19 + k] + rows[21 + k]) * 0.5f), 0.0f, 1e-6f);
    }
    // D runs from the tooth's top (y = 0.2, the least along n = -y) to the jig's end (y = -3).
    EXPECT_NEAR(meshkernel::dist(rows[25], point(0, 0.75f * 3.2f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(rows[0][1], -3.0f - 1.0f, 1e-5f);
}

TEST_F(BracketSchemeTest, Refusals) {
    const BracketPlacer placer(scene(), true, 0);
    struct Case {
        const char* what;
        std::function<void()> build;
        Result result;
        // Too few teeth is refused with the old bite untouched; the other three refusals leave
        // neither bite nor definition, so a caller cannot count on the old one after a failure.
        bool oldBiteStays;
    };
    const Case cases[] = {
        {"two teeth",
         [&] {
             box("tooth_12", point(0, 0, 0), point(0.2f, 0.2f, 0.2f));
             box("tooth_11", point(10, 0, -3), point(0.2f, 0.2f, 0.2f));
         },
         Result::TooFewTeeth, true},
        {"no used bracket", [&] { threeSmallTeeth(); }, Result::NoUsedBracket, false},
        {"a used bracket without its jig",
         [&] {
             threeSmallTeeth();
             box("bracket_12", point(0, -1, 0.5f), point(0.5f, 0.5f, 0.5f));
             marker("bracketUsed_12");
         },
         Result::NoJigOrTooth, false},
        {"a single section",
         [&] {
             // Three teeth pass the count, but the used 15 is extended to its numbered neighbours
             // 14 and 16, which are absent, so 15 alone gives a section.
             box("tooth_13", point(-10, 0, -3), point(0.2f, 0.2f, 0.2f));
             box("tooth_15", point(0, 0, 0), point(0.2f, 0.2f, 0.2f));
             box("tooth_17", point(10, 0, -3), point(0.2f, 0.2f, 0.2f));
             box("bracket_15", point(0, -1, 0.5f), point(0.5f, 0.5f, 0.5f));
             box("jig_15", point(0, -2.5f, 0.5f), point(0.5f, 0.5f, 0.5f));
             marker("bracketUsed_15");
         },
         Result::TooFewSections, false},
    };
    for (const Case& c : cases) {
        scene()->clearAll();
        c.build();
        // The old bite goes in after clearAll, which would wipe it, and lets both checks below
        // tell a kept bite from a removed one.
        oldBite("upper");
        EXPECT_EQ(placer.makeBracketScheme(true, 0), c.result) << c.what;
        EXPECT_EQ(hasBite("upper"), c.oldBiteStays) << c.what;
        EXPECT_EQ(scene()->getObject3D("bite_def_upper") != nullptr, c.oldBiteStays) << c.what;
    }
}

}  // namespace
