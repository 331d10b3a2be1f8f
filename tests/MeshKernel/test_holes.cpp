// Boundary loops, hole patches (triangulation, links, flips, splits, fairing) and hole filling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/holes/holes_impl.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/random.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Ints = std::vector<int>;

// --- fixtures ---

// A block of quads of the UV sphere to cut out: bands above the south pole, columns around the axis.
struct Block {
    int firstBand, bands, firstColumn, columns;
};
constexpr int kSegments = 64, kDivisions = 32;

// The unit UV sphere (64 segments, 32 divisions) with every block's faces removed. A block away from
// the poles leaves a hole of 2 * (bands + columns) vertices.
Mesh sphereWithHoles(const std::vector<Block>& blocks) {
    std::unique_ptr<Mesh> m(MeshGenerator().sphere(kSegments, kDivisions));
    BitList cut(m->faces.size());
    for (std::size_t f = 0; f < m->faces.size(); ++f) {
        const point c = normalized(m->faceCentroid(int(f)));
        const float band = std::acos(-c[2]) * kDivisions / std::numbers::pi_v<float>;
        float angle = std::atan2(c[1], c[0]);
        if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
        const float column = angle * kSegments / (2 * std::numbers::pi_v<float>);
        for (const Block& b : blocks)
            if (band > b.firstBand && band < b.firstBand + b.bands && column > b.firstColumn &&
                column < b.firstColumn + b.columns)
                cut.set(f);
    }
    erase_faces(m.get(), cut);
    erase_unused_vertices(m.get());
    return *m;
}

// Holes of 8 and 40 vertices.
Mesh sphereWithTwoHoles() {
    return sphereWithHoles({{4, 2, 4, 2}, {10, 10, 20, 10}});
}

// The patch of two triangles over the unit square in z = 0, facing +z, split along 0-2.
Patch squarePatch() {
    return {PatchFace{Mesh::Face(0, 1, 2)}, PatchFace{Mesh::Face(0, 2, 3)}};
}

Mesh unitSquare() {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {});
    m.normals.assign(4, point(0, 0, 1));
    return m;
}

// --- checks ---

// Every directed edge appears once and has its opposite: closed, consistently oriented, manifold edges.
void expectClosedManifold(const Mesh& m) {
    std::set<std::pair<int, int>> edges;
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(edges.emplace(f[k], f[(k + 1) % 3]).second) << f[k] << "->" << f[(k + 1) % 3];
    for (const auto& [a, b] : edges)
        EXPECT_TRUE(edges.count({b, a})) << a << "->" << b << " has no opposite";
}

// New faces of a patch on the unit sphere: some area and, with `outward`, facing away from the centre;
// every position and normal finite.
void expectSoundSpherePatch(const Mesh& m, std::size_t firstNewFace, bool outward = true) {
    for (const point& p : m.vertices)
        ASSERT_TRUE(isFinite(p));
    for (const point& n : m.normals)
        ASSERT_TRUE(isFinite(n));
    for (std::size_t f = firstNewFace; f < m.faces.size(); ++f) {
        const Mesh::Face& t = m.faces[f];
        const point a = cross(m.vertices[t[1]] - m.vertices[t[0]], m.vertices[t[2]] - m.vertices[t[0]]);
        EXPECT_GT(len(a), 1e-6f) << "face " << f;
        if (outward) {
            EXPECT_GT(dot(a, m.faceCentroid(int(f))), 0.0f) << "face " << f;
        }
    }
}

// Links name each other across opposite edges; rim edges have none.
void expectConsistentLinks(const Patch& patch) {
    for (std::size_t f = 0; f < patch.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            const int g = patch[f].across[k];
            if (g < 0) continue;
            ASSERT_LT(g, int(patch.size()));
            const Mesh::Face& c = patch[f].corners;
            const Mesh::Face& d = patch[std::size_t(g)].corners;
            int back = -1;
            for (int m = 0; m < 3; ++m)
                if (d[m] == c[(k + 1) % 3] && d[(m + 1) % 3] == c[k]) back = m;
            ASSERT_GE(back, 0) << "face " << g << " lacks the reverse of edge " << k << " of " << f;
            EXPECT_EQ(patch[std::size_t(g)].across[back], int(f));
        }
}

}  // namespace

