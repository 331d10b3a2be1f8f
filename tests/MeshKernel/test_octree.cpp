// Face octree: filing, cells along a ray and self-intersection marks, against brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/intersect.h"
#include "fixtures.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The root every caller uses: the bounding sphere, split down to a thirtieth of its radius. With oneCell
// the root is never split, so every face lands in one list and marking compares all pairs.
std::unique_ptr<FaceOctree> buildTree(Mesh& m, bool oneCell = false) {
    m.need_bounding_sphere();
    const float r = m.bounding_sphere.r;
    auto tree = std::make_unique<FaceOctree>(&m, m.bounding_sphere.center, r, oneCell ? r : r / 30);
    tree->build();
    return tree;
}

struct CellAt {
    const FaceOctree* cell;
    int depth;
};

// Every cell in pre-order (the cell, then children 0 to 7).
std::vector<CellAt> allCells(const FaceOctree& root) {
    std::vector<CellAt> out;
    std::function<void(const FaceOctree&, int)> walk = [&](const FaceOctree& c, int depth) {
        out.push_back({&c, depth});
        for (int k = 0; k < 8; ++k)
            if (c.child(k)) walk(*c.child(k), depth + 1);
    };
    walk(root, 0);
    return out;
}

std::vector<int> facesOf(const FaceOctree& cell) {
    std::vector<int> out;
    for (int j = 0; j < int(cell.faceCount()); ++j)
        out.push_back(cell.faceAt(j));
    return out;
}

// For each face, the number of cells it is filed in.
std::vector<int> filingCounts(const FaceOctree& root, std::size_t nf) {
    std::vector<int> count(nf, 0);
    for (const CellAt& c : allCells(root))
        for (int f : facesOf(*c.cell))
            ++count.at(std::size_t(f));
    return count;
}

std::vector<int> selectedFaces(const Mesh& m) {
    std::vector<int> out;
    for (std::size_t f = 0; f < m.face_selection.size(); ++f)
        if (m.face_selection.test(f)) out.push_back(int(f));
    return out;
}

// Whether the forward ray (t > 0) meets the closed cube c +- h, by clipping in double precision.
bool rayMeetsCube(const point& o, const point& d, const point& c, double h) {
    double t0 = -std::numeric_limits<double>::infinity(), t1 = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
        const double lo = double(c[a]) - h, hi = double(c[a]) + h;
        if (d[a] == 0.0f) {
            if (o[a] < lo || o[a] > hi) return false;
            continue;
        }
        double ta = (lo - o[a]) / d[a], tb = (hi - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return t1 > 0.0;
}

// Nearest hit ahead of the origin among the given faces; +infinity when there is none.
double nearestHit(const Mesh& m, const point& o, const point& d, const std::vector<int>& faces) {
    double best = std::numeric_limits<double>::infinity();
    for (int f : faces) {
        const Mesh::Face& t = m.faces[f];
        double tt, u, v;
        if (rayTriangleIntersect(o, d, m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]], tt, u, v) &&
            tt >= 0.0)
            best = std::min(best, tt);
    }
    return best;
}

std::vector<int> allFaces(const Mesh& m) {
    std::vector<int> out(m.faces.size());
    for (std::size_t f = 0; f < out.size(); ++f)
        out[f] = int(f);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Building

TEST(FaceOctreeBuild, FilesEveryFaceDownToAThirtySecondOfTheRadius) {
    struct Case {
        const char* name;
        Mesh mesh;
    } cases[] = {
        {"sphere", fixtures::makeSphere(3)},
        {"grid", fixtures::makeGrid(16)},
        {"L-prism", fixtures::makeLPrism()},
        {"cube", fixtures::makeCube()},
    };
    for (Case& c : cases) {
        auto tree = buildTree(c.mesh);
        const float r = c.mesh.bounding_sphere.r;
        for (const CellAt& cell : allCells(*tree)) {
            const std::vector<int> faces = facesOf(*cell.cell);
            EXPECT_EQ(std::set<int>(faces.begin(), faces.end()).size(), faces.size())
                << c.name << ": a face is filed once per cell";
            bool leaf = true;
            for (int k = 0; k < 8; ++k) {
                const FaceOctree* ch = cell.cell->child(k);
                if (!ch) continue;
                leaf = false;
                const float q = cell.cell->halfSize() / 2;
                const point expected =
                    cell.cell->center() + point((k & 4) ? q : -q, (k & 2) ? q : -q, (k & 1) ? q : -q);
                EXPECT_EQ(ch->center(), expected) << c.name << ": child " << k;
                EXPECT_EQ(ch->halfSize(), q) << c.name << ": child " << k;
            }
            // Cells exist only along vertex paths, and each path runs down to the finest level.
            if (leaf) {
                EXPECT_EQ(cell.depth, 5) << c.name;
                EXPECT_EQ(cell.cell->halfSize(), r / 32) << c.name;
            }
        }
        const std::vector<int> counts = filingCounts(*tree, c.mesh.faces.size());
        EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), 0) << c.name << ": every face is filed";
    }
}

