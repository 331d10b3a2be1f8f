// The smaller formats: OFF, number lists, OBJ text, ray files, 3DS and VIVID.
#include "read_helpers.h"

using namespace readtest;

namespace {

// The diagonals are equal, so a quad 0 1 2 3 is cut along 1-3, giving {1,2,3} and {1,3,0} wherever
// these tests read one.
const std::vector<point> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// The length field counts the chunk's own 6 header bytes as well as the payload: three vertices
// make a payload of 2 + 36 bytes and a length of 44. Nested chunks are built from the inside out,
// because a payload has to be complete before its length is written.
std::string chunk(std::uint16_t id, const std::string& payload) {
    return Bytes().u16(id).u32(std::uint32_t(6 + payload.size())).s + payload;
}

std::string vertexList(const std::vector<point>& v) {
    Bytes b;
    b.u16(std::uint16_t(v.size()));
    for (const point& p : v)
        b.pt(p);
    return chunk(0x4110, b.s);
}

std::string faceList(const std::vector<Mesh::Face>& faces) {
    Bytes b;
    b.u16(std::uint16_t(faces.size()));
    // Each face takes four 16-bit values; the last is no corner and has to be passed over to reach
    // the next face.
    for (const Mesh::Face& f : faces)
        b.u16(std::uint16_t(f[0])).u16(std::uint16_t(f[1])).u16(std::uint16_t(f[2])).u16(0);
    return chunk(0x4120, b.s);
}

std::string object3ds(const std::string& name, const std::string& meshChunks) {
    // The name ends with a zero byte, built as a string of length one, because the literal "\0"
    // would be taken as an empty C string and add nothing.
    return chunk(0x4000, name + std::string(1, '\0') + chunk(0x4100, meshChunks));
}

std::string main3ds(const std::string& objects) {
    return chunk(0x4D4D, chunk(0x3D3D, objects));
}

// A negative count stands for the real number of vertices; other values let a test declare more
// vertices than it writes.
std::string vivid(const std::vector<point>& v, const std::vector<std::vector<int>>& faces,
                  long long count = -1) {
    Bytes b;
    b.big = true;
    b.text("VIVID" + std::string(127, ' ')).i32(int(count >= 0 ? count : (long long)v.size()));
    for (const point& p : v)
        b.f64(p[0]).f64(p[1]).f64(p[2]);
    b.i32(int(faces.size()));
    for (const auto& f : faces) {
        b.i32(int(f.size()));
        for (int i : f)
            b.i32(i);
    }
    return b.s;
}

}  // namespace

using ReadOther = ReadTest;

// The numbers behind the corners of a face are colours; taking them for corners or for the next
// face would change the expected lists.
TEST_F(ReadOther, ReadsOffFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Mesh::Face> faces;
    } cases[] = {
        {"counts after OFF on one line", "OFF 4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n", {{0, 1, 2}}},
        {"comments and per-face colours",
         "OFF\n# a square\n\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2 255 0 0\n3 0 2 3 0.5 0.5 0.5 1\n",
         {{0, 1, 2}, {0, 2, 3}}},
        {"a quad", "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n", {{1, 2, 3}, {1, 3, 0}}},
        {"a point set", "OFF\n4 0 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n", {}},
    };
    for (const Case& c : cases) {
        Mesh m;
        ASSERT_TRUE(readBytes(c.bytes, m)) << c.what;
        EXPECT_EQ(m.vertices, kSquare) << c.what;
        EXPECT_EQ(m.faces, c.faces) << c.what;
    }
    for (std::string bad :
         {"OFF\n0 0 0\n", "OFF\n4\n", "OFF\n1 -1 0\n0 0 0\n", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 x 2\n",
          "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n"}) {
        Mesh m;
        EXPECT_FALSE(readBytes(bad, m)) << bad;
    }
}

TEST_F(ReadOther, ReadsNumberLists) {
    Mesh points, mesh;
    // Nothing follows the last vertex, and the absent face count means a point set. In the other
    // text the count and the coordinates share one line.
    ASSERT_TRUE(readBytes("4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n", points));
    EXPECT_EQ(points.vertices, kSquare);
    EXPECT_TRUE(points.faces.empty());
    ASSERT_TRUE(readBytes("4 0 0 0 1 0 0 1 1 0 0 1 0\n# two faces\n2\n0 1 2\n0 2 3\n", mesh));
    EXPECT_EQ(mesh.faces, std::vector<Mesh::Face>({{0, 1, 2}, {0, 2, 3}}));
}

