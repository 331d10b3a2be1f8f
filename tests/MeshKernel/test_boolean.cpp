// Mesh booleans: the CGAL adapter's solid and cut operations and intersection resolution, the kernel's
// meshBoolean with its fallback for open meshes, and booleanToMesh's one mesh or null.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cgal/CorkMeshBoolean.h"
#include "MeshKernel/cleaner.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Triangles = std::vector<CorkMeshBoolean::Triangle>;

Mesh box(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float b[6] = {x0, y0, z0, x1, y1, z1};
    std::unique_ptr<Mesh> m(MeshGenerator().box(b));
    return *m;
}

Mesh sphere(float cx, float cy, float cz, float r, int levels) {
    Mesh m = fixtures::makeSphere(levels, r);
    for (point& p : m.vertices)
        p += point(cx, cy, cz);
    return m;
}

// The sheet z = 0.1 over [-2, 2]^2, facing +z, and a box that it crosses; no edge or vertex of either
// lies on the other's surface.
Mesh sheet() {
    Mesh m = fixtures::makeGrid(8);
    for (point& p : m.vertices)
        p = point(4.0f * p[0] - 2.0f, 4.0f * p[1] - 2.0f, 0.1f);
    return m;
}
Mesh crossedBox() {
    return box(-0.9f, -0.7f, -1.0f, 0.85f, 0.95f, 1.0f);
}
constexpr double kInnerArea = 1.75 * 1.65;       // the sheet inside the box
constexpr double kRingArea = 16.0 - kInnerArea;  // the sheet outside it
constexpr double kBoxAbove = kInnerArea + 6.8 * 0.9;
constexpr double kBoxBelow = kInnerArea + 6.8 * 1.1;

void load(CorkMeshBoolean& kit, bool first, const Mesh& m) {
    kit.allocateMesh(first, unsigned(m.vertices.size()), unsigned(m.faces.size()));
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        kit.setVertex(first, int(i), m.vertices[i][0], m.vertices[i][1], m.vertices[i][2]);
    for (std::size_t i = 0; i < m.faces.size(); ++i)
        kit.setTriangle(first, int(i), m.faces[i][0], m.faces[i][1], m.faces[i][2]);
}

Mesh toMesh(const std::vector<point>& v, const Triangles& t) {
    return makeMesh(v, t);
}

// The adapter's operations as meshBoolean numbers them, resolveIntersections as 5.
bool runOp(CorkMeshBoolean& kit, int op, std::vector<point>& v, Triangles& t) {
    bool (CorkMeshBoolean::*ops[])(std::vector<point>&, Triangles&) = {
        &CorkMeshBoolean::computeUnion,         &CorkMeshBoolean::computeIntersection,
        &CorkMeshBoolean::computeDifference,    &CorkMeshBoolean::computeCutIntersection,
        &CorkMeshBoolean::computeCutDifference, &CorkMeshBoolean::resolveIntersections};
    return (kit.*ops[op])(v, t);
}

bool runKit(int op, const Mesh& a, const Mesh& b, Mesh& out) {
    CorkMeshBoolean kit;
    load(kit, true, a);
    load(kit, false, b);
    std::vector<point> v;
    Triangles t;
    const bool ok = runOp(kit, op, v, t);
    out = toMesh(v, t);
    return ok;
}

double volume(const Mesh& m) {
    double v = 0;
    for (const Mesh::Face& f : m.faces) {
        const point &a = m.vertices[f[0]], &b = m.vertices[f[1]], &c = m.vertices[f[2]];
        v += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
              double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
              double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
             6.0;
    }
    return v;
}

double faceArea(const Mesh& m, int f) {
    const Mesh::Face& t = m.faces[f];
    return 0.5 * double(len(cross(m.vertices[t[1]] - m.vertices[t[0]], m.vertices[t[2]] - m.vertices[t[0]])));
}

double area(const Mesh& m) {
    double s = 0;
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        s += faceArea(m, int(f));
    return s;
}

// Closed and consistently oriented: every half-edge has its opposite.
bool closed(const Mesh& m) {
    return unpairedHalfEdges(m)->empty();
}

// The faces on each undirected edge.
std::map<std::pair<int, int>, std::vector<int>> edgeFaces(const Mesh& m) {
    return *edgeFaceMap(&m);
}

bool allFinite(const std::vector<point>& v) {
    for (const point& p : v)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
    return true;
}

// The normals a mesh would get from scratch: what any cached normals must equal.
void expectFreshNormals(const Mesh& m) {
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_TRUE(allFinite(m.normals));
    Mesh fresh = makeMesh(m.vertices, m.faces);
    fresh.need_normals();
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        ASSERT_LT(dist(m.normals[i], fresh.normals[i]), 1e-5f) << "vertex " << i;
}

}  // namespace

