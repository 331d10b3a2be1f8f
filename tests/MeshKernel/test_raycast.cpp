// The two ray casters against brute force over every face, their ranges, back faces and hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/intersect.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "MeshKernel/rt/embree_support.h"
#include "MeshKernel/rt/rtCore.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
constexpr unsigned kNoFace = ~0u;

struct Ray {
    point o, d;
    float tMin, tMax;
};

// What a caster must answer, from rayTriangleIntersect on every face: the nearest t with tMin < t < tMax
// (ends included for Embree's own rule) and whether some face is hit well inside its edges and range, so
// that missing it cannot be blamed on rounding.
struct Reference {
    double t = std::numeric_limits<double>::infinity();
    bool clearHit = false;
};

bool faceHit(const Mesh& m, int f, const Ray& r, bool cull, double& t, double& margin) {
    const Mesh::Face& face = m.faces[f];
    const point &a = m.vertices[face[0]], &b = m.vertices[face[1]], &c = m.vertices[face[2]];
    if (cull && dot(dpoint(cross(b - a, c - a)), dpoint(r.d)) >= 0) return false;
    double u, v;
    if (!rayTriangleIntersect(r.o, r.d, a, b, c, t, u, v)) return false;
    margin = std::min({u, v, 1 - u - v});
    return true;
}

Reference bruteForce(const Mesh& m, const Ray& r, bool cull, bool inclusive) {
    Reference ref;
    const double tol = 1e-4 * (1 + std::abs(r.tMin) + std::min(std::abs(double(r.tMax)), 1e3));
    for (int f = 0; f < int(m.faces.size()); ++f) {
        double t, margin;
        if (!faceHit(m, f, r, cull, t, margin)) continue;
        const bool inRange = inclusive ? t >= r.tMin && t <= r.tMax : t > r.tMin && t < r.tMax;
        if (!inRange) continue;
        ref.t = std::min(ref.t, t);
        if (margin > 1e-3 && t > r.tMin + tol && t < r.tMax - tol) ref.clearHit = true;
    }
    return ref;
}

// Random rays from a box around the mesh, every other one aimed at a point of a random face: directions of
// lengths 0.5 to 3, ranges that start at 0 or a
// little further and end before, inside or beyond the mesh.
std::vector<Ray> randomRays(const Mesh& m, int n, unsigned seed) {
    point lo = m.vertices[0], hi = m.vertices[0];
    for (const point& p : m.vertices)
        lo = lo.min(p), hi = hi.max(p);
    const point mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.75f + point(1, 1, 1);
    const float size = len(half);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1), u01(0, 1), len(0.5f, 3);
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        Ray r;
        for (int k = 0; k < 3; ++k)
            r.o[k] = mid[k] + half[k] * u(rng);
        r.d = point(0, 0, 0);
        if (i % 2) {
            const Mesh::Face& f = m.faces[rng() % m.faces.size()];
            const float a = u01(rng), b = u01(rng) * (1 - a);
            r.d = m.vertices[f[0]] * (1 - a - b) + m.vertices[f[1]] * a + m.vertices[f[2]] * b - r.o;
        }
        while (meshkernel::len(r.d) < 0.1f)
            r.d = point(u(rng), u(rng), u(rng));
        r.d *= len(rng) / meshkernel::len(r.d);
        r.tMin = i % 3 == 0 ? 0.0f : 0.1f * size * u01(rng);
        r.tMax = i % 4 == 0 ? 1e30f : r.tMin + 2 * size * u01(rng);
        rays.push_back(r);
    }
    return rays;
}

// Scaled up so that no face of a random ray's path falls under rayTriangleIntersect's absolute
// determinant tolerance.
Mesh scaled(Mesh m, float s) {
    for (point& p : m.vertices)
        p *= s;
    return m;
}

struct NamedMesh {
    const char* name;
    Mesh mesh;
};

