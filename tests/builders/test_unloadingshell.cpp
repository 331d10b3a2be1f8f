// The unloading areas' names and the shells of their preview, on flat patches built in code.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "builders/unloadingshell.h"
#include "builders/workers/unloadingpreview.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// A flat square of n x n cells at height y, wound towards +y.
std::unique_ptr<Mesh> square(float x0, float z0, float size, float y = 0.0f, int n = 10) {
    auto m = std::make_unique<Mesh>();
    const float cell = size / float(n);
    // Writes (n + 1) x (n + 1) vertices with x running fastest, 121 for n = 10. The face indices
    // below rely on this order.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m->vertices.emplace_back(x0 + cell * float(i), y, z0 + cell * float(j));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The corners of one cell: b is the next one in x, c the next in z, d across from a.
            // The first cell of a 10 x 10 square has 0, 1, 11 and 12.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            // For a, d, b the cross product of (1, 0, 1) and (1, 0, 0) is (0, 1, 0), hence the +y
            // side. The winding matters because the shell is expected to grow along the normals;
            // reversed, it would rise below the patch.
            m->faces.push_back({a, d, b});
            m->faces.push_back({a, c, d});
        }
    return m;
}

struct Box {
    point lo, hi;
};

Box boxOf(const Mesh& m) {
    // Starting from the first vertex avoids made-up limits, but it needs a mesh with at least one
    // vertex: front() on an empty vector is undefined.
    Box b{m.vertices.front(), m.vertices.front()};
    for (const point& p : m.vertices)
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], p[k]);
            b.hi[k] = std::max(b.hi[k], p[k]);
        }
    return b;
}

