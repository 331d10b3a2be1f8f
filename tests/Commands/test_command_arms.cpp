// Arm definitions by scheme and arm number, and the framework and TAD arm predicates.
#include <gtest/gtest.h>

#include <QColor>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "3DObjects/Object3D.h"
#include "command_test_support.h"

namespace {

using meshkernel::point;

constexpr float kArmRadius = 0.5f;

// Two screw frames: origin, X, Y, Z each; the first at the origin, the second at `second`.
std::array<float, 24> frames(point second = point(10, 0, 0)) {
    std::array<float, 24> f{};
    const point axes[] = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1),
                          second,         point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            f[std::size_t(3 * i + k)] = axes[i][k];
    return f;
}

void expectNear(const point& a, const point& b, const char* what, float tolerance = 1e-4f) {
    EXPECT_LT(meshkernel::dist(a, b), tolerance)
        << what << ": (" << a[0] << ", " << a[1] << ", " << a[2] << ") against (" << b[0] << ", " << b[1]
        << ", " << b[2] << ")";
}

class ArmTest : public CommandTest {
protected:
    ProbeCommand command{nullptr, nullptr, false, 0, 0, &window};
    std::vector<point> points;
    bool isShort = true;

    // An arm from S (leaving along +z) to a screw at the origin, the end side normal +y.
    std::vector<point> build(int arm, point S = point(10, 0, 0), std::span<const float> frame = frames(),
                             point d = point(0, 0, 1), int scheme = -1, Object3D* model = nullptr,
                             point E = point(0, 0, 0)) {
        lastD = d;
        return command.makeArmDefinition(points, arm, S, lastD, E, 1.0f, 1.0f, point(0, 1, 0), frame, isShort,
                                         scheme, model, kArmRadius);
    }
    const meshkernel::Mesh* definition(int arm) {
        const Object3D* object =
            scene.getObject3D(QStringLiteral("arm_def%1_%2").arg(arm).arg(wizard.scheme()));
        return object ? object->mesh : nullptr;
    }
    point lastD;
};

// The shapes told apart by point count, direction count and first point.
enum Shape { Default, A, B, C, D, E, F, G, H };

