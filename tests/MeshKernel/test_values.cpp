// Vectors, colours, transforms and the kernel's messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "MeshKernel/Color.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"

using namespace meshkernel;

namespace {

// Compares the sixteen entries by flat index with an absolute tolerance. Tests whose arithmetic is
// exact in floating point use EXPECT_EQ on whole matrices instead.
void expectXformNear(const xform& a, const xform& b, double tol = 1e-12) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "index " << i;
}

xform sampleXform() {
    // A rotation about an oblique axis, a non-uniform scale and a translation.
    xform r = rotation_from_to(dpoint(0, 0, 1), dpoint(1, 2, 3), 1e-6);
    // Read right to left: a point is scaled, then rotated, then moved. The unequal scale factors
    // matter to the NormalTransform test, since under a rotation or a uniform scale a plain matrix
    // would keep normals perpendicular too.
    return xform::trans(1, -2, 3) * r * xform::scale(2, 3, 0.5);
}

}  // namespace

TEST(Color, IntsAndBytesScaleBySinglePrecisionReciprocal) {
    Color c(255, 0, 128);
    EXPECT_EQ(c[0], 255.0f * (1.0f / 255.0f));
    EXPECT_EQ(c[1], 0.0f);
    // These are exact comparisons, so the constructor has to multiply by the rounded float
    // reciprocal; a tolerance would hide a change in the last bit.
    EXPECT_EQ(c[2], 128.0f * 0.003921569f);
    const std::uint8_t bytes[3] = {255, 0, 128};
    EXPECT_EQ(Color(bytes), c);
}

TEST(Color, HsvSectorsAndGrey) {
    // Hue is in radians, so 2 * pi / 3 is a third of a turn and gives green. A saturation of zero
    // or below ignores the hue: s = -2 with v = 0.7 gives grey 0.7.
    const float pi = 3.14159265f;
    struct Case {
        float h, s, v;
        Color expected;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, Color(1.0f, 0.0f, 0.0f)},       {2 * pi / 3, 1.0f, 1.0f, Color(0.0f, 1.0f, 0.0f)},
        {4 * pi / 3, 1.0f, 1.0f, Color(0.0f, 0.0f, 1.0f)}, {1.0f, 0.0f, 0.4f, Color(0.4f, 0.4f, 0.4f)},
        {1.0f, -2.0f, 0.7f, Color(0.7f, 0.7f, 0.7f)},
    };
    for (const Case& c : cases) {
        Color got = Color::hsv(c.h, c.s, c.v);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5) << "h=" << c.h;
    }
    // The two hues differ by one full turn, so a negative hue has to wrap round instead of falling
    // outside the sectors.
    Color a = Color::hsv(-pi / 3, 0.8f, 0.9f), b = Color::hsv(5 * pi / 3, 0.8f, 0.9f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5);
}

TEST(XForm, ProductAppliesRightOperandFirst) {
    xform a = xform::trans(1, 0, 0), b = xform::scale(2, 2, 2);
    point p(1, 1, 1);
    // With a * b the point (1, 1, 1) is doubled to (2, 2, 2) and then moved to (3, 2, 2). With b *
    // a it is moved to (2, 1, 1) first and doubled to (4, 2, 2).
    point ab = (a * b) * p, ba = (b * a) * p;
    EXPECT_EQ(ab, point(3, 2, 2));
    EXPECT_EQ(ba, point(4, 2, 2));
    EXPECT_EQ((a * b) * p, a * (b * p));
}

TEST(XForm, PointDividesByW) {
    xform m;
    // Entry 15 is the bottom right corner, so w becomes 2 for any point and the result is halved.
    m[15] = 2.0;
    EXPECT_EQ(m * point(2, 4, 6), point(1, 2, 3));
}

TEST(XForm, InverseTimesMatrixIsIdentity) {
    xform m = sampleXform();
    expectXformNear(invert_xform(m) * m, xform(), 1e-12);
    expectXformNear(m * invert_xform(m), xform(), 1e-12);
}

TEST(XForm, SingularMatricesInvertToIdentity) {
    xform zeroRow = sampleXform();
    for (int j = 0; j < 4; ++j)
        zeroRow(1, j) = 0.0;
    xform singular;  // two equal columns: the pivot becomes exactly zero
    singular(0, 1) = 1.0;
    singular(1, 1) = 0.0;
    singular(0, 0) = 1.0;
    // A singular input gives exactly the identity and no error, so a caller can't tell it from a
    // real identity by the result alone.
    for (const xform& m : {zeroRow, singular}) {
        EXPECT_EQ(invert_xform(m), xform());
        EXPECT_EQ(normal_xform(m), xform());
    }
}

TEST(XForm, NormalTransform) {
    EXPECT_EQ(normal_xform(xform::trans(4, 5, 6)), xform());
    // The result is not rescaled to unit length: a scale of 4 turns into 0.25, so transformed
    // normals need normalizing afterwards.
    expectXformNear(normal_xform(xform::scale(4, 4, 4)), xform::scale(0.25, 0.25, 0.25));
    // A normal transformed by the normal transform stays perpendicular to transformed tangents.
    xform m = sampleXform();
    xform n = normal_xform(m);
    dpoint t(1, -1, 0), nrm(1, 1, 0);
    // Subtracting the image of the origin cancels the translation and leaves the transformed
    // direction. The inputs start perpendicular: 1 * 1 + (-1) * 1 = 0.
    dpoint mt = (m * (dpoint(0, 0, 0) + t)) - (m * dpoint(0, 0, 0));
    dpoint mn = n * nrm;
    EXPECT_NEAR(dot(mt, mn), 0.0, 1e-9);
}

