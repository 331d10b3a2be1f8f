// Framework TAD arms on arm definitions built in code: the taper of the sweep samples, the build values
// by scheme, the neck values, which definitions are used, which ring and sweep each kind of arm is made
// of, and sections measured on polygonised arms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/tadarms.h"
#include "builders/frameworkconstructors/tadrings.h"
#include "debug_capture.h"
#include "mesh_checks.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::vec2;

constexpr double kCell = 0.12;

// Samples every 0.025 along the x axis over the given length.
std::vector<point> straightSamples(float length) {
    std::vector<point> s;
    const int count = int(std::lround(length / 0.025f));
    for (int k = 0; k <= count; ++k)
        s.emplace_back(float(k) * length / float(count), 0.0f, 0.0f);
    return s;
}

// The first ring at the origin with its axis along z; the path's up vectors are the ring axis unless
// given.
Mesh toFramework(std::vector<point> path, const point& end, const point& up = {0, 0, 1}) {
    Mesh m;
    m.frame_origin = point(0, 0, 0);
    m.frame_axis_x = point(1, 0, 0);
    m.frame_axis_y = point(0, 0, 1);
    m.vertices = std::move(path);
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        m.colors.emplace_back(up[0], up[1], up[2]);
    m.reference_point = end;
    return m;
}

// An arm to a second TAD at E with the same ring axis; the fourth extra colour entry is not read.
Mesh toTad(std::vector<point> path, const point& E, const point& up = {0, 0, 1}) {
    Mesh m = toFramework(std::move(path), point(0, 0, 0), up);
    m.reference_point = point();
    m.colors.emplace_back(E[0], E[1], E[2]);
    m.colors.emplace_back(1.0f, 0.0f, 0.0f);
    m.colors.emplace_back(0.0f, 0.0f, 1.0f);
    m.colors.emplace_back(0.0f, -1.0f, 0.0f);
    return m;
}

std::vector<point> along(float from, float to, float step) {
    std::vector<point> path;
    for (float x = from; x <= to + 1e-4f; x += step)
        path.emplace_back(x, 0.0f, 0.0f);
    return path;
}

// Extents across y and z of the vertices in the slab of half a cell around x.
struct Section {
    float width = 0, thickness = 0, centre = 0;  // centre: across y
    int vertices = 0;
};
Section sectionAt(const Mesh& mesh, float x) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    Section s;
    for (const point& v : mesh.vertices) {
        if (std::abs(v[0] - x) > float(kCell) / 2) continue;
        ++s.vertices;
        for (int a = 0; a < 2; ++a)
            lo[a] = std::min(lo[a], v[a + 1]), hi[a] = std::max(hi[a], v[a + 1]);
    }
    if (s.vertices > 0) s.width = hi[0] - lo[0], s.thickness = hi[1] - lo[1], s.centre = (lo[0] + hi[0]) / 2;
    return s;
}

// Visits every point of a regular grid over the node's box.
template <class F>
void forGrid(const meshkernel::SDF_Base* node, double step, F&& visit) {
    const meshkernel::SDF_Bounds b = node->getBounds();
    for (double x = b.min[0] - 0.5; x <= b.min[0] + b.size[0] + 0.5; x += step)
        for (double y = b.min[1] - 0.5; y <= b.min[1] + b.size[1] + 0.5; y += step)
            for (double z = b.min[2] - 0.5; z <= b.min[2] + b.size[2] + 0.5; z += step)
                visit(dpoint(x, y, z));
}

