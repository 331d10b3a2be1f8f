// The orientation's geometry without a window: the guess from five picked points (sides, their order and
// exchange, the lower arch), the expander reference point per scheme, and the symmetry worker on the
// synthetic arches turned by a known motion (synthetic, not clinical).
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "3DObjects/Object3D.h"
#include "MeshKernel/base/messages.h"
#include "builders/workers/symmetryplane.h"
#include "fixtures.h"
#include "point_checks.h"
#include "turned_arch.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using turnedarch::angleDegrees;
using turnedarch::turnDirection;

// A flat arch in the standard frame: the interincisal point in front, right (x < 0) and left posterior
// points behind it, each side's first point nearer than its second, picked in the prompted order; the
// farther points lie mirrored, so that the guess is exact.
std::array<point, 5> flatPicks(float y) {
    // Index 0 is the interincisal point, 1 and 4 lie on the right, 2 and 3 on the left. The nearer
    // pair is not mirrored, so the mean of the four posterior points is slightly off the middle: x
    // = (-18 + 19 + 24 - 24) / 4 = 0.25 and z = (-12 - 13 - 30 - 30) / 4 = -21.25. Tests below
    // rely on these indices and values.
    return {point(0, y, 0), point(-18, y, -12), point(19, y, -13), point(24, y, -30), point(-24, y, -30)};
}