std::vector<NamedMesh> testMeshes() {
    return {{"sphere", scaled(fixtures::makeSphere(2), 10)},
            {"L prism", scaled(fixtures::makeLPrism(), 10)},
            {"tetrahedra sharing a vertex", scaled(fixtures::makeTwoTetrahedraSharingVertex(), 10)},
            {"open grid", scaled(fixtures::makeGrid(6), 10)}};
}

// Checks one rtCore answer against brute force: a reported face really lies at the reported t, in range and
// on the counted side, and no face is nearer; a miss leaves no clear hit unfound.
void expectMatches(const Mesh& m, rtCore& rt, const Ray& r, bool cull, const std::string& what) {
    const Reference ref = bruteForce(m, r, cull, false);
    const bool hit = rt.intersect(r.o.data(), r.d.data(), r.tMin, r.tMax, cull);
    if (!hit) {
        EXPECT_FALSE(ref.clearHit) << what << ": missed a face at t = " << ref.t;
        EXPECT_EQ(rt.hitFaceId(), kNoFace) << what;
        EXPECT_EQ(rt.hitDistance(), r.tMax) << what;
        return;
    }
    const unsigned f = rt.hitFaceId();
    const double t = rt.hitDistance();
    ASSERT_LT(f, m.faces.size()) << what;
    const double tol = 1e-4 * (1 + std::abs(t));
    double tf, margin;
    ASSERT_TRUE(faceHit(m, int(f), r, cull, tf, margin)) << what << ": face " << f << " is not on the ray";
    EXPECT_NEAR(t, tf, tol) << what;
    EXPECT_GT(t, r.tMin) << what;
    EXPECT_LT(t, r.tMax) << what;
    EXPECT_GE(t, ref.t - tol) << what << ": a nearer face exists";
}

// One triangle in z = 0, counter-clockwise seen from +z, and a ray down onto it from z = 1.
const Mesh kTriangle = fixtures::makeTriangle();
const point kAbove(0.25f, 0.25f, 1), kDown(0, 0, -1);

}  // namespace

TEST(RtCore, MatchesBruteForceOnRandomRays) {
    for (const NamedMesh& nm : testMeshes()) {
        rtCore rt(&nm.mesh);
        const std::vector<Ray> rays = randomRays(nm.mesh, 400, 7);
        int hits = 0;
        for (std::size_t i = 0; i < rays.size(); ++i)
            for (bool cull : {false, true}) {
                expectMatches(nm.mesh, rt, rays[i], cull,
                              std::string(nm.name) + " ray " + std::to_string(i) + (cull ? " culled" : ""));
                hits += rt.hitFaceId() != kNoFace;
            }
        EXPECT_GT(hits, 100) << nm.name << ": the rays should hit often enough to test something";
    }
}

TEST(RtCore, RangeEndsAreExcludedAndTCountsInDirectionLengths) {
    struct Case {
        const char* name;
        point o, d;
        float tMin, tMax;
        bool hit;
        float t;
    } cases[] = {
        {"inside the range", kAbove, kDown, 0, 2, true, 1},
        // Embree's t may be a unit in the last place off the exact 1 (it is on some processors), so the
        // ends are checked just beside the hit rather than on it.
        {"hit just before tMin is ignored", kAbove, kDown, 1.0001f, 2, false, 0},
        {"hit just beyond tMax is not a hit", kAbove, kDown, 0, 0.9999f, false, 0},
        {"tight range around the hit", kAbove, kDown, 0.999f, 1.001f, true, 1},
        {"direction of length 2 halves t", kAbove, kDown * 2.0f, 0, 2, true, 0.5f},
        {"direction of length 0.5 doubles t", kAbove, kDown * 0.5f, 0, 1e30f, true, 2},
        {"unbounded range", kAbove, kDown, 0, kInf, true, 1},
        {"triangle behind the origin", kAbove, -kDown, 0, 1e30f, false, 0},
        {"negative tMin reaches behind the origin", kAbove, -kDown, -2, 1e30f, true, -1},
        {"ray beside the triangle", point(0.75f, 0.75f, 1), kDown, 0, 1e30f, false, 0},
    };
    rtCore rt(&kTriangle);
    for (const Case& c : cases) {
        EXPECT_EQ(rt.intersect(c.o.data(), c.d.data(), c.tMin, c.tMax, false), c.hit) << c.name;
        EXPECT_EQ(rt.hitFaceId(), c.hit ? 0u : kNoFace) << c.name;
        EXPECT_FLOAT_EQ(rt.hitDistance(), c.hit ? c.t : c.tMax) << c.name;
    }
}

