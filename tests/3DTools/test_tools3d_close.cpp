// Closing open scans: extremes along a direction, the hole loop, the border trim and the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/planarloops.h"
#include "arch_sheet.h"
#include "debug_capture.h"
#include "fixtures.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

std::vector<int> holeSizes(Mesh& m) {
    meshkernel::HoleFiller filler(&m);
    std::vector<int> sizes;
    for (int i = 0; i < filler.holeCount(); ++i)
        sizes.push_back(filler.holeSize(i));
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// A grid of 100 x 100 squares over [0, 100]^2 (border of 400 vertices) with small holes: the faces
// around the listed interior vertices removed, a hole of 6 rim vertices each.
Mesh gridWithHoles(const std::vector<int>& centres) {
    Mesh m = fixtures::makeGrid(100);
    for (point& v : m.vertices)
        v = v * 100.0f;
    meshkernel::BitList drop(m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (int c : centres)
            if (m.faces[f][0] == c || m.faces[f][1] == c || m.faces[f][2] == c) drop.set(f);
    meshkernel::erase_faces(&m, drop);
    meshkernel::erase_unused_vertices(&m);
    return m;
}

// Vertex 0 moved onto the rim of the first hole, so that the hole finder numbers a small hole first.
void renumberHoleFirst(Mesh& m, int rimVertex) {
    std::vector<int> table(m.vertices.size());
    for (std::size_t v = 0; v < table.size(); ++v)
        table[v] = int(v);
    std::swap(table[0], table[std::size_t(rimVertex)]);
    meshkernel::remap_verts(&m, table);
}

int vertexAt(const Mesh& m, point p) {
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        if (dist(m.vertices[v], p) < 1e-4f) return int(v);
    return -1;
}

TEST(Tools3DClose, ExtremesAlongADirectionKeepTheEarlierVertexOnTies) {
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 5, 0}, {2, 5, 0}, {3, -2, 0}}, {});
    float min = 0, max = 0;
    point lo, hi;
    Tools3D::getExtremesAlongDirection(&m, point(0, 1, 0), min, max, lo, hi);
    EXPECT_EQ(hi, point(1, 5, 0));
    EXPECT_EQ(lo, point(3, -2, 0));
    EXPECT_NEAR(max - min, 7.0f, 1e-5f);

    Mesh empty;
    point untouched(7, 7, 7);
    Tools3D::getExtremesAlongDirection(&empty, point(0, 1, 0), min, max, lo, untouched);
    EXPECT_EQ(min, FLT_MAX);
    EXPECT_EQ(max, -FLT_MAX);
    EXPECT_EQ(untouched, point(7, 7, 7));
}

TEST(Tools3DClose, AClosedMeshPassesTheHoleLoopUnchanged) {
    Mesh m = fixtures::makeSphere(2);
    const Mesh before = m;
    DebugCapture capture;
    Tools3D::fillHoles(&m, false, false, 10);
    EXPECT_EQ(debugLines(), QStringList{"Found 0 holes 0"});
    EXPECT_EQ(m.vertices, before.vertices);
    EXPECT_EQ(m.faces, before.faces);
}

struct HoleLoopCase {
    const char* name;
    int maxPasses;
    bool smallHoleFirst;
    std::vector<int> holesLeft;  // rim sizes, ascending
};

// Passes 0 and 1 only clean; from pass 2 the small holes are widened and filled. With a small hole
// numbered first the border is still the one kept: not eroded pass by pass.
TEST(Tools3DClose, TheHoleLoopFillsEveryHoleButTheBorder) {
    const HoleLoopCase cases[] = {
        {"ten passes", 10, false, {400}},
        {"two passes fill nothing", 2, false, {6, 6, 6, 400}},
        {"small hole numbered first", 10, true, {400}},
    };
    for (const HoleLoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = gridWithHoles({101 * 20 + 20, 101 * 50 + 60, 101 * 80 + 30});
        if (c.smallHoleFirst) {
            renumberHoleFirst(m, vertexAt(m, point(21, 20, 0)));
            meshkernel::HoleFiller filler(&m);
            ASSERT_EQ(filler.holeSize(0), 6);
        }
        Tools3D::fillHoles(&m, false, false, c.maxPasses);
        EXPECT_EQ(holeSizes(m), c.holesLeft);
        m.need_bounding_box(true);
        EXPECT_EQ(m.bounding_box.min, point(0, 0, 0));
        EXPECT_EQ(m.bounding_box.max, point(100, 100, 0));
    }
}

float lowestY(const Mesh& m) {
    float y = INFINITY;
    for (const point& v : m.vertices)
        y = std::min(y, v[1]);
    return y;
}

int verticesAtY(const Mesh& m, float y) {
    return int(std::count_if(m.vertices.begin(), m.vertices.end(),
                             [&](const point& v) { return std::fabs(v[1] - y) < 1e-4f; }));
}

void expectClosedAndOutward(const Mesh& m) {
    EXPECT_EQ(meshchecks::borderEdges(m), 0);
    EXPECT_GT(meshchecks::signedVolume(m), 0.0);
}

struct BaseCase {
    const char* name;
    bool useLevelPoint;
    float levelY;
    float baseY;  // with the sheet's lowest vertex at y = 5
};

