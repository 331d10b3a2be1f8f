// Face flood fill, border selection and ring growth, region labelling and the region a loop encloses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "MeshKernel/selection.h"
#include "fixtures.h"

using namespace meshkernel;

namespace {

// Vertex (i, j) of fixtures::makeGrid(n).
int gridVertex(int n, int i, int j) {
    // A grid of n cells has n + 1 vertices a side, so one step in j is n + 1 indices: for n = 6,
    // (3, 3) is 3 * 7 + 3 = 24. Nothing checks the range; i = n + 1 would name the first vertex of
    // the next row.
    return j * (n + 1) + i;
}

// Returned as a set so that tests compare contents without regard to order.
std::set<int> selectedVertices(const Mesh& m) {
    std::set<int> r;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        if (m.vertex_selection.test(v)) r.insert(int(v));
    return r;
}

// The vertices within `rings` neighbour steps of the border, by breadth-first search.
std::set<int> withinRingsOfBorder(Mesh& m, int rings) {
    // A depth of -1 means not reached yet. The neighbour lists must be filled by the time the
    // rings are walked.
    std::vector<int> depth(m.vertices.size(), -1), frontier;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        if (m.is_boundary_vertex(int(v))) {
            depth[v] = 0;
            frontier.push_back(int(v));
        }
    for (int r = 1; r <= rings; ++r) {
        std::vector<int> next;
        for (int v : frontier)
            for (int q : m.vertex_neighbors[v])
                if (depth[q] < 0) {
                    // Setting the depth on discovery keeps a vertex shared by two frontier
                    // vertices from being queued twice, and the first depth found is the smallest.
                    depth[q] = r;
                    next.push_back(q);
                }
        // Once no vertex is left to reach, the frontier stays empty and the remaining rounds do
        // nothing.
        frontier = next;
    }
    std::set<int> s;
    for (std::size_t v = 0; v < depth.size(); ++v)
        if (depth[v] >= 0) s.insert(int(v));
    return s;
}

// The square ring of grid vertices with max(|i - c|, |j - c|) = r, in loop order.
std::vector<int> squareLoop(int n, int c, int r) {
    // Each side leaves out its last corner, which the next side adds, so no vertex repeats and the
    // loop has 8r entries: 24 for r = 3. It starts at (c - r, c - r), and r = 0 gives an empty
    // loop. The square must fit in the grid.
    std::vector<int> loop;
    for (int i = c - r; i < c + r; ++i)
        loop.push_back(gridVertex(n, i, c - r));
    for (int j = c - r; j < c + r; ++j)
        loop.push_back(gridVertex(n, c + r, j));
    for (int i = c + r; i > c - r; --i)
        loop.push_back(gridVertex(n, i, c + r));
    for (int j = c + r; j > c - r; --j)
        loop.push_back(gridVertex(n, c - r, j));
    return loop;
}

// Grid vertices with lo <= i, j <= hi.
std::set<int> gridSquare(int n, int lo, int hi) {
    std::set<int> s;
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
            s.insert(gridVertex(n, i, j));
    return s;
}

// Both column bounds are included, over all n + 1 rows: columns 0 to 1 for n = 7 make 16 vertices.
std::set<int> gridColumns(int n, int lo, int hi) {
    std::set<int> s;
    for (int j = 0; j <= n; ++j)
        for (int i = lo; i <= hi; ++i)
            s.insert(gridVertex(n, i, j));
    return s;
}

// The direction matters when columns are chained into a loop: one goes up, the next comes down.
std::vector<int> column(int n, int i, bool up) {
    std::vector<int> c;
    for (int j = 0; j <= n; ++j)
        c.push_back(gridVertex(n, i, up ? j : n - j));
    return c;
}

}  // namespace

