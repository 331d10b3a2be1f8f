// Retention centres on flat band patches built in code, the border trim, and the support loop on straight
// curves: depths against the radius, patches smaller than the strip or closed, offsets by patch name,
// spacings too small to strip a face, point counts, the contact point and curve ends.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "builders/frameworkconstructors/retentions.h"
#include "mesh_checks.h"
#include "retainer_design.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;
using retainerdesign::flatArea;

constexpr float kBand = 0.1f, kExtension = 0.3f;

std::vector<BandPatch> onePatch(const char* name, Mesh* mesh) {
    std::vector<BandPatch> patches;
    patches.push_back({QString::fromLatin1(name), std::unique_ptr<Mesh>(mesh)});
    return patches;
}

int boundaryVertices(Mesh& m) {
    int n = 0;
    for (int i = 0; i < int(m.vertices.size()); ++i)
        n += m.is_boundary_vertex(i) ? 1 : 0;
    return n;
}

TEST(Retentions, CentresLieUnderTheInnerSurfaceByTheCapDepthAndOffsetOfTheirPatch) {
    const struct {
        const char* what;
        const char* name;
        float r, h;
        float c;       // the depth of the centre under the inner surface
        float offset;  // the inner surface's offset
    } cases[] = {
        {"hemisphere: on the inner surface, radius h", "selection_0", 0.5f, 0.5f, 0.0f, kBand},
        {"deeper than wide: |cy| keeps the centre under the surface", "selection_1", 0.5f, 0.8f,
         (0.64f - 0.25f) / 1.6f, kBand},
        {"shallow cap", "selection_2", 0.5f, 0.2f, (0.25f - 0.04f) / 0.4f, kExtension},
        {"extension area 3", "selection_3", 0.5f, 0.5f, 0.0f, kExtension},
        {"neither band digit", "other", 0.5f, 0.5f, 0.0f, kExtension},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 8 x 8 with 0.1 edges: the strip is 1.25 wide, the rows 1.5 apart.
        const std::vector<BandPatch> patches = onePatch(c.name, flatArea(-4, 4, -4, 4, 0.1f));
        float radius = c.r;
        const std::vector<point> centres = makeRetentionCenters(patches, radius, c.h, kBand, kExtension);
        EXPECT_NEAR(radius, c.c + c.h, 1e-5);
        ASSERT_GT(centres.size(), 8u);
        for (const point& p : centres) {
            EXPECT_NEAR(p[2], c.offset - c.c, 1e-5);
            // The first row stands the strip inside the edge; no centre is outside it.
            EXPECT_LE(std::max(std::fabs(p[0]), std::fabs(p[1])), 4.0f - 2.5f * c.r + 0.15f);
        }
        // Along a row and from row to row the dimples keep 3 r apart, less the lattice step.
        float closest = 1e9f;
        for (std::size_t i = 0; i < centres.size(); ++i)
            for (std::size_t j = i + 1; j < centres.size(); ++j)
                closest = std::min(closest, dist(centres[i], centres[j]));
        EXPECT_GE(closest, 3 * c.r - 0.15f);
        // The rows reach the patch's middle: passes go on inward until nothing is left.
        float innermost = 1e9f;
        for (const point& p : centres)
            innermost = std::min(innermost, std::max(std::fabs(p[0]), std::fabs(p[1])));
        EXPECT_LT(innermost, 1.5f);
    }
}

TEST(Retentions, CentresComeInThePatchesOrderOnAnyThreadCount) {
    // Patches of very different sizes, the largest first: on several threads the small ones are done
    // first, yet their centres must follow the large one's, as one patch at a time gives them.
    const float sides[] = {6.0f, 2.5f, 3.0f, 2.5f};
    const auto patches = [&] {
        std::vector<BandPatch> all;
        for (int i = 0; i < 4; ++i) {
            const float s = sides[i], x = 20.0f * float(i);
            all.push_back({QStringLiteral("selection_%1").arg(i),
                           std::unique_ptr<Mesh>(flatArea(x - s, x + s, -s, s, 0.1f))});
        }
        return all;
    }();
    std::vector<point> oneByOne;
    for (const BandPatch& p : patches) {
        std::vector<BandPatch> single;
        single.push_back({p.name, std::make_unique<Mesh>(*p.mesh)});
        float radius = 0.5f;
        const std::vector<point> c = makeRetentionCenters(single, radius, 0.5f, kBand, kExtension);
        ASSERT_FALSE(c.empty()) << p.name.toStdString();
        oneByOne.insert(oneByOne.end(), c.begin(), c.end());
    }
    const int before = omp_get_max_threads();
    for (int threads : {1, 3, 4, 8}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        float radius = 0.5f;
        EXPECT_EQ(makeRetentionCenters(patches, radius, 0.5f, kBand, kExtension), oneByOne);
    }
    omp_set_num_threads(before);
}