TEST_F(ArmTest, ShapeBySchemeAndArm) {
    struct Case {
        int scheme, arm;
        Shape shape;
    };
    const Case cases[] = {
        {0, 0, Default},  {5, 0, Default},   {62, 0, Default},  {63, 0, Default}, {19, 3, Default},
        {1, 0, A},        {1, 1, A},         {1, 2, Default},   {1, -1, A},       {1, 10, A},
        {2, 0, B},        {4, 1, B},         {2, 2, Default},   {2, 4, Default},  {7, 0, B},
        {47, 1, B},       {7, 2, B},         {46, 3, B},        {7, 4, F},        {48, 9, F},
        {47, 10, B},      {10, 0, C},        {10, 2, Default},  {11, 3, A},       {12, 5, A},
        {20, 9, A},       {15, 0, D},        {15, 2, Default},  {16, 0, E},       {25, 1, E},
        {16, 2, Default}, {16, -1, Default}, {24, 10, Default}, {28, 0, D},       {28, 3, D},
        {28, 6, D},       {32, 2, B},        {33, 4, F},        {36, 0, G},       {38, 2, H},
        {51, 5, H},       {56, 1, G},        {61, 3, H},        {39, 0, B},       {40, 2, H},
        {41, 4, G},       {43, 0, B},        {45, 2, Default},  {55, 0, H},       {55, 7, H},
        {54, 0, Default}, {64, 0, Default},
    };
    const point S(10, 0, 0), end(0, 0, 0);
    for (const Case& c : cases) {
        wizard.setScheme(c.scheme);
        const std::vector<point> result = build(c.arm);
        const meshkernel::Mesh* stored = definition(c.arm);
        ASSERT_NE(stored, nullptr) << c.scheme << "/" << c.arm;
        EXPECT_EQ(stored->vertices, result) << c.scheme << "/" << c.arm;
        EXPECT_EQ(points, result);
        EXPECT_FALSE(isShort) << c.scheme << "/" << c.arm;
        EXPECT_FALSE(scene.getObject3D(QStringLiteral("arm_def%1_%2").arg(c.arm).arg(c.scheme))->isVisible());

        std::size_t count = 0, directions = 0;
        switch (c.shape) {
            case Default:
                count = 8;
                break;
            case A:
                count = 7;
                break;
            case D:
                count = 5;
                break;
            case H:
                count = 6;
                break;
            case C:
                count = directions = 7;
                break;
            case B:
            case E:
            case G:
                count = directions = 5;
                break;
            case F:
                count = 5, directions = 9;
                break;
        }
        ASSERT_EQ(result.size(), count) << c.scheme << "/" << c.arm;
        EXPECT_EQ(stored->colors.size(), directions) << c.scheme << "/" << c.arm;
        if (directions == 0) {
            // Side arms run from the start to the end.
            expectNear(result.front(), S, "side arm start");
            expectNear(result.back(), end, "side arm end");
        } else {
            // TAD arms start beside the screw, the ring radius plus clearance away, and end at the start.
            const float r = kArmRadius + (c.shape == G ? 0.2f : 0.3f);
            EXPECT_NEAR(meshkernel::dist(result.front(), end), r, 1e-4f) << c.scheme << "/" << c.arm;
            if (c.shape != F && c.shape != E)
                expectNear(result.back(), S + point(0, 0, 0.1f), "TAD arm start");
            expectNear(stored->frame_axis_y, point(0, 1, 0), "screw frame");
        }
    }
}

TEST_F(ArmTest, NameFromTheCurrentScheme) {
    wizard.setScheme(7);
    const std::vector<point> result = build(0, point(10, 0, 0), frames(), point(0, 0, 1), 5);
    EXPECT_EQ(result.size(), 8u) << "scheme 5 builds the default shape";
    EXPECT_NE(scene.getObject3D("arm_def0_7"), nullptr);
    EXPECT_EQ(scene.getObject3D("arm_def0_5"), nullptr);
    // A second call replaces the first definition.
    build(0, point(12, 0, 0), frames(), point(0, 0, 1), 5);
    EXPECT_EQ(scene.getObjects3DContaining("arm_def0_7").size(), 1);
    expectNear(definition(0)->vertices.front(), point(12, 0, 0), "replaced");
}

TEST_F(ArmTest, SideDirection) {
    wizard.setScheme(15);  // the short side arm: S, s, s', e1, E
    // Only the sign of the x difference counts.
    std::vector<point> r = build(0, point(3, 7, -4), frames(), point(0, 0, 1), -1, nullptr, point(-20, 2, 9));
    ASSERT_EQ(r.size(), 5u);
    expectNear(r[3], point(-20, 2, 9) + point(0.75f, 0, 0), "e1 along +x");
    expectNear(r[2], r[1] - point(1, 0, 0), "s' one back along x");
    // The same x: the difference, made a unit vector.
    r = build(0, point(0, 3, 4), frames(), point(0, 0, 1), -1, nullptr, point(0, 0, 0));
    ASSERT_EQ(r.size(), 5u);
    expectNear(r[3], point(0, 0.6f, 0.8f) * 0.75f, "e1 0.75 along the unit difference");
    EXPECT_NEAR(meshkernel::dist(r[1], r[2]), 1.0f, 1e-5f);
}

