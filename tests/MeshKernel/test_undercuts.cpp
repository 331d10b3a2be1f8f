// Undercut map, undercut-free model, the two reconstructions from points, and the circle through three
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/specialtools.h"
#include "fixtures.h"
#include "messages_capture.h"
#include "temp_dir.h"

using namespace meshkernel;
using namespace fixtures;

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f), kRed(1.0f, 0.0f, 0.0f);

// Largest distance of a vertex from the sphere of the given radius about the origin.
float sphereDeviation(const Mesh& m, float radius) {
    float worst = 0.0f;
    for (const point& p : m.vertices)
        worst = std::max(worst, std::abs(len(p) - radius));
    return worst;
}

// The arch-like fixture, seen from the viewer at -y as the main window looks at models: a ground plate
// in the x-z plane at y = 0 (4 x 4, facing -y) and, hovering over its middle, a flattened closed cap
// (radius 1, half-height 0.25, centre at y = -1.25) whose underside is the undercut. The plate is coarse,
// so that the cap's rim dominates the border and the curtain may reach down to the plate.
Mesh plateUnderCap() {
    Mesh plate = makeGrid(8);
    // (x, y) -> (x, z) turns the grid's +z side toward -y, the viewer.
    for (point& p : plate.vertices)
        p = point(4.0f * p[0] - 2.0f, 0.0f, 4.0f * p[1] - 2.0f);
    Mesh cap = makeSphere(3);
    // (x, y, z) -> (x, -z, y) is a rotation, so the cap stays facing outward.
    for (point& p : cap.vertices)
        p = point(p[0], -1.25f - 0.25f * p[2], p[1]);
    appendMesh(&plate, &cap, false);
    return plate;
}

const point kTowardViewer(0.0f, -1.0f, 0.0f);

// What the kernel prints on standard error while body runs; the meshers' progress on standard output is
// swallowed.
template <class Body>
std::string quietly(Body body, bool messagesOn = true) {
    testing::internal::CaptureStdout();
    std::string out = kernelMessages(body, messagesOn);
    testing::internal::GetCapturedStdout();
    return out;
}

}  // namespace

TEST(MapUndercuts, PaintsOnlyThePlateUnderTheOverhang) {
    // A 10 x 10 plate at z = 0 facing +z, and above it at z = 2 a roof over x from -1 to 4.5.
    Mesh m = makeGrid(10);
    for (point& p : m.vertices)
        p *= 10.0f;
    const int plateVertices = int(m.vertices.size());
    Mesh roof = makeGrid(2);
    for (point& p : roof.vertices)
        p = point(-1.0f + 5.5f * p[0], -1.0f + 12.0f * p[1], 2.0f);

    Mesh plateOnly = m;
    plateOnly.colors.assign(plateOnly.vertices.size(), kWhite);
    mapUndercuts(&plateOnly, point(0, 0, 1), kRed);
    for (const Color& c : plateOnly.colors)
        EXPECT_EQ(c, kWhite);

    appendMesh(&m, &roof, false);
    m.colors.assign(m.vertices.size(), kWhite);
    mapUndercuts(&m, point(0, 0, 1), kRed);
    for (int v = 0; v < int(m.vertices.size()); ++v) {
        const bool underRoof = v < plateVertices && m.vertices[v][0] <= 4.0f;
        EXPECT_EQ(m.colors[v], underRoof ? kRed : kWhite) << "vertex " << v;
    }
}

TEST(MapUndercuts, LeavesMeshesWithoutMatchingColoursAlone) {
    Mesh m = makeGrid(2);
    m.vertices.push_back(point(0.5f, 0.5f, -1.0f));  // under the grid: its ray meets it
    mapUndercuts(&m, point(0, 0, 1), kRed);
    EXPECT_TRUE(m.colors.empty());

    m.colors.assign(m.vertices.size() - 1, kWhite);
    const std::string out = kernelMessages([&] { mapUndercuts(&m, point(0, 0, 1), kRed); });
    EXPECT_NE(out.find("colours for"), std::string::npos) << out;
    for (const Color& c : m.colors)
        EXPECT_EQ(c, kWhite);
    kernelMessages([] { mapUndercuts(nullptr, point(0, 0, 1), kRed); });
}