// --- boundary loops ---

TEST(BoundaryLoops, ClosedMeshHasNoHoles) {
    Mesh m = fixtures::makeSphere(2);
    HoleFiller h(&m);
    EXPECT_EQ(h.holeCount(), 0);
    EXPECT_EQ(h.largestHoleSize(), -1);
    EXPECT_EQ(h.holeSize(0), -1);
    EXPECT_TRUE(h.holes().empty());
}

TEST(BoundaryLoops, WalksEveryBoundary) {
    std::unique_ptr<Mesh> tube(MeshGenerator().tube(12, 3, 1.0f));
    struct Case {
        const char* name;
        Mesh mesh;
        std::vector<Ints> loops;  // empty lists: only the sizes below are known
        Ints sizes;
    } cases[] = {
        {"single triangle", fixtures::makeTriangle(), {{0, 1, 2}}, {3}},
        {"bow-tie starting at the shared vertex", fixtures::makeBowTie(), {{0, 1, 2}, {0, 3, 4}}, {3, 3}},
        // The walk from 0 enters the other triangle at 4, comes back there and sets it aside.
        {"bow-tie entered from its side",
         makeMesh({{0, 0, 0}, {2, 1, 0}, {2, -1, 0}, {-1, 1, 0}, {1, 0, 0}}, {{0, 4, 3}, {4, 1, 2}}),
         {{0, 4, 3}, {1, 2, 4}},
         {3, 3}},
        {"open tube", *tube, {}, {12, 12}},
        {"sphere with two holes", sphereWithTwoHoles(), {}, {8, 40}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoleFiller h(&c.mesh);
        Ints sizes;
        for (const Ints& loop : h.holes())
            sizes.push_back(int(loop.size()));
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.sizes);
        if (!c.loops.empty()) {
            EXPECT_EQ(h.holes(), c.loops);
        }
        EXPECT_EQ(h.largestHoleSize(), c.sizes.back());
        // A loop runs along boundary half-edges, the way the faces bordering it run.
        const std::unique_ptr<HalfEdgeSet> boundary = unpairedHalfEdges(c.mesh);
        for (const Ints& loop : h.holes())
            for (std::size_t k = 0; k < loop.size(); ++k)
                EXPECT_TRUE(boundary->count(HalfEdge{loop[k], loop[(k + 1) % loop.size()]}));
    }
}

TEST(BoundaryLoops, InconsistentOrientationGivesNoHoles) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    std::unique_ptr<HoleFiller> h;
    const std::string out = kernelMessages([&] { h = std::make_unique<HoleFiller>(&m); });
    EXPECT_NE(out.find("Couldn't find an edge out of vert 0\n"), std::string::npos) << out;
    EXPECT_EQ(h->holeCount(), 0);
    // The object stays usable: a fill finds nothing to do.
    h->fillHolesUpTo(0, false, false);
    EXPECT_EQ(m.faces.size(), 2u);
}

TEST(BoundaryLoops, QueriesRefuseIndicesOutOfRange) {
    Mesh m = fixtures::makeTriangle();
    HoleFiller h(&m);
    Ints vertices = {7};
    std::vector<point> points = {point(9, 9, 9)};
    for (int i : {-1, 1}) {
        EXPECT_EQ(h.holeSize(i), -1);
        EXPECT_FALSE(h.holeVertices(i, vertices));
        EXPECT_FALSE(h.holePoints(i, points));
    }
    EXPECT_EQ(vertices, Ints{7});
    EXPECT_EQ(points.size(), 1u);
    ASSERT_TRUE(h.holeVertices(0, vertices));
    EXPECT_EQ(vertices, (Ints{0, 1, 2}));
    ASSERT_TRUE(h.holePoints(0, points));
    EXPECT_EQ(points, m.vertices);
}

// --- first patch ---