std::unique_ptr<Object3D> object(Mesh* m, const char* name) {
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

// Each case moves the same flat picks by a known motion and expects the guessed frame to have
// moved with them. The expected axes stay right-handed, the cross product of o and w being g, so
// where o is reversed and w kept, g is reversed too.
TEST(ArchPlaneGuess, SidesOrderExchangeAndTheLowerArch) {
    const xform turn = turnedarch::knownTurn();
    const struct {
        const char* what;
        xform motion;
        point view;  // the negated viewing direction of the picks
        bool lower;
        bool exchanged;
        int a0, b0;
        point o, w, g;  // in the standard frame
    } cases[] = {
        {"upper seen from below",
         xform(),
         point(0, -1, 0),
         false,
         false,
         4,
         3,
         {0, 1, 0},
         {0, 0, 1},
         {1, 0, 0}},
        {"upper seen from above: sides exchanged, the frame half turned",
         xform(),
         point(0, 1, 0),
         false,
         true,
         3,
         4,
         {0, -1, 0},
         {0, 0, 1},
         {-1, 0, 0}},
        {"lower seen from above: o and G negated",
         xform(),
         point(0, 1, 0),
         true,
         true,
         3,
         4,
         {0, 1, 0},
         {0, 0, 1},
         {1, 0, 0}},
        {"upper turned and shifted",
         turn,
         turnDirection(turn, point(0, -1, 0)),
         false,
         false,
         4,
         3,
         {0, 1, 0},
         {0, 0, 1},
         {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<point, 5> P = flatPicks(-8);
        for (point& p : P)
            p = c.motion * p;
        const ArchPlaneGuess g = guessArchPlane(P, c.view, c.lower);
        ASSERT_TRUE(g.valid);
        EXPECT_EQ(g.exchanged, c.exchanged);
        EXPECT_EQ(g.a0, c.a0);
        EXPECT_EQ(g.b0, c.b0);
        // The posterior picks have the indices 1 to 4, which add up to 10. With 3 and 4 already
        // matched above, the remaining two must add up to 3.
        EXPECT_EQ(g.a0 + g.a1 + g.b0 + g.b1, 10);
        // Directions take only the rotation of the motion, while the centre below is a position
        // and takes the shift as well.
        expectNear(g.occlusalNormal, turnDirection(c.motion, c.o), 1e-4f, "o");
        expectNear(g.anteroPosterior, turnDirection(c.motion, c.w), 1e-4f, "w");
        expectNear(g.sagittalNormal, turnDirection(c.motion, c.g), 1e-4f, "G'");
        expectNear(g.posteriorCentre, c.motion * point(0.25f, -8, -21.25f), 1e-4f, "C");
    }
}

// What matters is the line from the first pick to the mean of the other four. In the first case
// that mean is (-3, 0, -21.5), with the pick at x = -30 on one side and those at x = 5, 6 and 7 on
// the other. In the third case the picks lie on the line and have no side; in the last the mean
// equals the first pick and there is no line at all.
TEST(ArchPlaneGuess, PosteriorPointsThatDoNotSplitTwoAndTwoAreRefused) {
    const struct {
        const char* what;
        std::array<point, 5> P;
    } cases[] = {
        {"three on the left of the line to their centre",
         {point(0, 0, 0), point(-30, 0, -20), point(5, 0, -20), point(6, 0, -22), point(7, 0, -24)}},
        {"one on the right, and the first two the same side",
         {point(0, 0, 0), point(-18, 0, -12), point(19, 0, -13), point(24, 0, -30), point(23, 0, -31)}},
        {"all on the line from the interincisal point",
         {point(0, 0, 0), point(0, 0, -10), point(0, 0, -20), point(0, 0, -30), point(0, 0, -40)}},
        {"all points coincide",
         {point(1, 1, 1), point(1, 1, 1), point(1, 1, 1), point(1, 1, 1), point(1, 1, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(guessArchPlane(c.P, point(0, -1, 0), false).valid);
    }
}

TEST(ExpanderReferencePoint, FollowsTheSchemeAndTheScrews) {
    const std::array<point, 5> P = flatPicks(-8);
    // With this view the guess is the standard frame itself, o = +y and w = +z, which lets the
    // expected points below be written with plain coordinates.
    const ArchPlaneGuess g = guessArchPlane(P, point(0, -1, 0), false);
    ASSERT_TRUE(g.valid);
    const point s0(-8, -10, -20), s1(9, -10, -22), s2(-10, -10, -5), s3(11, -10, -6);
    using Screws = std::array<std::optional<point>, 4>;
    // In a TAD scheme R lies 7 behind the nearer screw along w (+z) and 20 along -o (-y) from the mean.
    const auto behind = [](const point& mean, float nearerZ) {
        // The z of the mean is dropped, not shifted. For screws 0 and 1 the mean with the two
        // farther picks is (0.25, -9, -25.5) and the smaller screw z is -22, so the expected point
        // is (0.25, -29, -29).
        return point(mean[0], mean[1] - 20, nearerZ - 7);
    };
    const point twoMean = (s0 + s1 + P[4] + P[3]) * 0.25f;
    // The two-screw scheme fills gaps: one missing screw is replaced by the other, and two missing
    // ones by the origin. The four-screw scheme averages the screws alone, without the picks, and
    // gives no point when screw 3 is missing.
    const struct {
        const char* what;
        int scheme;
        Screws screws;
        std::optional<point> expected;
    } cases[] = {
        {"plain scheme: the posterior centre", 0, {}, g.posteriorCentre},
        {"13: between the farther posterior points", 13, {}, (P[4] + P[3]) * 0.5f},
        {"27: the same", 27, {}, (P[4] + P[3]) * 0.5f},
        {"15: the interincisal point", 15, {}, P[0]},
        {"28: the same", 28, {}, P[0]},
        {"two-TAD scheme", 2, Screws{{s0, s1, {}, {}}}, behind(twoMean, -22)},
        {"only screw 1: it stands for both", 2, Screws{{{}, s1, {}, {}}},
         behind((s1 + s1 + P[4] + P[3]) * 0.25f, -22)},
        {"no screws: both at the origin", 2, {}, behind((P[4] + P[3]) * 0.25f, 0)},
        {"four-TAD scheme", 6, Screws{{s0, s1, s2, s3}}, behind((s0 + s1 + s2 + s3) * 0.25f, -22)},
        {"four-TAD scheme without screw 3", 6, Screws{{s0, s1, s2, {}}}, std::nullopt},
        {"Mirvo TAD scheme: no screw rule", 29, Screws{{s0, s1, {}, {}}}, g.posteriorCentre},
        {"Mirvo scheme", 21, {}, g.posteriorCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<point> R = expanderReferencePoint(g, P, c.scheme, c.screws);
        // This has to stop the test on a mismatch, because the next line dereferences the expected
        // value whenever a point was returned.
        ASSERT_EQ(R.has_value(), c.expected.has_value());
        if (R) expectNear(*R, *c.expected, 1e-4f, "R");
    }
}

TEST(SymmetryGuess, PlaneThroughTheIncisalAndFartherPoints) {
    const std::array<point, 5> P = flatPicks(-8);
    const ArchPlaneGuess g = guessArchPlane(P, point(0, -1, 0), false);
    WorkerSymmetryPlane record;
    fillSymmetryGuess(record, g, P);
    // Only the first and the two farther picks count here, giving (0, -8, -20). The uneven nearer
    // pair would pull the centre off the middle.
    expectNear(record.plane.centre, (P[0] + P[4] + P[3]) * (1.0f / 3.0f), 1e-4f, "centre");
    expectNear(record.plane.normal, g.occlusalNormal, 1e-6f, "normal");
    expectNear(record.plane.axisX, g.anteroPosterior, 1e-6f, "u");
    expectNear(record.plane.axisY, g.sagittalNormal, 1e-6f, "v");
    // The first pick lies 20 in front of the centre along the antero-posterior axis, so the
    // expected size is 1.5 * 20 = 30.
    EXPECT_NEAR(record.plane.size, 1.5f * meshkernel::dot(g.anteroPosterior, P[0] - record.plane.centre),
                1e-4f);
    EXPECT_EQ(record.plane.name, QStringLiteral("SymmPlane"));
    EXPECT_FLOAT_EQ(record.plane.alpha, 0.1f);
}

// What the worker and the completion leave: the copy in the standard frame, the model's frame.
struct Evaluated {
    // The record points to this object without owning it. Being declared first, it is destroyed
    // after the record, and returning the struct by value does not move the object on the heap.
    std::unique_ptr<Object3D> model;
    std::unique_ptr<WorkerSymmetryPlane> record;
    float guessError = 0;  // degrees between the guessed and the true mid-sagittal normal
};

// Runs the steps in the order they depend on each other: the guess from the picks, the record
// filled from it, the preparation of the model, then the worker. applySymmetryFrame is not called,
// so the refined frame is read from the record.
Evaluated evaluate(const turnedarch::Arch& arch) {
    meshkernel::enable_messages(false);
    Evaluated e;
    e.model = object(new Mesh(*arch.turned), arch.upper ? "upperArch" : "lowerArch");
    const ArchPlaneGuess g = guessArchPlane(arch.picks, -arch.viewDirection, !arch.upper);
    // The record stays null when the guess is refused; callers must check it before use.
    if (!g.valid) return e;
    // Measured before the refinement, against the x axis of the arch as built, turned by the known
    // motion.
    e.guessError = angleDegrees(g.sagittalNormal, turnDirection(arch.turn, point(1, 0, 0)));
    e.record = std::make_unique<WorkerSymmetryPlane>();
    e.record->model = e.model.get();
    fillSymmetryGuess(*e.record, g, arch.picks);
    // Must come before the worker, which is meant to find the model prepared and leaves its
    // normals and neighbour maps as they are.
    prepareSymmetryPlane(e.record.get());
    symmetryPlaneWorker(e.record.get());
    return e;
}

// The parameter is true for the upper arch and false for the lower one.
class SymmetryWorker : public testing::TestWithParam<bool> {};

TEST_P(SymmetryWorker, RefinesTheTurnedArchsPlaneAndTurnsTheCopyBack) {
    const turnedarch::Arch arch = turnedarch::makeArch(GetParam());
    ASSERT_NE(arch.turned, nullptr);
    const Evaluated e = evaluate(arch);
    ASSERT_NE(e.record, nullptr);
    ASSERT_TRUE(e.record->refined);
    ASSERT_NE(e.record->result, nullptr);
    // The picks were lopsided on purpose: the refinement has something to mend.
    EXPECT_GT(e.guessError, 1.0f);

    const SymmetryFrame& f = e.record->frame;
    // The refined plane is the true one (x = 0 as built) within half a degree, and the frame lies on it.
    EXPECT_LT(angleDegrees(f.axisX, turnDirection(arch.turn, point(1, 0, 0))), 0.5f);
    // Taken back to the arch as built, the true plane is x = 0, so the x coordinate alone is the
    // distance from it. Where the origin lies within the plane is left open.
    EXPECT_NEAR((meshkernel::invert_xform(arch.turn) * f.origin)[0], 0.0f, 0.2f);
    for (const point& axis : {f.axisX, f.axisY, f.axisZ})
        EXPECT_NEAR(meshkernel::len(axis), 1.0f, 1e-5f);
    EXPECT_NEAR(meshkernel::dot(f.axisX, f.axisY), 0.0f, 1e-5f);
    EXPECT_NEAR(meshkernel::dot(f.axisY, f.axisZ), 0.0f, 1e-5f);

    // The copy is the model moved into the standard frame, its own frame the identity.
    const Mesh& copy = *e.record->result;
    // The copy keeps the number and order of the vertices, so the same index can be compared in
    // both meshes below.
    ASSERT_EQ(copy.vertices.size(), arch.turned->vertices.size());
    expectNear(copy.getFrameOrigin(), point(0, 0, 0), 1e-4f, "copy origin");
    expectNear(copy.getFrameAxisX(), point(1, 0, 0), 1e-4f, "copy X");
    expectNear(copy.getFrameAxisY(), point(0, 1, 0), 1e-4f, "copy Y");
    expectNear(copy.getFrameAxisZ(), point(0, 0, 1), 1e-4f, "copy Z");
    // Maps the refined frame onto the standard one. Origin, X and Y are enough, as the third axis
    // follows from the other two.
    const xform toCopy = meshkernel::frameToFrameXform(f.origin, f.axisX, f.axisY, point(0, 0, 0),
                                                       point(1, 0, 0), point(0, 1, 0));
    for (std::size_t k : {std::size_t(0), copy.vertices.size() / 2, copy.vertices.size() - 1})
        expectNear(copy.vertices[k], toCopy * arch.turned->vertices[k], 1e-3f, "copy vertex");
    // There the arch is symmetric about x = 0 with its right side at -x, the picked occlusal points lie
    // in y = 0 and the front teeth towards +z.
    const int right = arch.upper ? 10 : 40, left = arch.upper ? 20 : 30;
    for (int position : {1, 3, 6}) {
        SCOPED_TRACE(position);
        // The crown tip is given for the arch as built, so it first takes the known turn into the
        // model's position and then the refined frame's motion into the copy.
        const point r =
            toCopy * (arch.turn * turnedarch::crownTip(*turnedarch::tooth(arch.teeth, right + position)));
        const point l =
            toCopy * (arch.turn * turnedarch::crownTip(*turnedarch::tooth(arch.teeth, left + position)));
        // The mirror checks below would also pass with the two sides swapped; this sign rules that
        // out.
        EXPECT_LT(r[0], 0.0f);
        EXPECT_NEAR(r[0], -l[0], 0.3f);
        EXPECT_NEAR(r[1], l[1], 0.3f);
        EXPECT_NEAR(r[2], l[2], 0.3f);
    }
    // These are the three picks whose mean is the centre of the guessed plane.
    for (int k : {0, 3, 4})
        EXPECT_NEAR((toCopy * arch.picks[std::size_t(k)])[1], 0.0f, 0.5f) << "pick " << k;
    EXPECT_GT((toCopy * arch.picks[0])[2], (toCopy * arch.picks[3])[2] + 10.0f);
}

// The names become Arches/SymmetryWorker with the endings Lower and Upper, which keeps them apart
// from the plain SymmetryWorker tests below.
INSTANTIATE_TEST_SUITE_P(Arches, SymmetryWorker, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Upper" : "Lower";
                         });

// The state of the prepared mesh is recorded before the worker runs and compared afterwards; only
// applySymmetryFrame may then change the model's frame.
TEST(SymmetryWorker, OnlyReadsThePreparedModelAndLeavesItsFrameToTheCompletion) {
    meshkernel::enable_messages(false);
    const turnedarch::Arch arch = turnedarch::makeArch(true);
    ASSERT_NE(arch.turned, nullptr);
    std::unique_ptr<Object3D> model = object(new Mesh(*arch.turned), "upperArch");
    WorkerSymmetryPlane record;
    record.model = model.get();
    fillSymmetryGuess(record, guessArchPlane(arch.picks, -arch.viewDirection, false), arch.picks);
    prepareSymmetryPlane(&record);
    const Mesh& m = *model->mesh;
    // The addresses reveal a rebuild of these arrays even if it produced equal contents.
    const auto* normals = m.normals.data();
    const auto* neighbours = m.vertex_neighbors.data();
    const auto* faces = m.vertex_faces.data();
    const std::size_t neighbourCount = m.vertex_neighbors.size(), faceMapCount = m.vertex_faces.size();
    const point origin = m.getFrameOrigin(), axisX = m.getFrameAxisX();
    // A full copy, because a vertex changed in place would leave address and count the same.
    const std::vector<point> vertices = m.vertices;

    symmetryPlaneWorker(&record);
    EXPECT_EQ(m.normals.data(), normals);
    EXPECT_EQ(m.vertex_neighbors.data(), neighbours);
    EXPECT_EQ(m.vertex_faces.data(), faces);
    EXPECT_EQ(m.vertex_neighbors.size(), neighbourCount);
    EXPECT_EQ(m.vertex_faces.size(), faceMapCount);
    EXPECT_EQ(m.vertices, vertices);
    EXPECT_EQ(m.getFrameOrigin(), origin);
    EXPECT_EQ(m.getFrameAxisX(), axisX);

    applySymmetryFrame(record);
    // Compared exactly: the frame is expected to be taken over from the record as it is, with no
    // tolerance for recomputed axes.
    EXPECT_EQ(model->mesh->getFrameOrigin(), record.frame.origin);
    EXPECT_EQ(model->mesh->getFrameAxisX(), record.frame.axisX);
    EXPECT_EQ(model->mesh->getFrameAxisY(), record.frame.axisY);
    EXPECT_EQ(model->mesh->getFrameAxisZ(), record.frame.axisZ);
    // The model's reference point moves to the frame's origin too.
    EXPECT_EQ(model->mesh->getReferencePoint(), record.frame.origin);
}

TEST(SymmetryWorker, WithoutAModelOfThirtyVerticesGivesNoCopy) {
    std::unique_ptr<Object3D> small = object(new Mesh(fixtures::makeCube()), "upperArch");
    const struct {
        const char* what;
        Object3D* model;
    } cases[] = {{"no model", nullptr}, {"a cube of eight vertices", small.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerSymmetryPlane record;
        record.model = c.model;
        // A result is put in beforehand, so that the null found afterwards proves the worker
        // cleared it and a caller cannot mistake an earlier copy for a new one.
        record.result = std::make_unique<Mesh>();
        EXPECT_EQ(symmetryPlaneWorker(&record), &record);
        EXPECT_EQ(record.result, nullptr);
        EXPECT_FALSE(record.refined);
    }
    // A null record is handed back as null, while the cases above get their own record back even
    // though nothing was computed.
    EXPECT_EQ(symmetryPlaneWorker(nullptr), nullptr);
}

}  // namespace