TEST(CircleThroughThreePoints, CentreAndRadiusOrAClearRefusal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double p[6];
        bool ok;
        float cx, cy, r;
    } cases[] = {
        {"right angle", {0, 0, 2, 0, 0, 2}, true, 1.0f, 1.0f, 1.4142135f},
        {"unit circle", {1, 0, 0, 1, -1, 0}, true, 0.0f, 0.0f, 1.0f},
        {"shifted", {4, 3, 2, 5, 0, 3}, true, 2.0f, 3.0f, 2.0f},
        {"collinear", {0, 0, 1, 1, 2, 2}, false, 0, 0, 0},
        {"two coincide", {0, 0, 0, 0, 1, 0}, false, 0, 0, 0},
        {"all coincide", {1, 1, 1, 1, 1, 1}, false, 0, 0, 0},
        {"not a number", {0, 0, nan, 0, 0, 2}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float cx = -7, cy = -7, r = -7;
        bool ok = false;
        const std::string out = kernelMessages([&] {
            ok = circleThroughThreePoints(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], cx, cy, r);
        });
        ASSERT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_NEAR(cx, c.cx, 1e-6f);
            EXPECT_NEAR(cy, c.cy, 1e-6f);
            EXPECT_NEAR(r, c.r, 1e-6f);
        } else {
            EXPECT_EQ(cx, -7);
            EXPECT_EQ(cy, -7);
            EXPECT_EQ(r, -7);
            EXPECT_NE(out.find("circleThroughThreePoints"), std::string::npos);
        }
    }
}

TEST(BallPivotingSurface, SpherePointsGiveASurfaceOnTheSphere) {
    Mesh points = spherePoints(800, point(), 2.0f);
    std::unique_ptr<Mesh> r;
    quietly([&] { r.reset(ballPivotingSurfaceFromPoints(&points)); });
    ASSERT_TRUE(r);
    EXPECT_GT(r->faces.size(), 1400u);
    EXPECT_LT(sphereDeviation(*r, 2.0f), 1e-5f);
    // The set came back shuffled, with each normal still beside its own point.
    ASSERT_EQ(points.vertices.size(), 800u);
    ASSERT_EQ(points.normals.size(), 800u);
    for (std::size_t i = 0; i < points.vertices.size(); ++i)
        EXPECT_LT(dist(points.normals[i] * 2.0f, points.vertices[i]), 1e-5f) << i;
}