TEST_F(ArmTest, SurfaceWalkIsBounded) {
    // A ray from the start hits the middle of one huge triangle whose corners are all far away: the walk
    // never comes near a vertex and stops after |E - S| / 0.1 + 1 steps.
    auto* sheet = new meshkernel::Mesh;
    sheet->vertices = {point(-1000, -1000, 5), point(1000, -1000, 5), point(0, 1000, 5)};
    sheet->faces = {{0, 1, 2}};
    Object3D* model = add("upperArch", sheet);
    wizard.setScheme(1);
    const std::vector<point> r =
        build(0, point(0, 0, 0), frames(), point(0, 0, 1), -1, model, point(10, 0, 0));
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(meshkernel::isFinite(r[1]));
    EXPECT_NEAR(r[1][2], 0.1f * 102, 0.05f) << "the first step and 101 more";
}

TEST_F(ArmTest, SurfaceWalkStopsNearTheModel) {
    // A fine sheet at z = 5.05: the walk stops once a vertex lies within 0.1 + c = 1.1.
    auto* sheet = new meshkernel::Mesh;
    for (int j = -10; j <= 10; ++j)
        for (int i = -10; i <= 10; ++i)
            sheet->vertices.push_back(point(float(i) * 0.5f, float(j) * 0.5f, 5.05f));
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const int a = j * 21 + i;
            sheet->faces.push_back({a, a + 1, a + 22});
            sheet->faces.push_back({a, a + 22, a + 21});
        }
    Object3D* model = add("upperArch", sheet);
    wizard.setScheme(11);
    const std::vector<point> r =
        build(0, point(0, 0, 0), frames(), point(0, 0, 1), -1, model, point(10, 0, 0));
    ASSERT_EQ(r.size(), 7u);
    EXPECT_NEAR(r[1][2], 4.0f, 0.02f);
}

TEST_F(ArmTest, BesideAScrew) {
    wizard.setScheme(2);
    // Normal form: s2 - s1 is d whatever the distance.
    for (float x : {4.0f, 10.0f, 30.0f}) {
        const std::vector<point> r = build(0, point(x, 0, 0), frames(), point(0, 0, 2));
        ASSERT_EQ(r.size(), 5u);
        expectNear(r[3] - r[4], point(0, 0, 2), "s2 - s1");
        expectNear(definition(0)->reference_point, point(x, 0, -0.6f), "reference point S - 0.3 d");
    }
    // Short form: the start close beside the screw.
    const std::vector<point> r = build(0, point(1.2f, 0, 0), frames(), point(1, 0, 0));
    EXPECT_TRUE(isShort);
    ASSERT_EQ(r.size(), 2u);
    expectNear(r[1], point(1.2f, 0, 0), "the start");
    EXPECT_EQ(definition(0)->colors.size(), 2u);
}

TEST_F(ArmTest, SidewaysDetour) {
    wizard.setScheme(7);
    // Ends apart by more than 5 in x and in y: the detour, to the other side for arm 2.
    for (auto [armNumber, sideways] : {std::pair{2, 2.0f}, {3, -2.0f}}) {
        const std::vector<point> r = build(armNumber, point(10, 10, 0), frames(), point(0, 0, 1));
        ASSERT_EQ(r.size(), 7u) << armNumber;
        // s3 = s2 + 2 (d x m) with d = +z and m = -+y.
        expectNear(r[4], point(10, 10, 2.5f) + point(sideways, 0, 0), "s3");
        expectNear(r[5], point(10, 10, 2.5f), "s2");
    }
}

TEST_F(ArmTest, DistalizerTurnsTheStartDirection) {
    wizard.setScheme(16);
    for (auto [armNumber, angle] : {std::pair{0, -0.25f}, {1, 0.25f}}) {
        const std::vector<point> r = build(armNumber, point(10, 0, 0), frames(), point(0, 0, 1));
        ASSERT_EQ(r.size(), 5u);
        // About N = +y: +z turns towards +x by the angle.
        expectNear(lastD, point(std::sin(angle), 0, std::cos(angle)), "turned d", 1e-5f);
        expectNear(r[4], point(10, 0, 0) + lastD * 0.1f, "s1 along the turned d");
    }
}