TEST(FloodFillFaces, StaysInsideListAndOffMarkedFaces) {
    Mesh m = fixtures::makeGrid(3);
    m.need_across_edge();
    const int nf = int(m.faces.size());

    std::vector<int> all(nf);
    for (int f = 0; f < nf; ++f)
        all[f] = f;
    // The fill needs one flag per face, with 0 meaning free; it writes 1 into each face it
    // reaches.
    m.flags.assign(nf, 0);
    std::vector<int> reached = floodFillFaces(m, 4, all);
    ASSERT_EQ(int(reached.size()), nf);
    EXPECT_EQ(reached.front(), 4);
    EXPECT_EQ(std::set<int>(reached.begin(), reached.end()).size(), std::size_t(nf));
    EXPECT_TRUE(std::all_of(m.flags.begin(), m.flags.end(), [](std::uint32_t f) { return f == 1; }));

    // The first row of faces runs 1-0-3-2-5-4 across its edges; with face 3 marked beforehand the fill
    // from face 0 stops there, and it never climbs to the next row.
    const std::vector<int> row = {0, 1, 2, 3, 4, 5};
    m.flags.assign(nf, 0);
    // A 7 rather than the fill's own 1 shows that another nonzero mark also blocks, and that the
    // fill leaves it as it was.
    m.flags[3] = 7;
    reached = floodFillFaces(m, 0, row);
    EXPECT_EQ(std::set<int>(reached.begin(), reached.end()), (std::set<int>{0, 1}));
    EXPECT_EQ(m.flags[3], 7u);
}

