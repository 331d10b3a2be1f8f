// The painting brush on small meshes: the radius and its tooltip, the deselect key, the fill bounded by
// the sphere and connected to the seed, the same seed twice in a stroke, the face rule, and the face pass
// against a plain loop on one and on several threads.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "Commands/brushselection.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"
#include "fixtures.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// A flat grid of n x n cells of the given size with its corner at `origin`, in the plane y = origin.y.
Mesh sheet(int n, float cell, point origin) {
    Mesh m = fixtures::makeGrid(n);
    for (point& v : m.vertices)
        v = origin + point(v[0] * n * cell, 0.0f, v[1] * n * cell);
    return m;
}

Mesh twoSheets(float gap) {
    Mesh m = sheet(10, 0.1f, point(0, 0, 0));
    const Mesh upper = sheet(10, 0.1f, point(0, gap, 0));
    const int offset = int(m.vertices.size());
    m.vertices.insert(m.vertices.end(), upper.vertices.begin(), upper.vertices.end());
    for (Mesh::Face f : upper.faces)
        m.faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
    return m;
}

int markedVertices(const Mesh& m, int from, int to) {
    int n = 0;
    for (int v = from; v < to; ++v)
        n += m.vertex_selection.test(std::size_t(v));
    return n;
}

TEST(BrushRadius, FractionOfAQuarterOfTheBoundingSphereWithItsTooltip) {
    const struct {
        float sphere;
        int slider;
        float radius;
        const char* tip;
    } cases[] = {{30, 100, 0.75f, "10% - 0.75mm"},
                 {40, 10, 0.1f, "1% - 0.10mm"},
                 {40, 1000, 10.0f, "100% - 10.00mm"},
                 {40, 250, 2.5f, "25% - 2.50mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        const float r = brushRadius(c.sphere, c.slider);
        EXPECT_FLOAT_EQ(r, c.radius);
        EXPECT_EQ(brushToolTip(c.slider, r), QString(c.tip));
    }
    EXPECT_EQ(brushRadiusText(0.75f), "0.75mm");
}

TEST(BrushRadius, TheDeselectKeyIsShiftOrWithTheThreeButtonMouseControl) {
    const struct {
        Qt::KeyboardModifiers held;
        bool threeButtons;
        bool selects;
    } cases[] = {{Qt::NoModifier, false, true},      {Qt::ShiftModifier, false, false},
                 {Qt::ControlModifier, false, true}, {Qt::ShiftModifier | Qt::ControlModifier, false, false},
                 {Qt::NoModifier, true, true},       {Qt::ShiftModifier, true, true},
                 {Qt::ControlModifier, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(brushSelects(c.held, c.threeButtons), c.selects)
            << int(c.held) << " three buttons " << c.threeButtons;
}

TEST(BrushSelection, MarksOnlyWhatTheSphereJoinsToTheSeed) {
    // A second sheet 0.15 above the first lies inside a brush of 0.3, but no edge inside the sphere
    // leads to it.
    Mesh m = twoSheets(0.15f);
    const meshkernel::KDtree tree(m.vertices);
    BrushSelection brush;
    brush.setRadius(0.3f);
    const int half = int(m.vertices.size()) / 2;
    ASSERT_EQ(brush.apply(m, tree, point(0.5f, 0.01f, 0.5f), true), BrushSelection::Outcome::Changed);
    EXPECT_EQ(markedVertices(m, half, 2 * half), 0);
    // Every vertex of the lower sheet within the sphere, and no other.
    for (int v = 0; v < half; ++v)
        EXPECT_EQ(m.vertex_selection.test(std::size_t(v)),
                  meshkernel::dist2(m.vertices[std::size_t(v)], point(0.5f, 0.01f, 0.5f)) <= 0.09f)
            << v;
}

TEST(BrushSelection, TheSameSeedTwiceInAStrokeChangesNothingUntilTheStrokeEnds) {
    Mesh m = sheet(10, 0.1f, point(0, 0, 0));
    const meshkernel::KDtree tree(m.vertices);
    BrushSelection brush;
    brush.setRadius(0.25f);
    const point p(0.52f, 0, 0.48f);
    ASSERT_EQ(brush.apply(m, tree, p, true), BrushSelection::Outcome::Changed);
    const int marked = markedVertices(m, 0, int(m.vertices.size()));
    ASSERT_GT(marked, 0);
    // Even the other way round: the seed is the same, so nothing happens.
    EXPECT_EQ(brush.apply(m, tree, point(0.51f, 0, 0.49f), false), BrushSelection::Outcome::SameSeed);
    EXPECT_EQ(markedVertices(m, 0, int(m.vertices.size())), marked);
    brush.endStroke();
    EXPECT_EQ(brush.lastSeedVertex(), -1);
    EXPECT_EQ(brush.apply(m, tree, p, false), BrushSelection::Outcome::Changed);
    EXPECT_EQ(markedVertices(m, 0, int(m.vertices.size())), 0);
    EXPECT_FALSE(hasSelectedFace(m));
    // Clearing what is already clear is no change, and a pick beyond the radius finds no seed.
    brush.endStroke();
    EXPECT_EQ(brush.apply(m, tree, p, false), BrushSelection::Outcome::Unchanged);
    EXPECT_EQ(brush.apply(m, tree, point(0.5f, 3, 0.5f), true), BrushSelection::Outcome::NoVertex);
    BrushSelection noRadius;
    EXPECT_EQ(noRadius.apply(m, tree, p, true), BrushSelection::Outcome::NoVertex);
}

TEST(BrushSelection, AFaceIsInOnlyWithAllThreeVerticesMarked) {
    Mesh m = fixtures::makeMesh({point(0, 0, 0), point(1, 0, 0), point(0, 2, 0)}, {{0, 1, 2}});
    const meshkernel::KDtree tree(m.vertices);
    BrushSelection brush;
    brush.setRadius(1.1f);
    ASSERT_EQ(brush.apply(m, tree, point(0, 0, 0), true), BrushSelection::Outcome::Changed);
    EXPECT_EQ(markedVertices(m, 0, 3), 2);
    EXPECT_FALSE(m.face_selection.test(0));
    EXPECT_FALSE(hasSelectedFace(m));
    ASSERT_EQ(brush.apply(m, tree, point(0, 2, 0), true), BrushSelection::Outcome::Changed);
    EXPECT_TRUE(m.face_selection.test(0));
    EXPECT_TRUE(hasSelectedFace(m));
}

// 2 * 173^2 faces: not a whole number of bit words, so the last word is shared by nothing but is short.
TEST(FacePass, EqualsAPlainLoopOnOneAndOnEightThreads) {
    Mesh m = fixtures::makeGrid(173);
    std::mt19937 random(7);
    m.vertex_selection.resize(m.vertices.size());
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        m.vertex_selection.set(v, random() % 4 != 0);
    meshkernel::BitList expected(m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const Mesh::Face& face = m.faces[f];
        expected.set(f, m.vertex_selection.test(std::size_t(face[0])) &&
                            m.vertex_selection.test(std::size_t(face[1])) &&
                            m.vertex_selection.test(std::size_t(face[2])));
    }
    ASSERT_GT(expected.count(), 0u);
    // Lost updates of a shared word show only now and then: a few passes per team make them show.
    for (int threads : {1, 8, 3})
        for (int pass = 0; pass < 8; ++pass) {
            SCOPED_TRACE(testing::Message() << threads << " threads, pass " << pass);
            // Stale bits of another size go.
            m.face_selection = meshkernel::BitList(7);
            m.face_selection.set(3);
            markFacesOfMarkedVertices(m, threads);
            ASSERT_TRUE(m.face_selection == expected);
        }
}

}  // namespace