TEST(Retentions, PatchesWithoutABorderLeftGiveNoCentre) {
    const struct {
        const char* what;
        Mesh* mesh;
        float r;
    } cases[] = {
        {"a patch smaller than the strip", flatArea(-1, 1, -1, 1, 0.1f), 0.5f},
        {"a closed patch", retainerdesign::boxModel(point(-2, -2, -2), point(2, 2, 0), 0.25f), 0.5f},
        {"no mesh", nullptr, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BandPatch> patches = onePatch("selection_0", c.mesh);
        float radius = c.r;
        EXPECT_TRUE(makeRetentionCenters(patches, radius, 0.5f, kBand, kExtension).empty());
        EXPECT_FLOAT_EQ(radius, 0.5f) << "c + h is written back all the same";
    }
    float radius = 0.5f;
    EXPECT_TRUE(makeRetentionCenters({}, radius, 0.5f, kBand, kExtension).empty());
}

TEST(Retentions, PassesEndWhenTheSpacingStripsNoFace) {
    {
        SCOPED_TRACE("3 r below the edge length: one row on the whole border, then the passes stop");
        const std::vector<BandPatch> patches = onePatch("selection_0", flatArea(-1, 1, -1, 1, 0.1f));
        float radius = 0.01f;
        const std::vector<point> centres = makeRetentionCenters(patches, radius, 0.01f, kBand, kExtension);
        Mesh trimmed(*patches[0].mesh);
        trimBandBorder(trimmed, 2.5f * 0.01f);
        EXPECT_EQ(int(centres.size()), boundaryVertices(trimmed)) << "every border vertex, once";
        EXPECT_EQ(patches[0].mesh->faces.size(), 800u) << "the patches are not modified";
    }
    const struct { float r, h; } none[] = {{0.0f, 0.2f}, {-1.0f, 0.2f}, {0.5f, 0.0f}};
    for (const auto& c : none) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.h);
        const std::vector<BandPatch> patches = onePatch("selection_0", flatArea(-1, 1, -1, 1, 0.1f));
        float radius = c.r;
        EXPECT_TRUE(makeRetentionCenters(patches, radius, c.h, kBand, kExtension).empty());
        EXPECT_EQ(radius, c.r) << "no retention, nothing to cut with";
    }
}

float borderDistance(const point& p) {
    return 2.0f - std::max(std::fabs(p[0]), std::fabs(p[1]));
}

TEST(Retentions, BorderTrimRemovesTheStripAndNothingElse) {
    for (const float d : {0.45f, 0.25f, 0.0f, 2.5f}) {
        SCOPED_TRACE(d);
        // 4 x 4 with 0.1 edges; a vertex's distance to the nearest border vertex is its distance to the edge.
        std::unique_ptr<Mesh> patch(flatArea(-2, 2, -2, 2, 0.1f));
        const auto innerFaces = [&](const Mesh& m) {
            int n = 0;
            for (const Mesh::Face& f : m.faces)
                n += std::min({borderDistance(m.vertices[f[0]]), borderDistance(m.vertices[f[1]]),
                               borderDistance(m.vertices[f[2]])}) > d + 0.15f;
            return n;
        };
        const int inner = innerFaces(*patch);
        const std::size_t faces = patch->faces.size();
        trimBandBorder(*patch, d);
        if (d == 0.0f) {
            EXPECT_EQ(patch->faces.size(), faces) << "no distance, no trim";
        }
        if (d > 2.0f) {
            EXPECT_TRUE(patch->faces.empty()) << "the strip covers the patch";
        }
        EXPECT_EQ(innerFaces(*patch), inner) << "the faces off the strip stay";
        std::vector<bool> used(patch->vertices.size(), false);
        for (const Mesh::Face& f : patch->faces) {
            // A face goes when all its corners lie in the strip.
            EXPECT_GE(std::max({borderDistance(patch->vertices[f[0]]), borderDistance(patch->vertices[f[1]]),
                                borderDistance(patch->vertices[f[2]])}),
                      d - 1e-4f);
            for (int k = 0; k < 3; ++k)
                used[std::size_t(f[k])] = true;
        }
        if (!patch->faces.empty()) {
            EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "no vertex is left without a face";
        }
        EXPECT_TRUE(patch->vertex_selection.empty() && patch->face_selection.empty()) << "selections cleared";
    }
}