// --- the adapter's solid operations ---

TEST(CorkMeshBoolean, SolidOperationsOfOverlappingSolids) {
    // Boxes: A = [0,2]^3 (8), B = [1,3]x[0.5,2.5]^2 (8), overlap 1 x 1.5 x 1.5 = 2.25. For spheres the
    // measures of union, intersection and difference must add up as sets do.
    const Mesh a = box(0, 0, 0, 2, 2, 2), b = box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f);
    const double expected[3] = {13.75, 2.25, 5.75};
    for (int op = 0; op < 3; ++op) {
        SCOPED_TRACE(op);
        Mesh r;
        ASSERT_TRUE(runKit(op, a, b, r));
        EXPECT_TRUE(closed(r));
        EXPECT_NEAR(volume(r), expected[op], 1e-4);
    }

    const Mesh s1 = sphere(0, 0, 0, 1, 3), s2 = sphere(0.7f, 0.3f, 0.1f, 0.8f, 3);
    Mesh u, i, d;
    ASSERT_TRUE(runKit(0, s1, s2, u));
    ASSERT_TRUE(runKit(1, s1, s2, i));
    ASSERT_TRUE(runKit(2, s1, s2, d));
    for (const Mesh* m : {&u, &i, &d})
        EXPECT_TRUE(closed(*m));
    EXPECT_GT(volume(i), 0.3);
    EXPECT_NEAR(volume(u) + volume(i), volume(s1) + volume(s2), 1e-4);
    EXPECT_NEAR(volume(d) + volume(i), volume(s1), 1e-4);
}

TEST(CorkMeshBoolean, DisjointAndNestedSolids) {
    const Mesh unit = box(0, 0, 0, 1, 1, 1), big = box(-1, -1, -1, 3, 3, 3), far = box(5, 0, 0, 7, 2, 1);
    // Every result here is closed or empty; its volume tells which solid it is. A whole surface kept by a
    // cut is A's closed surface.
    struct Case {
        const char* name;
        const Mesh& a;
        const Mesh& b;
        double volumes[5];  // union, intersection, difference, cut intersection, cut difference
    } cases[] = {
        {"disjoint", unit, far, {5.0, 0.0, 1.0, 0.0, 1.0}},
        {"B inside A", big, unit, {64.0, 1.0, 63.0, 0.0, 64.0}},
        {"A inside B", unit, big, {64.0, 1.0, 0.0, 1.0, 0.0}},
    };
    for (const Case& c : cases)
        for (int op = 0; op < 5; ++op) {
            SCOPED_TRACE(std::string(c.name) + ", op " + std::to_string(op));
            Mesh r;
            ASSERT_TRUE(runKit(op, c.a, c.b, r));
            EXPECT_TRUE(closed(r));
            EXPECT_NEAR(volume(r), c.volumes[op], 1e-5);
            if (c.volumes[op] == 0.0) {
                EXPECT_TRUE(r.vertices.empty() && r.faces.empty());
            }
        }
}

TEST(CorkMeshBoolean, OperationsRepeatOnOneLoadedPairAndReloadReplacesAnOperand) {
    const Mesh a = box(0, 0, 0, 2, 2, 2), b = box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f);
    CorkMeshBoolean kit;
    load(kit, true, a);
    load(kit, false, b);
    std::vector<point> v(7, point(9, 9, 9));
    Triangles t(5, CorkMeshBoolean::Triangle(0, 0, 0));
    ASSERT_TRUE(kit.computeUnion(v, t));
    const double unionVolume = volume(toMesh(v, t));
    ASSERT_TRUE(kit.computeIntersection(v, t));
    EXPECT_NEAR(volume(toMesh(v, t)), 2.25, 1e-4);
    ASSERT_TRUE(kit.computeUnion(v, t));
    EXPECT_NEAR(volume(toMesh(v, t)), unionVolume, 1e-9);
    EXPECT_NEAR(unionVolume, 13.75, 1e-4);

    // A smaller second operand with fewer vertices and faces than before.
    load(kit, false, fixtures::makeTetrahedron());
    ASSERT_TRUE(kit.computeDifference(v, t));
    EXPECT_NEAR(volume(toMesh(v, t)), 8.0 - 1.0 / 6.0, 1e-5);
}

// --- the adapter's cuts and intersection resolution ---

