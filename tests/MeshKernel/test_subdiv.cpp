// One level of subdivision: counts and face layout, the edge and vertex rules of every scheme, the
// boundary rules, carried attributes and the data left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "MeshKernel/subdiv.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Edge = std::pair<int, int>;

// std::minmax returns a pair of references to its arguments. The return type Edge copies both ints
// while a and b still live, so no caller may turn this into auto. The pairs (5, 2) and (2, 5) both
// give {2, 5}.
Edge edgeKey(int a, int b) {
    return std::minmax(a, b);
}

// Per undirected edge, the corners of its faces off the edge.
std::map<Edge, std::vector<int>> edgeOpposites(const Mesh& m) {
    std::map<Edge, std::vector<int>> r;
    // Corner i goes under the edge between the two other corners: face (0, 1, 2) files 2 under {0,
    // 1}. A border edge ends with one entry and an edge inside a surface with two. The size of the
    // map is the number of undirected edges, which the count tests rely on.
    for (const Mesh::Face& f : m.faces)
        for (int i = 0; i < 3; ++i)
            r[edgeKey(f[(i + 1) % 3], f[(i + 2) % 3])].push_back(f[i]);
    return r;
}

std::set<int> neighboursOf(const Mesh& m, int v) {
    // Two faces around a vertex usually share a neighbour, so a set is needed to count it once. A
    // vertex without faces gives an empty set.
    std::set<int> r;
    for (const Mesh::Face& f : m.faces)
        for (int i = 0; i < 3; ++i)
            if (f[i] == v) r.insert({f[(i + 1) % 3], f[(i + 2) % 3]});
    return r;
}

// The new vertex on each old edge, read from the centre triangles that keep the old face numbers.
std::map<Edge, int> edgeVertices(const Mesh& before, const Mesh& after) {
    // Slot i of a centre triangle holds the vertex on the edge opposite corner i, the same pairing
    // as in edgeOpposites. An edge of two faces is written twice, and the later face wins, so both
    // must name the same new vertex. SubdivCounts checks the layout this depends on.
    std::map<Edge, int> r;
    for (std::size_t j = 0; j < before.faces.size(); ++j)
        for (int i = 0; i < 3; ++i)
            r[edgeKey(before.faces[j][(i + 1) % 3], before.faces[j][(i + 2) % 3])] = after.faces[j][i];
    return r;
}

// The mesh is taken by value, so the caller's copy survives as the "before" state that the
// expected positions are computed from.
Mesh subdivided(Mesh m, int scheme) {
    subdiv(&m, scheme);
    return m;
}

void expectNear(const point& a, const point& b, float tol = 1e-5f) {
    // The comparison is strict, so a distance of NaN fails too.
    EXPECT_LT(dist(a, b), tol) << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", "
                               << b[1] << ", " << b[2] << ")";
}

// A closed torus whose every vertex has 6 faces.
Mesh makeTorus(int around = 8, int tube = 6) {
    Mesh m;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const float u = 6.2831853f * float(i) / float(around), w = 6.2831853f * float(j) / float(tube);
            const float r = 3.0f + std::cos(w);
            m.vertices.emplace_back(r * std::cos(u), r * std::sin(u), std::sin(w));
        }
    // The wrap in both directions closes the seams, so the torus has no border. All diagonals run
    // from (i, j) to (i + 1, j + 1), which gives every vertex the neighbours one step along i,
    // along j and along that diagonal, both ways: six in all.
    auto at = [&](int i, int j) { return (i % around) * tube + (j % tube); };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            m.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return m;
}

// A grid of 5 x 5 vertices bent upwards, so that its border is curved.
Mesh bentGrid() {
    // A straight, evenly spaced border would hide the vertex rule, as its points would not move.
    // Bent, it shows: points with y = 0 and x = 0.25, 0.5, 0.75 have z = 0.0625, 0.25, 0.5625, and
    // weights 1/8, 3/4, 1/8 take the middle one to 0.265625.
    Mesh m = fixtures::makeGrid(4);
    for (point& p : m.vertices)
        p[2] = p[0] * p[0] + 0.5f * p[1] * p[1] * p[1];
    return m;
}

struct CountCase {
    const char* name;
    // A plain function pointer takes both the fixture functions and lambdas without captures.
    Mesh (*make)();
};

class SubdivCounts : public testing::TestWithParam<std::tuple<CountCase, int>> {};