// The root's octants are built side by side: every cell must still hold exactly the faces the filing
// rule sends it (a leaf keeps its faces, a cell keeps a face spanning three of its octants and passes any
// other to the existing children of its corners' octants), in ascending order as a serial filing gives.
TEST(FaceOctreeBuild, EachCellHoldsTheFacesOfTheFilingRuleInOrder) {
    struct Case {
        const char* name;
        Mesh mesh;
    } cases[] = {
        {"sphere", fixtures::makeSphere(5)},
        {"grid", fixtures::makeGrid(96)},
        {"small grid", fixtures::makeGrid(3)},
    };
    for (Case& c : cases) {
        auto tree = buildTree(c.mesh);
        std::map<const FaceOctree*, std::vector<int>> expected;
        auto octantOf = [](const FaceOctree& cell, const point& p) {
            return 4 * (p[0] >= cell.center()[0]) + 2 * (p[1] >= cell.center()[1]) +
                   (p[2] >= cell.center()[2]);
        };
        std::function<void(const FaceOctree&, int)> file = [&](const FaceOctree& cell, int f) {
            const Mesh::Face& t = c.mesh.faces[f];
            int o[3];
            for (int k = 0; k < 3; ++k)
                o[k] = octantOf(cell, c.mesh.vertices[t[k]]);
            bool leaf = true;
            for (int k = 0; k < 8; ++k)
                leaf = leaf && !cell.child(k);
            if (leaf || (o[0] != o[1] && o[0] != o[2] && o[1] != o[2])) {
                expected[&cell].push_back(f);
                return;
            }
            for (int k = 0; k < 3; ++k)
                if ((k == 0 || o[k] != o[0]) && (k < 2 || o[k] != o[1]) && cell.child(o[k]))
                    file(*cell.child(o[k]), f);
        };
        for (int f = 0; f < int(c.mesh.faces.size()); ++f)
            file(*tree, f);
        std::size_t filed = 0;
        for (const CellAt& cell : allCells(*tree)) {
            const std::vector<int> faces = facesOf(*cell.cell);
            filed += faces.size();
            EXPECT_EQ(faces, expected[cell.cell]) << c.name << ": a cell at depth " << cell.depth;
        }
        EXPECT_GE(filed, c.mesh.faces.size()) << c.name;
    }
}

TEST(FaceOctreeBuild, DepthIsBoundedWhateverTheCube) {
    Mesh sphere = fixtures::makeSphere(2);
    Mesh pointLike = makeMesh({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}});
    struct Case {
        const char* name;
        Mesh* mesh;
        point center;
        float half, minHalf;
        int depth;  // of every cell without children
    } cases[] = {
        {"minimum zero", &sphere, {0, 0, 0}, 1, 0, FaceOctree::kMaxDepth},
        {"minimum negative", &sphere, {0, 0, 0}, 1, -1, FaceOctree::kMaxDepth},
        {"minimum NaN", &sphere, {0, 0, 0}, 1, kNaN, 0},
        {"half size NaN", &sphere, {0, 0, 0}, kNaN, 0, 0},
        {"half size infinite", &sphere, {0, 0, 0}, kInf, 0, 0},
        {"centre infinite", &sphere, {kInf, 0, 0}, 1, 0, 0},
        {"half size equals minimum", &sphere, {0, 0, 0}, 1, 1, 0},
        {"coincident vertices, zero radius", &pointLike, {1, 1, 1}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FaceOctree tree(c.mesh, c.center, c.half, c.minHalf);
        tree.build();
        for (const CellAt& cell : allCells(tree)) {
            bool leaf = true;
            for (int k = 0; k < 8; ++k)
                leaf = leaf && !cell.cell->child(k);
            if (leaf) {
                EXPECT_EQ(cell.depth, c.depth) << c.name;
            }
        }
        const std::vector<int> counts = filingCounts(tree, c.mesh->faces.size());
        EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), 0) << c.name << ": every face is filed";
    }
}