TEST(TadArmTaper, ScalesAlongTheSamplesFollowTheProfile) {
    // W 2.2, H 1.5 to Wend 3.0, Hend 1.2: o is read back from the width scale and checked on the height.
    const float W = 2.2f, H = 1.5f, Wend = 3.0f, Hend = 1.2f;
    const struct {
        const char* what;
        float length, taper;
        bool power;
        float station;  // along the path
        float o;        // the profile's value there
    } cases[] = {
        {"10 mm, T 1.5: constant before 8.5", 10, 1.5f, true, 8.0f, 0},
        {"10 mm, T 1.5: the taper starts at 8.5", 10, 1.5f, true, 8.5f, 0},
        {"10 mm, power: a quarter in", 10, 1.5f, true, 8.875f, 1.0f / 28.0f},
        {"10 mm, power: halfway", 10, 1.5f, true, 9.25f, 0.5f},
        {"10 mm, power: the end size at the end", 10, 1.5f, true, 10.0f, 1},
        {"10 mm, rational: halfway", 10, 1.5f, false, 9.25f, 0.375f},
        {"10 mm, rational: the end size at the end", 10, 1.5f, false, 10.0f, 1},
        {"10 mm, T 2.5: constant before 7.5", 10, 2.5f, true, 7.4f, 0},
        {"10 mm, T 2.5: halfway", 10, 2.5f, true, 8.75f, 0.5f},
        {"3 mm: constant before 0.4", 3, 1.5f, true, 0.3f, 0},
        {"3 mm, power: linear from 0.4, a quarter in", 3, 1.5f, true, 1.05f, 0.25f},
        {"3 mm, power: linear, halfway", 3, 1.5f, true, 1.7f, 0.5f},
        {"3 mm, power: the end size at the end", 3, 1.5f, true, 3.0f, 1},
        {"3 mm, rational: halfway", 3, 1.5f, false, 1.7f, 0.375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<point> samples = straightSamples(c.length);
        const std::vector<vec2> scales = taperScales(samples, c.taper, W, H, Wend, Hend, c.power);
        ASSERT_EQ(scales.size(), samples.size());
        const std::size_t k = std::size_t(std::lround(c.station / 0.025f));
        EXPECT_NEAR(scales[k][0], (W + c.o * (Wend - W)) / W, 1e-4);
        EXPECT_NEAR(scales[k][1], (H + c.o * (Hend - H)) / H, 1e-4);
        for (std::size_t i = 1; i < scales.size(); ++i)
            ASSERT_GE(scales[i][0], scales[i - 1][0]) << i;
    }
}

TEST(TadArmTaper, PathsWithoutRoomToTaperKeepTheirSection) {
    const struct {
        const char* what;
        std::vector<point> samples;
    } cases[] = {
        {"no sample", {}},
        {"one sample", {{1, 2, 3}}},
        {"all samples within the first 0.4", straightSamples(0.3f)},
        {"a path of 0.4 exactly", straightSamples(0.4f)},
        {"samples on one point", std::vector<point>(5, point(1, 1, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool power : {true, false}) {
            const std::vector<vec2> scales = taperScales(c.samples, 1.5f, 2.2f, 1.5f, 3.0f, 1.2f, power);
            ASSERT_EQ(scales.size(), c.samples.size());
            for (const vec2& s : scales) {
                EXPECT_EQ(s[0], 1.0f);
                EXPECT_EQ(s[1], 1.0f);
            }
        }
    }
    // A section without thickness keeps its height scale instead of dividing by zero.
    for (const vec2& s : taperScales(straightSamples(10), 1.5f, 2.2f, 0.0f, 3.0f, 1.4f, true)) {
        EXPECT_TRUE(std::isfinite(s[0]));
        EXPECT_EQ(s[1], 1.0f);
    }
}

TEST(TadArmValues, WidthTaperAndEndSizesByScheme) {
    const struct {
        float width, height;
        int scheme;
        FrameworkTadArmValues expected;  // W, H, T, Wend, Hend
    } cases[] = {
        {2.0f, 1.5f, 34, {2.2f, 1.5f, 1.5f, 1.5f, 1.6f}},  // clamped up; narrow arms end at 1.5
        {3.5f, 1.5f, 34, {3.2f, 1.5f, 1.5f, 3.2f, 1.6f}},  // clamped down; wide arms keep their width
        {2.3f, 1.5f, 1, {2.3f, 1.5f, 1.5f, 1.5f, 1.6f}},
        {2.6f, 1.5f, 1, {2.6f, 1.5f, 1.5f, 2.6f, 1.6f}},
        {2.4f, 1.5f, 50, {2.4f, 1.5f, 1.5f, 2.4f, 1.6f}},
        {2.6f, 1.2f, 5, {2.6f, 1.2f, 2.5f, 3.0f, 1.2f}},  // end size set: Hend = H above 1.0
        {2.6f, 0.9f, 5, {2.6f, 0.9f, 2.5f, 3.0f, 1.4f}},  // ... else 1.4
        {2.6f, 1.0f, 45, {2.6f, 1.0f, 2.5f, 3.0f, 1.4f}},
        {2.3f, 1.5f, 17, {2.3f, 1.5f, 2.5f, 1.5f, 1.6f}},  // long taper only
        {2.3f, 1.5f, 25, {2.3f, 1.5f, 2.5f, 1.5f, 1.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "width " << c.width << " height " << c.height << " scheme " << c.scheme);
        const FrameworkTadArmValues v = frameworkTadArmValues(c.width, c.height, c.scheme);
        EXPECT_FLOAT_EQ(v.width, c.expected.width);
        EXPECT_FLOAT_EQ(v.height, c.expected.height);
        EXPECT_FLOAT_EQ(v.taperLength, c.expected.taperLength);
        EXPECT_FLOAT_EQ(v.endWidth, c.expected.endWidth);
        EXPECT_FLOAT_EQ(v.endHeight, c.expected.endHeight);
    }
    // The borders of the end size set and of the long taper.
    const int endSizes[] = {2, 9, 32, 33, 39, 41, 43, 49};
    const int longTaperOnly[] = {16, 18, 24, 26};
    const int neither[] = {0, 1, 10, 15, 19, 23, 27, 31, 34, 38, 42, 50};
    for (const int s : endSizes) {
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).endWidth, 3.0f) << s;
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).taperLength, 2.5f) << s;
    }
    for (const int s : longTaperOnly) {
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).endWidth, 1.5f) << s;
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).taperLength, 2.5f) << s;
    }
    for (const int s : neither) {
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).endWidth, 1.5f) << s;
        EXPECT_FLOAT_EQ(frameworkTadArmValues(2.2f, 1.5f, s).taperLength, 1.5f) << s;
    }
}