TEST(HolePatch, TriangleWeights) {
    // Equilateral, side 1; the weight takes (a, b, c) for the triangle (c, b, a), which faces -z here.
    // Vertices 3 to 5 lie on a line, on a surface facing +x.
    Mesh m =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(3.0f) / 2, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0}}, {});
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    HoleFillerImpl h(&m);
    const PatchVertices none;
    struct Case {
        const char* name;
        float target;
        Ints corners;
        bool ear;
        float weight;
    } cases[] = {
        {"ear", 1.0f, {0, 1, 2}, true, 1.5f * std::sqrt(2.0f) - 3.0f},
        {"whole triangle", 1.0f, {0, 1, 2}, false, 1.5f * std::sqrt(2.0f) - 1.5f},
        {"repeated corner", 1.0f, {0, 1, 0}, true, -1000.0f},
        {"facing against the normals", 1.0f, {2, 1, 0}, true, -1000.0f},
        // Without a length scale the size term is infinite and the weight would be inf - inf.
        {"no target length", 0.0f, {0, 1, 2}, true, -1000.0f},
        {"no area", 1.0f, {3, 4, 5}, true, -1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(h.triangleWeight(c.target, none, c.corners[0], c.corners[1], c.corners[2], c.ear),
                    c.weight, 1e-4f);
    }
}