TEST_P(SubdivCounts, OneVertexPerEdgeAndFourFacesPerFace) {
    const auto& [c, scheme] = GetParam();
    const Mesh before = c.make();
    const Mesh m = subdivided(before, scheme);
    // Counted on the input mesh, independently of subdiv. A single triangle has 3 edges and so
    // must end with 3 + 3 vertices and 4 faces.
    const std::size_t edges = edgeOpposites(before).size();
    EXPECT_EQ(m.vertices.size(), before.vertices.size() + edges);
    // Fatal on a mismatch, because the loop below indexes up to face 4 * nf - 1.
    ASSERT_EQ(m.faces.size(), 4 * before.faces.size());
    // Centre triangles first, then three corner triangles per old face in old-face order.
    const std::size_t nf = before.faces.size();
    for (std::size_t j = 0; j < nf; ++j) {
        // The edges meeting at corner 0 are those opposite corners 1 and 2, hence e[2] and e[1],
        // in the order that keeps the old orientation. With nf = 2, the corner triangles of face 1
        // are faces 5, 6 and 7.
        const Mesh::Face f = before.faces[j], e = m.faces[j];
        EXPECT_EQ(m.faces[nf + 3 * j], Mesh::Face(f[0], e[2], e[1]));
        EXPECT_EQ(m.faces[nf + 3 * j + 1], Mesh::Face(f[1], e[0], e[2]));
        EXPECT_EQ(m.faces[nf + 3 * j + 2], Mesh::Face(f[2], e[1], e[0]));
    }
    for (const point& p : m.vertices)
        EXPECT_TRUE(isFinite(p));
}

// Range stops before its end, so this runs schemes 0 to 5 on each of the four meshes, 24 tests.
// Scheme 6 is the first one refused.
INSTANTIATE_TEST_SUITE_P(
    Meshes, SubdivCounts,
    testing::Combine(testing::Values(CountCase{"Sphere", [] { return fixtures::makeSphere(1); }},
                                     CountCase{"OpenGrid", [] { return fixtures::makeGrid(3); }},
                                     CountCase{"Cube", fixtures::makeCube},
                                     CountCase{"Triangle", fixtures::makeTriangle}),
                     testing::Range(0, 6)),
    [](const auto& i) {
        // Test names may hold only letters, digits and underscores and must be unique, hence mesh
        // and scheme joined as in CubeScheme3.
        return std::string(std::get<0>(i.param).name) + "Scheme" + std::to_string(std::get<1>(i.param));
    });

TEST(Subdiv, MidpointsKeepOldVerticesAndQuarterEveryFace) {
    const Mesh before = bentGrid();
    const Mesh m = subdivided(before, 0);
    for (std::size_t v = 0; v < before.vertices.size(); ++v)
        EXPECT_EQ(m.vertices[v], before.vertices[v]);
    for (const auto& [e, v] : edgeVertices(before, m))
        EXPECT_EQ(m.vertices[v], (before.vertices[e.first] + before.vertices[e.second]) * 0.5f);

    // Twice over a flat grid: every face has a sixteenth of an old face's area.
    Mesh flat = fixtures::makeGrid(2);
    subdiv(&flat, 0);
    subdiv(&flat, 0);
    // 8 faces become 32 and then 128. The halved coordinates are exact in binary floating point,
    // so the areas below can be compared for equality with 0.125 / 16 = 0.0078125.
    ASSERT_EQ(flat.faces.size(), 16 * 8u);
    for (const Mesh::Face& f : flat.faces) {
        const point& a = flat.vertices[f[0]];
        EXPECT_EQ(0.5f * len(cross(flat.vertices[f[1]] - a, flat.vertices[f[2]] - a)), 0.125f / 16.0f);
    }
}

// On a mesh of regular vertices the three Loop schemes agree: 5/8 of the old vertex and 1/16 of each
// neighbour; 3/8 of each edge end and 1/8 of each opposite corner.
class LoopRegular : public testing::TestWithParam<int> {};