TEST(TadArmNeck, ValuesAndRingsTooSmallForANeck) {
    const struct {
        float r, W;
        bool defined;
        float c, d, e;
    } cases[] = {
        {2.0f, 3.2f, true, 2.7f, 1.5232f, 1.7419f},
        {2.15f, 2.2f, true, 2.2f, 2.3922f, 1.4554f},
        {1.1f, 2.2f, false, 0, 0, 0},  // half the width: no length left
        {1.0f, 2.2f, false, 0, 0, 0},  // below: the root of a negative number
        {0.0f, 3.2f, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " W " << c.W);
        const std::optional<TadArmNeck> neck = tadArmNeck(c.r, c.W);
        ASSERT_EQ(neck.has_value(), c.defined);
        if (!neck) continue;
        EXPECT_NEAR(neck->offset, c.c, 1e-4);
        EXPECT_NEAR(neck->length, c.d, 1e-4);
        EXPECT_NEAR(neck->halfWidth, c.e, 1e-4);
    }
}

TEST(FrameworkTadArms, DefinitionsWhoseCountsDoNotFitTheirKindAreSkipped) {
    Mesh good = toFramework(along(3, 8, 1), {10, 0, 0});
    const auto withColours = [&](std::size_t m) {
        Mesh d = good;
        d.colors.resize(m, meshkernel::Color(0.0f, 0.0f, 1.0f));
        return d;
    };
    Mesh noVertices = good;
    noVertices.vertices.clear();
    const std::size_t n = good.vertices.size();
    const struct {
        const char* what;
        Mesh definition;
        bool null;
    } cases[] = {
        {"a null definition", {}, true},
        {"no colours", withColours(0), false},
        {"colours without vertices", noVertices, false},
        {"fewer colours than vertices", withColours(n - 1), false},
        {"one more colour than vertices", withColours(n + 1), false},
        {"two more colours than vertices", withColours(n + 2), false},
    };
    meshkernel::SDFGarbageCollector nodes;
    meshkernel::SDF_union* goodAlone = makeFrameworkTadArms(nodes, {&good}, {}, 2.2f, 0, 2.0f, 1.5f, 34);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh definition = c.definition;
        Mesh* pointer = c.null ? nullptr : &definition;
        {
            DebugCapture capture;
            const meshkernel::SDF_union* alone =
                makeFrameworkTadArms(nodes, {pointer}, {}, 2.2f, 0, 2.0f, 1.5f, 34);
            EXPECT_FALSE(alone->hasChildren());
            EXPECT_EQ(alone->distance(dpoint(5, 0, 0)), 1.0);
            EXPECT_EQ(debugLines().filter(QStringLiteral("skip arm definition")).size(), 1)
                << debugLines().join('\n').toStdString();
        }
        // Beside a usable definition the skipped one adds nothing.
        const meshkernel::SDF_union* both =
            makeFrameworkTadArms(nodes, {pointer, &good}, {}, 2.2f, 0, 2.0f, 1.5f, 34);
        const meshkernel::SDF_Bounds a = both->getBounds(), b = goodAlone->getBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.min[i], b.min[i]);
            EXPECT_EQ(a.size[i], b.size[i]);
        }
        for (const dpoint& p : {dpoint(0, 0, 0), dpoint(5, 0, 0), dpoint(5, 1.05, 0), dpoint(9.9, 0, 0)})
            EXPECT_EQ(both->distance(p), goodAlone->distance(p));
    }
    EXPECT_FALSE(makeFrameworkTadArms(nodes, {}, {}, 2.2f, 0, 2.0f, 1.5f, 34)->hasChildren());
}

