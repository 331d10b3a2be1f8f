/*
 * Builds two box halves, places them left and right of the origin, lays a curve named bar_1
 * between them and has the compaction pull them together into one closed mesh. Each row then reads
 * the outcome from outside: piece count, width along x, centring and notes, where a note marks a
 * plain copy of the input. The curve is found through the scene by name, so it has to be added
 * before the call. The other two tests exercise the surface patch selection on a flat grid by
 * itself, and the same compaction reached through the exporter's record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "3DTools/Tools3d.h"
#include "MeshKernel/filter.h"
#include "builders/workers/frameworkexport.h"
#include "builders/workers/mirvocompaction.h"
#include "documents/workerexporter.h"
#include "export_scene.h"
#include "fixtures.h"
#include "turn_about.h"

using exportscene::closed;
using exportscene::components;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

// A gridded box 10 x 2 x 4 centred at c: vertices every 2.5 along x, so its end faces have a vertex at
// their centres.
Mesh* half(point c) {
    Mesh* m = meshkernel::MeshGenerator().cube(4);
    // The scaling acts first and the translation after it. In the other order the centre would be
    // scaled too, and a half meant for x -15 would land at -75.
    meshkernel::apply_xform(m, meshkernel::xform::trans(c[0], c[1], c[2]) * meshkernel::xform::scale(5, 1, 2),
                            false, true);
    return m;
}

float extentAlong(const Mesh& m, int axis) {
    // The bounds start inverted so that the first vertex sets both. A mesh without vertices gives
    // a large negative extent, about -2e9, which no expected width matches.
    float lo = 1e9f, hi = -1e9f;
    for (const point& v : m.vertices)
        lo = std::min(lo, v[axis]), hi = std::max(hi, v[axis]);
    return hi - lo;
}

float extentX(const Mesh& m) {
    return extentAlong(m, 0);
}

}  // namespace

TEST(MirvoCompaction, Cases) {
    // Halves from x -20 to -10 and 10 to 30 - 20, the bar's ends 0.5 inside them. Centres 30 apart, widths
    // 10: G = 30 - 10 - 4 = 16, so the right half moves 16 towards the left one and the whole spans 24.
    // A turned half (degrees about the vertical through its centre, the bar's end turned with it) is
    // squared back first: its length along x again, its depth of 4 along z.
    enum Variant { joined, labelled, noBar, tooThick, oneHalf, endsNearNeither, smallThird };
    const struct {
        const char* name;
        Variant variant;
        float radius;
        // A negative count skips the component check, as in the labelled row.
        int components;
        float extent;  // NaN: the label text's width is added to 24
        // True where the compaction is expected to give up: a note is left and the input's own
        // width comes back, 40 for two halves (x -20 to 20) or 10 for one.
        bool noted;
        float leftTurn = 0, rightTurn = 0;
    } cases[] = {
        {"two halves joined by the bar", joined, 0.5f, 1, 24, false},
        {"a smaller third piece is left out", smallThird, 0.5f, 1, 24, false},
        {"the label's text widens the gap", labelled, 0.5f, -1, -1, false},
        {"turned halves are squared to x", joined, 0.5f, 1, 24, false, 25, -35},
        {"no bar_1: plain copy", noBar, 0.5f, 2, 40, true},
        {"bar no longer than its rounded ends: plain copy", tooThick, 3.0f, 2, 40, true},
        {"one piece only: plain copy", oneHalf, 0.5f, 1, 10, true},
        {"p0 near neither half: both ends at pN, plain copy", endsNearNeither, 0.5f, 2, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exportscene::SceneHolder s;
        Mesh base;
        const point vertical(0, 1, 0);
        // Each half turns about its own centre, so the centres stay 30 apart. The same transform
        // is applied to the bar's end below, which keeps that end 0.5 inside the turned half.
        const meshkernel::xform leftTurn = turnAbout({-15, 1, 0}, vertical, c.leftTurn * M_PI / 180);
        const meshkernel::xform rightTurn = turnAbout({15, 1, 0}, vertical, c.rightTurn * M_PI / 180);
        {
            std::unique_ptr<Mesh> left(half({-15, 1, 0})), right(half({15, 1, 0}));
            meshkernel::apply_xform(left.get(), leftTurn, false, true);
            meshkernel::apply_xform(right.get(), rightTurn, false, true);
            // The right half goes in for every row and the left one is optional, so the oneHalf
            // row is left with x 10 to 20.
            meshkernel::appendMesh(&base, right.get(), false);
            if (c.variant != oneHalf) meshkernel::appendMesh(&base, left.get(), false);
            if (c.variant == smallThird) {
                // The halves span y 0 to 2, so a unit box at y 20 is a piece of its own. The row
                // still expects one component and a width of 24, which fails if the box is kept.
                std::unique_ptr<Mesh> small(exportscene::box({0, 20, 0}, {1, 21, 1}));
                meshkernel::appendMesh(&base, small.get(), false);
            }
        }
        // The point (0, 50, 0) is equally far from both halves and well away from either.
        const point p0 = c.variant == endsNearNeither ? point(0, 50, 0) : leftTurn * point(-10.5f, 1, 0);
        if (c.variant != noBar)
            s.scene.addCurve3D({p0, point(0, 1, 0), rightTurn * point(10.5f, 1, 0)}, Qt::gray,
                               QStringLiteral("bar_1"), 6);
        const Object3D* label = nullptr;
        float textWidth = 0;
        if (c.variant == labelled) {
            // The label's mesh is a box 2 wide, but the row expects the halves to be spread by the
            // width of the text "AB", with which the object's name ends.
            s.add(exportscene::box({-1, -1, -1}, {1, 1, 1}), QStringLiteral("frame_label_AB"));
            label = s.scene.getObject3D(QStringLiteral("frame_label_AB"));
            meshkernel::BoundingBox box;
            std::unique_ptr<Mesh> text(Tools3D::textToMesh(QStringLiteral("AB"), box, 1.0f, false, false));
            ASSERT_TRUE(box.valid);
            textWidth = box.max[0] - box.min[0];
        }
        QStringList notes;
        std::unique_ptr<Mesh> result = compactMirvoFramework(base, label, &s.scene, 21, c.radius, notes);
        ASSERT_TRUE(result);
        EXPECT_TRUE(closed(*result));
        EXPECT_EQ(!notes.isEmpty(), c.noted) << notes.join(' ').toStdString();
        const float extent = c.variant == labelled ? 24 + textWidth : c.extent;
        EXPECT_NEAR(extentX(*result), extent, 0.05);
        if (c.variant == joined) {
            // This tells a squared half from one left turned: at 25 degrees a 10 by 4 half spans
            // 10 sin 25 + 4 cos 25, about 7.9 along z, instead of 4.
            EXPECT_NEAR(extentAlong(*result, 2), 4, 0.05);
        }
        if (c.components >= 0) {
            EXPECT_EQ(components(*result), c.components);
        }
        // Only a compacted framework is centred at the origin.
        if (!c.noted) {
            EXPECT_NEAR(len(result->barycenter()), 0, 1e-3);
        }
    }
}

TEST(MirvoCompaction, FacingPatchGrowsOverTheSurfaceFacingTheRay) {
    // A 5 x 5 grid of spacing 1 in z = 0 facing +z, seeded at its centre with a radius of 1.5.
    const struct {
        const char* name;
        point ray;
        point seed;
        // Around the centre, 4 neighbours lie at distance 1 and 4 at about 1.41, all within 1.5,
        // while the next ones are at 2. With the seed itself that makes 9.
        int selected;
    } cases[] = {
        {"facing the ray: the disc of radius 1.5", {0, 0, -1}, {2, 2, 0}, 9},
        {"turned away: the start vertex only", {0, 0, 1}, {2, 2, 0}, 1},
        {"no vertex within reach: nothing", {0, 0, -1}, {2, 2, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh grid = fixtures::makeGrid(4);
        for (point& v : grid.vertices)
            v *= 4.0f;
        grid.need_normals();
        grid.need_vertex_neighbors();
        grid.fitSelections();
        // The state needs one cleared visited entry per vertex and a tree over the final
        // positions, so it is set up after the scaling.
        FacingPatchState state;
        state.visited.assign(grid.vertices.size(), 0);
        state.tree = std::make_unique<meshkernel::KDtree>(grid.vertices);
        // The radius is passed squared: 2.25 stands for a reach of 1.5.
        selectFacingPatch(state, &grid, c.seed, 1.5f * 1.5f, c.ray);
        int count = 0;
        for (std::size_t v = 0; v < grid.vertices.size(); ++v)
            count += grid.vertex_selection.test(v);
        EXPECT_EQ(count, c.selected);
    }
}

TEST(MirvoCompaction, ExporterCompactsAMirvoFramework) {
    exportscene::SceneHolder s;
    Mesh* framework = half({-15, 1, 0});
    std::unique_ptr<Mesh> right(half({15, 1, 0}));
    meshkernel::appendMesh(framework, right.get(), false);
    s.add(framework, QStringLiteral("frameWork"));
    // Two end points are enough for the bar here; the rows above pass a middle point as well.
    s.scene.addCurve3D({point(-10.5f, 1, 0), point(10.5f, 1, 0)}, Qt::gray, QStringLiteral("bar_1"), 6);
    WorkerExporter record;
    record.scene = &s.scene;
    record.framework = s.scene.getObject3D(QStringLiteral("frameWork"));
    record.fileName = QStringLiteral("/out/mirvo.stl");
    record.scheme = 30;
    record.compacted = true;
    record.supportsRadius = 0.5f;
    exporter(&record);
    ASSERT_TRUE(record.frameworkMesh);
    EXPECT_TRUE(record.notes.isEmpty()) << record.notes.join(' ').toStdString();
    EXPECT_TRUE(closed(*record.frameworkMesh));
    EXPECT_EQ(components(*record.frameworkMesh), 1);
    EXPECT_NEAR(extentX(*record.frameworkMesh), 24, 0.05);
}