TEST(HolePatch, EarCuttingGivesLoopSizeMinusTwoFaces) {
    Mesh m = fixtures::makeGrid(3);
    m.normals.assign(m.vertices.size(), point(0, 0, 1));
    HoleFillerImpl h(&m);
    struct Case {
        const char* name;
        Ints loop;
    } cases[] = {
        {"triangle", {0, 1, 5}},
        // Clockwise seen from +z, as the loop of a hole in a +z-facing surface runs.
        {"square", {0, 4, 5, 1}},
        {"hexagon", {0, 4, 8, 9, 5, 1}},
        // As a boundary through a touching vertex gives: some ears repeat a corner.
        {"loop visiting a vertex twice", {0, 4, 5, 9, 10, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Patch patch;
        h.triangulateLoop(1.0f, {}, c.loop, patch);
        ASSERT_EQ(patch.size(), c.loop.size() - 2);
        std::set<int> used;
        for (const PatchFace& f : patch) {
            used.insert(f.corners.begin(), f.corners.end());
            EXPECT_EQ(f.across, Mesh::Face(-1, -1, -1));
        }
        EXPECT_EQ(used, std::set<int>(c.loop.begin(), c.loop.end()));
    }
    Patch patch;
    h.triangulateLoop(1.0f, {}, {0, 4, 5, 1}, patch);
    for (const PatchFace& f : patch)
        EXPECT_GT(
            dot(triangleNormal(m.vertices[f.corners[0]], m.vertices[f.corners[1]], m.vertices[f.corners[2]]),
                point(0, 0, 1)),
            0.99f);
    patch.clear();
    h.triangulateLoop(1.0f, {}, {0, 1, 5}, patch);
    EXPECT_EQ(fixtures::canonical(patch[0].corners), Mesh::Face(0, 5, 1));
}

TEST(HolePatch, AvoidsDiagonalThatIsAMeshEdge) {
    // A rhombus whose short diagonal 0-2 has the better ears; the flap (0, 2, 4) makes 0-2 a mesh edge.
    const std::vector<point> rhombus = {{-0.5f, 0, 0}, {0, -2, 0}, {0.5f, 0, 0}, {0, 2, 0}, {0, 0, 5}};
    for (bool flap : {false, true}) {
        SCOPED_TRACE(flap ? "with the flap" : "without the flap");
        Mesh m = makeMesh(rhombus, flap ? std::vector<Mesh::Face>{{0, 2, 4}} : std::vector<Mesh::Face>{});
        m.normals.assign(m.vertices.size(), point(0, 0, 1));
        HoleFillerImpl h(&m);
        Patch patch;
        h.triangulateLoop(1.0f, {}, {0, 3, 2, 1}, patch);
        ASSERT_EQ(patch.size(), 2u);
        const std::set<int> first(patch[0].corners.begin(), patch[0].corners.end());
        const bool usesShortDiagonal = first.count(0) && first.count(2);
        EXPECT_EQ(usesShortDiagonal, !flap);
    }
}

// --- links, splits, flips and fairing ---

TEST(PatchRefinement, OneFacePatchStaysAsItIs) {
    Mesh m = unitSquare();
    HoleFillerImpl h(&m);
    Patch patch = {PatchFace{Mesh::Face(0, 1, 2)}};
    PatchVertices added;
    h.linkPatchFaces(patch);
    EXPECT_EQ(patch[0].across, Mesh::Face(-1, -1, -1));
    UniformRandom draws;
    h.flipPatchEdges(1.0f, added, patch, draws);
    h.refinePatch(0.0f, added, patch);
    h.fairPatch(0.2f, 2.0f, 10, added, 0, patch);
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_EQ(patch[0].corners, Mesh::Face(0, 1, 2));
    EXPECT_TRUE(added.empty());
}

TEST(PatchRefinement, SquareSplitsIntoFourAroundItsCentre) {
    Mesh m = unitSquare();
    HoleFillerImpl h(&m);
    Patch patch = squarePatch();
    PatchVertices added;
    h.linkPatchFaces(patch);
    EXPECT_EQ(patch[0].across, Mesh::Face(-1, -1, 1));
    EXPECT_EQ(patch[1].across, Mesh::Face(0, -1, -1));

    h.refinePatch(2.0f, added, patch);  // above every edge
    EXPECT_EQ(patch.size(), 2u);
    h.refinePatch(std::sqrt(2.0f), added, patch);  // not above the diagonal
    ASSERT_EQ(patch.size(), 4u);
    // The second face, visited after the split, has only rim edges as its longest and stays.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].position, point(0.5f, 0.5f, 0));
    EXPECT_EQ(added[0].normal, point(0, 0, 1));
    expectConsistentLinks(patch);
    for (const PatchFace& f : patch) {
        EXPECT_EQ(std::count(f.corners.begin(), f.corners.end(), 4), 1);
        EXPECT_EQ(std::count(f.across.begin(), f.across.end(), -1), 1);
        EXPECT_EQ(triangleNormal(h.position(f.corners[0], added), h.position(f.corners[1], added),
                                 h.position(f.corners[2], added)),
                  point(0, 0, 1));
    }
}

TEST(PatchRefinement, ShouldFlipRules) {
    Mesh m = unitSquare();
    HoleFillerImpl h(&m);
    EXPECT_FALSE(h.shouldFlip(1.0f, {}, 0, 1, 2, 1));
    EXPECT_TRUE(h.shouldFlip(1.0f, {}, 0, 1, 0, 3));

    // (0, 2, 3) and (2, 0, 1) overlap, folded flat onto each other, and the flip would undo the fold;
    // but vertex 1 lies on the line 0-3, so the new (0, 1, 3) would have no area.
    Mesh folded = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {});
    folded.normals.assign(4, point(0, 0, 1));
    HoleFillerImpl f(&folded);
    EXPECT_FALSE(f.shouldFlip(1.0f, {}, 0, 1, 2, 3));
}

TEST(PatchRefinement, FlipNeverCreatesAnEdgeTheRimHas) {
    // A thin rhombus split along its long diagonal 0-2: the flip to 1-3 is wanted.
    for (bool rimEdge : {false, true}) {
        SCOPED_TRACE(rimEdge ? "1-3 is a mesh edge" : "1-3 is new");
        Mesh m = makeMesh({{-2, 0, 0}, {0, -0.5f, 0}, {2, 0, 0}, {0, 0.5f, 0}}, {});
        m.normals.assign(4, point(0, 0, 1));
        HoleFillerImpl h(&m);
        if (rimEdge) {
            h.boundaryNeighbors[1].insert(3);
            h.boundaryNeighbors[3].insert(1);
        }
        Patch patch = squarePatch();
        h.linkPatchFaces(patch);
        ASSERT_TRUE(h.shouldFlip(1.0f, {}, 0, 1, 2, 3));
        // Every visit of either face tries the shared edge, whatever the draws.
        UniformRandom draws;
        h.flipPatchEdges(1.0f, {}, patch, draws);
        ASSERT_EQ(patch.size(), 2u);
        expectConsistentLinks(patch);
        const std::set<int> first(patch[0].corners.begin(), patch[0].corners.end());
        EXPECT_EQ(first.count(1) && first.count(3), !rimEdge);
    }
}

TEST(PatchRefinement, FlipsAndSplitsKeepThePatchConsistent) {
    // A 16-gon on the grid's rim ring, refined and flipped as a fill does, whatever the draws give.
    for (const std::uint32_t seed : {0u, 1u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        UniformRandom draws(seed);
        Mesh m = fixtures::makeGrid(4);
        m.normals.assign(m.vertices.size(), point(0, 0, 1));
        HoleFillerImpl h(&m);
        const Ints loop = {0, 5, 10, 15, 20, 21, 22, 23, 24, 19, 14, 9, 4, 3, 2, 1};
        Patch patch;
        PatchVertices added;
        h.triangulateLoop(0.25f, added, loop, patch);
        h.linkPatchFaces(patch);
        expectConsistentLinks(patch);
        for (int cycle = 0; cycle < 4; ++cycle) {
            h.refinePatch(0.5f, added, patch);
            expectConsistentLinks(patch);
            const std::size_t faces = patch.size();
            h.flipPatchEdges(0.25f, added, patch, draws);
            EXPECT_EQ(patch.size(), faces);
            expectConsistentLinks(patch);
        }
        EXPECT_EQ(patch.size(), loop.size() - 2 + 2 * added.size());
        std::set<std::pair<int, int>> edges;
        for (const PatchFace& f : patch) {
            const point n = triangleNormal(h.position(f.corners[0], added), h.position(f.corners[1], added),
                                           h.position(f.corners[2], added));
            EXPECT_GT(dot(n, point(0, 0, 1)), 0.99f);
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(edges.emplace(f.corners[k], f.corners[(k + 1) % 3]).second);
        }
    }
}

TEST(PatchRefinement, RefinementCycleCounts) {
    const std::pair<int, int> cases[] = {{3, 0}, {4, 0},  {5, 1},  {6, 2},   {7, 2},     {8, 3},
                                         {9, 3}, {10, 4}, {11, 4}, {100, 4}, {100000, 4}};
    for (const auto& [loopSize, cycles] : cases)
        EXPECT_EQ(HoleFillerImpl::refinementCycles(loopSize - 2), cycles) << loopSize << " vertices";
    EXPECT_EQ(HoleFillerImpl::refinementCycles(0), 0);
}

TEST(PatchFairing, UmbrellaStepWithoutBending) {
    // One new vertex, lifted above the centre of the unit square it fans.
    Mesh m = unitSquare();
    HoleFillerImpl h(&m);
    const point lifted(0.5f, 0.5f, 0.3f);
    PatchVertices added = {PatchVertex{lifted, point(0, 0, 1)}};
    Patch patch = {PatchFace{Mesh::Face(4, 0, 1)}, PatchFace{Mesh::Face(4, 1, 2)},
                   PatchFace{Mesh::Face(4, 2, 3)}, PatchFace{Mesh::Face(4, 3, 0)}};
    h.linkPatchFaces(patch);

    h.fairPatch(0.2f, 2.0f, 0, added, 0, patch);
    EXPECT_EQ(added[0].position, lifted);
    h.fairPatch(0.2f, 2.0f, 1, added, 1, patch);  // no vertex of this hole is new
    EXPECT_EQ(added[0].position, lifted);

    // Each face adds (other two - 2 * own); four faces, step 0.2: 0.4 of the way to the rim's mean.
    h.fairPatch(0.2f, 0.0f, 1, added, 0, patch);
    EXPECT_NEAR(added[0].position[0], 0.5f, 1e-6f);
    EXPECT_NEAR(added[0].position[2], 0.18f, 1e-6f);

    // Bending pulls it down further, towards the plane of the rim's normals.
    added[0].position = lifted;
    h.fairPatch(0.2f, 2.0f, 1, added, 0, patch);
    EXPECT_LT(added[0].position[2], 0.18f);
}

TEST(PatchFairing, CollapsedEdgeGivesNoNaN) {
    // Rim vertices 1 and 2 coincide: the opposite edge of the new vertex in face (4, 1, 2) has no length.
    Mesh m = unitSquare();
    m.vertices[2] = m.vertices[1];
    HoleFillerImpl h(&m);
    PatchVertices added = {PatchVertex{point(0.5f, 0.5f, 0.3f), point(0, 0, 1)}};
    Patch patch = {PatchFace{Mesh::Face(4, 0, 1)}, PatchFace{Mesh::Face(4, 1, 2)},
                   PatchFace{Mesh::Face(4, 2, 3)}, PatchFace{Mesh::Face(4, 3, 0)}};
    h.linkPatchFaces(patch);
    h.fairPatch(0.2f, 2.0f, 50, added, 0, patch);
    EXPECT_TRUE(isFinite(added[0].position));
}

// --- filling ---

TEST(HoleFilling, ClosesSphereHolesInEveryMode) {
    enum Call { UpTo, Selected };
    // meanRadius 0: triangles between rim vertices only, no new vertex. Those of a curved rim may stand
    // on edge, so only refined patches are held to face outward.
    struct Case {
        const char* name;
        Call call;
        bool coarse, flat;
        float meanRadius;
    } cases[] = {
        {"up to: full", UpTo, false, false, 0.95f},
        {"up to: full, no bending", UpTo, false, true, 0.9f},
        {"up to: triangles only", UpTo, true, false, 0.0f},
        {"up to: triangles only too", UpTo, true, true, 0.0f},
        {"selected: full", Selected, false, false, 0.95f},
        {"selected: full, no bending", Selected, false, true, 0.9f},
        {"selected: refinement and flips", Selected, true, false, 0.9f},
        {"selected: triangles only", Selected, true, true, 0.0f},
    };
    // The edge-length sample and the flips draw from the fill's own generators: draws made elsewhere
    // before, as by work on other threads, change nothing.
    std::map<std::string, std::pair<std::vector<point>, std::vector<Mesh::Face>>> first;
    const Mesh elsewhere = sphereWithTwoHoles();
    for (int skip : {0, 1, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", draws made elsewhere: " + std::to_string(skip));
            for (int k = 0; k < skip; ++k) {
                uniformRandom();
                elsewhere.medianEdgeLength();
            }
            Mesh m = sphereWithTwoHoles();
            const std::size_t faces = m.faces.size(), vertices = m.vertices.size();
            HoleFiller h(&m);
            ASSERT_EQ(h.holeCount(), 2);
            if (c.call == UpTo) {
                h.fillHolesUpTo(0, c.coarse, c.flat);
            } else {
                BitList all(2);
                all.set(0);
                all.set(1);
                h.fillHoles(all, c.coarse, c.flat);
            }
            EXPECT_EQ(h.holeCount(), 0);  // the list has ended
            const std::size_t newVertices = m.vertices.size() - vertices;
            EXPECT_EQ(newVertices > 0, c.meanRadius > 0);
            // Each split adds one vertex and two faces to the first patches of 6 and 38 triangles.
            EXPECT_EQ(m.faces.size() - faces, 6 + 38 + 2 * newVertices);
            EXPECT_EQ(m.normals.size(), m.vertices.size());
            expectClosedManifold(m);
            expectSoundSpherePatch(m, faces, c.meanRadius > 0);
            // The patch stays between the rim's chords and the sphere; bending bulges it out to the
            // sphere, without it the patch spans the rim more flatly.
            float radii = 0;
            for (std::size_t v = vertices; v < m.vertices.size(); ++v) {
                EXPECT_GE(len(m.vertices[v]), 0.8f) << "vertex " << v;
                EXPECT_LE(len(m.vertices[v]), 1.02f) << "vertex " << v;
                EXPECT_GT(dot(m.normals[v], m.vertices[v]), 0.8f) << "vertex " << v;
                radii += len(m.vertices[v]);
            }
            if (newVertices > 0) {
                EXPECT_GE(radii / float(newVertices), c.meanRadius);
            }
            if (skip == 0) {
                first[c.name] = {m.vertices, m.faces};
            } else {
                EXPECT_TRUE(m.vertices == first[c.name].first && m.faces == first[c.name].second)
                    << "the fill depends on draws made before it";
            }
        }
    }
}

// The generator of one's own repeats the process-wide sequence from the same state.
TEST(HoleFilling, AGeneratorOfItsOwnDrawsTheKernelSequence) {
    UniformRandom draws, again;
    std::uint32_t state = 0;
    for (int k = 0; k < 4; ++k) {
        state = state * 1664525u + 1013904223u;
        const float expected = float(state) * 0x1p-32f;
        EXPECT_EQ(draws.next(), expected) << "draw " << k;
        EXPECT_EQ(again.next(), expected) << "draw " << k;
    }
    EXPECT_EQ(UniformRandom::toUnit(0xFFFFFFFFu), 1.0f) << "within 128 of 2^32";
}

TEST(HoleFilling, FillsOnlyHolesUpToTheSize) {
    Mesh m = sphereWithTwoHoles();
    const std::size_t faces = m.faces.size(), vertices = m.vertices.size();
    std::string out;
    {
        HoleFiller h(&m);
        const int small = h.holeSize(0) == 8 ? 1 : 2;
        out = kernelMessages([&] { h.fillHolesUpTo(10, true, true); });
        EXPECT_EQ(occurrences(out, "Filling hole"), 1) << out;
        EXPECT_NE(out.find("Filling hole " + std::to_string(small) + " of 2 with size 8\n"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(m.faces.size(), faces + 6);
    EXPECT_EQ(m.vertices.size(), vertices);
    HoleFiller after(&m);
    ASSERT_EQ(after.holeCount(), 1);
    EXPECT_EQ(after.holeSize(0), 40);
}

TEST(HoleFilling, NothingToFillLeavesEverything) {
    Mesh m = sphereWithTwoHoles();
    const Mesh before = m;
    HoleFiller h(&m);
    std::vector<point> marked(m.vertices.size(), point(0, 1, 0));
    m.normals = marked;
    const std::string out = kernelMessages([&] { h.fillHolesUpTo(5, false, false); });
    EXPECT_EQ(occurrences(out, "Filling"), 0) << out;
    EXPECT_EQ(m.normals, marked);
    EXPECT_EQ(m.faces, before.faces);
    EXPECT_EQ(h.holeCount(), 2);

    // An empty selection appends nothing but still recomputes the normals and ends the list.
    h.fillHoles(BitList(2), false, false);
    EXPECT_EQ(m.faces, before.faces);
    EXPECT_EQ(m.vertices, before.vertices);
    EXPECT_NE(m.normals, marked);
    EXPECT_EQ(h.holeCount(), 0);
    h.fillHolesUpTo(0, false, false);
    EXPECT_EQ(m.faces, before.faces);
}

TEST(HoleFilling, ThreeVertexHoleTakesOneFaceInEveryMode) {
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        Mesh m = fixtures::makeSphere(2);
        m.faces.erase(m.faces.begin() + 17);
        const std::size_t vertices = m.vertices.size();
        HoleFiller h(&m);
        BitList first(1);
        first.set(0);
        h.fillHoles(first, mode & 1, mode & 2);
        EXPECT_EQ(m.faces.size(), 320u);
        EXPECT_EQ(m.vertices.size(), vertices);
        expectClosedManifold(m);
    }
}

TEST(HoleFilling, FullModeRefinesTowardsTheMeshEdgeLength) {
    // 20 rim vertices five edges across.
    Mesh m = sphereWithHoles({{10, 5, 40, 5}});
    const std::size_t faces = m.faces.size(), vertices = m.vertices.size();
    HoleFiller h(&m);
    ASSERT_EQ(h.holeSize(0), 20);
    h.fillHolesUpTo(0, false, false);
    EXPECT_GT(m.vertices.size(), vertices);
    EXPECT_GT(m.faces.size() - faces, 18u);
    // A split rim edge would leave the mesh face beyond it unpaired.
    expectClosedManifold(m);
    expectSoundSpherePatch(m, faces);
}

TEST(HoleFilling, NewVerticesOfColouredMeshAreBlack) {
    Mesh m = sphereWithTwoHoles();
    const std::size_t vertices = m.vertices.size();
    m.colors.assign(vertices, Color(1.0f, 0.5f, 0.25f));
    m.confidences.assign(vertices, 1.0f);
    HoleFiller(&m).fillHolesUpTo(0, false, false);
    ASSERT_GT(m.vertices.size(), vertices);
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    ASSERT_EQ(m.confidences.size(), m.vertices.size());
    EXPECT_EQ(m.colors[vertices - 1], Color(1.0f, 0.5f, 0.25f));
    for (std::size_t v = vertices; v < m.vertices.size(); ++v) {
        EXPECT_EQ(m.colors[v], Color(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(m.confidences[v], 0.0f);
    }
}

TEST(HoleFilling, SingleHolesOneAtATime) {
    Mesh m = sphereWithTwoHoles();
    const std::size_t faces = m.faces.size();
    HoleFiller h(&m);
    const std::string out = kernelMessages([&] {
        EXPECT_TRUE(h.fillSingleHole(0, false, false));
        EXPECT_EQ(h.holeCount(), 2);  // kept, indices still valid
        EXPECT_TRUE(h.fillSingleHole(1, false, false));
    });
    EXPECT_NE(out.find("Filling single hole 0 of 2 size "), std::string::npos) << out;
    EXPECT_NE(out.find("Filling single hole 1 of 2 size "), std::string::npos) << out;
    expectClosedManifold(m);
    expectSoundSpherePatch(m, faces);

    const std::size_t filled = m.faces.size();
    EXPECT_FALSE(h.fillSingleHole(2, false, false));
    EXPECT_FALSE(h.fillSingleHole(-1, false, false));
    EXPECT_EQ(m.faces.size(), filled);
}

TEST(HoleFilling, DropsCachesOfTheOldFaces) {
    Mesh m = sphereWithTwoHoles();
    m.need_across_edge();
    m.need_vertex_neighbors();
    m.need_bounding_box();
    m.need_bounding_sphere();
    m.need_curvatures();
    m.buildTriangleStrips();
    ASSERT_FALSE(m.tristrips.empty());
    const std::size_t vertices = m.vertices.size();
    HoleFiller(&m).fillHolesUpTo(0, false, false);

    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.point_areas.empty());
    // The strips lacked the patches; normals from them would leave the new vertices at (1, 0, 0).
    EXPECT_TRUE(m.tristrips.empty());
    for (std::size_t v = vertices; v < m.vertices.size(); ++v)
        EXPECT_GT(dot(m.normals[v], m.vertices[v]), 0.8f) << "vertex " << v;
    m.need_across_edge();
    EXPECT_EQ(m.across_edge.size(), m.faces.size());
    for (const Mesh::Face& a : m.across_edge)
        EXPECT_EQ(std::count(a.begin(), a.end(), -1), 0);
}

TEST(HoleFilling, CollapsedRimEdgeGivesNoNaN) {
    // Two neighbouring rim vertices of a 20-vertex hole at one place: a rim edge of length 0.
    Mesh m = sphereWithHoles({{10, 5, 40, 5}});
    HoleFiller probe(&m);
    const Ints rim = probe.holes()[0];
    m.vertices[rim[1]] = m.vertices[rim[0]];
    m.normals.clear();
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode);
        Mesh copy = m;
        HoleFiller(&copy).fillHolesUpTo(0, false, mode == 1);
        for (const point& p : copy.vertices)
            ASSERT_TRUE(isFinite(p));
        for (const point& n : copy.normals)
            ASSERT_TRUE(isFinite(n));
        expectClosedManifold(copy);
    }
}