TEST(FloodFillFaces, BadInputReachesNothingUnsafe) {
    Mesh m = fixtures::makeGrid(2);
    m.need_across_edge();
    m.flags.assign(m.faces.size(), 0);
    // Three ways to get nothing: a start face missing from the list, a negative start, and a list
    // whose only entry lies past the grid's 8 faces.
    EXPECT_TRUE(floodFillFaces(m, 3, {0, 1}).empty());
    EXPECT_TRUE(floodFillFaces(m, -1, {0, 1}).empty());
    EXPECT_TRUE(floodFillFaces(m, 0, {99}).empty());
    // Faces without a mark slot are never entered.
    m.flags.assign(2, 0);
    // The list names all 8 faces but only faces 0 and 1 have a flag, so the fill has to stop at
    // the end of flags instead of indexing past it.
    std::vector<int> reached = floodFillFaces(m, 0, {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(std::set<int>(reached.begin(), reached.end()), (std::set<int>{0, 1}));
    // Without the across-edge map the fill stays at its first face.
    m.across_edge.clear();
    // Flags are full size again, so only the emptied map can keep the fill from reaching face 1.
    m.flags.assign(m.faces.size(), 0);
    EXPECT_EQ(floodFillFaces(m, 0, {0, 1, 2}), (std::vector<int>{0}));
}

// The 9 x 9 vertices lie at most four steps from the border, so 3 rings take all but the centre
// (4, 4), while 0 rings take the border alone.
TEST(SelectBoundaryVertices, SelectsBorderGrownByRings) {
    for (int rings : {0, 1, 3}) {
        Mesh m = fixtures::makeGrid(8);
        m.selectBoundaryVertices(rings);
        EXPECT_EQ(selectedVertices(m), withinRingsOfBorder(m, rings)) << "rings " << rings;
        // The ring marks are scratch data; the call must leave flags empty.
        EXPECT_TRUE(m.flags.empty());
    }
}

TEST(SelectBoundaryVertices, ClosedMeshAddsNothingAndKeepsBits) {
    Mesh m = fixtures::makeCube();
    m.vertex_selection.resize(8);
    // With no border there is nothing to grow from. The bit set here must neither be cleared nor
    // serve as a seed for the two rings.
    m.vertex_selection.set(5);
    m.selectBoundaryVertices(2);
    EXPECT_EQ(selectedVertices(m), (std::set<int>{5}));
    EXPECT_TRUE(m.flags.empty());
}

TEST(SelectBoundaryVertices, IgnoresMarksLeftInFlags) {
    // A selecting copy keeps each vertex's source index in flags; those are not ring marks.
    Mesh source = fixtures::makeGrid(6);
    source.vertex_selection.resize(source.vertices.size());
    for (std::size_t v = 0; v < source.vertices.size(); ++v)
        source.vertex_selection.set(v);
    Mesh copy(&source, false, true);
    // Guards the premise: if the copy arrived with empty flags, the test would pass without
    // exercising leftover marks.
    ASSERT_EQ(copy.flags.size(), copy.vertices.size());
    // The copy starts out unselected, so the bits compared below come from the call alone.
    copy.vertex_selection.clear();
    copy.selectBoundaryVertices(1);
    EXPECT_EQ(selectedVertices(copy), withinRingsOfBorder(copy, 1));
}

// All 49 vertices lie within three steps of the border, so the growth has to stop once a ring adds
// nothing. The largest int also exposes any rings + 1 that would overflow.
TEST(SelectBoundaryVertices, HugeRingCountEndsWithEveryVertex) {
    Mesh m = fixtures::makeGrid(6);
    m.selectBoundaryVertices(std::numeric_limits<int>::max());
    EXPECT_EQ(selectedVertices(m).size(), m.vertices.size());
}

TEST(GrowFlagsByRings, MarksRingNumbers) {
    const int n = 6, c = gridVertex(n, 3, 3);
    Mesh m = fixtures::makeGrid(n);
    m.flags.assign(m.vertices.size(), 0);
    // The seed carries 1 and ring r gets r + 1: direct neighbours 2, (5, 3) two steps away 3. (6,
    // 3) is three steps away and keeps 0 when two rings are asked for.
    m.flags[c] = 1;
    m.growFlagsByRings(2);
    m.need_vertex_neighbors();
    for (int q : m.vertex_neighbors[c])
        EXPECT_EQ(m.flags[q], 2u);
    EXPECT_EQ(m.flags[gridVertex(n, 5, 3)], 3u);
    EXPECT_EQ(m.flags[gridVertex(n, 6, 3)], 0u);
    // Growth selects the vertices it marks, so the selection must end at the same ring as the
    // flags.
    EXPECT_FALSE(m.vertex_selection.test(gridVertex(n, 6, 3)));
    EXPECT_TRUE(m.vertex_selection.test(gridVertex(n, 5, 3)));
}

TEST(WidenFlaggedVertices, MarksFreeNeighboursOfLoopVerticesOnly) {
    const int n = 6, c = gridVertex(n, 3, 3);
    Mesh m = fixtures::makeGrid(n);
    m.flags.assign(m.vertices.size(), 0);
    m.flags[c] = 1;
    // This corner already has mark 2, the value widening writes. Its own neighbours must stay 0,
    // which shows that only vertices marked 1 spread.
    m.flags[gridVertex(n, 0, 0)] = 2;
    m.widenFlaggedVertices();
    m.need_vertex_neighbors();
    std::set<int> marked;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        if (m.flags[v] == 2) marked.insert(int(v));
    // The centre is absent from the expected set, so a loop vertex must keep its 1 and not be
    // overwritten with 2.
    std::set<int> expected(m.vertex_neighbors[c].begin(), m.vertex_neighbors[c].end());
    expected.insert(gridVertex(n, 0, 0));
    EXPECT_EQ(marked, expected);
}

TEST(FlagSecondLargestRegion, SecondLargestWins) {
    // Wall columns 2 and 4 of a 8 x 8 grid leave regions of 16 (left), 8 (middle) and 24 (right) vertices.
    const int n = 7;
    Mesh m = fixtures::makeGrid(n);
    m.flags.assign(m.vertices.size(), 0);
    for (int v : gridColumns(n, 2, 2))
        m.flags[v] = 1;
    for (int v : gridColumns(n, 4, 4))
        m.flags[v] = 1;
    ASSERT_TRUE(m.flagSecondLargestRegion());
    std::set<int> marked;
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        // Afterwards flags hold only 0 or 1, and 1 now means the chosen region; the wall columns,
        // which went in as 1, must come out as 0.
        EXPECT_LE(m.flags[v], 1u);
        if (m.flags[v] == 1) marked.insert(int(v));
    }
    EXPECT_EQ(marked, gridColumns(n, 0, 1));
}

TEST(FlagSecondLargestRegion, OneRegionKeepsItsLabel) {
    Mesh m = fixtures::makeGrid(3);
    m.flags.assign(m.vertices.size(), 0);
    // Vertex 5 is (1, 1) of a 4 x 4 grid. A single interior vertex cuts nothing off, so the other
    // 15 form one region; the call returns false and leaves the region's label 10 in place.
    m.flags[5] = 1;
    EXPECT_FALSE(m.flagSecondLargestRegion());
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        EXPECT_EQ(m.flags[v], v == 5 ? 1u : 10u);
}

TEST(SelectRegionEnclosedByLoop, SelectsInsideOfClosedLoop) {
    const int n = 10;
    Mesh m = fixtures::makeGrid(n);
    // The loop runs at distance 3 from (5, 5), through rows and columns 2 and 8. It encloses 25
    // vertices against 72 outside, so the inside is the second largest region; the loop itself is
    // not selected.
    ASSERT_TRUE(m.selectRegionEnclosedByLoop(squareLoop(n, 5, 3), false));
    EXPECT_EQ(selectedVertices(m), gridSquare(n, 3, 7));
    EXPECT_TRUE(m.flags.empty());
}

TEST(SelectRegionEnclosedByLoop, WidenClosesOneVertexGap) {
    const int n = 10;
    std::vector<int> loop = squareLoop(n, 5, 3);
    loop.erase(loop.begin() + 3);  // (5, 2): a one-vertex gap in the wall
    Mesh leaky = fixtures::makeGrid(n);
    // Through the gap at (5, 2) the inside joins the outside, leaving one region and so no
    // selection.
    EXPECT_FALSE(leaky.selectRegionEnclosedByLoop(loop, false));
    EXPECT_TRUE(selectedVertices(leaky).empty());
    EXPECT_TRUE(leaky.flags.empty());

    Mesh widened = fixtures::makeGrid(n);
    // Widening marks the free neighbours of the loop, which fills (5, 2) but also takes rows and
    // columns 3 and 7 from the inside: 25 vertices shrink to 9.
    ASSERT_TRUE(widened.selectRegionEnclosedByLoop(loop, true));
    // The widened wall takes the loop's inner ring as well.
    EXPECT_EQ(selectedVertices(widened), gridSquare(n, 4, 6));
}

TEST(SelectRegionEnclosedByLoop, ThreeRegionsSelectSecondLargest) {
    // Columns 2 and 6 cut the 11 x 11 grid into 22, 33 and 44 vertices.
    const int n = 10;
    std::vector<int> loop = column(n, 2, true);
    // The second column runs downwards, so the loop jumps from (2, 10) to (6, 10) and closes from
    // (6, 0) to (2, 0). Those jumps are not filled in; the two columns separate the grid by
    // themselves.
    for (int v : column(n, 6, false))
        loop.push_back(v);
    Mesh m = fixtures::makeGrid(n);
    ASSERT_TRUE(m.selectRegionEnclosedByLoop(loop, false));
    EXPECT_EQ(selectedVertices(m), gridColumns(n, 3, 5));
}

TEST(SelectRegionEnclosedByLoop, StretchAlongOpenBorderIsNoWall) {
    // Up column 3, back along the top, down the left side, along the bottom: the border part walls off
    // nothing, so the region keeps its border vertices.
    const int n = 10;
    // The ends of this column, (3, 0) and (3, 10), lie on the border too, yet they must still
    // block, or the two sides would join there.
    std::vector<int> loop = column(n, 3, true);
    for (int i = 2; i >= 0; --i)
        loop.push_back(gridVertex(n, i, n));
    for (int j = n - 1; j >= 0; --j)
        loop.push_back(gridVertex(n, 0, j));
    for (int i = 1; i <= 2; ++i)
        loop.push_back(gridVertex(n, i, 0));
    Mesh m = fixtures::makeGrid(n);
    ASSERT_TRUE(m.selectRegionEnclosedByLoop(loop, false));
    // All 33 vertices of columns 0 to 2 are expected. Had the border stretch counted as wall, only
    // the 18 with i in 1 to 2 and j in 1 to 9 would remain.
    EXPECT_EQ(selectedVertices(m), gridColumns(n, 0, 2));
}

TEST(SelectRegionEnclosedByLoop, NoSeparationChangesNoSelection) {
    // A second, separate grid: without a wall the mesh's own components must not count as enclosed.
    auto twoGrids = [](int n) {
        Mesh m = fixtures::makeGrid(n);
        Mesh other = fixtures::makeGrid(2);
        // Taken before the second grid's vertices are appended, as the size then grows. For n = 6
        // it is 49, so vertex 0 of the second grid becomes 49 in the copied faces.
        const int base = int(m.vertices.size());
        for (const point& p : other.vertices)
            m.vertices.push_back(p + point(5, 0, 0));
        for (const Mesh::Face& f : other.faces)
            m.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
        return m;
    };
    struct Case {
        const char* name;
        bool twoComponents;
        std::vector<int> loop;
    };
    const int n = 6;
    // The stroke is three interior vertices that cut nothing off. The last loop has no index
    // inside the 58 vertices, so it must act like the empty one.
    const std::vector<Case> cases = {
        {"open stroke", false, {gridVertex(n, 2, 2), gridVertex(n, 3, 2), gridVertex(n, 4, 2)}},
        {"empty", true, {}},
        {"outside the mesh", true, {-1, 1000, 2000}},
    };
    for (const Case& c : cases) {
        Mesh m = c.twoComponents ? twoGrids(n) : fixtures::makeGrid(n);
        m.vertex_selection.resize(m.vertices.size());
        // A bit set beforehand shows that a failed call neither clears nor adds to the selection.
        m.vertex_selection.set(0);
        EXPECT_FALSE(m.selectRegionEnclosedByLoop(c.loop, false)) << c.name;
        EXPECT_EQ(selectedVertices(m), (std::set<int>{0})) << c.name;
        EXPECT_TRUE(m.flags.empty()) << c.name;
    }
}

namespace {

// Gives every vertex principal curvatures k1 = k2 = k(i, j) (grid coordinates), which the paths take
// as they are since their count matches the vertices.
template <class K>
void setGridCurvatures(Mesh& m, int n, K k) {
    // n must be the one the grid was made with, or gridVertex would address the wrong entries.
    m.principal_curv1.assign(m.vertices.size(), 0.0f);
    m.principal_curv2.assign(m.vertices.size(), 0.0f);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.principal_curv1[gridVertex(n, i, j)] = m.principal_curv2[gridVertex(n, i, j)] = k(i, j);
}

// Takes the mesh as non-const because the neighbour lists may have to be built first.
bool neighbours(Mesh& m, int a, int b) {
    m.need_vertex_neighbors();
    const std::vector<int>& l = m.vertex_neighbors[a];
    return std::find(l.begin(), l.end(), b) != l.end();
}

// True for an empty or one-vertex path, so callers check the length themselves. The step from the
// last vertex back to the first is not tested.
bool consecutiveNeighbours(Mesh& m, const std::vector<int>& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!neighbours(m, path[i - 1], path[i])) return false;
    return true;
}

// Recovers j from a gridVertex index: for n = 4, vertex 14 is 14 / 5 = row 2.
int row(int n, int v) {
    return v / (n + 1);
}

}  // namespace

