// Binary STL: welding by exact position, and files whose header does not match their bytes.
#include <map>
#include <tuple>

#include "read_helpers.h"

using namespace readtest;

using ReadStl = ReadTest;

// Six corners go in and four vertices come out, since b and c belong to both triangles. The faces
// must keep the order of the file even though the vertices are renumbered by the sort.
TEST_F(ReadStl, WeldsSharedCornersAndKeepsFileOrderOfFaces) {
    point a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    std::vector<Triangle> tris = {{a, b, c}, {c, b, d}};
    Mesh m;
    ASSERT_TRUE(readBytes(stlBytes(tris), m, true));
    EXPECT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.faces.size(), 2u);
    // Positions are compared rather than indices, because sorting changes the numbering: c becomes
    // vertex 1 and b vertex 2, so the first face is stored as 0, 2, 1.
    EXPECT_EQ(cornerPositions(m), tris);
    // Vertices come out sorted by x, then y, then z.
    std::vector<point> sorted = {a, c, b, d};
    EXPECT_EQ(m.vertices, sorted);
}

TEST_F(ReadStl, ProgressLineGivesDuplicateCornersPerKeptVertex) {
    // Two triangles sharing an edge: 6 corners, 4 vertices kept, 2 corners welded away.
    point a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    meshkernel::enable_messages(true);  // the fixture switches them back off
    errors();
    Mesh m;
    ASSERT_TRUE(readBytes(stlBytes({{a, b, c}, {c, b, d}}), m, true));
    const std::string printed = errors();
    // The ratio is duplicates over kept vertices, 2 / 4 = 0.5. Dividing by the six corners read
    // would print 0.333333 instead.
    EXPECT_NE(printed.find("Points Collapsing 0.500000 4-2\n"), std::string::npos) << printed;
}

// Three positions remain: (0,0,0), (1,0,0) and (0,1,0). Welding has to treat -0.0 and 0.0 as
// equal, which a comparison of raw bytes would not do.
TEST_F(ReadStl, KeepsDegenerateFacesAndJoinsSignedZeros) {
    point a(0, 0, 0), b(1, 0, 0);
    std::vector<Triangle> tris = {{a, b, b}, {point(-0.0f, 0, 0), point(0, 1, -0.0f), b}};
    Mesh m;
    ASSERT_TRUE(readBytes(stlBytes(tris), m, true));
    EXPECT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.faces.size(), 2u);
    // The corner b occurs twice in this triangle, so both entries must name one vertex while the
    // face itself stays in the list.
    EXPECT_EQ(m.faces[0][1], m.faces[0][2]);
    EXPECT_EQ(m.faces[1][0], m.faces[0][0]);
}

// The word "solid" also opens ASCII STL files, so the header text alone can't decide the format.
// The triangle count limits what is read, and the bytes after the last triangle are ignored.
TEST_F(ReadStl, SolidHeaderIsStillBinaryAndTrailingBytesAreTolerated) {
    std::vector<Triangle> tris = {{point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}};
    Mesh m;
    ASSERT_TRUE(readBytes(stlBytes(tris, "solid part") + "trailing bytes of some exporter", m, true));
    EXPECT_EQ(m.faces.size(), 1u);
}

TEST_F(ReadStl, WeldsLargeMeshesLikeASimpleSortWould) {
    // Enough corners for the parallel sort; a grid with duplicated and signed-zero coordinates.
    const int n = 160;
    std::vector<Triangle> tris;
    // Each pair (i, j) gets its own position, as i can be recovered from x and z: i = 40 gives x =
    // 0.75 and z = 1, while i = 3 gives x = 0.75 and z = 0.
    auto at = [&](int i, int j) {
        float x = i == 0 && j % 2 ? -0.0f : float(i % 37) * 0.25f;  // many equal x, some negative zeros
        return point(x, float(j) * 0.5f, float(i / 37));
    };
    // 159 x 159 cells with two triangles each make 50562 triangles, or 151686 corners, which must
    // weld to 160 x 160 = 25600 vertices.
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    Mesh m;
    ASSERT_TRUE(readBytes(stlBytes(tris), m, true));
    EXPECT_EQ(cornerPositions(m), tris);
    std::map<std::tuple<float, float, float>, int> distinct;
    for (const Triangle& t : tris)
        for (const point& p : t)
            distinct.emplace(std::make_tuple(p[0] == 0 ? 0.0f : p[0], p[1], p[2]), 0);
    EXPECT_EQ(m.vertices.size(), distinct.size());
    for (std::size_t i = 1; i < m.vertices.size(); ++i) {
        const point &p = m.vertices[i - 1], &q = m.vertices[i];
        // The strict comparison checks order and uniqueness together. It takes -0.0 as equal to
        // 0.0, so a sort that put negative zeros first would fail here on the y values.
        EXPECT_TRUE(std::tie(p[0], p[1], p[2]) < std::tie(q[0], q[1], q[2])) << "vertex " << i;
    }
}

TEST_F(ReadStl, RefusesHeadersThatDoNotMatchTheFile) {
    std::vector<Triangle> one = {{point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}};
    // One triangle makes 84 + 50 = 134 bytes. Cutting the last byte leaves 49 after the header,
    // which is not one whole triangle, hence the "only 0" in the message.
    std::string good = stlBytes(one);
    struct Case {
        const char* what;
        std::string bytes;
        // Text the error output has to contain. In the ASCII case the declared count comes from
        // bytes 80 to 83 of the text, " 0 0", read as a little-endian number: 0x30203020 =
        // 807415840.
        const char* message;
    } cases[] = {
        {"short header", good.substr(0, 83),
         "This is not a binary STL file: it is shorter than the 84 bytes of a binary STL header"},
        {"cut triangle", good.substr(0, good.size() - 1), "but the rest of the file holds only 0"},
        {"lying count", stlBytes(one, "binary", 0xFFFFFFFFll),
         "The STL file is damaged: its header declares 4294967295 triangles"},
        {"ASCII STL",
         "solid cube\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n"
         "      vertex 0 1 0\n    endloop\n  endfacet\nendsolid cube\n",
         // What the user can act on first, the header's numbers after it.
         "This is not a binary STL file: it looks like an ASCII STL file, and only binary STL is read.\n"
         "The STL header declares 807415840 triangles"},
        {"NaN corner", stlBytes({{point(0, 0, 0), point(NAN, 0, 0), point(0, 1, 0)}}),
         "STL triangle 0 has a corner coordinate that is not a finite number.\n"},
        {"no triangles", stlBytes({}), "Error reading file [test].\n"},
    };
    for (const Case& c : cases)
        expectRefused(c.bytes, c.message, c.what, true);
}
