// The distalizer arms on the smallest fixtures that show each rule: arms laid along the -x axis from an
// attachment at the origin to a tube further down the axis, a round 12-point profile of radius 0.5 in the
// attachment's plane, and boxes standing in for the arch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/distalizerarms.h"

namespace {

using frameworkconstructors::ArcLengthTable;
using frameworkconstructors::ArmStation;
using frameworkconstructors::kArmSideLeft;
using frameworkconstructors::kArmSideRight;
using meshkernel::Mesh;
using meshkernel::point;

constexpr int kProfilePoints = 12;
constexpr float kProfileRadius = 0.5f;

// A circle about the origin in the plane x = 0, the plane the arm leaves along -x.
std::vector<point> roundProfile() {
    std::vector<point> p;
    for (int i = 0; i < kProfilePoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kProfilePoints;
        p.emplace_back(0.0f, kProfileRadius * float(std::cos(a)), kProfileRadius * float(std::sin(a)));
    }
    return p;
}

// An arch stand-in: one closed box with its ray-casting element and its clearance structure. Its faces
// are gridded, so that the vertices nearest to a point of a face (whose normals the rays' test averages)
// lie on that face.
struct BoxArch {
    explicit BoxArch(std::array<float, 6> box, bool inverted = false) {
        mesh = meshkernel::MeshGenerator().cube(20);
        const meshkernel::xform toBox =
            meshkernel::xform::trans((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2) *
            meshkernel::xform::scale((box[3] - box[0]) / 2, (box[4] - box[1]) / 2, (box[5] - box[2]) / 2);
        meshkernel::apply_xform(mesh, toBox, true, true);
        if (inverted) mesh->flip();
        mesh->need_normals(true);
        object = std::make_unique<Object3D>(mesh, "upperArch", QString(), 1, 1, 1, true);
        bvh = std::make_unique<meshkernel::TriangleBVH>(mesh);
    }
    Mesh* mesh = nullptr;
    std::unique_ptr<Object3D> object;
    std::unique_ptr<meshkernel::TriangleBVH> bvh;
};

// Far from every fixture, so no ray meets it and every station is clear.
BoxArch farArch() {
    return BoxArch({500, 500, 500, 510, 510, 510});
}

// The tube frame of the fixtures: origin on the -x axis, x axis along z, the bend point at the origin.
const point kAttachment(0, 0, 0);
const point kTubeX(0, 0, 1);
const point kAttachmentZ(1, 0, 0);  // the arm leaves along -Z_a = -x
const point kToBend(1, 0, 0);

// The centre of row r of an arm and its scale (the mean distance of its points from the centre over the
// profile radius).
struct Row {
    point centre;
    float scale = 0;
};

Row rowOf(const Mesh& m, int r) {
    Row row;
    point sum(0, 0, 0);
    for (int i = 0; i < kProfilePoints; ++i)
        sum += m.vertices[std::size_t(r * kProfilePoints + i)];
    row.centre = sum / float(kProfilePoints);
    float spread = 0;
    for (int i = 0; i < kProfilePoints; ++i)
        spread += meshkernel::dist(m.vertices[std::size_t(r * kProfilePoints + i)], row.centre);
    row.scale = spread / float(kProfilePoints) / kProfileRadius;
    return row;
}

int rowCount(const Mesh& m) {
    return int(m.vertices.size()) / kProfilePoints;
}

float largestOffAxis(const std::vector<point>& path) {
    float off = 0;
    for (const point& p : path)
        off = std::max(off, std::hypot(p[1], p[2]));
    return off;
}

TEST(DistalizerArmPath, RaysPushTheChordOntoTheArchOnlyWhereTheyMeetItFacingOut) {
    // A chord along +x from S to E at y = z = 0 (the right side's rays run down -z); the box's top face
    // lies `depth` under it.
    const struct {
        const char* what;
        float length;
        float depth;
        bool inverted;
        bool bent;
    } cases[] = {
        {"a chord of 5 (twice the margin) casts no ray", 5.0f, 1.0f, false, false},
        {"a chord of 4 casts no ray", 4.0f, 1.0f, false, false},
        {"a longer chord follows the surface", 20.0f, 1.0f, false, true},
        {"a hit 7.5 away still counts", 20.0f, 7.5f, false, true},
        {"a hit 8.5 away is too far", 20.0f, 8.5f, false, false},
        {"a surface facing away is ignored", 20.0f, 1.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxArch arch({-50, -20, -c.depth - 5, 50, 20, -c.depth}, c.inverted);
        const point start(0, 0, 0), end(c.length, 0, 0);
        const std::vector<point> path =
            frameworkconstructors::conformedArmPath(kArmSideRight, arch.object.get(), end, start, 2.0f, 2.5f);
        ASSERT_GE(path.size(), 2u);
        EXPECT_NEAR(meshkernel::dist(path.front(), end), 0.0f, 1e-4f);
        EXPECT_NEAR(meshkernel::dist(path.back(), start), 0.0f, 1e-4f);
        if (c.bent) {
            // Pushed onto the top face at the offset: 2.0 above it, 2.0 - depth off the chord.
            EXPECT_NEAR(largestOffAxis(path), std::abs(2.0f - c.depth), 0.1f);
        } else {
            EXPECT_LT(largestOffAxis(path), 1e-4f);
        }
    }
}

TEST(DistalizerArmPath, AChordThatMeetsNothingStaysStraightInEvenSteps) {
    BoxArch arch = farArch();
    const point start(0, 0, 0), end(-20, 0, 0);
    for (int side : {kArmSideRight, kArmSideLeft}) {
        SCOPED_TRACE(side);
        const std::vector<point> path =
            frameworkconstructors::conformedArmPath(side, arch.object.get(), end, start, 2.0f, 2.5f);
        ASSERT_GT(path.size(), 40u);
        EXPECT_LT(largestOffAxis(path), 1e-3f);
        for (std::size_t i = 1; i < path.size(); ++i) {
            EXPECT_GT(path[i][0], path[i - 1][0]) << "runs from the end to the start";
            if (i + 1 < path.size()) {
                EXPECT_GT(meshkernel::dist(path[i], path[i - 1]), 0.3f);
            }
        }
    }
}

TEST(DistalizerArmPath, FilletsAreLimitedToHalfTheShorterSegment) {
    const struct {
        const char* what;
        point previous, next;
        float length;
    } cases[] = {
        {"a right angle with long legs: 5 cot 45", {-20, 0, 0}, {0, 20, 0}, 5.0f},
        {"a right angle with a leg of 6", {-20, 0, 0}, {0, 6, 0}, 3.0f},
        {"a right angle with a leg of 4 first", {-4, 0, 0}, {0, 20, 0}, 2.0f},
        {"an opening of 120 degrees: 5 cot 60",
         {-20, 0, 0},
         {10, 10 * std::sqrt(3.0f), 0},
         5.0f / std::sqrt(3.0f)},
        {"straight on", {-20, 0, 0}, {20, 0, 0}, 1e-4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(frameworkconstructors::armFilletLength(c.previous, point(0, 0, 0), c.next), c.length,
                    1e-4f);
    }
}

TEST(DistalizerConformedArm, PlugsByTypeAndGap) {
    // The start point S lies V from the tube origin at -30; the plug runs on from S towards the tube.
    const point tube(-30, 0, 0);
    const struct {
        int type;
        float gap;
        float startDistance;
        std::vector<float> plugScales;  // the scales of the rows past S
    } cases[] = {
        {0, 0.0f, 5.95f, {1.038f, 1.215f, 1.585f, 1.762f, 1.795f, 1.795f}},
        {3, 0.0f, 5.95f, {1.038f, 1.215f, 1.585f, 1.762f, 1.795f, 1.795f}},
        {0, 0.1f, 5.95f, {1.028f, 1.161f, 1.439f, 1.572f, 1.596f, 1.596f}},
        {1, 0.1f, 5.95f, {1.0f}},
        {4, 0.0f, 5.95f, {1.0f}},
        {9, 0.0f, 5.95f, {1.0f}},
        {2, 0.0f, 3.33503f, {}},
        {5, 0.1f, 3.33503f, {}},
    };
    BoxArch arch = farArch();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " gap " << c.gap);
        bool ok = true;
        const std::unique_ptr<Mesh> arm = frameworkconstructors::buildConformedArm(
            arch.object.get(), arch.bvh.get(), kArmSideRight, kAttachment, tube, 2.0f, kTubeX, kAttachmentZ,
            kToBend, roundProfile(), c.type, c.gap, ok);
        ASSERT_TRUE(arm);
        EXPECT_TRUE(ok);
        const point start = tube + c.startDistance * kToBend;
        const std::vector<point> path = frameworkconstructors::conformedArmPath(
            kArmSideRight, arch.object.get(), kAttachment, start, 2.0f, 2.5f);
        ASSERT_EQ(rowCount(*arm), int(path.size() + c.plugScales.size()));
        const Row atStart = rowOf(*arm, int(path.size()) - 1);
        EXPECT_NEAR(atStart.centre[0], start[0], 1e-3f);
        EXPECT_NEAR(atStart.scale, 1.0f, 1e-4f);
        for (std::size_t k = 0; k < c.plugScales.size(); ++k)
            EXPECT_NEAR(rowOf(*arm, int(path.size() + k)).scale, c.plugScales[k], 1e-3f) << "plug row " << k;
        // Every plug ends 2.8 past S.
        const float end = c.plugScales.empty() ? start[0] : start[0] - 2.8f;
        EXPECT_NEAR(rowOf(*arm, rowCount(*arm) - 1).centre[0], end, 1e-3f);
    }
}

TEST(DistalizerArms, FirstSectionIsTheProfileAsStored) {
    // An attachment turned away from the arm's way out: any placement of the first section would move it.
    const point z = meshkernel::normalized(point(1.0f, 0.3f, 0.2f));
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    BoxArch arch = farArch();
    for (bool conformed : {true, false}) {
        SCOPED_TRACE(conformed ? "conformed" : "curved");
        bool ok = true;
        const std::unique_ptr<Mesh> arm =
            conformed
                ? frameworkconstructors::buildConformedArm(arch.object.get(), arch.bvh.get(), kArmSideLeft,
                                                           kAttachment, tube, 2.0f, kTubeX, z, kToBend,
                                                           roundProfile(), 1, 0.0f, ok)
                : frameworkconstructors::buildCurvedArm(arch.bvh.get(), kArmSideLeft, kAttachment, bend, tube,
                                                        kTubeX, kToBend, roundProfile(), 1, 0.0f, ok);
        ASSERT_TRUE(arm);
        const std::vector<point> profile = roundProfile();
        for (int i = 0; i < kProfilePoints; ++i)
            EXPECT_EQ(arm->vertices[std::size_t(i)], profile[std::size_t(i)]) << "point " << i;
    }
}

TEST(DistalizerConformedArm, ASectionFoldingBackOutOfTheAttachmentIsDropped) {
    // Leaving along +y while the centre line runs along -x, the second section lies wholly behind the
    // first station's plane.
    const point tube(-30, 0, 0);
    const point start = tube + 5.95f * kToBend;
    BoxArch arch = farArch();
    const std::vector<point> path = frameworkconstructors::conformedArmPath(kArmSideRight, arch.object.get(),
                                                                            kAttachment, start, 2.0f, 2.5f);
    const struct {
        const char* what;
        point z;
        int rows;
    } cases[] = {
        {"leaving along the centre line", kAttachmentZ, int(path.size()) + 1},
        {"leaving across it", point(0, -1, 0), int(path.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = true;
        const std::unique_ptr<Mesh> arm = frameworkconstructors::buildConformedArm(
            arch.object.get(), arch.bvh.get(), kArmSideRight, kAttachment, tube, 2.0f, kTubeX, c.z, kToBend,
            roundProfile(), 1, 0.0f, ok);
        ASSERT_TRUE(arm);
        EXPECT_EQ(rowCount(*arm), c.rows);
    }
}

// Stations along -x every 0.5 from the origin, with a turned station where asked.
std::vector<ArmStation> stationsAlongX(int count, int turned) {
    std::vector<ArmStation> s;
    for (int j = 0; j < count; ++j)
        s.push_back({point(-0.5f * j, 0, 0), j == turned ? point(0, 1, 0) : point(-1, 0, 0), 1.0f});
    return s;
}

TEST(DistalizerArmSweep, TheFoldTestCoversTheFirstThreeSectionsOnly) {
    const struct {
        const char* what;
        bool foldTest;
        int turned;
        int rows;
    } cases[] = {
        {"a turned second section and the third, which it folds, are dropped", true, 1, 6},
        {"a turned fourth section is dropped", true, 3, 7},
        {"a turned fifth section stays", true, 4, 8},
        {"without the test nothing is dropped", false, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        int rows = 0;
        const std::vector<point> points = frameworkconstructors::sweepArmProfile(
            roundProfile(), stationsAlongX(8, c.turned), kTubeX, nullptr, 0.81f, c.foldTest, ok, rows);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(points.size(), std::size_t(c.rows * kProfilePoints));
    }
}

TEST(DistalizerArmSweep, TheClearanceFlagHoldsOnlyWhileEveryStationIsClear) {
    // The face y = -0.81 of a box below the stations: a station at y = 0 is exactly 0.81 outside.
    const float box[6] = {-50, -10, -10, 50, -0.81f, 10};
    const std::unique_ptr<Mesh> belowMesh(meshkernel::MeshGenerator().box(box));
    const meshkernel::TriangleBVH below(belowMesh.get());
    const std::vector<ArmStation> clear = stationsAlongX(8, -1);
    std::vector<ArmStation> dipping = clear;
    dipping[3].position = point(-1.5f, -2.0f, 0.0f);  // inside the box
    const struct {
        const char* what;
        const std::vector<ArmStation>& stations;
        float threshold;
        bool okIn, okOut;
    } cases[] = {
        {"exactly at the threshold is not clear", clear, 0.81f, true, false},
        {"just below the threshold is clear", clear, 0.8f, true, true},
        {"a flag passed in false stays false", clear, 0.5f, false, false},
        {"one station inside clears the flag for good", dipping, 0.5f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = c.okIn;
        int rows = 0;
        frameworkconstructors::sweepArmProfile(roundProfile(), c.stations, kTubeX, &below, c.threshold, false,
                                               ok, rows);
        EXPECT_EQ(ok, c.okOut);
    }
}

TEST(DistalizerArms, EachArmTestsItsOwnClearance) {
    // A box beside the axis at distance d: the conformed arm needs more than 0.81, the curved one more than
    // 0.71.
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    const struct {
        float distance;
        bool conformedOk, curvedOk;
    } cases[] = {{0.6f, false, false}, {0.75f, false, true}, {0.9f, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        BoxArch beside({-60, -20, -20, 20, -c.distance, 20});
        bool conformedOk = true, curvedOk = true;
        EXPECT_TRUE(frameworkconstructors::buildConformedArm(
            beside.object.get(), beside.bvh.get(), kArmSideRight, kAttachment, tube, 2.0f, kTubeX,
            kAttachmentZ, kToBend, roundProfile(), 1, 0.0f, conformedOk));
        EXPECT_TRUE(frameworkconstructors::buildCurvedArm(beside.bvh.get(), kArmSideLeft, kAttachment, bend,
                                                          tube, kTubeX, kToBend, roundProfile(), 1, 0.0f,
                                                          curvedOk));
        EXPECT_EQ(conformedOk, c.conformedOk);
        EXPECT_EQ(curvedOk, c.curvedOk);
    }
}

TEST(DistalizerArms, MissingInputsGiveNoArm) {
    BoxArch arch = farArch();
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    const std::vector<point> full = roundProfile();
    const std::vector<point> two(full.begin(), full.begin() + 2);
    const struct {
        const char* what;
        std::vector<point> profile;
        bool withArch, withClearance;
    } cases[] = {
        {"an empty profile", {}, true, true},
        {"a profile of two points", two, true, true},
        {"no arch", roundProfile(), false, true},
        {"no clearance structure", roundProfile(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const meshkernel::TriangleBVH* clearance = c.withClearance ? arch.bvh.get() : nullptr;
        bool ok = true;
        EXPECT_FALSE(frameworkconstructors::buildConformedArm(
            c.withArch ? arch.object.get() : nullptr, clearance, kArmSideRight, kAttachment, tube, 2.0f,
            kTubeX, kAttachmentZ, kToBend, c.profile, 0, 0.0f, ok));
        if (!c.withArch) continue;  // the curved arm needs no arch
        EXPECT_FALSE(frameworkconstructors::buildCurvedArm(clearance, kArmSideRight, kAttachment, bend, tube,
                                                           kTubeX, kToBend, c.profile, 0, 0.0f, ok));
    }
}

TEST(DistalizerCurvedArm, StationsOfAStraightArcByType) {
    // The arc from the origin over (-10, 0, 0) to the end point on -x: for types with a plug it ends at
    // -20 (length 20); types 2 and 5 end 3.33503 from the tube, at -21.66497.
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    const struct {
        int type;
        float gap;
        int rows;
        float lastScale;
        float lastX;
    } cases[] = {
        {0, 0.0f, 35, 1.792f, -21.85f},  {3, 0.1f, 35, 1.594f, -21.85f}, {1, 0.0f, 35, 1.046f, -21.85f},
        {4, 0.1f, 35, 0.848f, -21.85f},  {7, 0.0f, 35, 1.046f, -21.85f}, {2, 0.0f, 30, 1.0f, -21.66497f},
        {5, 0.1f, 30, 1.0f, -21.66497f},
    };
    BoxArch arch = farArch();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " gap " << c.gap);
        bool ok = true;
        const std::unique_ptr<Mesh> arm =
            frameworkconstructors::buildCurvedArm(arch.bvh.get(), kArmSideLeft, kAttachment, bend, tube,
                                                  kTubeX, kToBend, roundProfile(), c.type, c.gap, ok);
        ASSERT_TRUE(arm);
        ASSERT_EQ(rowCount(*arm), c.rows);
        EXPECT_TRUE(ok);
        const Row last = rowOf(*arm, c.rows - 1);
        EXPECT_NEAR(last.scale, c.lastScale, 2e-3f);
        EXPECT_NEAR(last.centre[0], c.lastX, 1e-3f);
        if (c.rows != 35) continue;
        // Type 0 and its kin: 24 regular stations 0.75 apart, nine plug stations from 17.5 in steps of 0.3,
        // the closing station at 20, the extension 1.85 beyond.
        for (int i = 0; i < 24; ++i)
            EXPECT_NEAR(rowOf(*arm, i).centre[0], -0.75f * float(i), 1e-3f) << "regular " << i;
        for (int j = 0; j < 9; ++j)
            EXPECT_NEAR(rowOf(*arm, 24 + j).centre[0], -(17.5f + 0.3f * float(j)), 1e-3f) << "plug " << j;
        EXPECT_NEAR(rowOf(*arm, 33).centre[0], -20.0f, 1e-3f);
    }
}

TEST(DistalizerCurvedArm, PlugScalesOfTypeZero) {
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    const float weights[] = {0.0067f, 0.0219f, 0.0691f, 0.1978f, 0.4502f, 0.7311f, 0.9002f, 0.9677f, 0.99f};
    BoxArch arch = farArch();
    bool ok = true;
    const std::unique_ptr<Mesh> arm = frameworkconstructors::buildCurvedArm(
        arch.bvh.get(), kArmSideLeft, kAttachment, bend, tube, kTubeX, kToBend, roundProfile(), 0, 0.0f, ok);
    ASSERT_TRUE(arm);
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(rowOf(*arm, 24 + j).scale, 1.0f + 0.8f * weights[j], 1e-3f) << "plug " << j;
}

TEST(DistalizerCurvedArm, OnlyTheRightArmCarriesTheSphere) {
    // The ball of radius 0.5 sits R off the centre line towards -(T x X_t) = -y at station K, so it reaches
    // 0.5 + R from the axis where the profile reaches 0.5.
    const point tube(-25, 0, 0), bend(-10, 0, 0);
    const struct {
        int type;
        float at;  // the arc length of station K
        float offset;
    } cases[] = {{0, 9.0f, 0.25f}, {1, 9.0f, 0.65f}, {2, 11.25f, 0.2f}};
    BoxArch arch = farArch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        for (int side : {kArmSideRight, kArmSideLeft}) {
            bool ok = true;
            const std::unique_ptr<Mesh> arm =
                frameworkconstructors::buildCurvedArm(arch.bvh.get(), side, kAttachment, bend, tube, kTubeX,
                                                      kToBend, roundProfile(), c.type, 0.0f, ok);
            ASSERT_TRUE(arm);
            // Near station K only: the plug of type 0 is wider than the bump.
            point lowest(0, 0, 0);
            for (const point& v : arm->vertices)
                if (std::abs(v[0] + c.at) < 1.5f && v[1] < lowest[1]) lowest = v;
            if (side == kArmSideLeft) {
                EXPECT_GT(lowest[1], -kProfileRadius - 1e-4f) << "left";
                continue;
            }
            EXPECT_NEAR(lowest[1], -(0.5f + c.offset), 0.02f) << "right";
            EXPECT_NEAR(lowest[0], -c.at, 0.05f) << "right";
            // One piece, open only at its two ends, each edge elsewhere between two faces.
            int border = 0, crowded = 0;
            const std::unique_ptr<meshkernel::EdgeFaceMap> edges = meshkernel::edgeFaceMap(arm.get());
            for (const auto& [edge, faces] : *edges) {
                border += faces.size() == 1 ? 1 : 0;
                crowded += faces.size() > 2 ? 1 : 0;
            }
            EXPECT_EQ(border, 2 * kProfilePoints);
            EXPECT_EQ(crowded, 0);
            // The whole arm is there, from the attachment to the end of its extension.
            arm->need_bounding_box(true);
            EXPECT_NEAR(arm->bounding_box.max[0], 0.0f, 1e-4f);
            EXPECT_NEAR(arm->bounding_box.min[0], c.type == 2 ? -21.66497f : -21.85f, 1e-3f);
        }
    }
}

TEST(DistalizerCurvedArm, ACurveTooShortForTwoStationsGivesNoArm) {
    // Types 2 and 5 end 3.33503 from the tube along u; the tube is placed so the curve has the length asked.
    const struct {
        float length;
        bool built;
    } cases[] = {{0.05f, false}, {0.5f, true}};
    BoxArch arch = farArch();
    for (int type : {2, 5})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " length " << c.length);
            const point tube(-(3.33503f + c.length), 0, 0), bend(-c.length / 2, 0, 0);
            bool ok = true;
            const std::unique_ptr<Mesh> arm =
                frameworkconstructors::buildCurvedArm(arch.bvh.get(), kArmSideLeft, kAttachment, bend, tube,
                                                      kTubeX, kToBend, roundProfile(), type, 0.0f, ok);
            EXPECT_EQ(arm != nullptr, c.built);
        }
}

TEST(DistalizerCurvedArm, ArcLengthTableOfAStraightBezier) {
    // Collinear control points, unevenly spaced: the arc is the segment from 0 to 10, run at varying speed.
    std::vector<meshkernel::nlCtrlPoint> control;
    for (double x : {0.0, 7.0, 10.0})
        control.emplace_back(meshkernel::nlPoint(x, 0, 0, 1));
    const meshkernel::nlCurve curve(2, 3, control, nullptr);
    for (int samples : {100, 7, 1}) {
        SCOPED_TRACE(samples);
        ArcLengthTable table;
        const float length = frameworkconstructors::curveArcLengthTable(curve, table, samples);
        EXPECT_NEAR(length, 10.0f, 1e-5f);
        ASSERT_EQ(table.parameters.size(), std::size_t(samples) + 1);
        ASSERT_EQ(table.lengths.size(), table.parameters.size());
        EXPECT_EQ(table.parameters.front(), 0.0f);
        EXPECT_EQ(table.lengths.front(), 0.0f);
        EXPECT_FLOAT_EQ(table.parameters.back(), 1.0f);
        EXPECT_FLOAT_EQ(table.lengths.back(), length);
        for (std::size_t i = 1; i < table.lengths.size(); ++i) {
            // On a straight arc each cumulative length is the distance of the curve point from the start.
            const double u = table.parameters[i];
            EXPECT_NEAR(table.lengths[i], curve.evaluate(u).x(), 1e-4) << "entry " << i;
        }
    }
}

}  // namespace