TEST(CurvatureWeightedPath, FollowsCurvedVertices) {
    const int n = 4;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int i, int) { return i == 2 ? 1.0f : 0.0f; });
    // The old content must be replaced, not appended to. The result runs from the end vertex back
    // to the start.
    std::vector<int> path = {42};
    m.curvatureWeightedPath(gridVertex(n, 2, 0), gridVertex(n, 2, 4), path);
    EXPECT_EQ(path, (std::vector<int>{gridVertex(n, 2, 4), gridVertex(n, 2, 3), gridVertex(n, 2, 2),
                                      gridVertex(n, 2, 1), gridVertex(n, 2, 0)}));
}

TEST(CurvatureWeightedPath, FlatEdgesAreNeverTaken) {
    // Columns 2 and 3 are flat: every edge between them costs infinity, so the right half is unreachable.
    const int n = 5;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int i, int) { return i == 2 || i == 3 ? 0.0f : 1.0f; });
    std::vector<int> path;
    m.curvatureWeightedPath(gridVertex(n, 0, 0), gridVertex(n, 5, 5), path);
    // An unreachable end yields a path holding just that end, not an empty one, so a caller has to
    // check whether back() is the start.
    EXPECT_EQ(path, (std::vector<int>{gridVertex(n, 5, 5)}));
    // Column 2 is itself flat but can still be reached, since an edge from column 1 has one curved
    // end.
    m.curvatureWeightedPath(gridVertex(n, 0, 0), gridVertex(n, 2, 5), path);
    EXPECT_EQ(path.back(), gridVertex(n, 0, 0));
    EXPECT_TRUE(consecutiveNeighbours(m, path));
}

