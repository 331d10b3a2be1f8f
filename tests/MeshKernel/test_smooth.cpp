// Laplacian smoothing: which vertices move and where, Taubin pairs, the band mode, point clouds and the
// caches left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "MeshKernel/lmsmooth.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

constexpr int kGrid = 8;

// A grid of (kGrid+1)^2 vertices with a deterministic ripple in z on every vertex, border included,
// so that every vertex allowed to move does move.
Mesh rippledGrid() {
    Mesh m = fixtures::makeGrid(kGrid);
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        m.vertices[v][2] = 0.05f * std::sin(float(v) * 1.7f) + 0.02f * std::cos(float(v) * 0.3f);
    return m;
}

// Graph distance of grid vertex v to the border: the grid's diagonals run one way only, so a ring
// step changes each coordinate by at most one.
int ringOf(std::size_t v) {
    const int i = int(v) % (kGrid + 1), j = int(v) / (kGrid + 1);
    return std::min({i, j, kGrid - i, kGrid - j});
}

float meanRadius(const Mesh& m) {
    double sum = 0;
    for (const point& p : m.vertices)
        sum += len(p);
    return float(sum / double(m.vertices.size()));
}

// Normals are sums of atomic additions, so two computations may differ in the last bits.
void expectNormalsNear(const std::vector<point>& a, const std::vector<point>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t v = 0; v < a.size(); ++v)
        EXPECT_LT(dist(a[v], b[v]), 1e-5f) << "vertex " << v;
}

bool allFinite(const Mesh& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(), [](const point& p) { return isFinite(p); });
}

struct MoveCase {
    const char* name;
    bool holdBoundary;
    bool selectedOnly;
    bool band;
    int bandRings;
    std::function<bool(std::size_t)> selected;  // the caller's selection; null for none
    std::function<bool(std::size_t)> moves;
};

class WhichVerticesMove : public testing::TestWithParam<MoveCase> {};

TEST_P(WhichVerticesMove, OthersKeepTheirPositionsExactlyAndTheSelectionIsKept) {
    const MoveCase& c = GetParam();
    Mesh m = rippledGrid();
    const std::size_t nv = m.vertices.size();
    if (c.selected) {
        // One bit short of the vertex count: the missing bit counts as clear.
        m.vertex_selection.resize(nv - 1);
        for (std::size_t v = 0; v + 1 < nv; ++v)
            m.vertex_selection.set(v, c.selected(v));
    }
    const BitList selectionBefore = m.vertex_selection;
    const Mesh before = m;

    EXPECT_EQ(lmsmooth(&m, 3, true, false, c.holdBoundary, c.selectedOnly, c.band, c.bandRings, 1.0f), &m);

    for (std::size_t v = 0; v < nv; ++v)
        EXPECT_EQ(m.vertices[v] != before.vertices[v], c.moves(v)) << "vertex " << v;
    if (c.band && c.bandRings > 0 && c.selected) {
        // Put back with one bit per vertex.
        BitList expected = selectionBefore;
        expected.resize(nv);
        EXPECT_EQ(m.vertex_selection, expected);
    } else {
        EXPECT_EQ(m.vertex_selection, selectionBefore);
    }
    EXPECT_TRUE(m.flags.empty());
}

const auto kAll = [](std::size_t) { return true; };
const auto kInterior = [](std::size_t v) { return ringOf(v) > 0; };
const auto kLowerHalf = [](std::size_t v) { return v < std::size_t((kGrid + 1) * (kGrid / 2)); };