TEST(XForm, RotationFromTo) {
    EXPECT_EQ(rotation_from_to(dpoint(0, 0, 0), dpoint(1, 0, 0), 1e-6), xform());
    expectXformNear(rotation_from_to(dpoint(0, 2, 0), dpoint(0, 1, 0), 1e-6), xform());
    // Opposite directions leave the rotation axis open; the expected choice here is a half turn
    // about x, which negates y and z.
    expectXformNear(rotation_from_to(dpoint(0, 0, 1), dpoint(0, 0, -1), 1e-6), xform::scale(1, -1, -1));
    dpoint a(1, 2, -0.5), b(-3, 0.25, 1);
    dpoint got = rotation_from_to(a, b, 1e-6) * normalized(a);
    dpoint want = normalized(b);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12);
}

TEST(XForm, FrameToFrameIsRigidMotion) {
    point oA(1, 2, 3), uA(1, 0, 0), vA(0, 1, 0);
    point oB(-1, 0, 5), uB(0, 0, 1), vB(1, 0, 0);
    xform m = frameToFrameXform(oA, uA, vA, oB, uB, vB);
    EXPECT_EQ(m * oA, oB);
    EXPECT_EQ(m * (oA + uA), oB + uB);
    EXPECT_EQ(m * (oA + vA), oB + vB);
    // Passing the same vector as u and v defines no plane. The result then holds a non-finite
    // entry, which is what a caller can test for.
    xform bad = frameToFrameXform(oA, uA, uA, oB, uB, vB);
    EXPECT_FALSE(std::isfinite(bad[0]));
}

TEST(Vec, NormalizeNeverProducesNaN) {
    point z(0, 0, 0);
    // Normalizing works in place and returns the former length, 5 for (3, 0, 4). A zero vector
    // becomes (1, 0, 0), so later code never divides by its length.
    normalize(z);
    EXPECT_EQ(z, point(1, 0, 0));
    point p(3, 0, 4);
    EXPECT_FLOAT_EQ(normalize(p), 5.0f);
    EXPECT_FLOAT_EQ(len(p), 1.0f);
    EXPECT_EQ(point(1, 5, 2).min(point(3, 0, 2)), point(1, 0, 2));
    EXPECT_EQ(point(1, 5, 2).max(point(3, 0, 2)), point(3, 5, 2));
}

TEST(Messages, SwitchSilencesOnlyProgress) {
    // The switch is shared by the whole process, so its value is put back at the end for the tests
    // that follow.
    bool saved = messages_enabled();
    enable_messages(false);
    testing::internal::CaptureStderr();
    verbose_printf("progress %d\n", 1);
    error_printf("error %d\n", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error 2\n");

    enable_messages(true);
    testing::internal::CaptureStderr();
    verbose_printf("%s", "100% literal\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "100% literal\n");
    enable_messages(saved);
}

TEST(Messages, LongMessagesAreCut) {
    std::string text(5000, 'x');
    testing::internal::CaptureStderr();
    error_printf("%s", text.c_str());
    // The tail is dropped silently, so a message over the limit would lose its closing newline as
    // well.
    EXPECT_EQ(testing::internal::GetCapturedStderr().size(), 1023u);
}

TEST(Messages, ErrorLinesKeepWhatTheirThreadPrintsWhileTheyLive) {
    testing::internal::CaptureStderr();
    error_printf("before\n");
    {
        ErrorLines outer;
        error_printf("The file is too short.\n");
        verbose_printf("progress\n");
        {
            ErrorLines inner;
            error_printf("inner %d\n", 1);
            EXPECT_EQ(inner.lines(), std::vector<std::string>({"inner 1"}));
        }
        // Joining first guarantees that the other thread has printed before the check, so its
        // absence from the list shows that collection is per thread.
        std::thread([] { error_printf("elsewhere\n"); }).join();
        // Nested collectors both receive a line: "inner 1" reaches the outer one too. Progress
        // text is left out, and the newline is stripped from each entry.
        EXPECT_EQ(outer.lines(), std::vector<std::string>({"The file is too short.", "inner 1"}));
        EXPECT_EQ(outer.text(), "The file is too short.\ninner 1");
    }
    error_printf("after\n");
    EXPECT_EQ(ErrorLines().text(), "");
    testing::internal::GetCapturedStderr();
}

TEST(Messages, ForcedTimingLinePrintsAndRestoresSwitch) {
    bool saved = messages_enabled();
    enable_messages(false);
    TimeMeasure t;
    testing::internal::CaptureStderr();
    // The percent sign in the label must come out unchanged, so the label can't be used as a
    // format string. Passing true prints despite the disabled switch.
    t.printElapsed("build 100% done", true);
    t.print("quiet", false);
    std::string out = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(out.rfind("TimeMeasure : build 100% done ", 0), 0u) << out;
    EXPECT_NE(out.find(" sec\n"), std::string::npos);
    EXPECT_EQ(out.find("quiet"), std::string::npos);
    EXPECT_FALSE(messages_enabled());
    enable_messages(saved);
}