TEST(CurvatureWeightedPath, TrivialAndInvalidEnds) {
    const int n = 3;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int, int) { return 1.0f; });
    std::vector<int> path;
    m.curvatureWeightedPath(5, 5, path);
    EXPECT_EQ(path, (std::vector<int>{5}));
    // The path still holds 5 from the call before, so finding it empty proves that an invalid end
    // clears it.
    m.curvatureWeightedPath(-1, 5, path);
    EXPECT_TRUE(path.empty());
    m.curvatureWeightedPath(5, 1000, path);
    EXPECT_TRUE(path.empty());
    m.curvatureWeightedPathOnSide(point(0, 0, 1), 1000, 5, path, -0.1f);
    EXPECT_TRUE(path.empty());
}

TEST(CurvatureWeightedPath, SideVariantStaysOnItsSide) {
    // Row 3 is cheap; the free path climbs to it, the side path from (0, 2) to (4, 2) with d = +z may
    // only use rows up to 2.
    const int n = 4;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int, int j) { return j >= 3 ? 10.0f : 1.0f; });
    const int s = gridVertex(n, 0, 2), t = gridVertex(n, 4, 2);
    std::vector<int> free, side;
    m.curvatureWeightedPath(s, t, free);
    m.curvatureWeightedPathOnSide(point(0, 0, 1), s, t, side, -0.1f);
    // Confirms that the cheap row really attracts an unrestricted path; otherwise the side check
    // below could hold without any restriction at work.
    EXPECT_TRUE(std::any_of(free.begin(), free.end(), [&](int v) { return row(n, v) == 3; }));
    // Needed before front() and back(), which are undefined on an empty vector, and because all_of
    // is true for an empty path.
    ASSERT_FALSE(side.empty());
    EXPECT_EQ(side.front(), t);
    EXPECT_EQ(side.back(), s);
    EXPECT_TRUE(consecutiveNeighbours(m, side));
    EXPECT_TRUE(std::all_of(side.begin(), side.end(), [&](int v) { return row(n, v) <= 2; }));
}