TEST(RtCore, CullingCountsOnlyFacesTurnedTowardsTheOrigin) {
    const Mesh sphere = fixtures::makeSphere(2, 10);
    rtCore rt(&sphere);
    const point centre(0, 0, 0), outside(0.3f, 0.2f, 20), in(0.01f, 0.02f, -1);
    // From inside every face is seen from behind: culling passes through all of them.
    EXPECT_FALSE(rt.intersect(centre.data(), in.data(), 0, 1e30f, true));
    ASSERT_TRUE(rt.intersect(centre.data(), in.data(), 0, 1e30f, false));
    EXPECT_GT(rt.hitDistance(), 9.5f);
    EXPECT_LT(rt.hitDistance(), 10.0f);
    // From outside the near side faces the origin, the far side does not.
    ASSERT_TRUE(rt.intersect(outside.data(), in.data(), 0, 1e30f, true));
    EXPECT_NEAR(rt.hitDistance(), 10.0f, 0.5f);
    ASSERT_TRUE(rt.intersect(outside.data(), in.data(), 15, 1e30f, false));
    EXPECT_NEAR(rt.hitDistance(), 30.0f, 0.5f);
    EXPECT_FALSE(rt.intersect(outside.data(), in.data(), 15, 1e30f, true));

    rtCore one(&kTriangle);
    const point below(0.25f, 0.25f, -1);
    EXPECT_TRUE(one.intersect(kAbove.data(), kDown.data(), 0, 10, true));
    EXPECT_FALSE(one.intersect(below.data(), (-kDown).data(), 0, 10, true));
    EXPECT_TRUE(one.intersect(below.data(), (-kDown).data(), 0, 10, false));
}

// Rays without culling are cast without the filter when they can be. With every face turned towards the
// rays, culling changes nothing, and a culled ray always goes through the filter: the unculled answers must
// be the same, for hits that fall exactly on an end of the range and for rays through shared edges and
// corners, whose faces are all hit at the same t.
TEST(RtCore, UnculledRaysAnswerAsFilteredOnes) {
    Mesh layers = fixtures::makeGrid(8);
    const int nv = int(layers.vertices.size()), nf = int(layers.faces.size());
    for (int i = 0; i < nv; ++i)
        layers.vertices.push_back(layers.vertices[i] - point(0, 0, 1));
    for (int f = 0; f < nf; ++f)
        layers.faces.push_back({layers.faces[f][0] + nv, layers.faces[f][1] + nv, layers.faces[f][2] + nv});
    rtCore rt(&layers);
    auto answer = [&](const point& o, float tMin, float tMax, bool cull) {
        rt.intersect(o.data(), kDown.data(), tMin, tMax, cull);
        return std::make_pair(rt.hitFaceId(), rt.hitDistance());
    };
    int ends = 0;
    for (int j = 1; j < 16; ++j)
        for (int i = 1; i < 16; ++i) {
            // Inner corners, edge midpoints and face interiors of the upper layer, seen from above.
            const point o(i / 16.0f, j / 16.0f, 1.0f);
            const std::string where = "ray at " + std::to_string(i) + ", " + std::to_string(j);
            const auto first = answer(o, 0, 10, true);
            ASSERT_NE(first.first, kNoFace) << where;
            EXPECT_EQ(answer(o, 0, 10, false), first) << where;
            // Ranges that end exactly on the upper hit: from it the lower layer is next; up to it, nothing.
            const float t = first.second;
            EXPECT_EQ(answer(o, t, 10, false), answer(o, t, 10, true)) << where << ", from the hit";
            EXPECT_EQ(answer(o, -1, t, false), answer(o, -1, t, true)) << where << ", up to the hit";
            ends += answer(o, t, 10, false).first >= unsigned(nf);
        }
    EXPECT_GT(ends, 150) << "the lower layer should be found past most upper hits";
}