TEST_F(ArmTest, BetweenTwoScrews) {
    wizard.setScheme(7);
    const float r = kArmRadius + 0.3f;
    // Normal form, far apart.
    std::vector<point> p = build(4, point(), frames(point(10, 0, 0)));
    ASSERT_EQ(p.size(), 5u);
    EXPECT_FALSE(isShort);
    expectNear(p[0], point(r, 0, 0), "a0");
    expectNear(p[1], point(r + 0.4f, 0, 0), "a1");
    expectNear(p[4], point(10 - r, 0, 0), "b0");
    const meshkernel::Mesh* stored = definition(4);
    ASSERT_EQ(stored->colors.size(), 9u);
    expectNear(stored->colors[5], point(10, 0, 0), "the second screw's origin after the directions");
    expectNear(stored->colors[7], point(0, 1, 0), "and its axis two further");
    // So close that (b1 - a0) . w1 is 0.3: a1 only 0.3 out.
    p = build(4, point(), frames(point(2 * r + 0.7f, 0, 0)));
    ASSERT_EQ(p.size(), 5u);
    EXPECT_FALSE(isShort);
    EXPECT_NEAR(meshkernel::dist(p[1], p[0]), 0.3f, 1e-4f);
    // Closer still: the short form.
    p = build(5, point(), frames(point(1.2f, 0, 0)));
    EXPECT_TRUE(isShort);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(definition(5)->colors.size(), 6u);
}

TEST_F(ArmTest, ShortFrameBuildsNothing) {
    wizard.setScheme(7);
    build(4, point(), frames());
    const Object3D* before = scene.getObject3D("arm_def4_7");
    ASSERT_NE(before, nullptr);
    // The arm between two screws with only one frame, a TAD arm with none.
    const std::array<float, 12> one{};
    EXPECT_TRUE(build(4, point(), one).empty());
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(scene.getObject3D("arm_def4_7"), before) << "the earlier definition stays";
    EXPECT_TRUE(build(0, point(10, 0, 0), std::span<const float>()).empty());
    EXPECT_EQ(scene.getObject3D("arm_def0_7"), nullptr);
    // Side arms need no frame.
    wizard.setScheme(0);
    EXPECT_EQ(build(0, point(10, 0, 0), std::span<const float>()).size(), 8u);
}

TEST_F(ArmTest, FrameworkAndTadArmsOverAllSchemes) {
    const auto range = [](std::set<int>& s, int from, int to) {
        for (int id = from; id <= to; ++id)
            s.insert(id);
    };
    std::set<int> everyArm, firstTwoAndSix, tadFirstTwo, tadFourFive;
    range(everyArm, 6, 9), range(everyArm, 29, 34), range(everyArm, 46, 48);
    range(firstTwoAndSix, 2, 5), range(firstTwoAndSix, 39, 41), range(firstTwoAndSix, 43, 45);
    range(tadFirstTwo, 16, 18), range(tadFirstTwo, 24, 26), range(tadFirstTwo, 36, 38);
    range(tadFirstTwo, 51, 53), range(tadFirstTwo, 56, 61);
    range(tadFourFive, 39, 41);
    for (int id = -1; id <= 64; ++id) {
        wizard.setScheme(id);
        for (int arm = -1; arm <= 9; ++arm) {
            bool framework = arm == 6 || everyArm.count(id);
            if (firstTwoAndSix.count(id) && (arm == 0 || arm == 1)) framework = true;
            const bool tad = (tadFirstTwo.count(id) && (arm == 0 || arm == 1)) ||
                             (tadFourFive.count(id) && (arm == 4 || arm == 5));
            EXPECT_EQ(command.isFrameworkArm(arm), framework) << "scheme " << id << " arm " << arm;
            EXPECT_EQ(command.isTadArm(arm), tad) << "scheme " << id << " arm " << arm;
        }
    }
}

}  // namespace