TEST(CorkMeshBoolean, CutsSplitTheFirstSurfaceAlongTheSecond) {
    struct Case {
        const char* name;
        Mesh a;
        Mesh b;
        double insideArea;  // of A's surface inside B
    } cases[] = {
        // A's faces x = 2 (1.5 x 1.5), y = 2 and z = 2 (1 x 1.5 each) lie inside B.
        {"crossing boxes", box(0, 0, 0, 2, 2, 2), box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f), 5.25},
        // B shares four of A's planes: those faces of A lie on B's surface and count as inside.
        {"coplanar faces", box(0, 0, 0, 2, 2, 2), box(1, 0, 0, 3, 2, 2), 12.0},
        {"open sheet", sheet(), crossedBox(), kInnerArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh in, out;
        ASSERT_TRUE(runKit(3, c.a, c.b, in));
        ASSERT_TRUE(runKit(4, c.a, c.b, out));
        EXPECT_NEAR(area(in), c.insideArea, 1e-4);
        EXPECT_NEAR(area(out), area(c.a) - c.insideArea, 1e-4);
        // Open along the cut; nothing of B.
        EXPECT_FALSE(closed(in));
        EXPECT_FALSE(closed(out));
        EXPECT_NEAR(area(in) + area(out), area(c.a), 1e-4);
    }
}

TEST(CorkMeshBoolean, ResolvedSurfacesShareEveryIntersectionEdgeTwoFacesEach) {
    // Which operand a face of the result comes from, told by where it lies.
    const auto onSheet = [](const Mesh& r, int f) {
        for (int k = 0; k < 3; ++k)
            if (r.vertices[r.faces[f][k]][2] != 0.1f) return false;
        return true;
    };
    // A face of [0,2]^3 has all corners on one of its planes; a face of the other box never does.
    const auto onFirstBox = [](const Mesh& r, int f) {
        const Mesh::Face& t = r.faces[f];
        for (int i = 0; i < 3; ++i) {
            const float x = r.vertices[t[0]][i];
            if ((x == 0.0f || x == 2.0f) && r.vertices[t[1]][i] == x && r.vertices[t[2]][i] == x) return true;
        }
        return false;
    };
    struct Case {
        const char* name;
        Mesh a, b;
        bool (*fromA)(const Mesh&, int);
        int borderEdges;
    } cases[] = {
        {"sheet across a box", sheet(), crossedBox(), +onSheet, 32},
        {"crossing boxes", box(0, 0, 0, 2, 2, 2), box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f), +onFirstBox, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh r;
        ASSERT_TRUE(runKit(5, c.a, c.b, r));
        EXPECT_NEAR(area(r), area(c.a) + area(c.b), 1e-4);
        int crossing = 0, border = 0;
        for (const auto& [edge, faces] : edgeFaces(r)) {
            if (faces.size() == 1) ++border;
            if (faces.size() != 4) {
                EXPECT_LE(faces.size(), 2u);
                continue;
            }
            ++crossing;
            int a = 0;
            for (int f : faces)
                a += c.fromA(r, f);
            EXPECT_EQ(a, 2);
        }
        EXPECT_GE(crossing, 8);
        EXPECT_EQ(border, c.borderEdges);
    }
}

// --- the adapter's failures ---

