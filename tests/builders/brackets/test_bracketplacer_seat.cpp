// The bracket frame of a tooth and the seat of its base, on small box teeth in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/brackets/bracketplacer.h"
#include "scene_view_fixture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// Tests how BracketPlacer finds the bracket frame of a tooth and seats the base on it, using
// gridded boxes whose faces give answers that can be worked out by hand. toothFrameFromMarginLine
// turns a height below the crown top into a point p and the directions u and v; fitBaseToTooth
// takes such a frame and moves the base onto the surface. Both use an rtCore built on the tooth's
// mesh, so the mesh needs its final shape first. The placer is built on the fixture's scene and is
// released before it.
class BracketSeatTest : public SceneViewFixture {
protected:
    // A gridded box tooth [-hx, hx] x [-hy, hy] x [-hz, hz] with the scene axes as its frame; shear
    // tilts its facial (+x) face about z so that its normal leans towards +y.
    Object3D* addBoxTooth(const QString& number, float hx, float hy, float hz, float shear = 0) {
        Mesh* m = meshkernel::MeshGenerator().cube(16);
        // On the facial face v[0] is 1, so x = hx - y * shear and the normal is along (1, shear,
        // 0). With hx 3, hy 5 and shear 0.4 the face runs from x = 5 at y = -5 to x = 1 at y = 5,
        // and still meets y = 0 at x = 3.
        for (point& v : m->vertices)
            v = point(v[0] * hx - v[1] * hy * shear, v[1] * hy, v[2] * hz);
        m->need_normals(true);
        m->setFrame(point(), point(), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        return scene()->addObject3D(m, "tooth_" + number, false, false);
    }
    // The base of the tooth placed by the seat transform.
    static std::unique_ptr<Mesh> seatedBase(const BracketPlacer& placer, const QString& tooth,
                                            const xform& X) {
        std::unique_ptr<Mesh> base(placer.partModel(1, tooth, 0, false));
        meshkernel::apply_xform(base.get(), X, true, true);
        return base;
    }
    void SetUp() override {
        SceneViewFixture::SetUp();
        placerOwner = std::make_unique<BracketPlacer>(scene(), true, 0);
    }
    void TearDown() override {
        placerOwner.reset();
        SceneViewFixture::TearDown();
    }
    std::unique_ptr<BracketPlacer> placerOwner;
    BracketPlacer& placer() { return *placerOwner; }
};

TEST_F(BracketSeatTest, APositiveHeightPutsThePointThatFarBelowTheCrownTop) {
    Object3D* tooth = addBoxTooth("11", 3, 5, 6);
    meshkernel::rtCore rays(tooth->mesh);
    for (float height : {2.0f, 3.5f, 4.5f}) {  // clear of the top edge, whose normals lean
        point p, u, v;
        ASSERT_TRUE(placer().toothFrameFromMarginLine("11", tooth, &rays, height, p, u, v)) << height;
        EXPECT_NEAR(6.0f - p[2], height, 1e-4f);
        EXPECT_NEAR(p[0], 3.0f, 1e-4f) << "the first surface met from the facial side";
        EXPECT_NEAR(meshkernel::dist(u, point(0, 0, 1)), 0.0f, 1e-4f);
        EXPECT_NEAR(meshkernel::dist(v, point(1, 0, 0)), 0.0f, 1e-4f);
    }
    // A height of 20 would put the point at z = 6 - 20 = -14, outside the box's -6 to 6, so no
    // surface is found; the odd start value would reveal a write to p.
    point p(7, 7, 7), u = p, v = p;
    EXPECT_FALSE(placer().toothFrameFromMarginLine("11", tooth, &rays, 20.0f, p, u, v)) << "above the crown";
    EXPECT_EQ(p, point(7, 7, 7)) << "untouched on a miss";
}

TEST_F(BracketSeatTest, AMolarFacesTheSurfaceNormalAnyOtherToothStaysAcrossItsY) {
    const float shear = 0.4f;
    const point n = meshkernel::normalized(point(1, shear, 0));
    for (const char* number : {"16", "13"}) {
        Object3D* tooth = addBoxTooth(number, 3, 5, 6, shear);
        meshkernel::rtCore rays(tooth->mesh);
        point p, u, v;
        ASSERT_TRUE(placer().toothFrameFromMarginLine(number, tooth, &rays, 3.0f, p, u, v));
        EXPECT_NEAR(meshkernel::dot(u, v), 0.0f, 1e-4f);
        // The molar takes the surface normal, about (0.93, 0.37, 0). Tooth 13 must keep v free of
        // a y part; a v of (1, 0, 0) is about 0.38 away from that normal, well over the 0.1 asked
        // for.
        if (QString(number) == "16") {
            EXPECT_NEAR(meshkernel::dist(v, n), 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(v[1], 0.0f, 1e-4f) << "perpendicular to the tooth's Y";
            EXPECT_GT(meshkernel::dist(v, n), 0.1f);
        }
    }
}

TEST_F(BracketSeatTest, TheBaseSlidesOntoTheSurface) {
    Object3D* tooth = addBoxTooth("13", 3, 8, 8);
    meshkernel::rtCore rays(tooth->mesh);
    const point u(0, 0, 1), v(1, 0, 0);
    auto slideAt = [&](float x, std::unique_ptr<Mesh>* base) {
        bool seated = false;
        // With the flag true, element 12 of the result is read as the slide along x; with false,
        // the result is the transform that carries the base model itself onto the tooth. Both
        // calls start from the same frame.
        const xform T = placer().fitBaseToTooth("13", &rays, point(x, 0, 0), u, v, true, seated);
        EXPECT_TRUE(seated) << x;
        const xform X = placer().fitBaseToTooth("13", &rays, point(x, 0, 0), u, v, false, seated);
        if (base) *base = seatedBase(placer(), "13", X);
        return float(T[12]);
    };
    std::unique_ptr<Mesh> base;
    const float onFace = slideAt(3.0f, nullptr);
    EXPECT_NEAR(slideAt(3.8f, nullptr) - onFace, -0.8f, 1e-4f) << "0.8 mm in front moves 0.8 mm in";
    const float inside = slideAt(1.0f, &base);
    EXPECT_GT(inside, 0.0f) << "a penetrating base is pushed out";
    float nearest = 1e9f;
    for (const point& b : base->vertices)
        nearest = std::min(nearest, b[0] - 3.0f);
    EXPECT_NEAR(nearest, 0.0f, 1e-4f) << "the deepest vertex comes to lie on the face, none inside";
}

TEST_F(BracketSeatTest, RaysThatMissAreIgnoredAndNoHitFails) {
    // Narrower than the pad: its outer vertices pass beside the tooth.
    Object3D* tooth = addBoxTooth("13", 3, 1, 8);
    meshkernel::rtCore rays(tooth->mesh);
    bool seated = false;
    const xform X =
        placer().fitBaseToTooth("13", &rays, point(5, 0, 0), point(0, 0, 1), point(1, 0, 0), false, seated);
    ASSERT_TRUE(seated);
    std::unique_ptr<Mesh> base = seatedBase(placer(), "13", X);
    float nearest = 1e9f;
    // The tooth ends at y = -1 and 1, so just the vertices in front of it can touch its face; the
    // outer ones hang beside it and must not decide the gap.
    for (const point& b : base->vertices)
        if (std::fabs(b[1]) < 1.0f) nearest = std::min(nearest, b[0] - 3.0f);
    EXPECT_NEAR(nearest, 0.0f, 1e-4f);

    const xform none =
        placer().fitBaseToTooth("13", &rays, point(3, 100, 0), point(0, 0, 1), point(1, 0, 0), false, seated);
    EXPECT_FALSE(seated) << "no base ray meets the tooth";
    EXPECT_EQ(none, xform());
    BracketPlacer unknown(scene(), true, 0);
    unknown.fitBaseToTooth("18", &rays, point(3, 0, 0), point(0, 0, 1), point(1, 0, 0), false, seated);
    EXPECT_FALSE(seated) << "no base model";
}

TEST_F(BracketSeatTest, TheMolarSeatIsRigid) {
    Object3D* tooth = addBoxTooth("16", 3, 8, 8);
    meshkernel::rtCore rays(tooth->mesh);
    bool seated = false;
    const point u = meshkernel::normalized(point(0, 0.2f, 1)), v(1, 0, 0);
    const xform X = placer().fitBaseToTooth("16", &rays, point(3, 0, 0), u, v, false, seated);
    ASSERT_TRUE(seated);
    // These are dot products of the columns of the rotation part: 1 on the diagonal and 0
    // elsewhere rules out scaling and shear.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += X(k, i) * X(k, j);
            EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-5) << i << j;
        }
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(X[i]));
    // The pad's facing direction goes onto v.
    const point r = placer().baseReference("16");
    // Subtracting the image of the origin removes the translation and leaves the rotated
    // direction.
    const point mapped = X * r - X * point(0, 0, 0);
    EXPECT_NEAR(meshkernel::dist(mapped, v), 0.0f, 1e-4f);
}