TEST(Tools3DClose, AddBaseBuildsAFlatBaseBeyondTheFarVertexOrALevelPointBeyondIt) {
    const BaseCase cases[] = {
        {"far vertex", false, 0, 4},
        {"level point above the far vertex is ignored", true, 6, 4},
        {"level point beyond it moves the base", true, 2, 1},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = new Mesh(archSheet(60, 12));
        m = Tools3D::addBase(m, point(0, -1, 0), c.useLevelPoint, point(3, c.levelY, 1));
        std::unique_ptr<Mesh> owned(m);
        expectClosedAndOutward(*m);
        EXPECT_NEAR(lowestY(*m), c.baseY, 1e-4f);
        EXPECT_GE(verticesAtY(*m, c.baseY), 2 * (60 + 12));
    }
}

TEST(Tools3DClose, CloseModelWithBaseClosesAnArchWithScanHoles) {
    Mesh sheet = archSheet(200, 40);
    meshkernel::BitList drop(sheet.faces.size());
    for (int f : {2 * (40 * 50 + 20), 2 * (40 * 120 + 10), 2 * (40 * 150 + 30) + 1})
        drop.set(std::size_t(f));
    meshkernel::erase_faces(&sheet, drop);
    ASSERT_EQ(holeSizes(sheet).size(), 4u);

    auto* m = Tools3D::closeModelWithBase(new Mesh(sheet), point(0, -1, 0), false, point());
    std::unique_ptr<Mesh> owned(m);
    expectClosedAndOutward(*m);
    // The base is flat one unit beyond the (smoothed) far vertex.
    const float base = lowestY(*m);
    EXPECT_LT(base, 5.0f);
    EXPECT_GT(base, 3.0f);
    EXPECT_GE(verticesAtY(*m, base), 200);
}

// A sheet over x 0..10, z 0..10 at y = 0 whose far edge folds back over it at y = 1 and flares out to x
// -3 .. 13 at z = 6.25: seen along y, the flap's edge crosses the sheet's sides.
Mesh foldedSheet() {
    Mesh m;
    const int nx = 20, nz = 20, nf = 8;
    const auto at = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j <= nz + nf; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float u = float(i) / nx;
            if (j <= nz) {
                m.vertices.emplace_back(10.0f * u, 0.0f, 10.0f * float(j) / nz);
            } else {
                const float t = float(j - nz) / nf, half = 5.0f + 3.0f * t;
                m.vertices.emplace_back(5.0f + half * (2 * u - 1), std::sqrt(t), 10.0f - 3.75f * t);
            }
        }
    for (int j = 0; j < nz + nf; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}

std::size_t projectedBorderLoops(Mesh& m, const point& direction) {
    meshkernel::HoleFiller filler(&m);
    std::vector<point> border;
    int largest = 0;
    for (int i = 1; i < filler.holeCount(); ++i)
        if (filler.holeSize(i) > filler.holeSize(largest)) largest = i;
    if (!filler.holePoints(largest, border)) return 0;
    return meshkernel::PlanarLoops(point(0, -100, 0), -direction, border, 0.0f, -1.0f, 0.0001f).loopCount();
}

TEST(Tools3DClose, TheBorderTrimSmoothsOnlyNearTheBorder) {
    // The sheet's border seen along -y is one simple loop: nothing is trimmed, only smoothed. Vertices
    // four rings and more from the border keep their places.
    const int around = 60, across = 20;
    Mesh m = archSheet(around, across);
    const Mesh before = m;
    Tools3D::cleanBorderAlongDirection(&m, point(0, -1, 0), false);
    ASSERT_EQ(m.vertices.size(), before.vertices.size());
    int moved = 0, inner = 0;
    for (int i = 4; i <= around - 4; ++i)
        for (int j = 4; j <= across - 4; ++j) {
            const std::size_t v = std::size_t(i * (across + 1) + j);
            ++inner;
            if (!(m.vertices[v] == before.vertices[v])) ++moved;
        }
    EXPECT_EQ(moved, 0) << "of " << inner << " inner vertices";
    EXPECT_FALSE(m.vertices == before.vertices) << "the border band is smoothed";
}

TEST(Tools3DClose, AFoldedBorderEndsAsOneLoop) {
    Mesh m = foldedSheet();
    const point up(0, 1, 0);
    ASSERT_GT(projectedBorderLoops(m, up), 1u);
    const std::size_t faces = m.faces.size();
    Tools3D::cleanBorderAlongDirection(&m, up, false);
    EXPECT_EQ(projectedBorderLoops(m, up), 1u);
    EXPECT_LT(m.faces.size(), faces);
    EXPECT_GT(m.faces.size(), faces / 3);
    EXPECT_EQ(m.vertex_selection.count(), 0u);
    EXPECT_EQ(m.face_selection.count(), 0u);
}

TEST(Tools3DClose, BorderTrimAndBaseLeaveAMeshWithoutHolesAlone) {
    Mesh m = fixtures::makeSphere(2);
    const std::vector<point> before = m.vertices;
    Tools3D::cleanBorderAlongDirection(&m, point(0, 1, 0), true);
    EXPECT_TRUE(holeSizes(m).empty());
    // Nothing to trim, nothing to smooth: a closed model keeps its shape (smoothed, a coarse closed arch
    // folded into itself and no boolean would take it).
    EXPECT_EQ(m.vertices, before);
    auto* closed = Tools3D::addBase(new Mesh(m), point(0, 1, 0), false, point());
    std::unique_ptr<Mesh> owned(closed);
    EXPECT_EQ(closed->faces.size(), m.faces.size());
    expectClosedAndOutward(*closed);
}

}  // namespace