TEST(CorkMeshBoolean, RefusesWhatCgalCannotTakeWithEmptyOutputAndAReason) {
    Mesh twoBoxes = box(0, 0, 0, 2, 2, 2);
    const Mesh other = box(1, 1, 1, 3, 3, 3);
    for (const Mesh::Face& f : other.faces)
        twoBoxes.faces.push_back(f + Mesh::Face(8, 8, 8));
    twoBoxes.vertices.insert(twoBoxes.vertices.end(), other.vertices.begin(), other.vertices.end());
    // The second box turned over as well: it fails the volume test too, and the crossing is still what
    // is reported.
    Mesh turnedOver = twoBoxes;
    for (std::size_t f = other.faces.size(); f < turnedOver.faces.size(); ++f)
        std::swap(turnedOver.faces[f][1], turnedOver.faces[f][2]);
    Mesh nanBox = box(0, 0, 0, 2, 2, 2);
    nanBox.vertices[3][1] = NAN;
    Mesh missingVertex = box(0, 0, 0, 2, 2, 2);
    missingVertex.faces[4][2] = 8;
    Mesh negativeIndex = box(0, 0, 0, 2, 2, 2);
    negativeIndex.faces[0][0] = -1;
    Mesh finFace = box(0, 0, 0, 2, 2, 2);  // a third face on an edge
    finFace.vertices.emplace_back(1, 1, 5);
    finFace.faces.push_back({finFace.faces[0][0], finFace.faces[0][1], 8});
    Mesh flat = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});

    const Mesh good = box(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f);
    struct Case {
        const char* name;
        Mesh a;
        std::vector<int> ops;
        const char* reason;
    } cases[] = {
        {"open", fixtures::makeGrid(2), {0, 1, 2}, "first operand is not closed"},
        {"self-intersecting", twoBoxes, {0, 1, 2, 3, 4, 5}, "first operand intersects itself"},
        {"self-intersecting, one box turned over", turnedOver, {0, 1, 2}, "first operand intersects itself"},
        {"degenerate triangle", flat, {5}, "first operand intersects itself or has degenerate triangles"},
        {"non-finite vertex", nanBox, {0, 3, 5}, "non-finite coordinate"},
        {"missing vertex", missingVertex, {0, 4, 5}, "names a missing vertex"},
        {"negative index", negativeIndex, {1}, "names a missing vertex"},
        {"three faces on an edge", finFace, {0, 5}, "not a consistently oriented manifold"},
    };
    const bool errorLogBefore = std::filesystem::exists("error_log.txt");
    for (const Case& c : cases)
        for (int op : c.ops) {
            SCOPED_TRACE(std::string(c.name) + ", op " + std::to_string(op));
            CorkMeshBoolean kit;
            load(kit, true, c.a);
            load(kit, false, good);
            std::vector<point> v(3);
            Triangles t(1);
            bool ok = true;
            const std::string err = kernelMessages([&] { ok = runOp(kit, op, v, t); });
            EXPECT_FALSE(ok);
            EXPECT_TRUE(v.empty() && t.empty());
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        }
    // The second operand of a cut must bound a volume too; the first may be open.
    Mesh r;
    bool ok = true;
    const std::string err = kernelMessages([&] { ok = runKit(3, good, fixtures::makeGrid(2), r); });
    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("second operand is not closed"), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::exists("error_log.txt"), errorLogBefore);
}

TEST(CorkMeshBoolean, IgnoresWritesOutsideTheAllocatedOperand) {
    const Mesh tet = fixtures::makeTetrahedron();
    CorkMeshBoolean kit;
    load(kit, true, tet);
    load(kit, false, box(0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f));
    const std::string err = kernelMessages([&] {
        kit.setVertex(true, 4, 50, 50, 50);
        kit.setVertex(true, -1, 50, 50, 50);
        kit.setTriangle(true, 4, 0, 1, 2);
        kit.setTriangle(false, -3, 0, 1, 2);
    });
    EXPECT_NE(err.find("vertex 4 is outside the first operand"), std::string::npos) << err;
    EXPECT_NE(err.find("triangle -3 is outside the second operand"), std::string::npos) << err;
    std::vector<point> v;
    Triangles t;
    ASSERT_TRUE(kit.computeUnion(v, t));
    EXPECT_NEAR(volume(toMesh(v, t)), 1.0 / 6.0, 1e-6);
}

// Rounded to floats, the ends of a very short edge of CGAL's result can fall on one point: the edge is
// collapsed and its triangle goes. A vertex that only shares its position with another, with no edge
// between them, stays apart.
TEST(CorkMeshBoolean, CollapsesTheEdgesThatRoundingLeftWithoutLength) {
    CorkMeshRecord r;
    r.vertices = {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, -1, 0, -1, 0, 0};
    r.vertexCount = 8;
    // 1 and 2 lie on one point and share an edge; 5 lies where 0 does, in a triangle of its own.
    r.triangles = {0, 1, 3, 1, 2, 3, 2, 4, 3, 5, 7, 6};
    r.triangleCount = 4;
    collapseRoundedEdges(r);
    EXPECT_EQ(r.vertexCount, 7u);
    EXPECT_EQ(r.vertices,
              (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, -1, 0, -1, 0, 0}));
    EXPECT_EQ(r.triangleCount, 3u);
    EXPECT_EQ(r.triangles, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 4, 6, 5}));

    // Nothing to collapse: the record stays as it is.
    const CorkMeshRecord before = r;
    collapseRoundedEdges(r);
    EXPECT_EQ(r.vertices, before.vertices);
    EXPECT_EQ(r.triangles, before.triangles);
}

// --- meshBoolean ---

TEST(MeshBoolean, ClosedMeshesGoToCgalWithNormals) {
    Mesh a = box(0, 0, 0, 2, 2, 2), b = box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f);
    const KDtree treeA(a.vertices), treeB(b.vertices);
    for (const KDtree* t : {static_cast<const KDtree*>(nullptr), &treeA}) {
        std::vector<Mesh*> r;
        kernelMessages([&] { r = meshBoolean(0, &a, t, &b, t ? &treeB : nullptr); });
        ASSERT_EQ(r.size(), 1u);
        std::unique_ptr<Mesh> u(r[0]);
        EXPECT_NEAR(volume(*u), 13.75, 1e-4);
        expectFreshNormals(*u);
    }
    EXPECT_EQ(a.faces.size(), 12u);  // inputs untouched
}