// Arms to the framework are a ring and a tapered sweep: which ring (with or without neck) and which
// profile each variant takes, checked against the builders they name on a grid around the arm.
TEST(FrameworkTadArms, ArmsToTheFrameworkAreTheRingAndTaperedSweepTheyName) {
    const float width = 2.2f, H = 1.5f;
    const struct {
        const char* what;
        Mesh definition;
        std::vector<point> ringParameters;  // one custom ring when given
        int scheme;
        bool neck, power;
    } cases[] = {
        {"normal: ring with neck, power profile",
         toFramework(along(3, 10, 1), {12, 0, 0}),
         {},
         34,
         true,
         true},
        {"normal, scheme 45: ring with neck, rational profile",
         toFramework(along(3, 10, 1), {12, 0, 0}),
         {},
         45,
         true,
         false},
        {"short: plain ring, rational profile",
         toFramework({{2.2f, 0, 0}, {2.6f, 0, 0}}, {3.5f, 0, 0}),
         {},
         34,
         false,
         false},
        {"normal with a ring smaller than half the arm: the ring alone",
         toFramework(along(3, 10, 1), {12, 0, 0}),
         {{1.0f, 0.6f, 1.5f}},
         34,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh definition = c.definition;
        meshkernel::SDFGarbageCollector nodes;
        const std::vector<Mesh*> definitions{&definition};
        DebugCapture capture;
        const meshkernel::SDF_union* arms =
            makeFrameworkTadArms(nodes, definitions, c.ringParameters, width, 0, 3.0f, H, c.scheme);
        const FrameworkTadArmValues v = frameworkTadArmValues(width, H, c.scheme);
        const RingValues ring = frameworkRingValues(0, 1, c.ringParameters, 0, 3.0f, H);
        const RingEnd end = firstRingEnd(definition);
        meshkernel::SDF_Base* expectedRing;
        if (c.neck) {
            const std::optional<TadArmNeck> neck = tadArmNeck(ring.r, v.width);
            ASSERT_TRUE(neck);
            expectedRing = makeTadRingWithNeck(end, ring.r, ring.h, neck->offset, neck->length,
                                               neck->halfWidth, H, nodes);
        } else {
            expectedRing = makeTadRingBody(end, ring.r, ring.h, nodes);
        }
        const meshkernel::SDF_Base* expectedSweep = makeTaperedArmSweep(
            definition, end, v.taperLength, v.width, H, v.endWidth, v.endHeight, nodes, c.power);
        int compared = 0, differing = 0;
        forGrid(arms, 0.2, [&](const dpoint& p) {
            const double got = arms->distance(p);
            differing +=
                !std::isfinite(got) || got != std::min(expectedRing->distance(p), expectedSweep->distance(p));
            ++compared;
        });
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(differing, 0);
        const bool logged = !debugLines().filter(QStringLiteral("neck")).isEmpty();
        EXPECT_EQ(logged, !c.ringParameters.empty());
    }
}

// Sections of polygonised arms: the arm's width across y and its thickness along the up vector, and the
// rings at their centres. The short arms' vertices lie off the line between their ends, which their
// straight paths do not follow.
TEST(FrameworkTadArms, SectionsOfPolygonisedArmsWithinACell) {
    struct Station {
        float x, width, thickness, centre = 0;
    };
    const struct {
        const char* what;
        Mesh definition;
        float armsWidth, H;
        int scheme;
        std::vector<Station> stations;
    } cases[] = {
        // Taper over the last 1.5 of 9.6 (from 2.4 to 12): to 1.5 wide, 2 (1.6 / 1.5) 0.55 + 0.4 thick.
        {"normal to the framework, scheme 34, width 2.0",
         toFramework(along(3, 10, 1), {12, 0, 0}),
         2.0f,
         1.5f,
         34,
         {{6, 2.2f, 1.5f}, {10.3f, 2.2f, 1.5f}, {11.95f, 1.5f, 1.5733f}}},
        // End size set with H 1.2: to 3.0 wide at an unchanged thickness, taper over the last 2.5.
        {"normal to the framework, scheme 5, width 3.5",
         toFramework(along(3, 10, 1), {12, 0, 0}),
         3.5f,
         1.2f,
         5,
         {{6, 3.2f, 1.2f}, {9.0f, 3.2f, 1.2f}, {11.95f, 3.0f, 1.2f}}},
        // Up vectors along y: the arm lies W wide along z and H thick along y.
        {"up vectors across the ring axis",
         toFramework(along(3, 10, 1), {12, 0, 0}, {0, 1, 0}),
         2.6f,
         1.5f,
         34,
         {{6, 1.5f, 2.6f}}},
        // Straight from x 1.75 to 3.5; linear taper from 2.15 to the end: halfway o = 0.5, to 2.6 wide and
        // 2 (1.15 / 0.9) 0.25 + 0.4 thick.
        {"short to the framework, scheme 45",
         toFramework({{2.2f, 0.8f, 0}, {3.2f, 0, 0}}, {3.5f, 0, 0}),
         2.2f,
         0.9f,
         45,
         {{2.825f, 2.6f, 1.0389f}}},
        {"short between two TADs",
         toTad({{2.2f, 0.8f, 0}, {2.8f, 0.8f, 0}}, {5, 0, 0}),
         2.4f,
         1.5f,
         34,
         {{2.5f, 2.4f, 1.5f}, {0.0f, 4.0f, 1.5f}, {5.0f, 4.0f, 1.5f}}},
        {"normal between two TADs",
         toTad(along(4, 10, 1), {14, 0, 0}),
         3.0f,
         1.5f,
         34,
         {{7, 3.0f, 1.5f}, {-1.0f, 2 * std::sqrt(3.0f), 1.5f}, {15.0f, 2 * std::sqrt(3.0f), 1.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh definition = c.definition;
        meshkernel::SDFGarbageCollector nodes;
        const meshkernel::SDF_union* arms =
            makeFrameworkTadArms(nodes, {&definition}, {}, c.armsWidth, 0, 3.0f, c.H, c.scheme);
        QString error;
        const std::unique_ptr<Mesh> mesh(polygoniseBody(arms, kCell, &error));
        ASSERT_TRUE(mesh) << error.toStdString();
        EXPECT_EQ(meshchecks::borderEdges(*mesh), 0);
        for (const Station& s : c.stations) {
            SCOPED_TRACE(testing::Message() << "at x " << s.x);
            const Section got = sectionAt(*mesh, s.x);
            ASSERT_GT(got.vertices, 0);
            EXPECT_NEAR(got.width, s.width, kCell);
            EXPECT_NEAR(got.thickness, s.thickness, kCell);
            EXPECT_NEAR(got.centre, s.centre, kCell);
        }
    }
}

TEST(FrameworkTadArms, NormalArmsFollowTheirCurvedPath) {
    // Vertices on an arc of radius 8 in the plane z = 0: each lies on the arm's centre line, half the
    // thickness H deep, for arms of both kinds.
    std::vector<point> arc;
    for (int k = 0; k < 8; ++k) {
        const float t = 0.15f * float(k);
        arc.emplace_back(3.0f + 8.0f * std::sin(t), 8.0f * (1.0f - std::cos(t)), 0.0f);
    }
    const point last = arc.back();
    const struct {
        const char* what;
        Mesh definition;
    } cases[] = {
        {"to the framework", toFramework(arc, last + point(1, 1, 0))},
        {"between two TADs", toTad(arc, last + point(3, 3, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh definition = c.definition;
        meshkernel::SDFGarbageCollector nodes;
        const meshkernel::SDF_union* arms =
            makeFrameworkTadArms(nodes, {&definition}, {}, 2.2f, 0, 2.0f, 1.5f, 34);
        for (const point& v : arc)
            EXPECT_NEAR(arms->distance(dpoint(v[0], v[1], v[2])), -0.75, 0.01) << v[0] << " " << v[1];
    }
}

TEST(FrameworkTadArms, NoSampleOfAGridIsNaN) {
    // Every kind and variant in one call, with custom rings of radius 1 (too small for a neck).
    Mesh definitions[] = {
        toFramework(along(3, 10, 1), {12, 0, 0}),
        toFramework({{2.2f, 0, 0}, {2.6f, 0, 0}}, {3.5f, 0, 0}),
        toTad({{2.0f, 0, 0}, {3.0f, 0, 0}}, {5, 0, 0}),
        toTad(along(4, 10, 1), {14, 0, 0}),
        toFramework({{0, 0, 3.0f}}, {0, 0, 3.0f}),  // its vertex on the ring axis, at its end point
    };
    std::vector<Mesh*> list;
    for (Mesh& d : definitions)
        list.push_back(&d);
    for (const int scheme : {34, 45}) {
        for (const std::vector<point>& rings :
             {std::vector<point>{}, std::vector<point>(list.size(), point(1, 0.6f, 1.5f))}) {
            SCOPED_TRACE(testing::Message() << "scheme " << scheme << " custom rings " << rings.size());
            meshkernel::SDFGarbageCollector nodes;
            const meshkernel::SDF_union* arms =
                makeFrameworkTadArms(nodes, list, rings, 2.2f, 0, 3.0f, 1.5f, scheme);
            int inside = 0, nan = 0;
            forGrid(arms, 0.25, [&](const dpoint& p) {
                const double d = arms->distance(p);
                nan += std::isnan(d);
                inside += d < 0;
            });
            EXPECT_EQ(nan, 0);
            EXPECT_GT(inside, 0);
        }
    }
}

}  // namespace