TEST(FaceOctreeBuild, LeavesOutFacesWithBadCornersWithOneErrorLine) {
    Mesh m = fixtures::makeGrid(4);
    const std::size_t good = m.faces.size();
    m.vertices.push_back({kNaN, 0, 0});
    m.vertices.push_back({0, kInf, 0});
    const int nanV = int(m.vertices.size()) - 2, infV = nanV + 1;
    m.faces.push_back({0, 1, nanV});
    m.faces.push_back({infV, 1, 2});
    m.faces.push_back({0, 1, int(m.vertices.size())});
    m.faces.push_back({-1, 1, 2});

    m.need_bounding_sphere();  // its progress lines are not under test
    testing::internal::CaptureStderr();
    auto tree = buildTree(m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("FaceOctree: 4 faces left out"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    const std::vector<int> counts = filingCounts(*tree, m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        EXPECT_EQ(counts[f] > 0, f < good) << "face " << f;

    // Queries and marking work on the faces that were filed.
    std::vector<const FaceOctree*> cells;
    tree->cellsAlongRay({0.1f, 0.1f, 1}, {0, 0, -1}, cells);
    EXPECT_FALSE(cells.empty());
    EXPECT_EQ(tree->markSelfIntersections(), 0u);
    EXPECT_EQ(m.face_selection.size(), m.faces.size());
}

TEST(FaceOctree, NullAndEmptyMeshesAndFaceAccess) {
    FaceOctree none(nullptr, {0, 0, 0}, 1, 0.1f);
    none.build();
    std::vector<const FaceOctree*> cells;
    none.cellsAlongRay({0, 0, -2}, {0, 0, 1}, cells);
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(none.markSelfIntersections(), 0u);

    Mesh empty;
    auto tree = buildTree(empty);
    EXPECT_EQ(tree->faceCount(), 0u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(tree->child(k), nullptr);
    tree->cellsAlongRay({0, 0, -2}, {0, 0, 1}, cells);
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(tree->markSelfIntersections(), 0u);
    EXPECT_EQ(empty.face_selection.size(), 0u);

    // The triangle's corners lie in three different octants of the root, so it stays there.
    Mesh one = fixtures::makeTriangle();
    tree = buildTree(one);
    tree->build();  // a second build files nothing twice
    EXPECT_EQ(filingCounts(*tree, 1)[0], 1);
    ASSERT_EQ(tree->faceCount(), 1u);
    EXPECT_EQ(tree->faceAt(0), 0);
    EXPECT_EQ(tree->faceAt(-1), -1);
    EXPECT_EQ(tree->faceAt(1), -1);
    EXPECT_EQ(tree->child(-1), nullptr);
    EXPECT_EQ(tree->child(8), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Cells along a ray

namespace {

// Checks the cells against brute force over every non-empty cell of the tree. A cell the ray meets with a
// margin must be listed, one it misses by the margin must not; rays grazing a cube within it are not judged.
void expectCellsAlongRay(const FaceOctree& tree, const point& o, const point& d, double margin,
                         const std::string& what) {
    std::vector<const FaceOctree*> got;
    tree.cellsAlongRay(o, d, got);
    const std::vector<CellAt> cells = allCells(tree);
    std::size_t next = 0;  // pre-order: the listed cells appear in walk order
    for (const FaceOctree* g : got) {
        while (next < cells.size() && cells[next].cell != g)
            ++next;
        ASSERT_LT(next, cells.size()) << what << ": a listed cell out of pre-order or listed twice";
        ++next;
    }
    const std::set<const FaceOctree*> listed(got.begin(), got.end());
    for (const CellAt& c : cells) {
        if (c.cell->faceCount() == 0) {
            EXPECT_FALSE(listed.count(c.cell)) << what << ": a cell without faces is listed";
            continue;
        }
        const double h = c.cell->halfSize();
        if (rayMeetsCube(o, d, c.cell->center(), h - margin)) {
            EXPECT_TRUE(listed.count(c.cell)) << what << ": missed a cell at depth " << c.depth;
        } else if (!rayMeetsCube(o, d, c.cell->center(), h + margin)) {
            EXPECT_FALSE(listed.count(c.cell)) << what << ": listed a cell the ray misses, depth " << c.depth;
        }
    }
}

}  // namespace

TEST(FaceOctreeRay, RandomRaysMatchBruteForceOverAllCells) {
    Mesh m = fixtures::makeSphere(3);
    auto tree = buildTree(m);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    const float r = m.bounding_sphere.r;
    for (int i = 0; i < 300; ++i) {
        // Origins inside the root cube, about the sphere and far outside it.
        const float spread = i % 3 == 0 ? 0.3f * r : i % 3 == 1 ? r : 3 * r;
        const point o(spread * u(rng), spread * u(rng), spread * u(rng));
        const point d(u(rng), u(rng), u(rng));
        expectCellsAlongRay(*tree, o, d, 1e-4 * r, "ray " + std::to_string(i));
    }
}

// Rays along the axes through cell planes, edges and corners: the slabs of the parallel axes have
// infinite inverse directions, and origins exactly on their bounds.
TEST(FaceOctreeRay, AxisRaysOnCellPlanesFindTheCellsOnBothSides) {
    Mesh m = fixtures::makeGrid(8);
    for (point& p : m.vertices)
        p[2] = 0.25f * p[0] - 0.125f;  // tilted, so that cells stack along z too
    const point center(0.5f, 0.5f, 0);
    FaceOctree tree(&m, center, 1, 1.0f / 30);
    tree.build();
    // Offsets from the root centre: centre planes of the first levels, one value between them, the mesh edge.
    const float offsets[] = {0, -0.25f, 0.25f, -0.125f, -0.2f, 0.5f, -0.5f};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f})
            for (float start : {-2 * sign, 0.0f})  // outside the root cube, or on its centre plane
                for (float a : offsets)
                    for (float b : offsets) {
                        point o = center, d;
                        o[axis] += start;
                        o[(axis + 1) % 3] += a;
                        o[(axis + 2) % 3] += b;
                        d[axis] = sign;
                        const std::string what = "axis " + std::to_string(axis) + " sign " +
                                                 std::to_string(sign) + " start " + std::to_string(start) +
                                                 " at " + std::to_string(a) + ", " + std::to_string(b);
                        expectCellsAlongRay(tree, o, d, 0.0, what);
                    }
}

TEST(FaceOctreeRay, PickThroughCellsEqualsPickOverAllFaces) {
    struct Case {
        const char* name;
        point o, d;
        bool hits;
    } cases[] = {
        {"through a vertex on the centre planes", {0.5f, 0.5f, 1}, {0, 0, -1}, true},
        {"along the x centre plane", {0.5f, 0.3f, 1}, {0, 0, -1}, true},
        {"along the y centre plane", {0.3f, 0.5f, 1}, {0, 0, -1}, true},
        {"through a cell corner, oblique", {0.25f, 0.75f, 1}, {0.5f, -0.5f, -2}, true},
        {"from inside the root cube", {0.6f, 0.4f, 0.05f}, {0.1f, 0, -1}, true},
        {"mesh behind the origin", {0.6f, 0.4f, 0.05f}, {0, 0, 1}, false},
        {"pointing away from the cube", {0.5f, 0.5f, 3}, {0, 0, 1}, false},
        {"non-finite origin", {kNaN, 0.5f, 1}, {0, 0, -1}, false},
        {"non-finite direction", {0.5f, 0.5f, 1}, {0, kInf, -1}, false},
    };
    Mesh m = fixtures::makeGrid(8);
    FaceOctree tree(&m, {0.5f, 0.5f, 0}, 1, 1.0f / 30);
    tree.build();
    for (const Case& c : cases) {
        std::vector<const FaceOctree*> cells;
        tree.cellsAlongRay(c.o, c.d, cells);
        std::vector<int> candidates;
        for (const FaceOctree* cell : cells)
            for (int f : facesOf(*cell))
                candidates.push_back(f);
        const double expected = nearestHit(m, c.o, c.d, allFaces(m));
        EXPECT_EQ(std::isfinite(expected), c.hits) << c.name;
        EXPECT_EQ(nearestHit(m, c.o, c.d, candidates), expected) << c.name;
        if (!isFinite(c.o) || !isFinite(c.d)) {
            EXPECT_TRUE(cells.empty()) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Self-intersection marks

TEST(FaceOctreeMark, MarksFoldsPiercingsAndSeamsButNotNeighbours) {
    // How the faces are filed: as every caller does, all in the root's list, or in a root of centre 0 and
    // half size 1 whose octants the last cases are laid out in.
    enum Layout { Sphere, OneCell, UnitRoot };
    // A large face with its corners in three octants of the unit root, which keeps it, and a small face
    // through it inside one octant, filed below.
    const Mesh largeOverSmall = makeMesh({{-0.9f, -0.9f, 0.1f},
                                          {0.9f, -0.9f, 0.1f},
                                          {-0.9f, 0.9f, 0.1f},
                                          {-0.5f, -0.5f, -0.2f},
                                          {-0.4f, -0.5f, 0.4f},
                                          {-0.5f, -0.4f, 0.4f}},
                                         {{0, 1, 2}, {3, 4, 5}});
    // A face with two corners in octant 0 and one in octant 6 is filed in those two children, yet it
    // crosses octant 4, where a face lying in that octant alone pierces it.
    const Mesh acrossOctants = makeMesh({{-0.5f, -0.5f, -0.5f},
                                         {-0.1f, -0.5f, -0.5f},
                                         {0.5f, 0.5f, -0.5f},
                                         {0.04f, -0.2f, -0.9f},
                                         {0.08f, -0.2f, -0.1f},
                                         {0.04f, -0.16f, -0.1f}},
                                        {{0, 1, 2}, {3, 4, 5}});
    // A face with two corners in octant 0 and one in octant 4 is filed in both children, and meets there
    // a face lying in octant 4 alone.
    const Mesh acrossTwoOctants = makeMesh({{-0.5f, -0.5f, -0.5f},
                                            {-0.5f, -0.1f, -0.5f},
                                            {0.5f, -0.3f, -0.5f},
                                            {0.1f, -0.3f, -0.8f},
                                            {0.15f, -0.3f, -0.2f},
                                            {0.1f, -0.25f, -0.2f}},
                                           {{0, 1, 2}, {3, 4, 5}});
    struct Case {
        const char* name;
        Mesh mesh;
        Layout layout;
        std::vector<int> marked;
    } cases[] = {
        {"tetrahedron", fixtures::makeTetrahedron(), Sphere, {}},
        {"cube: right angles at edges and corners", fixtures::makeCube(), Sphere, {}},
        {"L-prism: reflex edge, fan caps", fixtures::makeLPrism(), Sphere, {}},
        {"sphere", fixtures::makeSphere(2), Sphere, {}},
        {"flat grid", fixtures::makeGrid(6), Sphere, {}},
        {"closed solids, all pairs compared", fixtures::makeLPrism(), OneCell, {}},
        {"edge pair folded flat",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0.3f, 1, 0}, {0.6f, 0.8f, 0}}, {{0, 1, 2}, {1, 0, 3}}),
         OneCell,
         {0, 1}},
        {"edge pair closed to a narrow wedge",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0.3f, 1, 0}, {0.6f, 0.8f, 0.2f}}, {{0, 1, 2}, {1, 0, 3}}),
         OneCell,
         {}},
        {"unwelded seam",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {3, 4, 5}}),
         OneCell,
         {0, 1}},
        // The second face's edge passes within the tolerance of the first face's corner, but its box lies
        // wholly beyond the first face's box, so the pair is never tested.
        {"seam with a gap below the tolerance",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.0001f, -0.5f, 0}, {-0.0001f, 1.5f, 0}, {-1, 0.5f, 0}},
                  {{0, 1, 2}, {3, 4, 5}}),
         OneCell,
         {}},
        {"piercing pair",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, -1}, {0.3f, 0.2f, 1}, {0.2f, 0.3f, 1}},
                  {{0, 1, 2}, {3, 4, 5}}),
         OneCell,
         {0, 1}},
        {"one shared vertex, the second face through the first",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.4f, 0.4f, -0.5f}, {0.4f, 0.4f, 0.5f}},
                  {{0, 1, 2}, {0, 3, 4}}),
         OneCell,
         {0, 1}},
        {"one shared vertex, apart",
         makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0.3f}, {0, -1, 0.3f}}, {{0, 1, 2}, {0, 3, 4}}),
         OneCell,
         {}},
        // Face 1 pierces faces 0 and 2, which do not meet: 0 and 1 are marked first, and face 2 then finds
        // no open partner.
        {"a partner marked earlier is skipped",
         makeMesh({{0, 0, 0},
                   {1, 0, 0},
                   {0, 1, 0},
                   {0.2f, 0.2f, -1},
                   {0.3f, 0.2f, 1},
                   {0.2f, 0.3f, 1},
                   {0, 0, 0.5f},
                   {1, 0, 0.5f},
                   {0, 1, 0.5f}},
                  {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}),
         OneCell,
         {0, 1}},
        {"a face across two octants meets faces in both", acrossTwoOctants, UnitRoot, {0, 1}},
        {"a large face and a small one through it, one cell", largeOverSmall, OneCell, {0, 1}},
        {"a large face is not compared with faces below it", largeOverSmall, UnitRoot, {}},
        {"a face across octants and one through it, one cell", acrossOctants, OneCell, {0, 1}},
        {"faces in different cells are not compared", acrossOctants, UnitRoot, {}},
    };
    for (Case& c : cases) {
        Mesh& m = c.mesh;
        // Earlier selections of any size are replaced.
        m.face_selection.resize(m.faces.size() + 5);
        for (std::size_t f = 0; f < m.face_selection.size(); ++f)
            m.face_selection.set(f);

        std::unique_ptr<FaceOctree> tree;
        if (c.layout == UnitRoot) {
            tree = std::make_unique<FaceOctree>(&m, point(0, 0, 0), 1.0f, 1.0f / 30);
            tree->build();
        } else {
            tree = buildTree(m, c.layout == OneCell);
        }
        EXPECT_EQ(tree->markSelfIntersections(), c.marked.size()) << c.name;
        EXPECT_EQ(m.face_selection.size(), m.faces.size()) << c.name;
        EXPECT_EQ(selectedFaces(m), c.marked) << c.name;
    }
}