TEST(MeshBoolean, GivesNothingForAnUnknownOperationOrARefusedInput) {
    Mesh a = box(0, 0, 0, 2, 2, 2), b = box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f);
    Mesh open = sheet(), crossed = crossedBox();
    const KDtree treeOpen(open.vertices), treeCrossed(crossed.vertices);
    EXPECT_TRUE(meshBoolean(5, &a, nullptr, &b, nullptr).empty());
    EXPECT_TRUE(meshBoolean(5, &open, &treeOpen, &crossed, &treeCrossed).empty());
    std::vector<Mesh*> none = {&a};
    kernelMessages([&] { none = meshBoolean(0, nullptr, nullptr, &b, nullptr); });
    EXPECT_TRUE(none.empty());
    // An open mesh without trees leaves no fallback: CGAL's refusal is the answer, not an empty mesh.
    std::vector<Mesh*> r;
    kernelMessages([&] { r = meshBoolean(0, &open, nullptr, &crossed, nullptr); });
    EXPECT_TRUE(r.empty());
}

// --- booleanToMesh ---

TEST(BooleanToMesh, TellsAnEmptyResultFromAFailure) {
    const float small[6] = {0, 0, 0, 1, 1, 1}, big[6] = {-1, -1, -1, 2, 2, 2},
                apart[6] = {0.5f, 0.5f, 0.5f, 3, 3, 3};
    std::unique_ptr<Mesh> a(MeshGenerator().box(small));
    std::unique_ptr<Mesh> b(MeshGenerator().box(big));
    std::unique_ptr<Mesh> c(MeshGenerator().box(apart));

    std::unique_ptr<Mesh> gone = booleanToMesh(BooleanOp::Difference, a.get(), b.get());
    ASSERT_TRUE(gone) << "a difference that removes everything is a result";
    EXPECT_TRUE(gone->vertices.empty());
    EXPECT_TRUE(gone->faces.empty());

    std::unique_ptr<Mesh> joined = booleanToMesh(BooleanOp::Union, a.get(), c.get());
    ASSERT_TRUE(joined);
    EXPECT_GT(joined->faces.size(), a->faces.size());
    EXPECT_EQ(a->faces.size(), 12u) << "the operands stay as they were";

    // An open operand the exact boolean cannot take.
    Mesh open;
    open.vertices = {point(0.5f, -1, -1), point(0.5f, 2, -1), point(0.5f, 2, 2)};
    open.faces = {Mesh::Face(0, 1, 2)};
    kernelMessages([&] {
        EXPECT_EQ(booleanToMesh(BooleanOp::Difference, a.get(), &open), nullptr);
        EXPECT_EQ(booleanToMesh(BooleanOp(7), a.get(), b.get()), nullptr);
    });
}

TEST(BooleanToMesh, JoinsWhatTheBooleanLeavesIntoOneMesh) {
    Mesh a = box(0, 0, 0, 2, 2, 2), b = box(1, 0.5f, 0.5f, 3, 2.5f, 2.5f);
    Mesh unit = box(0, 0, 0, 1, 1, 1), enclosing = box(-1, -1, -1, 3, 3, 3), far = box(5, 0, 0, 7, 2, 1);
    struct Case {
        const char* name;
        BooleanOp op;
        Mesh* a;
        Mesh* b;
        double volume;
        std::size_t faces;  // 0: any number but none
    } cases[] = {
        {"overlapping union", BooleanOp::Union, &a, &b, 13.75, 0},
        {"overlapping intersection", BooleanOp::Intersection, &a, &b, 2.25, 0},
        {"overlapping difference", BooleanOp::Difference, &a, &b, 5.75, 0},
        // Two solids apart stay two pieces of one mesh: all 12 triangles of each.
        {"disjoint union", BooleanOp::Union, &unit, &far, 5.0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> r;
        kernelMessages([&] { r = booleanToMesh(c.op, c.a, c.b); });
        ASSERT_TRUE(r);
        EXPECT_TRUE(closed(*r));
        EXPECT_NEAR(volume(*r), c.volume, 1e-4);
        if (c.faces) {
            EXPECT_EQ(r->faces.size(), c.faces);
        } else {
            EXPECT_FALSE(r->faces.empty());
        }
        expectFreshNormals(*r);
    }

    // A cube minus a larger cube enclosing it: the kernel succeeds with one mesh holding nothing, and the
    // wrapper passes that on as an empty mesh, not as a failure.
    std::vector<Mesh*> raw;
    kernelMessages(
        [&] { raw = meshBoolean(unsigned(BooleanOp::Difference), &unit, nullptr, &enclosing, nullptr); });
    ASSERT_EQ(raw.size(), 1u);
    std::unique_ptr<Mesh> rawMesh(raw[0]);
    EXPECT_TRUE(rawMesh->vertices.empty() && rawMesh->faces.empty());
    std::unique_ptr<Mesh> gone;
    kernelMessages([&] { gone = booleanToMesh(BooleanOp::Difference, &unit, &enclosing); });
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->vertices.empty() && gone->faces.empty());

    // With trees an open operand is resolved, as meshBoolean's fallback resolves it.
    Mesh sheetA = sheet(), boxB = crossedBox();
    const KDtree treeA(sheetA.vertices), treeB(boxB.vertices);
    std::unique_ptr<Mesh> resolved;
    kernelMessages([&] { resolved = booleanToMesh(BooleanOp::Union, &sheetA, &boxB, &treeA, &treeB); });
    ASSERT_TRUE(resolved);
    EXPECT_NEAR(area(*resolved), kRingArea + kBoxAbove, 1e-4);
}