TEST_F(ReadOther, ReadsObjText) {
    const std::string vertices = "v 0 0 0\nV 1 0 0\nv\t1 1 0\nv 0 1 0 0.5 0.5 0.5\n";
    // Relative indices count back from the last vertex read: with four, -4 -2 -1 are 0, 2 and 3.
    // Reading the long line in pieces would lose corner 4 behind its 1500 spaces and leave one
    // triangle. The corners 1 2 3 4 1 keep their degenerate last triangle {0,3,0}.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Mesh::Face> faces;
    } cases[] = {
        {"slashes and relative indices",
         "vt 0 0\nvt 1 0\nf 1/1/1 2/2 3//1\nf -4 -2 -1\n",
         {{0, 1, 2}, {0, 2, 3}}},
        {"quad and pentagon",
         "f 1 2 3 4\nf 1 2 3 4 1\n",
         {{1, 2, 3}, {1, 3, 0}, {0, 1, 2}, {0, 2, 3}, {0, 3, 0}}},
        {"a face line longer than any buffer",
         "f 1 2 3" + std::string(1500, ' ') + "4\n",
         {{1, 2, 3}, {1, 3, 0}}},
        {"groups, materials and unknown lines",
         "g arch\nusemtl gum\ns 1\no part\nl 1 2\nf 1 2 3\n",
         {{0, 1, 2}}},
        {"a comment after the corners", "f 1 2 3 # front\n", {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        Mesh m;
        ASSERT_TRUE(readBytes(vertices + c.bytes, m)) << c.what;
        EXPECT_EQ(m.vertices, kSquare) << c.what;
        EXPECT_EQ(m.faces, c.faces) << c.what;
    }
    Mesh oneTexCoord, brokenVertex;
    EXPECT_FALSE(readBytes(vertices + "vt 0.5\nf 1 2 3\n", oneTexCoord));
    EXPECT_FALSE(readBytes("v 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", brokenVertex));
    // A corner that is no index in range refuses the file: dropping it would lose its face unseen.
    for (const char* face : {"f 1 2 99999999999\n", "f 1 2 x\n", "f 1 -99999999999 3\n"})
        expectRefused(vertices + face, "A face names a vertex that is not an index in range", face);
}

// Normals belong to vertices by their order alone, so they are kept only when both counts agree; a
// single normal for three vertices is dropped without refusing the mesh.
TEST_F(ReadOther, KeepsObjNormalsOnlyWhenThereIsOneAVertex) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    Mesh matching, fewer;
    ASSERT_TRUE(readBytes(tri + "vn 0 0 1\nvn 0 0 1\nvn 0 1 0\n", matching));
    EXPECT_EQ(matching.normals, std::vector<point>({{0, 0, 1}, {0, 0, 1}, {0, 1, 0}}));
    ASSERT_TRUE(readBytes(tri + "vn 0 0 1\n", fewer));
    EXPECT_TRUE(fewer.normals.empty());
}

// Numbers after the first three of a vertex are passed over, as is the first number after a shape
// keyword. The polygon's corners stand on the line after their count, so a record may run past its
// line.
TEST_F(ReadOther, ReadsRayFiles) {
    const std::string ray =
        "#material_num 1\n#material 1 1 1 0 0 0 0 0 0 0 0 0 1\n#camera 0 0 5 0 0 -1 0 1 0 0.5\n#background 0 "
        "0 0\n"
        "#vertex_num 4\n#vertex 0 0 0  0 0 1  0 0\n#vertex 1 0 0 0 0 1 0 0\n#vertex 1 1 0 0 0 1 0 0\n"
        "#vertex 0 1 0 0 0 1 0 0\n#shape_triangle 0 0 1 2\n#shape_polygon 0 4\n0 1 2 3\n";
    Mesh m;
    ASSERT_TRUE(readBytes(ray, m));
    EXPECT_EQ(m.vertices, kSquare);
    EXPECT_EQ(m.faces, std::vector<Mesh::Face>({{0, 1, 2}, {1, 2, 3}, {1, 3, 0}}));
    Mesh broken;
    EXPECT_FALSE(readBytes("#vertex 0 0 0\n#vertex 1 0 0\n#vertex 0 1 0\n#shape_polygon 0 3 0 1\n", broken));
}