// Margin lines: loops about the tooth at z = -2 crossing the plane y = 0 as given.
TEST_F(BracketSeatTest, HalfCrownHeightFromTheMarginLine) {
    Object3D* tooth = addBoxTooth("11", 3, 5, 6);
    struct Case {
        const char* what;
        std::vector<point> loop;
        float expected;  // NaN: no height
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The height is half the way from the crown top at z = 6 down to the facial crossing: (6 + 2)
    // / 2 = 4, then (6 + 1) / 2 = 3.5, where the lingual crossing at z = -2 would have given 4.
    // Crossings at x = -1 and -3 do not count as facial, and a single point has no segment to
    // cross the plane.
    const Case cases[] = {
        {"facial crossing first", {{3, -1, -2}, {3, 1, -2}, {-3, 1, -2}, {-3, -1, -2}}, 4.0f},
        {"facial crossing second", {{-3, -1, -2}, {-3, 1, -2}, {3, 1, -1}, {3, -1, -1}}, 3.5f},
        {"no crossing", {{3, 1, -2}, {-3, 1, -2}, {-3, 3, -2}}, none},
        {"both crossings lingual", {{-1, -1, -2}, {-1, 1, -2}, {-3, 1, -2}, {-3, -1, -2}}, none},
        {"a single point", {{3, 0, -2}}, none},
    };
    meshkernel::rtCore rays(tooth->mesh);
    for (const Case& c : cases) {
        if (Curve3D* old = scene()->getCurve3D("marginLine_11")) scene()->removeCurve3D(old, false);
        scene()->addCurve3D(c.loop, Qt::green, "marginLine_11", 1);
        const float h = placer().halfCrownHeight("11", tooth);
        point p, u, v;
        // A negative height makes the frame use the half crown height itself, so a margin line
        // that gives no height has to fail the frame too.
        const bool framed = placer().toothFrameFromMarginLine("11", tooth, &rays, -1.0f, p, u, v);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(h)) << c.what;
            EXPECT_FALSE(framed) << c.what << ": the frame fails";
        } else {
            EXPECT_NEAR(h, c.expected, 1e-5f) << c.what;
            ASSERT_TRUE(framed) << c.what;
            EXPECT_NEAR(6.0f - p[2], c.expected, 1e-4f) << c.what;
        }
    }
    // The margin line is looked up by the number given, not by the tooth object, so 12 finds none
    // although the object is tooth 11.
    EXPECT_TRUE(std::isnan(placer().halfCrownHeight("12", tooth))) << "no margin line";
}

}  // namespace