TEST(BooleanToMesh, GivesNullWithAReasonForEveryFailure) {
    Mesh good = box(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f);
    Mesh twoBoxes = box(0, 0, 0, 2, 2, 2);
    const Mesh other = box(1, 1, 1, 3, 3, 3);
    for (const Mesh::Face& f : other.faces)
        twoBoxes.faces.push_back(f + Mesh::Face(8, 8, 8));
    twoBoxes.vertices.insert(twoBoxes.vertices.end(), other.vertices.begin(), other.vertices.end());
    Mesh open = sheet(), crossed = crossedBox();
    struct Case {
        const char* name;
        BooleanOp op;
        Mesh* a;
        Mesh* b;
        const char* reason;
    } cases[] = {
        {"self-intersecting operand", BooleanOp::Union, &twoBoxes, &good, "first operand intersects itself"},
        {"null first mesh", BooleanOp::Union, nullptr, &good, "a mesh is missing"},
        {"null second mesh", BooleanOp::Difference, &good, nullptr, "a mesh is missing"},
        {"open operand without trees", BooleanOp::Intersection, &open, &crossed,
         "first operand is not closed"},
        {"unknown operation", BooleanOp(5), &good, &crossed, "unknown operation 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> r(new Mesh);
        const std::string err = kernelMessages([&] { r = booleanToMesh(c.op, c.a, c.b); });
        EXPECT_EQ(r, nullptr);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

namespace {

// Areas of the fallback's result sorted by piece: the sheet inside and outside the box, and the box
// above and below the sheet, the last with whether those box faces face inward.
struct Pieces {
    double sheetIn = 0, sheetOut = 0, boxAbove = 0, boxBelow = 0;
    double boxTurned = 0;  // box faces facing inward
};

Pieces pieces(const Mesh& r) {
    Pieces p;
    const point centre(-0.025f, 0.125f, 0.0f);
    for (std::size_t f = 0; f < r.faces.size(); ++f) {
        const point c = r.faceCentroid(int(f));
        const double a = faceArea(r, int(f));
        bool onSheet = true;
        for (int k = 0; k < 3; ++k)
            onSheet = onSheet && r.vertices[r.faces[f][k]][2] == 0.1f;
        if (onSheet) {
            const bool in = c[0] > -0.9f && c[0] < 0.85f && c[1] > -0.7f && c[1] < 0.95f;
            (in ? p.sheetIn : p.sheetOut) += a;
            continue;
        }
        (c[2] > 0.1f ? p.boxAbove : p.boxBelow) += a;
        if (dot(r.faceNormal(int(f)), c - centre) < 0) p.boxTurned += a;
    }
    return p;
}

std::vector<Mesh*> fallback(unsigned op, Mesh& a, Mesh& b) {
    const KDtree treeA(a.vertices), treeB(b.vertices);
    std::vector<Mesh*> r;
    kernelMessages([&] { r = meshBoolean(op, &a, &treeA, &b, &treeB); });
    return r;
}

}  // namespace

TEST(MeshBooleanFallback, SortsAnOpenSheetAcrossABox) {
    struct Case {
        unsigned op;
        Pieces expected;
    } cases[] = {
        {0, {0, kRingArea, kBoxAbove, 0, 0}},
        {1, {kInnerArea, 0, 0, kBoxBelow, 0}},
        {2, {0, kRingArea, 0, kBoxBelow, kBoxBelow}},
        {3, {kInnerArea, 0, 0, 0, 0}},
        {4, {0, kRingArea, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Mesh a = sheet(), b = crossedBox();
        std::vector<Mesh*> r = fallback(c.op, a, b);
        ASSERT_EQ(r.size(), 1u);
        std::unique_ptr<Mesh> m(r[0]);
        const Pieces p = pieces(*m);
        EXPECT_NEAR(p.sheetIn, c.expected.sheetIn, 1e-4);
        EXPECT_NEAR(p.sheetOut, c.expected.sheetOut, 1e-4);
        EXPECT_NEAR(p.boxAbove, c.expected.boxAbove, 1e-4);
        EXPECT_NEAR(p.boxBelow, c.expected.boxBelow, 1e-4);
        EXPECT_NEAR(p.boxTurned, c.expected.boxTurned, 1e-4);
        // Normals follow the turned and dropped faces; no cache of the resolved mesh is left.
        expectFreshNormals(*m);
        EXPECT_TRUE(m->across_edge.empty() && m->vertex_faces.empty() && m->flags.empty());
        for (const Mesh::Face& f : m->faces)
            for (int k = 0; k < 3; ++k)
                EXPECT_LT(std::size_t(f[k]), m->vertices.size());
    }
}

TEST(MeshBooleanFallback, DifferenceOfTwoOpenMeshesIsTheCutDifference) {
    Mesh a = sheet(), b = crossedBox();
    b.faces.erase(b.faces.begin(), b.faces.begin() + 2);  // open the box
    ASSERT_FALSE(Mesh(b).is_closed());
    std::vector<Mesh*> d = fallback(2, a, b), c = fallback(4, a, b);
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    std::unique_ptr<Mesh> dm(d[0]), cm(c[0]);
    EXPECT_EQ(fixtures::faceSet(dm->faces), fixtures::faceSet(cm->faces));
    EXPECT_NEAR(area(*dm), kRingArea, 1e-4);
}

TEST(MeshBooleanFallback, ClassifiesEveryPatchBeforeKeepingAny) {
    // A comb-shaped sheet at z = 0 whose two prongs end inside a box: the box is not cut through (one
    // patch) while the sheet falls into its base and two prong tips. Both tips lie inside the box, so a
    // union keeps neither, whichever crossing edges reach them first.
    Mesh comb = fixtures::makeGrid(6);
    for (point& p : comb.vertices)
        p = p * 3.0f;
    std::vector<Mesh::Face> kept;
    for (const Mesh::Face& f : comb.faces) {
        const point c = (comb.vertices[f[0]] + comb.vertices[f[1]] + comb.vertices[f[2]]) / 3.0f;
        if (!(c[0] > 1 && c[0] < 2 && c[1] > 1)) kept.push_back(f);
    }
    comb.faces = kept;
    Mesh b = box(-1, 2.2f, -1, 4, 4, 1);
    for (unsigned op : {0u, 4u}) {
        SCOPED_TRACE(op);
        Mesh a = comb;
        std::vector<Mesh*> r = fallback(op, a, b);
        ASSERT_EQ(r.size(), 1u);
        std::unique_ptr<Mesh> m(r[0]);
        double sheetArea = 0;
        for (std::size_t f = 0; f < m->faces.size(); ++f) {
            const Mesh::Face& t = m->faces[f];
            if (m->vertices[t[0]][2] != 0 || m->vertices[t[1]][2] != 0 || m->vertices[t[2]][2] != 0) continue;
            const point c = m->faceCentroid(int(f));
            EXPECT_LT(c[1], 2.2f);
            sheetArea += faceArea(*m, int(f));
        }
        EXPECT_NEAR(sheetArea, 9.0 - 2.0 - 2 * 0.8, 1e-4);
    }
}

TEST(MeshBooleanFallback, DisjointOpenSheetsHaveNothingToClassify) {
    Mesh a = fixtures::makeGrid(3), b = fixtures::makeGrid(2);
    for (point& p : b.vertices)
        p += point(0, 0, 1);
    const KDtree treeA(a.vertices), treeB(b.vertices);
    for (unsigned op : {0u, 4u}) {
        SCOPED_TRACE(op);
        std::vector<Mesh*> r;
        const std::string out = kernelMessages([&] { r = meshBoolean(op, &a, &treeA, &b, &treeB); });
        EXPECT_NE(out.find("Components for Operator A 1\n"), std::string::npos) << out;
        EXPECT_NE(out.find(" ->>>> No intersections : Volumetric problem?\n"), std::string::npos) << out;
        ASSERT_EQ(r.size(), 1u);
        std::unique_ptr<Mesh> m(r[0]);
        EXPECT_EQ(m->faces.size(), op == 0 ? a.faces.size() + b.faces.size() : a.faces.size());
        EXPECT_NEAR(area(*m), op == 0 ? 2.0 : 1.0, 1e-5);
    }
}

TEST(MeshBooleanFallback, PatchSideTiesGoToTheSecondMesh) {
    // One triangle, never classified: a cut intersection keeps it when it belongs to A and drops it
    // when it belongs to B.
    const std::vector<point> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<point> elsewhere = {{9, 9, 9}};
    const KDtree onTriangle(corners), far(elsewhere);
    struct Case {
        const KDtree* treeB;
        std::size_t faces;
    } cases[] = {{&onTriangle, 0}, {&far, 1}};
    for (const Case& c : cases) {
        Mesh* r = new Mesh(makeMesh(corners, {{0, 1, 2}}));
        std::vector<Mesh*> out;
        kernelMessages(
            [&] { out = meshBooleanFallback(r, nullptr, &onTriangle, false, nullptr, c.treeB, false, 3); });
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], r);
        EXPECT_EQ(r->faces.size(), c.faces);
        delete r;
    }
}

TEST(MeshBooleanFallback, LeavesAMeshWithAFaceNamingAMissingVertexAlone) {
    Mesh r = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 7}});
    const KDtree tree(r.vertices);
    std::vector<Mesh*> out;
    const std::string err = kernelMessages(
        [&] { out = meshBooleanFallback(&r, nullptr, &tree, false, nullptr, &tree, false, 3); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], &r);
    EXPECT_EQ(r.faces.size(), 2u);
    EXPECT_NE(err.find("face 1 names a missing vertex"), std::string::npos) << err;
}