TEST(TraceLoopThroughVertices, ClosedLoopAroundTheRegionBetween) {
    // A cheap square ring i, j in {1, 7} of a 9 x 9 grid: one path runs along each side of the chord a-b.
    const int n = 8;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n,
                      [](int i, int j) { return i == 1 || i == 7 || j == 1 || j == 5 ? 10.0f : 0.01f; });
    // Both ends sit at row 3, with the cheap rows 1 and 5 two rows away on either side of the
    // chord.
    const int a = gridVertex(n, 1, 3), b = gridVertex(n, 7, 3);
    std::vector<point> points;
    std::vector<int> loop;
    m.traceLoopThroughVertices(point(0, 0, 1), a, b, points, loop);
    // A neighbour step changes the column by at most one, so going from column 1 to 7 and back
    // takes at least 6 + 6 = 12 steps.
    ASSERT_GE(loop.size(), 12u);
    EXPECT_TRUE(consecutiveNeighbours(m, loop));
    // The loop does not repeat its first vertex at the end, so the closing step is checked on its
    // own.
    EXPECT_TRUE(neighbours(m, loop.back(), loop.front()));
    EXPECT_NE(std::find(loop.begin(), loop.end(), a), loop.end());
    EXPECT_NE(std::find(loop.begin(), loop.end(), b), loop.end());
    EXPECT_EQ(std::set<int>(loop.begin(), loop.end()).size(), loop.size());
    ASSERT_EQ(points.size(), loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i)
        EXPECT_EQ(points[i], m.vertices[loop[i]]);
}