// The vertex count a ray file gives must be held by its "#vertex" records, as the other readers hold
// a file to its counts; a file without a count is read as it stands.
TEST_F(ReadOther, HoldsRayFilesToTheirVertexCount) {
    const std::string vertices = "#vertex 0 0 0\n#vertex 1 0 0\n#vertex 0 1 0\n";
    const std::string face = "#shape_triangle 0 0 1 2\n";
    // The count is a lower bound: 2 with three vertices reads, 4 with three does not. 3000000000
    // lies above 2147483647, the largest 32-bit int, and is refused as unreadable instead of
    // wrapping to a negative number.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;  // "" when the file reads
    } cases[] = {
        {"count held", "#vertex_num 3\n" + vertices + face, ""},
        {"no count", vertices + face, ""},
        {"more vertices than counted", "#vertex_num 2\n" + vertices + face, ""},
        {"count not held", "#vertex_num 4\n" + vertices + face,
         "The ray file declares 4 vertices but holds 3."},
        {"file cut short", "#vertex_num 3\n#vertex 0 0 0\n#vertex 1 0 0\n",
         "The ray file declares 3 vertices but holds 2."},
        {"count not a number", "#vertex_num three\n" + vertices + face,
         "The ray file's vertex count cannot be read."},
        {"negative count", "#vertex_num -3\n" + vertices + face,
         "The ray file's vertex count cannot be read."},
        {"count beyond int", "#vertex_num 3000000000\n" + vertices + face,
         "The ray file's vertex count cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.message.empty()) {
            expectRefused(c.bytes, c.message, c.what);
            continue;
        }
        Mesh m;
        ASSERT_TRUE(readBytes(c.bytes, m)) << errors();
        EXPECT_EQ(m.vertices.size(), 3u);
        EXPECT_EQ(m.faces, std::vector<Mesh::Face>{Mesh::Face(0, 1, 2)});
    }
}

// Each object's face list counts from its own first vertex, so the second object's 0 1 2 becomes 3
// 4 5. Corners that both objects hold are not merged, which leaves 6 vertices.
TEST_F(ReadOther, Reads3dsObjectsWithTheirOwnVertexBase) {
    std::string file =
        main3ds(object3ds("first", vertexList({kSquare[0], kSquare[1], kSquare[2]}) + faceList({{0, 1, 2}})) +
                chunk(0xAFFF, "material data that is skipped") +
                object3ds("second", vertexList({kSquare[0], kSquare[2], kSquare[3]}) + faceList({{0, 1, 2}}) +
                                        chunk(0x4130, "group")));
    Mesh m;
    ASSERT_TRUE(readBytes(file, m));
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.faces, std::vector<Mesh::Face>({{0, 1, 2}, {3, 4, 5}}));
}

TEST_F(ReadOther, Refuses3dsChunksThatCannotBeTrue) {
    const std::string good =
        main3ds(object3ds("o", vertexList({kSquare[0], kSquare[1], kSquare[2]}) + faceList({{0, 1, 2}})));
    // The chunk's length, 20, is true to the one vertex it holds; only the count of 100 is false,
    // so checking lengths alone would not find it.
    std::string shortVertexList =
        main3ds(object3ds("o", Bytes().u16(0x4110).u32(6 + 2 + 12).u16(100).pt(kSquare[0]).s));
    // A length of 2 is less than the 6 header bytes already read, so following it would move the
    // reader backwards. Where bad bytes are appended to the good file, the complete triangle
    // before them does not save it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"length below the header", good + Bytes().u16(0xAFFF).u32(2).s, "fewer than its own header"},
        {"length past the end", good + Bytes().u16(0xAFFF).u32(1000).text("xx").s,
         "more than the file holds"},
        {"vertex list longer than the file", shortVertexList,
         "The file is too short for its 100 vertices.\n"},
        {"face list cut short",
         main3ds(object3ds(
             "o", vertexList({kSquare[0], kSquare[1], kSquare[2]}) + chunk(0x4120, Bytes().u16(5).u16(0).s))),
         "The 3DS file ends inside a list of 5 faces.\n"},
        {"header cut short", good + "MM\x01", "The 3DS file ends inside a chunk header.\n"},
    };
    for (const Case& c : cases)
        expectRefused(c.bytes, c.message, c.what);
}

TEST_F(ReadOther, ReadsVividFiles) {
    Mesh m;
    ASSERT_TRUE(readBytes(vivid(kSquare, {{0, 1, 2}, {0, 1, 2, 3}}), m));
    EXPECT_EQ(m.vertices, kSquare);
    EXPECT_EQ(m.faces, std::vector<Mesh::Face>({{0, 1, 2}, {1, 2, 3}, {1, 3, 0}}));

    std::string noFaceCount = vivid(kSquare, {});
    // With no faces, the face count is the last 4 bytes, so this cuts off exactly that.
    noFaceCount.resize(noFaceCount.size() - 4);
    Mesh lying, cut;
    // At 24 bytes a vertex the declared count asks for 51539607528 bytes, more than 32 bits can
    // express, so a check in 32-bit arithmetic could let it through.
    EXPECT_FALSE(readBytes(vivid(kSquare, {}, 0x7FFFFFFF), lying));
    EXPECT_FALSE(readBytes(noFaceCount, cut));
    std::string printed = errors();
    EXPECT_NE(printed.find("The VIVID header declares 2147483647 vertices, more than the file holds.\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Couldn't read face count.\n"), std::string::npos);
}