INSTANTIATE_TEST_SUITE_P(
    Switches, WhichVerticesMove,
    testing::Values(MoveCase{"Free", false, false, false, 0, nullptr, kAll},
                    MoveCase{"HoldBoundary", true, false, false, 0, nullptr, kInterior},
                    // The last vertex lies in the upper half, so the short selection is not tested here.
                    MoveCase{"SelectedOnly", false, true, false, 0, kLowerHalf, kLowerHalf},
                    MoveCase{"SelectedOnlyShortSelection", false, true, false, 0, kAll,
                             [](std::size_t v) { return v + 1 < std::size_t((kGrid + 1) * (kGrid + 1)); }},
                    // The band overrides both switches: the border slides, the caller's selection waits.
                    MoveCase{"BandOfTwoRings", true, false, true, 2, kLowerHalf,
                             [](std::size_t v) { return ringOf(v) <= 2; }},
                    MoveCase{"BandWithoutSelection", false, false, true, 1, nullptr,
                             [](std::size_t v) { return ringOf(v) <= 1; }},
                    MoveCase{"BandOfNoRingsIsNoBand", true, true, true, 0, kLowerHalf,
                             [](std::size_t v) { return kLowerHalf(v) && ringOf(v) > 0; }},
                    MoveCase{"BandSwitchedOff", true, false, false, 3, kLowerHalf, kInterior}),
    [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(Umbrella, BorderVerticesFollowTheirBorderNeighboursOnly) {
    // A flat 4 x 4 grid with its interior lifted: the border ignores the interior and stays flat.
    Mesh m = fixtures::makeGrid(4);
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        const int i = int(v) % 5, j = int(v) / 5;
        if (std::min({i, j, 4 - i, 4 - j}) > 0) m.vertices[v][2] = 1.0f;
    }
    const Mesh before = m;
    umbrella(&m, 1.0f, false, false, false);

    // Vertex 2 lies mid-way along the bottom edge between vertices 1 and 3.
    EXPECT_EQ(m.vertices[2], (before.vertices[1] + before.vertices[3]) / 2.0f);
    for (int v : {0, 1, 3, 4, 5, 10, 15, 20, 24})
        EXPECT_EQ(m.vertices[v][2], 0.0f) << "vertex " << v;
    // The centre's neighbours are all lifted and lie symmetrically about it: it stays.
    EXPECT_EQ(m.vertices[12], before.vertices[12]);
}

struct SwitchCase {
    bool moveBoundary, moveInterior;
};

class Umbrella2Switches : public testing::TestWithParam<SwitchCase> {};

TEST_P(Umbrella2Switches, MoveOnlyTheSwitchedKindOfVertex) {
    const SwitchCase c = GetParam();
    Mesh m = rippledGrid();
    const Mesh before = m;
    umbrella2(&m, 0.5f, c.moveBoundary, c.moveInterior, false, false);
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        const bool border = ringOf(v) == 0;
        EXPECT_EQ(m.vertices[v] != before.vertices[v], border ? c.moveBoundary : c.moveInterior) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, Umbrella2Switches,
                         testing::Values(SwitchCase{false, false}, SwitchCase{true, false},
                                         SwitchCase{false, true}, SwitchCase{true, true}));

TEST(Umbrella, VertexWithoutNeighboursAndDegenerateFacesStayFinite) {
    // Vertex 4 belongs to no face; faces 1 and 2 are degenerate (a repeated corner, a zero-length edge).
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}},
                                {{0, 1, 2}, {1, 1, 2}, {1, 3, 2}});
    lmsmooth(&m, 5, true, true, false, false, false, 0, 1.0f);
    EXPECT_TRUE(allFinite(m));
    EXPECT_EQ(m.vertices[4], point(5, 5, 5));
    for (const point& n : m.normals)
        EXPECT_TRUE(isFinite(n));
}

TEST(Umbrella, TangentialStepKeepsEveryVertexInItsTangentPlane) {
    Mesh m = fixtures::makeGrid(6);
    for (point& p : m.vertices)
        p[2] = 0.3f * std::exp(-8.0f * (dist2(p, point(0.5f, 0.5f, 0.0f))));
    m.need_normals();
    const Mesh before = m;

    umbrella(&m, 1.0f, false, false, true);
    float largestAlongNormal = 0;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        largestAlongNormal = std::max(largestAlongNormal,
                                      std::fabs(dot(m.vertices[v] - before.vertices[v], before.normals[v])));
    EXPECT_LT(largestAlongNormal, 1e-6f);

    Mesh plain = before;
    umbrella(&plain, 1.0f, false, false, false);
    float plainAlongNormal = 0;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        plainAlongNormal = std::max(
            plainAlongNormal, std::fabs(dot(plain.vertices[v] - before.vertices[v], before.normals[v])));
    EXPECT_GT(plainAlongNormal, 1e-3f);
}

TEST(Lmsmooth, TaubinIterationIsAShrinkingThenAnInflatingStep) {
    Mesh driven = fixtures::makeSphere(2);
    Mesh stepped = driven;
    lmsmooth(&driven, 1, true, false, false, false, false, 0, 1.0f);
    umbrella(&stepped, 0.33f, false, false, false);
    umbrella(&stepped, -0.331f, false, false, false);
    EXPECT_EQ(driven.vertices, stepped.vertices);
}

TEST(Lmsmooth, TaubinShrinksLessThanPlainLaplacian) {
    Mesh taubin = fixtures::makeSphere(2);
    Mesh plain = taubin;
    // Add a ripple so that both have something to smooth.
    for (std::size_t v = 0; v < taubin.vertices.size(); ++v) {
        const float s = 1.0f + 0.05f * std::sin(float(v) * 2.3f);
        taubin.vertices[v] *= s;
        plain.vertices[v] *= s;
    }
    lmsmooth(&taubin, 10, true, false, false, false, false, 0, 1.0f);
    lmsmooth(&plain, 10, false, false, false, false, false, 0, 0.33f);
    EXPECT_GT(meanRadius(taubin), 0.97f);
    EXPECT_LT(meanRadius(plain), meanRadius(taubin) - 0.02f);
}

TEST(Lmsmooth, ZeroIterationsRefreshNormalsAndBoundsOnly) {
    Mesh m = rippledGrid();
    m.need_bounding_box();
    m.need_bounding_sphere();
    m.normals.assign(m.vertices.size(), point(0, 1, 0));
    const Mesh before = m;
    const std::string out =
        kernelMessages([&] { lmsmooth(&m, 0, true, false, false, false, false, 0, 1.0f); });
    EXPECT_NE(out.find("Smoothing mesh... "), std::string::npos);
    EXPECT_NE(out.find("Done.\n"), std::string::npos);
    EXPECT_EQ(m.vertices, before.vertices);
    Mesh fresh = before;
    fresh.need_normals(true);
    expectNormalsNear(m.normals, fresh.normals);
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    EXPECT_EQ(lmsmooth(nullptr, 1, true, false, false, false, false, 0, 1.0f), nullptr);
}