TEST(MeshBooleanFallback, DegenerateFacesGiveNoNanAndNoPlane) {
    // Edge 0-1 is a crossing edge: A's faces 0 and 1 lie in z = 0, B's faces 2 and 3 in y = 0. B's first
    // face there has no area (vertex 4 repeats vertex 0), so B's plane comes from face 3, whose normal is
    // -y: A's face 0 (y > 0) is inside B, face 1 outside.
    const std::vector<point> v = {{0, 0, 0},     {1, 0, 0}, {0.5f, 1, 0},
                                  {0.5f, -1, 0}, {0, 0, 0}, {0.5f, 0, -1}};
    const std::vector<point> va = {v[0], v[1], v[2], v[3]}, vb = {v[4], v[5]};
    const KDtree treeA(va), treeB(vb);
    struct Case {
        unsigned op;
        std::vector<Mesh::Face> faces;
    } cases[] = {{3, {{2, 0, 1}}}, {4, {{3, 1, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Mesh* r = new Mesh(makeMesh(v, {{2, 0, 1}, {3, 1, 0}, {4, 0, 1}, {5, 1, 0}}));
        r->need_normals();
        std::vector<Mesh*> out;
        kernelMessages(
            [&] { out = meshBooleanFallback(r, nullptr, &treeA, false, nullptr, &treeB, false, c.op); });
        ASSERT_EQ(out.size(), 1u);
        std::unique_ptr<Mesh> m(out[0]);
        ASSERT_EQ(m->faces.size(), 1u);
        EXPECT_EQ(m->vertices[m->faces[0][0]], v[c.faces[0][0]]);
        EXPECT_TRUE(allFinite(m->normals));
    }
    // Every operation keeps the mesh free of NaN, the degenerate face included where it stays.
    for (unsigned op = 0; op < 5; ++op) {
        Mesh* r = new Mesh(makeMesh(v, {{2, 0, 1}, {3, 1, 0}, {4, 0, 1}, {5, 1, 0}}));
        std::vector<Mesh*> out;
        kernelMessages(
            [&] { out = meshBooleanFallback(r, nullptr, &treeA, false, nullptr, &treeB, false, op); });
        std::unique_ptr<Mesh> m(out[0]);
        EXPECT_TRUE(allFinite(m->vertices) && allFinite(m->normals)) << op;
    }
}

TEST(EdgeFaceMap, ListsFacesPerUndirectedEdgeInFaceOrder) {
    const Mesh m = fixtures::makeTwoTriangles();  // {0,1,2}, {2,1,3}
    const std::map<std::pair<int, int>, std::vector<int>> expected = {
        {{0, 1}, {0}}, {{1, 2}, {0, 1}}, {{0, 2}, {0}}, {{1, 3}, {1}}, {{2, 3}, {1}}};
    EXPECT_EQ(edgeFaces(m), expected);
}