namespace {

// Small meshes with folds, crossings and shared elements, from a seed.
Mesh crumpledGrid(std::mt19937& rng) {
    Mesh m = fixtures::makeGrid(10);
    std::uniform_real_distribution<float> u(-1, 1);
    for (point& p : m.vertices)
        p += point(0.07f * u(rng), 0.07f * u(rng), 0.04f * u(rng));
    return m;
}

Mesh crossingGrids(std::mt19937& rng) {
    Mesh a = crumpledGrid(rng), b = fixtures::makeGrid(6);
    std::uniform_real_distribution<float> u(-1, 1);
    const int base = int(a.vertices.size());
    for (const point& p : b.vertices)
        a.vertices.emplace_back(p[0] + 0.05f * u(rng), 0.5f + 0.05f * u(rng), p[1] - 0.5f);
    for (const Mesh::Face& f : b.faces)
        a.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
    return a;
}

Mesh soupOverFewVertices(std::mt19937& rng) {
    Mesh m;
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 24; ++i)
        m.vertices.emplace_back(u(rng), u(rng), u(rng));
    std::uniform_int_distribution<int> pick(0, 23);
    while (m.faces.size() < 40) {
        const int a = pick(rng), b = pick(rng), c = pick(rng);
        if (a != b && b != c && a != c) m.faces.push_back({a, b, c});
    }
    return m;
}