// Every operation that moves vertices leaves normals of the new shape and no curvatures or areas of
// the old one.
class StaleCaches : public testing::TestWithParam<std::function<void(Mesh*)>> {};

TEST_P(StaleCaches, NoneSurviveASmoothingCall) {
    Mesh m = rippledGrid();
    m.need_normals();
    m.need_pointareas();
    m.need_curvatures();
    m.need_bounding_box();
    GetParam()(&m);
    Mesh fresh = m;
    fresh.need_normals(true);
    expectNormalsNear(m.normals, fresh.normals);
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.principal_dir1.empty());
    EXPECT_FALSE(m.bounding_box.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StaleCaches,
    testing::Values([](Mesh* m) { lmsmooth(m, 2, true, false, false, false, false, 0, 1.0f); },
                    [](Mesh* m) { umbrella_smooth(m, 2, true, true, true, false); },
                    [](Mesh* m) { umbrella(m, 0.5f, false, false, true); },
                    [](Mesh* m) { umbrella2(m, 0.5f, true, true, false, false); },
                    [](Mesh* m) { umbrellaCloud(m, 0.5f, false); }));

TEST(UmbrellaSmooth, TaubinPairsWithBoundaryAndInteriorSwitches) {
    Mesh driven = rippledGrid();
    Mesh stepped = driven;
    umbrella_smooth(&driven, 2, true, false, true, false);
    for (int k = 0; k < 2; ++k) {
        umbrella2(&stepped, 0.33f, false, true, false, false);
        umbrella2(&stepped, -0.331f, false, true, false, false);
    }
    EXPECT_EQ(driven.vertices, stepped.vertices);
    for (std::size_t v = 0; v < driven.vertices.size(); ++v)
        if (ringOf(v) == 0) {
            EXPECT_EQ(driven.vertices[v], rippledGrid().vertices[v]);
        }
}

TEST(UmbrellaCloud, NeedsFourListedNeighbours) {
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 2, 2}}, {});
    const Mesh before = m;
    // Vertex 5 has no list at all: the lists stop short of the vertex count.
    m.vertex_neighbors = {{1, 2, 3, 4}, {0, 2, 3}, {}, {}, {}};
    umbrellaCloud(&m, 1.0f, false);
    EXPECT_EQ(m.vertices[0], point(0.5f, 0.5f, 0.5f));
    for (int v = 1; v < 6; ++v)
        EXPECT_EQ(m.vertices[v], before.vertices[v]) << "vertex " << v;
}

TEST(UmbrellaCloud, TangentialStepWithoutNormalsComputesThem) {
    Mesh m = fixtures::makeGrid(4);
    m.faces.clear();
    m.vertices[12][2] = 0.2f;
    m.vertex_neighbors.assign(m.vertices.size(), {6, 7, 8, 11, 13, 16, 17, 18});
    umbrellaCloud(&m, 1.0f, true);
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_TRUE(allFinite(m));
}

TEST(LmsmoothCloud, FewerThanFourPointsStay) {
    for (int n = 1; n <= 3; ++n) {
        Mesh m;
        for (int i = 0; i < n; ++i)
            m.vertices.emplace_back(float(i), float(i * i), 0.5f * float(i));
        const Mesh before = m;
        lmsmooth(&m, 5, true, true, false, false, false, 0, 1.0f);
        EXPECT_EQ(m.vertices, before.vertices) << n << " points";
        EXPECT_TRUE(m.vertex_neighbors.empty());
    }
}

TEST(LmsmoothCloud, SmoothsInTangentialTaubinPairsWhateverTheSwitches) {
    // A jittered planar cloud: tangential motion keeps every point in the plane z = 0.
    Mesh cloud = fixtures::makeGrid(6);
    cloud.faces.clear();
    for (std::size_t v = 0; v < cloud.vertices.size(); ++v) {
        cloud.vertices[v][0] += 0.03f * std::sin(float(v) * 1.3f);
        cloud.vertices[v][1] += 0.03f * std::cos(float(v) * 2.1f);
    }
    const Mesh before = cloud;
    Mesh other = cloud;
    lmsmooth(&cloud, 2, true, true, false, false, false, 0, 1.0f);
    other.vertex_selection.resize(other.vertices.size());
    lmsmooth(&other, 2, false, false, true, true, true, 3, 5.0f);

    EXPECT_EQ(cloud.vertices, other.vertices);
    EXPECT_NE(cloud.vertices, before.vertices);
    for (const point& p : cloud.vertices)
        EXPECT_NEAR(p[2], 0.0f, 1e-6f);
    EXPECT_TRUE(cloud.vertex_neighbors.empty());
    EXPECT_EQ(cloud.normals.size(), cloud.vertices.size());
}

}  // namespace