TEST_P(LoopRegular, UsesLoopsRegularWeights) {
    const Mesh before = makeTorus();
    const Mesh m = subdivided(before, GetParam());
    for (int v = 0; v < int(before.vertices.size()); ++v) {
        // The sum relies on a default point being zero. The weights add up to one: 0.625 + 6 *
        // 0.0625.
        point sum;
        for (int n : neighboursOf(before, v))
            sum += before.vertices[n];
        expectNear(m.vertices[v], 0.625f * before.vertices[v] + 0.0625f * sum);
    }
    const auto opposite = edgeOpposites(before);
    for (const auto& [e, v] : edgeVertices(before, m)) {
        const std::vector<int>& o = opposite.at(e);
        // The torus is closed, so each edge has two opposite corners. The check is fatal because
        // o[1] is read next.
        ASSERT_EQ(o.size(), 2u);
        expectNear(m.vertices[v], 0.375f * (before.vertices[e.first] + before.vertices[e.second]) +
                                      0.125f * (before.vertices[o[0]] + before.vertices[o[1]]));
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, LoopRegular, testing::Values(1, 2, 3));

// The icosahedron has valence 5 everywhere, where the three tables differ.
class LoopSelfWeight : public testing::TestWithParam<std::pair<int, float>> {};

TEST_P(LoopSelfWeight, AtValenceFiveComesFromTheSchemesTable) {
    const auto [scheme, self] = GetParam();
    const Mesh before = fixtures::makeSphere(0);
    const Mesh m = subdivided(before, scheme);
    // Whatever the old vertex does not keep is shared equally by its five neighbours: under scheme
    // 1 that is (1 - 0.5625) / 5 = 0.0875 each.
    for (int v = 0; v < 12; ++v) {
        point sum;
        for (int n : neighboursOf(before, v))
            sum += before.vertices[n];
        expectNear(m.vertices[v], self * before.vertices[v] + (1.0f - self) * sum / 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, LoopSelfWeight,
                         testing::Values(std::pair{1, 0.5625f}, std::pair{2, 0.5795339f},
                                         std::pair{3, 0.545466f}));

// Schemes 3 and 5 next to a vertex of valence 5, with the stencil weights w0 (the edge's other end),
// w1 (the two corners opposite the edge) and w2 (the remaining two neighbours); an edge between two
// such vertices takes the mean of both stencils. The subdivided icosahedron has edges of both kinds.
struct StencilCase {
    // Only the neighbour weights are listed. The centre takes what is left to reach one, about
    // 0.341 for scheme 3 and 0.75 for scheme 5, so a changed weight also shifts the centre.
    int scheme;
    float w0, w1, w2;
};

class ExtraordinaryStencil : public testing::TestWithParam<StencilCase> {};

TEST_P(ExtraordinaryStencil, ReplacesTheRuleNextToValenceFive) {
    const StencilCase c = GetParam();
    for (int levels : {0, 1}) {
        const Mesh before = fixtures::makeSphere(levels);
        const Mesh m = subdivided(before, c.scheme);
        const auto opposite = edgeOpposites(before);
        const auto& p = before.vertices;
        // At valence 5 the neighbours are the edge's other end, the two across corners and two
        // more. The loop finds those two by exclusion, which is why w2 counts twice in the
        // centre's weight. It needs two entries in across, which a closed sphere supplies.
        auto stencil = [&](int centre, int other, const std::vector<int>& across) {
            point sum = c.w0 * p[other] + c.w1 * (p[across[0]] + p[across[1]]);
            for (int n : neighboursOf(before, centre))
                if (n != other && n != across[0] && n != across[1]) sum += c.w2 * p[n];
            return (1.0f - c.w0 - 2 * c.w1 - 2 * c.w2) * p[centre] + sum;
        };
        int checked = 0;
        for (const auto& [e, v] : edgeVertices(before, m)) {
            // Subdividing keeps old vertex numbers, so the icosahedron's 12 vertices of valence 5
            // stay first at either level. Vertices added on the edges of a closed mesh have
            // valence 6.
            const bool irregularA = e.first < 12, irregularB = e.second < 12;
            if (!irregularA && !irregularB) continue;
            const std::vector<int>& o = opposite.at(e);
            point expected = irregularA ? stencil(e.first, e.second, o) : stencil(e.second, e.first, o);
            if (irregularA && irregularB) expected = (expected + stencil(e.second, e.first, o)) * 0.5f;
            expectNear(m.vertices[v], expected);
            ++checked;
        }
        // At level 0 all 30 edges join two irregular vertices. At level 1 every such edge has been
        // split, leaving 12 * 5 = 60 edges with one irregular end. The count also keeps the test
        // from passing with nothing compared.
        EXPECT_EQ(checked, levels == 0 ? 30 : 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ExtraordinaryStencil,
                         testing::Values(StencilCase{3, 0.394528806f, 0.121526703f, 0.0107472902f},
                                         StencilCase{5, 0.35f, 0.0309017003f, -0.0809016973f}));

TEST(Subdiv, LoopBoundaryRules) {
    for (int scheme : {1, 2, 3}) {
        const Mesh before = bentGrid();
        const Mesh m = subdivided(before, scheme);
        const auto& p = before.vertices;
        // Along the bottom row, and at the corner whose border neighbours are 1 and 5.
        for (int v : {1, 2, 3})
            expectNear(m.vertices[v], 0.75f * p[v] + 0.125f * (p[v - 1] + p[v + 1]));
        expectNear(m.vertices[0], 0.75f * p[0] + 0.125f * (p[1] + p[5]));
        const auto edgeVertex = edgeVertices(before, m);
        // Keys are stored smaller end first, so the pair must be ascending or at() throws. A
        // border edge takes its plain midpoint: the corner opposite has no weight.
        for (int v = 0; v < 4; ++v)
            expectNear(m.vertices[edgeVertex.at({v, v + 1})], (p[v] + p[v + 1]) * 0.5f);
    }
}

TEST(Subdiv, ButterflyBoundaryFollowsTheFourPointRule) {
    for (int scheme : {4, 5}) {
        const Mesh before = bentGrid();
        const Mesh m = subdivided(before, scheme);
        const auto& p = before.vertices;
        // Butterfly schemes interpolate: old vertices must come through bit for bit, on the border
        // as well as inside.
        for (std::size_t v = 0; v < p.size(); ++v)
            EXPECT_EQ(m.vertices[v], p[v]);
        // For z = x * x at x = 0, 0.25, 0.5 and 0.75, the rule gives (9 * 0.3125 - 0.5625) / 16 =
        // 0.140625, the square of 0.375. A midpoint would give 0.15625, so the two rules cannot be
        // confused here.
        const auto edgeVertex = edgeVertices(before, m);
        // Edge 1-2 lies on a stretch of border where no face has two border edges.
        expectNear(m.vertices[edgeVertex.at({1, 2})], (9.0f * (p[1] + p[2]) - p[0] - p[3]) / 16.0f);
    }
}

// Vertices m = 0 and o = 1 have 6 faces each but lie on the border, which runs along the edges 0-2
// and 1-2: the butterfly wings across those edges are missing and come from reflections of 2.
Mesh fansMeetingAtTheBorder() {
    // Each of the two vertices has six faces but seven neighbours, as its fan is open. Counting
    // faces makes it look regular, while the walk around it still runs into the border.
    return makeMesh({{0, 0, 0},
                     {1, 0, 0.1f},
                     {0.5f, 0.8f, 0.1f},
                     {0.5f, -0.8f, 0},
                     {-0.2f, 1, 0.3f},
                     {-1, 0.5f, 0},
                     {-1, -0.5f, 0.2f},
                     {-0.3f, -1, 0},
                     {1.3f, -1, 0.1f},
                     {2, -0.5f, 0},
                     {2, 0.5f, -0.2f},
                     {1.2f, 1, 0}},
                    {{0, 1, 2},
                     {0, 3, 1},
                     {0, 7, 3},
                     {0, 6, 7},
                     {0, 5, 6},
                     {0, 4, 5},
                     {1, 3, 8},
                     {1, 8, 9},
                     {1, 9, 10},
                     {1, 10, 11}});
}

TEST(Subdiv, ButterflyWingsMissingAtTheBorderAreReflected) {
    for (int scheme : {4, 5}) {
        const Mesh before = fansMeetingAtTheBorder();
        const Mesh m = subdivided(before, scheme);
        const auto& p = before.vertices;
        // Face 0 = (0, 1, 2): its edge 0-1 is slot 2. B = 2, E = 3; wings 7 and 8, and the reflections
        // 2 + 0 - 1 and 1 + 2 - 0.
        const point wings = p[7] + p[8] + 2.0f * p[2];
        // In the sum of the two reflections vertices 0 and 1 cancel, leaving twice vertex 2. The
        // weights still add up to one: 2 * 1/2 + 2 * 1/8 - 4 * 1/16.
        expectNear(m.vertices[m.faces[0][2]],
                   (p[0] + p[1]) * 0.5f + (p[2] + p[3]) * 0.125f - 0.0625f * wings);
    }
}

class FacelessVertex : public testing::TestWithParam<int> {};

TEST_P(FacelessVertex, KeepsItsPosition) {
    Mesh m = bentGrid();
    m.vertices.emplace_back(7, 8, 9);
    subdiv(&m, GetParam());
    // The grid has 25 vertices, so the loose one is number 25. It keeps that number because edge
    // vertices are appended after all old ones, and its position although it has no neighbours to
    // average.
    EXPECT_EQ(m.vertices[25], point(7, 8, 9));
}

INSTANTIATE_TEST_SUITE_P(Schemes, FacelessVertex, testing::Range(0, 6));

TEST(Subdiv, CarriesColoursAndConfidencesAndDropsDerivedData) {
    Mesh m = fixtures::makeTwoTriangles();
    m.colors = {Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f), Color(0.0f, 0.0f, 1.0f),
                Color(1.0f, 1.0f, 1.0f)};
    m.confidences = {0.0f, 1.0f, 2.0f, 3.0f};
    m.texture_coords.resize(4);
    m.vertex_values.resize(4);
    m.vertex_selection.resize(4);
    m.face_selection.resize(2);
    m.need_normals();
    m.need_pointareas();
    m.need_curvatures();
    m.need_vertex_neighbors();
    m.buildEdgeList(false);
    m.buildTriangleStrips();
    m.flags.assign(4, 1);
    m.need_bounding_box();
    m.need_bounding_sphere();
    // Copied after every cache and attribute is filled, so the checks that find them empty later
    // prove that subdiv cleared them.
    const Mesh before = m;

    const std::string out = kernelMessages([&] { subdiv(&m, 1); });
    EXPECT_NE(out.find("Subdividing mesh... "), std::string::npos);
    EXPECT_NE(out.find("Done.\n"), std::string::npos);

    // Two triangles sharing an edge have 4 vertices and 5 edges, hence 9. These checks are fatal
    // because the loops below index the arrays by the new vertex numbers.
    ASSERT_EQ(m.vertices.size(), 9u);
    ASSERT_EQ(m.colors.size(), 9u);
    ASSERT_EQ(m.confidences.size(), 9u);
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(m.colors[v], before.colors[v]);
    for (const auto& [e, v] : edgeVertices(before, m)) {
        EXPECT_EQ(m.colors[v], Color((before.colors[e.first] + before.colors[e.second]) * 0.5f));
        EXPECT_EQ(m.confidences[v], (before.confidences[e.first] + before.confidences[e.second]) * 0.5f);
    }
    // These attributes are neither extended nor cleared: they keep 4 entries against 9 vertices,
    // and 2 bits against 8 faces. Code running after subdiv must not assume one entry per element.
    EXPECT_EQ(m.texture_coords.size(), 4u);
    EXPECT_EQ(m.vertex_values.size(), 4u);
    EXPECT_EQ(m.vertex_selection.size(), 4u);
    EXPECT_EQ(m.face_selection.size(), 2u);

    EXPECT_TRUE(m.normals.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_TRUE(m.edges.empty());
    EXPECT_TRUE(m.tristrips.empty());
    EXPECT_TRUE(m.flags.empty());
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
}

TEST(Subdiv, AttributesOfAnotherLengthAreLeftAlone) {
    Mesh m = fixtures::makeTwoTriangles();
    // Attributes are interpolated only when there is one entry per old vertex. Lengths 3 and 5
    // miss the 4 vertices on either side.
    m.colors.assign(3, Color(0.5f, 0.5f, 0.5f));
    m.confidences.assign(5, 1.0f);
    subdiv(&m, 0);
    EXPECT_EQ(m.vertices.size(), 9u);
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_EQ(m.confidences.size(), 5u);
}

TEST(Subdiv, FacesSharingTwoEdgesGetAVertexPerEdge) {
    // Both sides of one triangle: each face lies across all three edges of the other.
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}});
    subdiv(&m, 0);
    ASSERT_EQ(m.vertices.size(), 6u);
    // The two faces are neighbours across three edges at once, so a neighbour's face number alone
    // does not tell which edge is shared. The new vertices must be distinct, and the second centre
    // triangle must use the same three in reverse order.
    const Mesh::Face centre = m.faces[0];
    EXPECT_EQ(std::set<int>({centre[0], centre[1], centre[2]}).size(), 3u);
    EXPECT_EQ(fixtures::faceSet({m.faces[1]}),
              fixtures::faceSet({Mesh::Face(centre[0], centre[2], centre[1])}));
}

TEST(Subdiv, MeshHeldAsStripsKeepsItsSurface) {
    Mesh m = fixtures::makeGrid(2);
    m.buildTriangleStrips();
    // Only the strips describe the surface now, so the 8 faces must be recovered from them before
    // splitting. The strips have to go afterwards, since they name the old triangles.
    m.faces.clear();
    subdiv(&m, 0);
    EXPECT_EQ(m.faces.size(), 32u);
    EXPECT_EQ(m.vertices.size(), 9u + 16u);
    EXPECT_TRUE(m.tristrips.empty());
}

TEST(Subdiv, AcrossEdgeMapOfOtherFacesIsRebuilt) {
    Mesh m = fixtures::makeSphere(1);
    // A map of 3 faces for a mesh of 80, with every entry marked as border. Taken at its word, it
    // would give shared edges a vertex per side and raise the vertex count.
    m.across_edge.assign(3, Mesh::Face(-1, -1, -1));
    m.vertex_faces.assign(2, {0});
    const std::size_t edges = edgeOpposites(m).size(), nv = m.vertices.size();
    subdiv(&m, 5);
    EXPECT_EQ(m.vertices.size(), nv + edges);
}

struct RefusalCase {
    const char* name;
    int scheme;
    bool badFace;
};

class SubdivRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(SubdivRefuses, WithAMessageAndTheMeshUnchanged) {
    const RefusalCase c = GetParam();
    Mesh m = fixtures::makeTwoTriangles();
    // The mesh has vertices 0 to 3, so corner 4 is just past the end.
    if (c.badFace) m.faces.push_back({1, 3, 4});
    m.need_normals();
    const Mesh before = m;
    testing::internal::CaptureStderr();
    subdiv(&m, c.scheme);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("subdiv:"), std::string::npos);
    EXPECT_EQ(m.vertices, before.vertices);
    EXPECT_EQ(m.faces, before.faces);
    // Unchanged normals show that the refusal comes before any derived data is dropped.
    EXPECT_EQ(m.normals, before.normals);
    subdiv(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SubdivRefuses,
                         testing::Values(RefusalCase{"SchemeSix", 6, false},
                                         RefusalCase{"NegativeScheme", -1, false},
                                         RefusalCase{"FaceOutsideMesh", 1, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SubdivideToEdgeLength, StopsAtTheEdgeLengthTheFaceCapOrARefusal) {
    // An icosahedron of radius 4 has edges of about 4.2; every level halves them.
    const Mesh coarse = fixtures::makeSphere(0, 4.0f);
    // Scaled up so that its edges exceed the target length. A level is then attempted and refused,
    // and the function has to return instead of trying again.
    Mesh badFace = fixtures::makeTwoTriangles();
    for (point& v : badFace.vertices)
        v *= 10.0f;
    badFace.faces.push_back({1, 3, 4});
    const struct {
        const char* what;
        Mesh mesh;
        std::size_t maxFaces;
        // Edges of 4.2 are still about 0.26 after four levels and 0.13 after five, the first below
        // 0.195. The cap is inclusive: two levels make exactly 20 * 16 = 320 faces, and a third
        // would make 1280.
        int levels;
    } cases[] = {
        {"down to the edge length", coarse, std::size_t(1) << 24, 5},
        {"the cap allows two levels", coarse, 20 * 16, 2},
        {"already fine", fixtures::makeSphere(0, 0.1f), std::size_t(1) << 24, 0},
        {"a level it refuses", badFace, std::size_t(1) << 24, 0},
        {"no faces", Mesh(), std::size_t(1) << 24, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = c.mesh;
        const std::size_t faces = m.faces.size();
        testing::internal::CaptureStderr();
        EXPECT_EQ(subdivideToEdgeLength(&m, 0.195f, c.maxFaces), c.levels);
        testing::internal::GetCapturedStderr();
        // Each level multiplies the faces by four, a shift by two bits: 20 << 10 = 20480 after
        // five levels. With no level done the count stays as it was.
        EXPECT_EQ(m.faces.size(), faces << (2 * c.levels));
        // Only the five-level case is certain to end by reaching the target length; the capped one
        // stops while its edges are still longer.
        if (c.levels == 5) EXPECT_LE(m.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN), 0.195f);
    }
    EXPECT_EQ(subdivideToEdgeLength(nullptr, 0.195f, 100), 0);
}

}  // namespace