TEST(BallPivotingSurface, RefusesTooFewPointsWithoutRunningTheMesher) {
    Mesh three = makeTriangle();
    testing::internal::CaptureStdout();
    const std::string out =
        kernelMessages([&] { EXPECT_EQ(ballPivotingSurfaceFromPoints(&three), nullptr); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(out.find("3 points"), std::string::npos) << out;
    EXPECT_EQ(three.vertices, makeTriangle().vertices);
    kernelMessages([] { EXPECT_EQ(ballPivotingSurfaceFromPoints(nullptr), nullptr); });
}

class PoissonSurface : public testing::Test {
protected:
    void SetUp() override { setenv("TAVRO_POISSON_TOOL", TAVRO_POISSON_TOOL_PATH, 1); }
    TempDir dir_;
};

TEST_F(PoissonSurface, SpherePointsGiveAClosedSurfaceNearTheSphere) {
    std::unique_ptr<Mesh> r;
    quietly(
        [&] {
            r.reset(poissonSurfaceFromPoints(new Mesh(spherePoints(3000, point(), 5.0f)), dir_.file("in.ply"),
                                             dir_.file("out.ply")));
        },
        false);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->is_closed());
    EXPECT_LT(sphereDeviation(*r, 5.0f), 0.05f);
    // Both files stay where the caller put them.
    EXPECT_TRUE(std::ifstream(dir_.file("in.ply")).good());
    EXPECT_TRUE(std::ifstream(dir_.file("out.ply")).good());
}

TEST_F(PoissonSurface, AFailedRunNeverReturnsTheOldOutput) {
    // A mesh from an earlier run sits at the output path; then the reconstruction cannot run.
    Mesh old = makeCube();
    ASSERT_TRUE(old.save(dir_.file("out.ply").c_str()));
    setenv("TAVRO_POISSON_TOOL", dir_.file("no_such_program").c_str(), 1);
    std::string out = kernelMessages([&] {
        EXPECT_EQ(poissonSurfaceFromPoints(new Mesh(spherePoints(500, point(), 1.0f)), dir_.file("in.ply"),
                                           dir_.file("out.ply")),
                  nullptr);
    });
    EXPECT_NE(out.find("reconstruction failed"), std::string::npos) << out;

    // An input file that cannot be written stops the route before an older input is reconstructed.
    setenv("TAVRO_POISSON_TOOL", TAVRO_POISSON_TOOL_PATH, 1);
    out = kernelMessages([&] {
        EXPECT_EQ(poissonSurfaceFromPoints(new Mesh(spherePoints(500, point(), 1.0f)),
                                           dir_.file("missing/in.ply"), dir_.file("out.ply")),
                  nullptr);
    });
    EXPECT_NE(out.find("could not be written"), std::string::npos) << out;

    kernelMessages([&] {
        EXPECT_EQ(
            poissonSurfaceFromPoints(new Mesh(spherePoints(500, point(), 1.0f)), "", dir_.file("out.ply")),
            nullptr);
        EXPECT_EQ(poissonSurfaceFromPoints(nullptr, dir_.file("in.ply"), dir_.file("out.ply")), nullptr);
    });
}

TEST(RebuildUndercutModel, KeepsTheHalfThatFacesTheViewerTurnedLikeTheModel) {
    // A sphere seen from -y: its far half is the undercut; the near half hides nothing, so no curtain.
    Mesh model = makeSphere(3);
    const Mesh before = model;
    const KDtree tree(model.vertices);
    std::unique_ptr<Mesh> r;
    quietly([&] { r.reset(rebuildUndercutModel(&model, &tree, kTowardViewer, "", "")); }, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(model.vertices, before.vertices);
    EXPECT_EQ(model.faces, before.faces);
    EXPECT_GT(r->faces.size(), 500u);
    for (const point& p : r->vertices)
        EXPECT_LT(p[1], 0.1f);
    const KDtree resultTree(r->vertices);
    const int top = resultTree.nearest_index(point(0.0f, -1.0f, 0.0f).data());
    ASSERT_GE(top, 0);
    EXPECT_LT(r->normals[top][1], -0.9f);
}

TEST(RebuildUndercutModel, FillsOnlyBorderEdgesLongerThanTheStepAcrossTheXZPlane) {
    // A 4 x 4 grid of unit cells facing the viewer, its second axis (0, 0, 1) or (0, 1, tilt): the step
    // is 0.75 of the mean edge, about 0.85. Edges between border vertices get two points each when they
    // span more than that across x-z: the 8 border edges along x, the 2 diagonals that cut corners and,
    // on the flat grid, the 8 border edges along z. Tilted, those span only `tilt` across x-z, however
    // long they are, and get none. Neither grid has depth along the direction, so no curtain hangs.
    const struct {
        const char* name;
        float tilt;
        const char* counts;
    } cases[] = {
        {"flat", 1.0f, "25 visible points, 52 front points, 0 curtain points"},
        {"nearly upright", 0.1f, "25 visible points, 36 front points, 0 curtain points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh grid = makeGrid(4);
        const point second = c.tilt == 1.0f ? point(0, 0, 1) : point(0, 1, c.tilt);
        for (point& p : grid.vertices)
            p = 4.0f * (p[0] * point(1, 0, 0) + p[1] * second);
        const KDtree tree(grid.vertices);
        const std::string out =
            quietly([&] { delete rebuildUndercutModel(&grid, &tree, kTowardViewer, "", ""); });
        EXPECT_NE(out.find(c.counts), std::string::npos) << out;
    }
}

TEST(RebuildUndercutModel, GivesUpAfterTenBallPivotingAttempts) {
    // Degenerate faces along one line: all of them face the viewer in the test's terms, but the points
    // on a line give the mesher no seed.
    Mesh line;
    for (int i = 0; i < 12; ++i)
        line.vertices.emplace_back(0.5f * i, 0.0f, 0.0f);
    for (int i = 0; i + 2 < 12; ++i)
        line.faces.push_back(i % 2 ? Mesh::Face(i + 2, i + 1, i) : Mesh::Face(i, i + 1, i + 2));
    const KDtree tree(line.vertices);
    Mesh* r = reinterpret_cast<Mesh*>(1);
    const std::string out = quietly([&] { r = rebuildUndercutModel(&line, &tree, kTowardViewer, "", ""); });
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(occurrences(out, "AFT Triangulation"), 10) << out;
    EXPECT_NE(out.find("\n\nAFT Triangulation 0\n\n"), std::string::npos);
    EXPECT_NE(out.find("\n\nAFT Triangulation 9\n\n"), std::string::npos);
    EXPECT_EQ(out.find("AFT Triangulation 10"), std::string::npos);
    EXPECT_NE(out.find("could not be rebuilt"), std::string::npos);
}

TEST(RebuildUndercutModel, EveryPartSeenAlongTheDirectionIsRebuilt) {
    // Two spheres side by side, as two teeth stand: the viewer sees the near half of each, and no front
    // of the mesher runs from one to the other across the gap.
    Mesh model = makeSphere(3);
    for (point& p : model.vertices)
        p[0] -= 2.0f;
    Mesh right = makeSphere(3);
    for (point& p : right.vertices)
        p[0] += 2.0f;
    appendMesh(&model, &right, false);
    const KDtree tree(model.vertices);
    std::unique_ptr<Mesh> r;
    quietly([&] { r.reset(rebuildUndercutModel(&model, &tree, kTowardViewer, "", "")); }, false);
    ASSERT_TRUE(r);
    std::size_t left = 0, onRight = 0;
    for (const point& p : r->vertices)
        ++(p[0] < 0.0f ? left : onRight);
    // The near half of a sphere of level 3 holds about 270 vertices.
    EXPECT_GT(left, 200u);
    EXPECT_GT(onRight, 200u);
}

TEST(RebuildUndercutModel, RefusesASurfaceThroughTooFewOfTheVisiblePoints) {
    // A patch facing the viewer and, far from it, a row of points on one line that the viewer sees too
    // (degenerate faces along it): the mesher covers the patch, never the row, so no attempt runs
    // through enough of the visible points to be a model of what the viewer sees.
    Mesh model = makeGrid(4);
    for (point& p : model.vertices)
        p = point(4.0f * p[0] - 2.0f, 0.0f, 4.0f * p[1] - 2.0f);
    const int base = int(model.vertices.size());
    for (int i = 0; i < 200; ++i)
        model.vertices.emplace_back(-5.0f + 0.05f * i, 0.0f, 10.0f);
    for (int i = 0; i + 2 < 200; ++i)
        model.faces.push_back(i % 2 ? Mesh::Face(base + i + 2, base + i + 1, base + i)
                                    : Mesh::Face(base + i, base + i + 1, base + i + 2));
    const KDtree tree(model.vertices);
    Mesh* r = reinterpret_cast<Mesh*>(1);
    const std::string out = quietly([&] { r = rebuildUndercutModel(&model, &tree, kTowardViewer, "", ""); });
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(occurrences(out, "AFT Triangulation"), 10) << out;
    EXPECT_NE(out.find("runs through only"), std::string::npos) << out;
    EXPECT_NE(out.find("could not be rebuilt"), std::string::npos);
}

TEST(RebuildUndercutModel, RefusesWhatItCannotProcess) {
    Mesh model = plateUnderCap();
    const KDtree tree(model.vertices);
    Mesh points = spherePoints(100, point(), 1.0f);
    const KDtree pointsTree(points.vertices);
    Mesh flat = makeGrid(4);
    for (point& p : flat.vertices)
        p = point(p[0], 0.0f, p[1]);
    for (Mesh::Face& f : flat.faces)
        std::swap(f[1], f[2]);  // turned away from the viewer at -y
    const KDtree flatTree(flat.vertices);
    Mesh collapsed = makeGrid(2);
    for (point& p : collapsed.vertices)
        p = point(1, 1, 1);
    const KDtree collapsedTree(collapsed.vertices);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Mesh* model;
        const KDtree* tree;
        point direction;
        const char* message;
    } cases[] = {
        {"no model", nullptr, &tree, kTowardViewer, "no model"},
        {"no tree", &model, nullptr, kTowardViewer, "no model"},
        {"no faces", &points, &pointsTree, kTowardViewer, "no model"},
        {"zero direction", &model, &tree, point(0, 0, 0), "direction"},
        {"direction not a number", &model, &tree, point(nan, -1, 0), "direction"},
        {"edges without length", &collapsed, &collapsedTree, kTowardViewer, "length"},
        {"nothing visible", &flat, &flatTree, kTowardViewer, "visible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* r = reinterpret_cast<Mesh*>(1);
        const std::string out =
            quietly([&] { r = rebuildUndercutModel(c.model, c.tree, c.direction, "", ""); }, false);
        EXPECT_EQ(r, nullptr);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST_F(PoissonSurface, RebuildWallsTheUndercutFromTheCapDownToThePlate) {
    Mesh model = plateUnderCap();
    const KDtree tree(model.vertices);
    std::unique_ptr<Mesh> r;
    quietly(
        [&] {
            r.reset(rebuildUndercutModel(&model, &tree, kTowardViewer, dir_.file("in.ply"),
                                         dir_.file("out.ply")));
        },
        false);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->faces.empty());

    // The points the surface was rebuilt through stay in the input file: a curtain hangs from the cap's
    // rim (y = -1.25, radius 1) toward the plate, and nothing hidden under the cap is among them.
    std::unique_ptr<Mesh> points;
    quietly([&] { points.reset(Mesh::load(dir_.file("in.ply").c_str())); }, false);
    ASSERT_TRUE(points);
    int wall = 0, underCap = 0;
    for (const point& p : points->vertices) {
        const float radial = std::hypot(p[0], p[2]);
        if (p[1] > -1.2f && p[1] < -0.4f && radial > 0.8f && radial < 1.2f) ++wall;
        if (p[1] > -1.0f && radial < 0.6f) ++underCap;
    }
    EXPECT_GT(wall, 100);
    EXPECT_EQ(underCap, 0);

    // Turned like the model: the top of the cap faces the viewer.
    const KDtree resultTree(r->vertices);
    const int top = resultTree.nearest_index(point(0.0f, -1.5f, 0.0f).data());
    ASSERT_GE(top, 0);
    EXPECT_LT(r->normals[top][1], -0.5f);
}