TEST(TraceLoopThroughVertices, ShortPathsAreJoinedUncut) {
    // Both sides take row 3 straight: paths of five vertices, nothing is cut, the loop is A then B.
    const int n = 6;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int, int) { return 1.0f; });
    const int a = gridVertex(n, 1, 3), b = gridVertex(n, 5, 3);
    std::vector<point> points;
    std::vector<int> loop;
    m.traceLoopThroughVertices(point(0, 0, 1), a, b, points, loop);
    // The loop is path A from b to a followed by path B from a to b, ten entries in all: vertex a
    // appears twice in a row in the middle, and b stands at both ends.
    std::vector<int> expected;
    for (int i = 5; i >= 1; --i)
        expected.push_back(gridVertex(n, i, 3));
    for (int i = 1; i <= 5; ++i)
        expected.push_back(gridVertex(n, i, 3));
    EXPECT_EQ(loop, expected);

    // With an invalid end the loop keeps its content, but points is still rebuilt from it: the ten
    // positions of the call before give way to the one of vertex 7.
    std::vector<int> untouched = {7};
    m.traceLoopThroughVertices(point(0, 0, 1), a, -3, points, untouched);
    EXPECT_EQ(untouched, (std::vector<int>{7}));
    EXPECT_EQ(points, (std::vector<point>{m.vertices[7]}));
}

TEST(TraceLoopThroughControlVertices, PassesEveryControlInOrder) {
    const int n = 6;
    Mesh m = fixtures::makeGrid(n);
    setGridCurvatures(m, n, [](int, int) { return 1.0f; });
    const std::vector<int> controls = {gridVertex(n, 1, 1), gridVertex(n, 5, 1), gridVertex(n, 3, 5)};
    std::vector<point> points;
    std::vector<int> loop;
    m.traceLoopThroughControlVertices(point(0, 0, 1), controls, points, loop);
    // Three controls plus the first one repeated make four entries the least possible. Here the
    // closing vertex is written out at the end.
    ASSERT_GE(loop.size(), 4u);
    EXPECT_EQ(loop.front(), controls[0]);
    EXPECT_EQ(loop.back(), controls[0]);
    EXPECT_TRUE(consecutiveNeighbours(m, loop));
    auto c1 = std::find(loop.begin(), loop.end(), controls[1]);
    EXPECT_LT(c1, std::find(c1, loop.end(), controls[2]));
    EXPECT_EQ(points.size(), loop.size());

    // A single control gives a loop of that one vertex, without the closing repeat, and points
    // shrinks to match.
    std::vector<int> single;
    m.traceLoopThroughControlVertices(point(0, 0, 1), {controls[1]}, points, single);
    EXPECT_EQ(single, (std::vector<int>{controls[1]}));
    EXPECT_EQ(points, (std::vector<point>{m.vertices[controls[1]]}));
}