// Writes each suffix and reads it back, so both directions have to agree. A whole thickness loses
// its decimals, 1.0 becoming "_0_1" for area 0, while 2.25 keeps both of its digits.
TEST(UnloadingAreaNames, TheSuffixCarriesAreaAndThicknessInShortestForm) {
    const struct {
        int area;
        double thickness;
        const char* suffix;
    } cases[] = {
        {0, 0.8, "_0_0.8"}, {0, 1.0, "_0_1"}, {3, 1.5, "_3_1.5"}, {2, 0.4, "_2_0.4"}, {1, 2.25, "_1_2.25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(unloading::areaSuffix(c.area, c.thickness), QString(c.suffix));
        // Neither -1 nor the 0.0 below occurs in the cases, so a parser that returns true without
        // filling its outputs is caught.
        int area = -1;
        double thickness = 0.0;
        ASSERT_TRUE(unloading::parseAreaName(QStringLiteral("selection") + c.suffix, &area, &thickness))
            << c.suffix;
        EXPECT_EQ(area, c.area);
        EXPECT_DOUBLE_EQ(thickness, c.thickness);
    }
}

// The names cover a missing thickness, no numbers at all, a letter in place of the area, a letter
// in place of the thickness, and an unrelated name. Both outputs are passed as null, which the
// parser has to accept while refusing.
TEST(UnloadingAreaNames, NamesWithoutAreaOrThicknessAreRefused) {
    for (const char* name : {"selection_0", "selection", "selection_x_1", "selection_0_y", "udisc"})
        EXPECT_FALSE(unloading::parseAreaName(QString::fromLatin1(name), nullptr, nullptr)) << name;
}

// The shell rises from the patch along its normals by the thickness and stays within the patch's span.
TEST(UnloadingShells, APatchIsThickenedOutwardByItsThickness) {
    for (float thickness : {0.5f, 1.0f}) {
        SCOPED_TRACE(thickness);
        // The patch is lent by pointer to thickenPatches and has to outlive the call.
        std::unique_ptr<Mesh> patch = square(0, 0, 6);
        QString error;
        std::unique_ptr<Mesh> shell(unloading::thickenPatches({{patch.get(), thickness}}, 0.1, &error));
        ASSERT_NE(shell, nullptr) << error.toStdString();
        ASSERT_FALSE(shell->faces.empty());
        const Box b = boxOf(*shell);
        EXPECT_NEAR(b.lo[1], 0.0f, 0.1f) << "the shell starts on the patch";
        EXPECT_NEAR(b.hi[1], thickness, 0.1f) << "and ends a thickness above it";
        // The patch spans 0 to 6 in x, so the shell may spread sideways by no more than 0.1, the
        // same figure that thickenPatches is given.
        EXPECT_GT(b.lo[0], -0.1f);
        EXPECT_LT(b.hi[0], 6.1f);
    }
}

TEST(UnloadingShells, PatchesOfDifferentThicknessesGiveOneShellWithEachHeight) {
    std::unique_ptr<Mesh> thin = square(0, 0, 4), thick = square(10, 0, 4);
    std::unique_ptr<Mesh> shell(unloading::thickenPatches({{thin.get(), 0.5f}, {thick.get(), 1.5f}}, 0.1));
    ASSERT_NE(shell, nullptr);
    float thinTop = 0.0f, thickTop = 0.0f;
    // The patches span x 0 to 4 and 10 to 14, so 7 lies in the gap and sorts every vertex to its
    // own patch. Using one thickness for both would miss one of the two heights.
    for (const point& p : shell->vertices)
        (p[0] < 7.0f ? thinTop : thickTop) = std::max(p[0] < 7.0f ? thinTop : thickTop, p[1]);
    EXPECT_NEAR(thinTop, 0.5f, 0.1f);
    EXPECT_NEAR(thickTop, 1.5f, 0.1f);
}

// A speck painted far from the rest (one face) adds nothing, and never costs the arch its shell.
TEST(UnloadingShells, AFarSpeckDoesNotCostTheShell) {
    std::unique_ptr<Mesh> patch = square(10, 10, 4);
    // Taken before the insert, so it is the index of the first new vertex: 121, which makes the
    // speck's face 121, 122, 123.
    const int first = int(patch->vertices.size());
    patch->vertices.insert(patch->vertices.end(), {point(30, 0, 0), point(30, 0, 0.2f), point(30.2f, 0, 0)});
    patch->faces.push_back({first, first + 1, first + 2});
    QString error;
    std::unique_ptr<Mesh> shell(unloading::thickenPatches({{patch.get(), 1.0f}}, 0.1, &error));
    ASSERT_NE(shell, nullptr) << error.toStdString();
    // The patch ends at x = 14 and the speck lies at 30, so anything built over the speck would
    // break this bound.
    EXPECT_LT(boxOf(*shell).hi[0], 14.5f);
}

// A refusal has two halves, a null result and a filled reason. The error string is new for each
// case, so a text left from the case before cannot pass for one.
TEST(UnloadingShells, NothingToThickenOrNoThicknessIsRefusedWithAReason) {
    std::unique_ptr<Mesh> patch = square(0, 0, 4);
    Mesh empty;
    const struct {
        const char* name;
        std::vector<unloading::ThickPatch> patches;
    } cases[] = {{"no patch", {}}, {"no faces", {{&empty, 1.0f}}}, {"zero thickness", {{patch.get(), 0.0f}}}};
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(unloading::thickenPatches(c.patches, 0.1, &error), nullptr) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// An arch without areas gives no shell and no error: the other arch's preview stands alone.
TEST(UnloadingPreview, EachArchGetsTheShellOfItsOwnAreas) {
    WorkerMakeWexa job;
    job.cell = 0.1;
    job.areas.push_back({0, 0.8f, square(0, 0, 4)});
    job.areas.push_back({1, 0.8f, square(10, 0, 4)});
    ASSERT_EQ(runUnloadingPreview(&job), &job);
    ASSERT_NE(job.upperMesh, nullptr);
    EXPECT_EQ(job.lowerMesh, nullptr);
    EXPECT_TRUE(job.notes.isEmpty()) << job.notes.join('\n').toStdString();
    // The two areas span x 0 to 4 and 10 to 14. Reaching below 0.5 and beyond 13.5 takes both of
    // them, so a shell of one area fails on one side.
    const Box b = boxOf(*job.upperMesh);
    EXPECT_LT(b.lo[0], 0.5f);
    EXPECT_GT(b.hi[0], 13.5f) << "both upper areas are in the upper shell";

    WorkerMakeWexa lower;
    lower.cell = 0.1;
    // Area 3 belongs to the lower arch, as area 2 does in the next test, while 0 and 1 belong to
    // the upper.
    lower.areas.push_back({3, 1.0f, square(0, 0, 4, -30.0f)});
    runUnloadingPreview(&lower);
    EXPECT_EQ(lower.upperMesh, nullptr);
    ASSERT_NE(lower.lowerMesh, nullptr);
}

TEST(UnloadingPreview, AFailedArchSaysWhyAndAStoppedJobKeepsNothing) {
    WorkerMakeWexa failing;
    failing.cell = 0.1;
    // Zero thickness is refused by thickenPatches, which makes the upper arch fail while area 2
    // can still be built.
    failing.areas.push_back({0, 0.0f, square(0, 0, 4)});
    failing.areas.push_back({2, 1.0f, square(0, 0, 4, -30.0f)});
    runUnloadingPreview(&failing);
    EXPECT_EQ(failing.upperMesh, nullptr);
    EXPECT_NE(failing.lowerMesh, nullptr) << "the sound arch is built all the same";
    EXPECT_EQ(failing.notes.size(), 1) << "the failed arch says why";

    WorkerMakeWexa stopped;
    stopped.cell = 0.1;
    stopped.areas.push_back({0, 1.0f, square(0, 0, 4)});
    // Set before the run, so the job meets the request with its area still to be built. The single
    // note is compared word for word, so changing the message means changing this test.
    stopped.stop = true;
    runUnloadingPreview(&stopped);
    EXPECT_EQ(stopped.upperMesh, nullptr);
    EXPECT_EQ(stopped.notes, QStringList{QStringLiteral("The build was stopped.")});
}

}  // namespace