Mesh noisySphere(std::mt19937& rng) {
    Mesh m = fixtures::makeSphere(2);
    std::uniform_real_distribution<float> u(-1, 1);
    for (point& p : m.vertices)
        p *= 1.0f + 0.02f * u(rng);
    return m;
}

bool pairIntersects(const Mesh& m, int i, int j, float eps) {
    const Mesh::Face &a = m.faces[i], &b = m.faces[j];
    const std::vector<point>& v = m.vertices;
    return triangleTriangleIntersect(a[0], a[1], a[2], v[a[0]], v[a[1]], v[a[2]], m.faceNormal(i), b[0], b[1],
                                     b[2], v[b[0]], v[b[1]], v[b[2]], eps);
}

bool boxesOverlap(const Mesh& m, int i, int j) {
    for (int k = 0; k < 3; ++k) {
        float lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c) {
                const float x = m.vertices[m.faces[s ? j : i][c]][k];
                lo[s] = std::min(lo[s], x);
                hi[s] = std::max(hi[s], x);
            }
        if (lo[1] > hi[0] || hi[1] < lo[0]) return false;
    }
    return true;
}

}  // namespace

// Brute force over all face pairs. The marking's tolerance comes from a sampled median edge length, so
// the reference is taken at the shortest and the longest edge's tolerance: a pair counts as intersecting
// when it does at both, and as possibly intersecting when at either.
TEST(FaceOctreeMark, AgreesWithAllPairsOnPerturbedMeshes) {
    struct Case {
        const char* name;
        Mesh (*make)(std::mt19937&);
        bool intersects;
    } cases[] = {
        {"crumpled grid", crumpledGrid, true},
        {"crossing grids", crossingGrids, true},
        {"soup over few vertices", soupOverFewVertices, true},
        {"noisy sphere", noisySphere, false},
    };
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::mt19937 rng(seed);
            Mesh m = c.make(rng);
            const std::string name = std::string(c.name) + " seed " + std::to_string(seed);
            const int nf = int(m.faces.size());
            float shortest = kInf, longest = 0;
            for (const Mesh::Face& f : m.faces)
                for (int k = 0; k < 3; ++k) {
                    const float l = dist(m.vertices[f[k]], m.vertices[f[(k + 1) % 3]]);
                    shortest = std::min(shortest, l);
                    longest = std::max(longest, l);
                }
            std::vector<std::vector<char>> sure(nf, std::vector<char>(nf)), maybe = sure;
            int pairs = 0;
            for (int i = 0; i < nf; ++i)
                for (int j = 0; j < nf; ++j) {
                    const bool lo = pairIntersects(m, i, j, 0.001f * shortest) ||
                                    pairIntersects(m, j, i, 0.001f * shortest);
                    const bool hi = pairIntersects(m, i, j, 0.001f * longest) ||
                                    pairIntersects(m, j, i, 0.001f * longest);
                    sure[i][j] = lo && hi;
                    maybe[i][j] = lo || hi;
                    pairs += sure[i][j];
                }
            EXPECT_EQ(pairs > 0, c.intersects) << name << ": " << pairs << " intersecting pairs";

            for (bool oneCell : {false, true}) {
                const std::string what = name + (oneCell ? ", one cell" : ", octree");
                auto tree = buildTree(m, oneCell);
                std::vector<std::vector<char>> together(nf, std::vector<char>(nf));
                for (const CellAt& cell : allCells(*tree)) {
                    const std::vector<int> faces = facesOf(*cell.cell);
                    for (int i : faces)
                        for (int j : faces)
                            together[i][j] = 1;
                }
                const std::size_t count = tree->markSelfIntersections();
                EXPECT_EQ(count, m.face_selection.count()) << what;
                ASSERT_EQ(m.face_selection.size(), std::size_t(nf)) << what;

                for (int i = 0; i < nf; ++i) {
                    if (!m.face_selection.test(i)) continue;
                    bool partner = false;
                    for (int j = 0; j < nf && !partner; ++j)
                        partner = together[i][j] && maybe[i][j];
                    EXPECT_TRUE(partner)
                        << what << ": face " << i << " marked without a partner in its cells";
                }
                // Of two intersecting faces that meet in a cell, the one examined first marks both, unless
                // one of them was marked before.
                for (int i = 0; i < nf; ++i)
                    for (int j = i + 1; j < nf; ++j)
                        if (together[i][j] && sure[i][j] && boxesOverlap(m, i, j)) {
                            EXPECT_TRUE(m.face_selection.test(i) || m.face_selection.test(j))
                                << what << ": neither of the intersecting faces " << i << ", " << j;
                        }
            }
        }
}

// A face with infinite corners must not turn the tolerance from the sampled edge lengths into infinity,
// which would report faces lying merely above one another.
TEST(FaceOctreeMark, FacesWithInfiniteCornersLeaveTheToleranceFinite) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 1}, {3, 3, -1}, {3, 4, -1}},
                      {{0, 1, 2}, {3, 4, 5}});
    m.vertices.push_back({kInf, 0, 0});
    m.vertices.push_back({-kInf, 0, 0});
    m.vertices.push_back({0, kInf, 0});
    // Enough of them that the sampled median edge length is infinite.
    for (int i = 0; i < 40; ++i)
        m.faces.push_back({6, 7, 8});
    ASSERT_TRUE(std::isinf(m.medianEdgeLength()));

    testing::internal::CaptureStderr();
    auto tree = buildTree(m, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("40 faces left out"), std::string::npos) << err;
    EXPECT_EQ(tree->markSelfIntersections(), 0u);
    EXPECT_EQ(selectedFaces(m), std::vector<int>());
}