// A ray through a corner or an edge that several faces share, and that bend away from each other, meets
// them all at one t. Which of them is reported must not depend on culling (every face here is turned towards
// the ray), on where the range ends, or on the caster: a shared one or one built again answers alike.
TEST(RtCore, TiesAtASharedCornerOrEdgeGiveOneFaceWhateverTheQuery) {
    // Four faces around the apex (0, 0, 1), each counter-clockwise seen from above.
    const Mesh pyramid = fixtures::makeMesh({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                                            {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
    // Two slopes meeting along the ridge from (0, 0, 1) to (2, 0, 1); faces 1 and 2 share the ridge.
    const Mesh roof = fixtures::makeMesh({{0, 0, 1}, {2, 0, 1}, {0, -1, 0}, {2, -1, 0}, {0, 1, 0}, {2, 1, 0}},
                                         {{2, 3, 1}, {2, 1, 0}, {4, 0, 1}, {4, 1, 5}});
    struct Case {
        const char* name;
        const Mesh* mesh;
        point at, d;  // the shared point, 4 direction lengths from the ray's origin
        std::vector<unsigned> sharing;
    } cases[] = {
        {"corner, straight down", &pyramid, point(0, 0, 1), point(0, 0, -1), {0, 1, 2, 3}},
        {"corner, slanted", &pyramid, point(0, 0, 1), point(0.25f, 0.5f, -1), {0, 1, 2, 3}},
        {"edge, straight down", &roof, point(0.5f, 0, 1), point(0, 0, -1), {1, 2}},
        {"edge, slanted along the ridge", &roof, point(0.5f, 0, 1), point(0.5f, 0, -1), {1, 2}},
        {"edge, slanted across the ridge", &roof, point(0.75f, 0, 1), point(0.25f, 0.125f, -1), {1, 2}},
    };
    for (const Case& c : cases) {
        const point o = c.at - c.d * 4.0f;
        rtCore rt(c.mesh);
        ASSERT_TRUE(rt.intersect(o.data(), c.d.data(), 0, 1e30f, true)) << c.name;
        const std::pair<unsigned, float> first(rt.hitFaceId(), rt.hitDistance());
        EXPECT_NEAR(first.second, 4.0f, 1e-5f) << c.name;
        EXPECT_NE(std::find(c.sharing.begin(), c.sharing.end(), first.first), c.sharing.end())
            << c.name << ": face " << first.first << " does not hold the shared point";
        std::unique_ptr<rtCore> shared = rt.share();
        rtCore again(c.mesh);
        const float t = first.second;
        const struct {
            const char* name;
            float tMin, tMax;
        } ranges[] = {{"open", 0, 1e30f},
                      {"from behind the origin", -1, 1e30f},
                      {"ending just past the hit", 0, t * 1.0001f},
                      {"starting just before the hit", t * 0.9999f, 10}};
        for (const auto& [range, tMin, tMax] : ranges)
            for (bool cull : {false, true})
                for (rtCore* caster : {&rt, shared.get(), &again}) {
                    const std::string what =
                        std::string(c.name) + ", range " + range + (cull ? ", culled" : "");
                    EXPECT_TRUE(caster->intersect(o.data(), c.d.data(), tMin, tMax, cull)) << what;
                    EXPECT_EQ(caster->hitFaceId(), first.first) << what;
                    // From behind the origin t is found from a moved origin, to within rounding.
                    EXPECT_FLOAT_EQ(caster->hitDistance(), first.second) << what;
                }
    }
}

TEST(RtCore, MissResetsTheLastHit) {
    rtCore rt(&kTriangle);
    ASSERT_TRUE(rt.intersect(kAbove.data(), kDown.data(), 0, 5, false));
    EXPECT_FALSE(rt.intersect(kAbove.data(), (-kDown).data(), 0, 7, false));
    EXPECT_EQ(rt.hitFaceId(), kNoFace);
    EXPECT_EQ(int(rt.hitFaceId()), -1);
    EXPECT_EQ(rt.hitDistance(), 7.0f);
}

// A shared caster answers as the one it came from, keeps its own last hit and outlives it.
TEST(RtCore, SharedCastersKeepTheirOwnHitAndOutliveTheOriginal) {
    const Mesh sphere = scaled(fixtures::makeSphere(2), 10);
    auto original = std::make_unique<rtCore>(&sphere);
    std::unique_ptr<rtCore> shared = original->share();
    const point o(0, 0, 30), down(0, 0, -1);
    ASSERT_TRUE(original->intersect(o.data(), down.data(), 0, 100, false));
    const unsigned face = original->hitFaceId();
    const float t = original->hitDistance();
    EXPECT_FALSE(shared->intersect(o.data(), (-down).data(), 0, 7, false));
    EXPECT_EQ(original->hitFaceId(), face);  // the other's miss leaves this hit
    original.reset();
    for (const Ray& r : randomRays(sphere, 100, 3))
        for (bool cull : {false, true})
            expectMatches(sphere, *shared, r, cull, "shared caster");
    ASSERT_TRUE(shared->intersect(o.data(), down.data(), 0, 100, false));
    EXPECT_EQ(shared->hitFaceId(), face);
    EXPECT_EQ(shared->hitDistance(), t);
    std::unique_ptr<rtCore> empty = rtCore(nullptr).share();
    EXPECT_FALSE(empty->intersect(o.data(), down.data(), 0, 100, false));
}

// Rays Embree's own checks would abort the process on, and ranges that hold nothing.
TEST(RayCasters, UnusableRaysMiss) {
    struct Case {
        const char* name;
        point o, d;
        float tMin, tMax;
    } cases[] = {
        {"NaN origin", point(kNaN, 0.25f, 1), kDown, 0, 10},
        {"infinite origin", point(0.25f, kInf, 1), kDown, 0, 10},
        {"origin beyond Embree's limit", point(0.25f, 0.25f, 1e30f), kDown, 0, kInf},
        {"NaN direction", kAbove, point(0, kNaN, -1), 0, 10},
        {"infinite direction", kAbove, point(0, 0, -kInf), 0, 10},
        {"zero direction", kAbove, point(0, 0, 0), 0, 10},
        {"NaN tMin", kAbove, kDown, kNaN, 10},
        {"NaN tMax", kAbove, kDown, 0, kNaN},
        {"infinite tMin", kAbove, kDown, -kInf, 10},
        {"tMin above tMax", kAbove, kDown, 2, 0.5f},
        {"empty range", kAbove, kDown, 1, 1},
    };
    rtCore rt(&kTriangle);
    EmbreeScene scene(&kTriangle);
    for (const Case& c : cases) {
        EXPECT_FALSE(rt.intersect(c.o.data(), c.d.data(), c.tMin, c.tMax, false)) << c.name;
        EXPECT_EQ(rt.hitFaceId(), kNoFace) << c.name;
        EXPECT_FALSE(scene.hits(c.o, c.d, c.tMin, c.tMax)) << c.name;
    }
}

// Faces Embree cannot take are left out; the others keep their own face ids.
TEST(RayCasters, UnusableFacesAreLeftOutAndOthersKeepTheirIds) {
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {kNaN, 0, 0}, {0, 0, 1e30f}},
                                {{0, 1, 3}, {0, 1, 7}, {0, 1, -1}, {0, 4, 2}, {0, 1, 2}});
    const point o(0.25f, 0.25f, 1);
    std::string out = kernelMessages([&] {
        rtCore rt(&m);
        ASSERT_TRUE(rt.intersect(o.data(), kDown.data(), 0, 10, true));
        EXPECT_EQ(rt.hitFaceId(), 4u);
        EXPECT_FLOAT_EQ(rt.hitDistance(), 1.0f);
        EmbreeScene scene(&m);
        EXPECT_TRUE(scene.hits(o, kDown, 0, 10));
    });
    EXPECT_NE(out.find("rtCore: 4 faces left out"), std::string::npos) << out;
    EXPECT_NE(out.find("EmbreeScene: 4 faces left out"), std::string::npos) << out;

    m.faces.pop_back();
    rtCore none(&m);
    EXPECT_FALSE(none.intersect(o.data(), kDown.data(), 0, 10, false));
    EXPECT_FALSE(EmbreeScene(&m).hits(o, kDown, 0, 10));
}

TEST(RayCasters, MeshesWithoutFacesAnswerNoHit) {
    const Mesh pointsOnly = fixtures::makeMesh(fixtures::makeTriangle().vertices, {});
    for (const Mesh* m : {static_cast<const Mesh*>(nullptr), &pointsOnly}) {
        rtCore rt(m);
        EXPECT_FALSE(rt.intersect(kAbove.data(), kDown.data(), 0, 1e30f, false));
        EXPECT_EQ(rt.hitFaceId(), kNoFace);
        EXPECT_EQ(rt.hitDistance(), 1e30f);
        EmbreeScene scene(m);
        point out(7, 7, 7);
        EXPECT_FALSE(scene.hitPoint(kAbove, kDown, out, 0, 1e30f));
        EXPECT_EQ(out, point(7, 7, 7));
    }
}

TEST(RayCasters, KeepTheirOwnCopyOfTheMesh) {
    Mesh m = fixtures::makeTriangle();
    rtCore rt(&m);
    EmbreeScene scene(&m);
    for (point& p : m.vertices)
        p[2] = 5;
    m.faces.clear();
    ASSERT_TRUE(rt.intersect(kAbove.data(), kDown.data(), 0, 10, false));
    EXPECT_FLOAT_EQ(rt.hitDistance(), 1.0f);
    point out;
    ASSERT_TRUE(scene.hitPoint(kAbove, kDown, out, 0, 10));
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
}

// Large enough for the copy into the hierarchy to run in parallel.
TEST(RtCore, LargeMeshesMatchBruteForce) {
    const Mesh big = fixtures::makeSphere(7, 100);
    ASSERT_GE(big.faces.size(), 131072u);
    ASSERT_GE(big.vertices.size(), 131072u);
    rtCore rt(&big);
    const std::vector<Ray> rays = randomRays(big, 40, 11);
    for (std::size_t i = 0; i < rays.size(); ++i)
        expectMatches(big, rt, rays[i], i % 2 == 1, "ray " + std::to_string(i));
}

// Casters built and queried by the threads of a running team, one each (a design tool's parallel loop over
// teeth), answer as one built outside: the copy must not share its work with the rest of the team.
TEST(RtCore, CastersBuiltInsideAParallelLoopAnswerAsOneBuiltOutside) {
    const Mesh m = scaled(fixtures::makeLPrism(), 10);
    const std::vector<Ray> rays = randomRays(m, 200, 13);
    auto answers = [&](rtCore& rt) {
        std::vector<std::pair<unsigned, float>> r;
        for (const Ray& ray : rays) {
            rt.intersect(ray.o.data(), ray.d.data(), ray.tMin, ray.tMax, true);
            r.emplace_back(rt.hitFaceId(), rt.hitDistance());
        }
        return r;
    };
    rtCore outside(&m);
    const auto expected = answers(outside);
    std::vector<std::vector<std::pair<unsigned, float>>> got(8);
#pragma omp parallel for schedule(static, 1) num_threads(4)
    for (int k = 0; k < int(got.size()); ++k) {
        rtCore own(&m);
        got[k] = answers(own);
    }
    for (const auto& g : got)
        EXPECT_EQ(g, expected);
}

TEST(RtCore, PrintsItsBuildTimeWhileMessagesAreOn) {
    const std::string on = kernelMessages([] { rtCore rt(&kTriangle); });
    EXPECT_NE(on.find("TimeMeasure : rtCore build time "), std::string::npos) << on;
    EXPECT_EQ(kernelMessages([] { rtCore rt(&kTriangle); }, false), "");
}

TEST(EmbreeScene, MatchesBruteForceOnRandomRays) {
    for (const NamedMesh& nm : testMeshes()) {
        EmbreeScene scene(&nm.mesh);
        const std::vector<Ray> rays = randomRays(nm.mesh, 400, 3);
        for (std::size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            const Reference ref = bruteForce(nm.mesh, r, false, true);
            point out(kNaN, kNaN, kNaN);
            const bool hit = scene.hitPoint(r.o, r.d, out, r.tMin, r.tMax);
            EXPECT_EQ(scene.hits(r.o, r.d, r.tMin, r.tMax), hit) << nm.name << " ray " << i;
            if (!hit) {
                EXPECT_FALSE(ref.clearHit) << nm.name << " ray " << i << ": missed a face at t = " << ref.t;
                EXPECT_TRUE(std::isnan(out[0])) << nm.name << " ray " << i << ": a miss leaves out alone";
                continue;
            }
            ASSERT_TRUE(std::isfinite(ref.t)) << nm.name << " ray " << i << ": hit where nothing is";
            const point expected = r.o + r.d * float(ref.t);
            EXPECT_LT(dist(out, expected), 1e-3f * (1 + len(expected))) << nm.name << " ray " << i;
        }
    }
}

TEST(EmbreeScene, ParallelQueriesAnswerAsSerialOnes) {
    const Mesh m = scaled(fixtures::makeLPrism(), 10);
    EmbreeScene scene(&m);
    const std::vector<Ray> rays = randomRays(m, 4000, 5);
    std::vector<char> serial(rays.size()), parallel(rays.size());
    std::vector<point> serialPoints(rays.size()), parallelPoints(rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        serial[i] = scene.hits(rays[i].o, rays[i].d, rays[i].tMin, rays[i].tMax);
        scene.hitPoint(rays[i].o, rays[i].d, serialPoints[i], rays[i].tMin, rays[i].tMax);
    }
#pragma omp parallel for schedule(dynamic, 16) num_threads(4)
    for (long i = 0; i < long(rays.size()); ++i) {
        parallel[i] = scene.hits(rays[i].o, rays[i].d, rays[i].tMin, rays[i].tMax);
        scene.hitPoint(rays[i].o, rays[i].d, parallelPoints[i], rays[i].tMin, rays[i].tMax);
    }
    EXPECT_EQ(parallel, serial);
    EXPECT_EQ(parallelPoints, serialPoints);
    EXPECT_GT(std::count(serial.begin(), serial.end(), 1), 500);
}

TEST(EmbreeScene, CountsBothSidesWithinTheRange) {
    EmbreeScene scene(&kTriangle);
    const point below(0.25f, 0.25f, -1);
    point out;
    EXPECT_TRUE(scene.hitPoint(below, -kDown, out, 0, 10));
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], 0.25f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
    EXPECT_TRUE(scene.hits(kAbove, kDown, 0.999f, 2));
    EXPECT_TRUE(scene.hits(kAbove, kDown, 0, 1.001f));
    EXPECT_FALSE(scene.hits(kAbove, kDown, 0, 0.999f));
    EXPECT_FALSE(scene.hits(kAbove, kDown, 1.001f, 10));
    EXPECT_TRUE(scene.hits(kAbove, kDown * 2.0f, 0, 0.5f));
}

TEST(EmbreeScene, DeviceErrorsArePrintedThroughTheKernelMessages) {
    std::string out = kernelMessages([] { embreeErrorCallback(nullptr, RTC_ERROR_INVALID_ARGUMENT, "bad"); });
    EXPECT_EQ(out, "error 2 bad\n");

    RTCDevice device = nullptr;
    out = kernelMessages([&] { device = rt::newDevice("threads=none"); });
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(out, "error 1 : cannot create device.\n");
    EXPECT_EQ(rt::newTriangleScene(nullptr, &kTriangle, "test", RTC_SCENE_FLAG_NONE, nullptr, nullptr),
              nullptr);

    EXPECT_EQ(kernelMessages([] { embreeErrorCallback(nullptr, RTC_ERROR_UNKNOWN, "quiet"); }, false), "");
}