// A straight curve along x at height z, points at whole x from -5 to 5.
std::unique_ptr<Curve3D> straightCurve(float z) {
    return std::make_unique<Curve3D>(retainerdesign::line(point(-5, 0, z), point(5, 0, z), 1.0f),
                                     Curve3D::RGB{1, 1, 1}, "retsupp_0", false, nullptr);
}

TEST(SupportLoop, CountAndCircleTouchingTheCurveTowardsUp) {
    const struct {
        float rho;
        std::size_t points;
    } cases[] = {{1.0f, 62u}, {0.9f, 56u}, {0.5f, 31u}, {0.01f, 0u}, {0.0f, 0u}, {-1.0f, 0u}};
    const std::unique_ptr<Curve3D> curve = straightCurve(3);
    const point up(0, -1, 0), contact(0, 0, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rho);
        const std::vector<point> loop = makeSupportLoop(point(0.2f, 0.1f, 3), *curve, up, c.rho);
        ASSERT_EQ(loop.size(), c.points);
        if (loop.empty()) continue;
        // The circle of radius rho about the contact moved rho towards up, in the plane of the curve and up.
        const point centre = contact + up * c.rho;
        float nearest = 1e9f, farthest = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            EXPECT_NEAR(dist(loop[i], centre), c.rho, 1e-5);
            EXPECT_NEAR(loop[i][2], 3.0f, 1e-5);
            EXPECT_NEAR(dist(loop[i], loop[(i + 1) % loop.size()]), 2 * c.rho * std::sin(M_PI / loop.size()),
                        1e-4);
            nearest = std::min(nearest, dist(loop[i], contact));
            farthest = std::max(farthest, dist(loop[i], contact));
        }
        EXPECT_LT(nearest, 0.06f * c.rho + 0.01f) << "the circle passes through the contact";
        EXPECT_NEAR(farthest, 2 * c.rho, 1e-3);
    }
    // At 270 degrees, exactly: theta = 3 pi / 2 is a sample when the count is a multiple of 4.
    const std::vector<point> loop = makeSupportLoop(point(0.2f, 0.1f, 3), *curve, up, 0.64f);
    ASSERT_EQ(loop.size(), 40u);
    EXPECT_LT(dist(loop[loop.size() * 3 / 4], contact), 1e-5);
}

TEST(SupportLoop, CurveEndsUseTheEndPointAndNoContactMakesNoLoop) {
    const std::unique_ptr<Curve3D> curve = straightCurve(3);
    const point up(0, -1, 0);
    const struct {
        const char* what;
        point P;
        point contact;
    } ends[] = {
        {"last point", point(5.1f, 0, 3), point(5, 0, 3)},
        {"next to last (k + 2 past the end)", point(4, 0, 3), point(4, 0, 3)},
        {"first point", point(-5.2f, 0, 3), point(-5, 0, 3)},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        const std::vector<point> loop = makeSupportLoop(e.P, *curve, up, 1.0f);
        ASSERT_EQ(loop.size(), 62u);
        for (const point& p : loop) {
            // Bent towards the origin the loop would leave the plane z = 3.
            EXPECT_NEAR(p[2], 3.0f, 1e-5);
            EXPECT_NEAR(dist(p, e.contact + up), 1.0f, 1e-5);
        }
    }
    EXPECT_TRUE(makeSupportLoop(point(0, 40, 3), *curve, up, 1.0f).empty()) << "no curve point in range";
    const Curve3D empty({}, Curve3D::RGB{1, 1, 1}, "retsupp_1", false, nullptr);
    EXPECT_TRUE(makeSupportLoop(point(0, 0, 0), empty, up, 1.0f).empty());
}

TEST(SupportLoop, UpAlongTheCurveStillGivesFinitePoints) {
    const Curve3D vertical(retainerdesign::line(point(0, -3, 1), point(0, 3, 1), 1.0f), Curve3D::RGB{1, 1, 1},
                           "retsupp_2", false, nullptr);
    for (const point& p : makeSupportLoop(point(0, 0, 1), vertical, point(0, -1, 0), 1.0f))
        for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(std::isfinite(p[a]));
}

}  // namespace
