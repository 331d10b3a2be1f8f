// PLY: the three encodings, vertex attributes, face records of several layouts, strips, range grids, and
// headers that lie about the data.
#include <limits>

#include "read_helpers.h"

using namespace readtest;

namespace {

const std::string kXYZ = "property float x\nproperty float y\nproperty float z\n";
const std::string kFaceList = "property list uchar int vertex_indices\n";

// The data must follow the last newline directly, since in a binary file the byte after the
// end_header line is the first of the data. Each header built here carries a comment line, so a
// reader has to pass over it to get anywhere.
std::string header(const std::string& format, const std::string& elements) {
    return "ply\nformat " + format + " 1.0\ncomment test fixture\n" + elements + "end_header\n";
}

// Corners are numbered by cubeVertex, and each quad runs counter-clockwise seen from outside: 4 5
// 7 6 is the side z = 1.
const std::vector<std::array<int, 4>> kCubeQuads = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// The bits of i are the coordinates, x lowest: 5 is binary 101 and gives (1, 0, 1).
point cubeVertex(int i) {
    return point(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
}

// The unit cube with quad faces in the given encoding ("ascii", "binary_little_endian", ...).
std::string cubePly(const std::string& format) {
    std::string h = header(format, "element vertex 8\n" + kXYZ + "element face 6\n" + kFaceList);
    if (format == "ascii") {
        std::string body;
        for (int i = 0; i < 8; ++i) {
            point p = cubeVertex(i);
            // std::to_string writes six decimals, which is exact for the 0 and 1 used here, so the
            // ASCII and binary cubes can be compared for equality.
            body += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
        }
        for (auto q : kCubeQuads)
            body += "4 " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) +
                    " " + std::to_string(q[3]) + "\n";
        return h + body;
    }
    Bytes b;
    // The order has to be set before the numbers are appended, because each one is written in the
    // order that holds at that moment. The header text and the one-byte counts have no byte order.
    b.big = format == "binary_big_endian";
    b.text(h);
    for (int i = 0; i < 8; ++i)
        b.pt(cubeVertex(i));
    for (auto q : kCubeQuads)
        b.u8(4).i32(q[0]).i32(q[1]).i32(q[2]).i32(q[3]);
    return b.s;
}

// A binary little-endian file of the vertices of one triangle and whatever face element follows.
std::string triangleWith(const std::string& faceElement, const std::string& faceBytes, bool big = false) {
    // faceBytes is appended as it stands, so the caller must have written it in the order that big
    // names; only the header and the vertices follow the flag here.
    Bytes b;
    b.big = big;
    b.text(header(big ? "binary_big_endian" : "binary_little_endian",
                  "element vertex 3\n" + kXYZ + faceElement));
    b.pt(point(0, 0, 0)).pt(point(1, 0, 0)).pt(point(0, 1, 0));
    return b.s + faceBytes;
}

}  // namespace

using ReadPly = ReadTest;

TEST_F(ReadPly, ReadsTheCubeInEveryEncoding) {
    Mesh ascii;
    ASSERT_TRUE(readBytes(cubePly("ascii"), ascii));
    // The ASCII mesh is checked by its counts first, 6 quads making 12 triangles, because it then
    // serves as the measure for both binary ones; two empty meshes would otherwise compare equal.
    ASSERT_EQ(ascii.vertices.size(), 8u);
    ASSERT_EQ(ascii.faces.size(), 12u);
    for (const char* format : {"binary_little_endian", "binary_big_endian"}) {
        Mesh m;
        ASSERT_TRUE(readBytes(cubePly(format), m)) << format;
        EXPECT_EQ(m.vertices, ascii.vertices) << format;
        EXPECT_EQ(m.faces, ascii.faces) << format;
    }
}

TEST_F(ReadPly, CorrectsAHeaderThatNamesTheWrongByteOrder) {
    // Big-endian data under a little-endian header: only the swapped order gives the first vertex sane
    // coordinates, and the faces follow that order too.
    Bytes b;
    b.big = true;
    b.text(header("binary_little_endian", "element vertex 2\n" + kXYZ + "element face 1\n" + kFaceList));
    // Read in the order the header names, 2.7182817 would come out near 8.5e12, and the index 1
    // would become 16777216, far outside the two vertices. The face 0 1 1 therefore shows that the
    // correction reached the faces as well.
    b.pt(point(2.7182817f, -3, 7)).pt(point(1, 2, 3)).u8(3).i32(0).i32(1).i32(1);
    Mesh m;
    ASSERT_TRUE(readBytes(b.s, m));
    std::vector<point> expected = {{2.7182817f, -3, 7}, {1, 2, 3}};
    EXPECT_EQ(m.vertices, expected);
    EXPECT_EQ(m.faces[0], Mesh::Face(0, 1, 1));
}

// Positions stored as 64-bit floats are read into the mesh's floats, in every encoding, beside other
// properties; one beyond float's range is refused as not finite.
TEST_F(ReadPly, ReadsDoublePositionsIntoFloats) {
    const std::string kDoubleXYZ = "property double x\nproperty double y\nproperty double z\n";
    const std::vector<point> kTriangle = {{0.5f, -1.25f, 3}, {1e-3f, 2, 0}, {0, 1, 1e6f}};
    // The triangle in the named encoding, each vertex followed by a float confidence.
    const auto triangle = [&](const std::string& format, const std::string& xyz, bool asDouble) {
        const std::string h = header(format, "element vertex 3\n" + xyz + "property float confidence\n" +
                                                 "element face 1\n" + kFaceList);
        if (format == "ascii") {
            std::string body;
            for (const point& p : kTriangle)
                body += std::to_string(double(p[0])) + " " + std::to_string(double(p[1])) + " " +
                        std::to_string(double(p[2])) + " 0.5\n";
            return h + body + "3 0 1 2\n";
        }
        Bytes b;
        b.big = format == "binary_big_endian";
        b.text(h);
        for (const point& p : kTriangle) {
            if (asDouble)
                b.f64(p[0]).f64(p[1]).f64(p[2]);
            else
                b.pt(p);
            b.f32(0.5f);
        }
        b.u8(3).i32(0).i32(1).i32(2);
        return b.s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ascii", triangle("ascii", kDoubleXYZ, true)},
        {"little-endian", triangle("binary_little_endian", kDoubleXYZ, true)},
        {"big-endian", triangle("binary_big_endian", kDoubleXYZ, true)},
        {"float64", triangle("binary_little_endian",
                             "property float64 x\nproperty float64 y\nproperty float64 z\n", true)},
        {"float as before", triangle("binary_little_endian", kXYZ, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        ASSERT_TRUE(readBytes(c.bytes, m)) << errors();
        ASSERT_EQ(m.vertices.size(), 3u);
        // Compared within a few units in the last place rather than exactly, because the
        // coordinates pass through decimal text or double on the way.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(m.vertices[i][k], kTriangle[i][k]);
        EXPECT_EQ(m.confidences, std::vector<float>(3, 0.5f));
        EXPECT_EQ(m.faces, std::vector<Mesh::Face>{Mesh::Face(0, 1, 2)});
    }
    Bytes huge;
    // 1e300 is finite as a double but far beyond float's largest value of about 3.4e38, so testing
    // the double alone would let it pass.
    huge.text(header("binary_little_endian", "element vertex 1\n" + kDoubleXYZ)).f64(1).f64(1e300).f64(0);
    expectRefused(huge.s, "Vertex 0 has a coordinate that is not a finite number.", "beyond float");
}

// A coordinate that is not a number is reported as one, wherever the vertex stands; the byte order is
// judged on the first vertex that reads as numbers, so a file whose header names the wrong order is
// still read when its first vertex reads as NaN in that order.
TEST_F(ReadPly, ReportsAVertexThatIsNotANumberAsOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // big sets how the numbers are written and format what the header claims; keeping them apart
    // is what allows a file whose header names the wrong order.
    const auto file = [&](bool big, const std::string& format, const std::vector<point>& vertices) {
        Bytes b;
        b.big = big;
        b.text(header(format, "element vertex " + std::to_string(vertices.size()) + "\n" + kXYZ +
                                  "element face 1\n" + kFaceList));
        for (const point& p : vertices)
            b.pt(p);
        b.u8(3).i32(0).i32(1).i32(2);
        return b.s;
    };
    const std::string notANumber = "has a coordinate that is not a finite number.";
    // The vertex number in the message counts from 0, so the third vertex is 2. Where all three
    // vertices hold a NaN there is none to judge the byte order by, and the file must still end in
    // this message about its first vertex.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } refused[] = {
        {"first vertex", file(false, "binary_little_endian", {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
         "Vertex 0 " + notANumber},
        {"first vertex, big-endian", file(true, "binary_big_endian", {{0, nan, 0}, {1, 0, 0}, {0, 1, 0}}),
         "Vertex 0 " + notANumber},
        {"infinite first vertex", file(false, "binary_little_endian", {{0, 0, -inf}, {1, 0, 0}, {0, 1, 0}}),
         "Vertex 0 " + notANumber},
        {"every vertex", file(false, "binary_little_endian", {{nan, 0, 0}, {nan, 0, 0}, {nan, 1, 0}}),
         "Vertex 0 " + notANumber},
        {"a later vertex", file(false, "binary_little_endian", {{0, 0, 0}, {1, 0, 0}, {0, nan, 0}}),
         "Vertex 2 " + notANumber},
        {"ascii", header("ascii", "element vertex 3\n" + kXYZ) + "0 0 0\n1 0 0\nnan 1 0\n",
         "Vertex 2 " + notANumber},
    };
    for (const auto& c : refused)
        expectRefused(c.bytes, c.message, c.what);

    // Big-endian data under a little-endian header whose first vertex reads as NaN in that order.
    const point first(std::bit_cast<float>(0x4000807Fu), 1, 2);
    const std::vector<point> vertices = {first, {2.7182817f, -3, 7}, {1, 2, 3}};
    Mesh m;
    ASSERT_TRUE(readBytes(file(true, "binary_little_endian", vertices), m)) << errors();
    EXPECT_EQ(m.vertices, vertices);
    EXPECT_EQ(m.faces, std::vector<Mesh::Face>{Mesh::Face(0, 1, 2)});
}

TEST_F(ReadPly, ReadsVertexAttributesAndPassesOthersBySize) {
    Bytes b;
    b.text(header("binary_little_endian",
                  "element vertex 2\nproperty double quality\n" + kXYZ +
                      "property float nx\nproperty float ny\nproperty float nz\n"
                      "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n"
                      "property float confidence\nproperty float64 extra\n"));
    // One record takes 48 bytes, of which the leading double, the alpha byte and the trailing
    // double are only passed over. The assertions below look at vertex 1, since a wrongly sized
    // property shifts the second record even where the first still reads well.
    for (int i = 0; i < 2; ++i)
        b.f64(99.0)
            .pt(point(float(i), 2, 3))
            .pt(point(0, 0, 1))
            .u8(255)
            .u8(0)
            .u8(51)
            .u8(7)
            .f32(0.5f + i)
            .f64(1.0);
    Mesh m;
    ASSERT_TRUE(readBytes(b.s, m));
    ASSERT_EQ(m.vertices.size(), 2u);
    EXPECT_EQ(m.vertices[1], point(1, 2, 3));
    ASSERT_EQ(m.normals.size(), 2u);
    EXPECT_EQ(m.normals[1], point(0, 0, 1));
    ASSERT_EQ(m.colors.size(), 2u);
    EXPECT_EQ(m.colors[1], meshkernel::Color(255, 0, 51));
    ASSERT_EQ(m.confidences.size(), 2u);
    EXPECT_EQ(m.confidences[1], 1.5f);

    Mesh ascii;
    // Colours declared as float are taken as fractions of 1, where uchar ones are taken out of
    // 255.
    ASSERT_TRUE(
        readBytes(header("ascii", "element vertex 1\n" + kXYZ +
                                      "property float red\nproperty float green\nproperty float blue\n") +
                      "1 2 3 0.25 0.5 1\n",
                  ascii));
    ASSERT_EQ(ascii.colors.size(), 1u);
    EXPECT_EQ(ascii.colors[0], meshkernel::Color(0.25f, 0.5f, 1.0f));
}

// A file needs a vertex element with at least one vertex and the properties x, y and z, for which
// float and double both serve. Vertices without faces are enough, but faces before or without
// vertices are not.
TEST_F(ReadPly, VertexElementDecidesWhatCanBeRead) {
    // In the "x too late" case the 8 zero bytes are the two floats its header promises, so the
    // refusal stems from the header and not from short data.
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"point set", header("ascii", "element vertex 2\n" + kXYZ) + "0 0 0\n1 1 1\n", true},
        {"no vertices", header("ascii", "element vertex 0\n" + kXYZ + "element face 0\n" + kFaceList), false},
        {"double positions",
         header("ascii", "element vertex 1\nproperty double x\nproperty double y\nproperty double z\n") +
             "1 2 3\n",
         true},
        {"no position",
         header("ascii", "element vertex 1\nproperty float nx\nproperty float y\nproperty float z\n") +
             "1 2 3\n",
         false},
        {"x too late",
         header("binary_little_endian", "element vertex 1\nproperty float y\nproperty float x\n") +
             std::string(8, '\0'),
         false},
        {"list in vertices",
         header("ascii", "element vertex 1\n" + kXYZ + "property list uchar int x\n") + "1 2 3\n", false},
        {"unknown type", header("ascii", "element vertex 1\n" + kXYZ + "property quad w\n") + "1 2 3 4\n",
         false},
        {"unknown format", "ply\nformat binary_middle_endian 1.0\nelement vertex 1\n" + kXYZ + "end_header\n",
         false},
        {"no vertex element", header("ascii", kXYZ) + "3 0 1 2\n", false},
        {"face element first", header("ascii", "element face 1\n" + kFaceList) + "3 0 1 2\n", false},
        {"no end_header", "ply\nformat ascii 1.0\nelement vertex 1\n" + kXYZ, false},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_EQ(readBytes(c.bytes, m), c.ok) << c.what;
    }
    // The loop only compares results, so these searches make sure that three of the refusals
    // happened for the intended reason.
    std::string printed = errors();
    EXPECT_NE(printed.find("Unknown ply format or version.\n"), std::string::npos);
    EXPECT_NE(printed.find("Unsupported vertex property: [property quad w].\n"), std::string::npos);
    EXPECT_NE(printed.find("Expected \"element vertex\".\n"), std::string::npos);
}

// Count and index types come from the header and are not assumed to be uchar and int. Face records
// need not be equally long: with other properties around the indices, the first takes 25 bytes and
// the second, whose texcoord list is empty, 17, so the reader has to walk each one.
TEST_F(ReadPly, DecodesFaceListsByTheirDeclaredTypes) {
    struct Case {
        const char* what;
        std::string element;
        std::string bytes;
        bool big;
        // Degenerate triangles are kept: the five corners 0 1 2 0 1 fan out into {0,1,2}, {0,2,0}
        // and {0,0,1}. Records of two corners or none are consumed and add no triangle, without
        // refusing the file.
        std::vector<Mesh::Face> faces;
    } cases[] = {
        {"uchar count, int indices",
         "element face 1\n" + kFaceList,
         Bytes().u8(3).i32(2).i32(1).i32(0).s,
         false,
         {{2, 1, 0}}},
        {"ushort count, ushort indices, big-endian",
         "element face 1\nproperty list ushort ushort vertex_indices\n",
         Bytes{"", true}.u16(3).u16(0).u16(2).u16(1).s,
         true,
         {{0, 2, 1}}},
        {"uint8 count, uint32 indices, named vertex_index",
         "element face 1\nproperty list uint8 uint32 vertex_index\n",
         Bytes().u8(3).u32(1).u32(2).u32(0).s,
         false,
         {{1, 2, 0}}},
        {"scalars and another list around the indices",
         "element face 2\nproperty uchar flags\nproperty list uchar float texcoord\n" + kFaceList +
             "property short material\n",
         Bytes()
             .u8(9)
             .u8(2)
             .f32(0.5f)
             .f32(0.25f)
             .u8(3)
             .i32(0)
             .i32(1)
             .i32(2)
             .u16(7)
             .u8(9)
             .u8(0)
             .u8(3)
             .i32(2)
             .i32(1)
             .i32(0)
             .u16(7)
             .s,
         false,
         {{0, 1, 2}, {2, 1, 0}}},
        {"polygon of five",
         "element face 1\n" + kFaceList,
         Bytes().u8(5).i32(0).i32(1).i32(2).i32(0).i32(1).s,
         false,
         {{0, 1, 2}, {0, 2, 0}, {0, 0, 1}}},
        {"a face of two and no face",
         "element face 2\n" + kFaceList,
         Bytes().u8(2).i32(0).i32(1).u8(0).s,
         false,
         {}},
    };
    for (const Case& c : cases) {
        Mesh m;
        ASSERT_TRUE(readBytes(triangleWith(c.element, c.bytes, c.big), m)) << c.what;
        EXPECT_EQ(m.faces, c.faces) << c.what;
    }
    Mesh ascii;
    // The texcoord count and its four values come first on the line; only after them does "3 2 0
    // 1" name the triangle.
    ASSERT_TRUE(
        readBytes(header("ascii", "element vertex 3\n" + kXYZ +
                                      "element face 1\nproperty list uchar float texcoord\n" + kFaceList) +
                      "0 0 0\n1 0 0\n0 1 0\n4 0.1 0.2 0.3 0.4 3 2 0 1\n",
                  ascii));
    EXPECT_EQ(ascii.faces, std::vector<Mesh::Face>({{2, 0, 1}}));
}

TEST_F(ReadPly, SkipsElementsBeforeAndBetweenAndReadsCommentsAnywhere) {
    // Skipped elements still have to be measured: in binary the camera is 4 + 1 bytes and the edge
    // 4 + 4, and an error of one byte would misplace all that follows.
    const std::string elements =
        "element camera 1\nproperty float view\nproperty uchar id\n"
        "element vertex 3\n" +
        kXYZ +
        "comment a comment among the elements\n"
        "element edge 1\nproperty int a\nproperty int b\n"
        "obj_info between elements\n"
        "element face 1\ncomment and among properties\n" +
        kFaceList;
    Bytes b;
    b.text(header("binary_little_endian", elements)).f32(1).u8(2);
    b.pt(point(0, 0, 0)).pt(point(1, 0, 0)).pt(point(0, 1, 0)).i32(0).i32(1).u8(3).i32(0).i32(1).i32(2);
    std::string ascii = header("ascii", elements) + "1.5 2\n0 0 0\n1 0 0\n0 1 0\n0 1\n3 0 1 2\n";
    for (const std::string& bytes : {b.s, ascii}) {
        Mesh m;
        ASSERT_TRUE(readBytes(bytes, m));
        EXPECT_EQ(m.vertices[1], point(1, 0, 0));
        EXPECT_EQ(m.faces, std::vector<Mesh::Face>({{0, 1, 2}}));
    }
}

// The file ends each strip with -1, while the mesh puts each strip's length in front, so 0 1 2 3
// -1 becomes 4 0 1 2 3. The total stays 9, as each count takes the place of one terminator. Strips
// are not broken up into faces.
TEST_F(ReadPly, StoresStripsCountPrefixed) {
    const std::string element = "element tristrips 1\nproperty list int int vertex_indices\n";
    const std::vector<int> strips = {0, 1, 2, 3, -1, 4, 5, 6, -1};
    Bytes b;
    b.text(header("binary_big_endian", "element vertex 7\n" + kXYZ + element));
    b.big = true;
    for (int i = 0; i < 7; ++i)
        b.pt(point(float(i), 1, 0));
    b.i32(int(strips.size()));
    std::string ascii = header("ascii", "element vertex 7\n" + kXYZ + element);
    for (int i = 0; i < 7; ++i)
        ascii += std::to_string(i) + " 1 0\n";
    ascii += "9";
    for (int s : strips) {
        b.i32(s);
        ascii += " " + std::to_string(s);
    }
    for (const std::string& bytes : {b.s, ascii + "\n"}) {
        Mesh m;
        ASSERT_TRUE(readBytes(bytes, m));
        EXPECT_EQ(m.tristrips, std::vector<int>({4, 0, 1, 2, 3, 3, 4, 5, 6}));
        EXPECT_TRUE(m.faces.empty());
    }
    Mesh bad;
    std::string outside = ascii;
    // The last "6" in the text is the final strip index, so the 70 lands in the strips and not
    // among the vertex lines.
    outside.replace(outside.rfind("6"), 1, "70");
    EXPECT_FALSE(readBytes(outside + "\n", bad));
    EXPECT_NE(errors().find("The triangle strips are cut short or use vertices outside 0 through 6.\n"),
              std::string::npos);
}

TEST_F(ReadPly, ReadsRangeGrids) {
    const std::string dims = "obj_info num_cols 2\nobj_info num_rows 2\n";
    const std::string grid = "element range_grid 4\nproperty list uchar int vertex_indices\n";
    Bytes b;
    b.text(header("binary_little_endian", dims + "element vertex 3\n" + kXYZ + grid));
    b.pt(point(0, 0, 0)).pt(point(1, 0, 0)).pt(point(0, 1, 0));
    // Each of the 4 cells is a list: an empty one becomes -1, a single index is kept, and of two
    // the last counts, so "5 1" gives 1. The 5 names none of the three vertices, yet the file
    // reads because that value is not the one stored.
    b.u8(1).i32(0).u8(0).u8(2).i32(5).i32(1).u8(1).i32(2);
    std::string ascii = header("ascii", dims + "element vertex 3\n" + kXYZ + grid) +
                        "0 0 0\n1 0 0\n0 1 0\n1 0\n0\n2 5 1\n1 2\n";
    for (const std::string& bytes : {b.s, ascii}) {
        Mesh m;
        ASSERT_TRUE(readBytes(bytes, m));
        EXPECT_EQ(m.range_grid_cols, 2);
        EXPECT_EQ(m.range_grid_rows, 2);
        EXPECT_EQ(m.range_grid, std::vector<int>({0, -1, 1, 2}));
        EXPECT_TRUE(m.faces.empty());
    }
    for (std::string wrong : {"element range_grid 5\n", "element range_grid 1\n"}) {
        std::string bytes = ascii;
        // Both changed headers break the match between cells and dimensions: one has 5 cells
        // against 2 * 2, the other has its obj_info lines taken out altogether. 21 is the length
        // of the replaced line, newline included.
        bytes.replace(bytes.find("element range_grid 4\n"), 21, wrong);
        if (wrong == "element range_grid 1\n") bytes.replace(bytes.find(dims), dims.size(), "");
        Mesh m;
        EXPECT_FALSE(readBytes(bytes, m)) << wrong;
    }
    EXPECT_NE(errors().find("Range grid size does not equal num_rows*num_cols.\n"), std::string::npos);
}

TEST_F(ReadPly, HoldsTheGridToTheDimensionsBeforeItsElement) {
    // obj_info lines may follow the grid's element; they must not change the dimensions it was read for.
    const std::string restated = "The range grid's num_rows or num_cols change after its element.\n";
    const std::string misfit = "Range grid size does not equal num_rows*num_cols.\n";
    // The element's count is compared with the dimensions known when it is met: 4 against 2 * 1
    // stays a misfit although a later line says 2 rows. A later change is refused too, as 2
    // columns by 1 row could not describe the 4 cells. Repeating the same values is allowed.
    struct Case {
        const char* what;
        std::string dims, grid;
        const std::string* message;  // null: the file reads
    } cases[] = {
        {"num_rows restated smaller after the grid", "obj_info num_cols 2\nobj_info num_rows 2\n",
         "element range_grid 4\nproperty list uchar int vertex_indices\nobj_info num_rows 1\n", &restated},
        {"num_cols restated between the grid and its list", "obj_info num_cols 2\nobj_info num_rows 2\n",
         "element range_grid 4\nobj_info num_cols 4\nproperty list uchar int vertex_indices\n", &restated},
        {"num_rows restated to fit a grid of the wrong count", "obj_info num_cols 2\nobj_info num_rows 1\n",
         "element range_grid 4\nproperty list uchar int vertex_indices\nobj_info num_rows 2\n", &misfit},
        {"the same dimensions restated", "obj_info num_cols 2\nobj_info num_rows 2\n",
         "element range_grid 4\nproperty list uchar int vertex_indices\nobj_info num_rows 2\n", nullptr},
    };
    for (const Case& c : cases) {
        const std::string bytes = header("ascii", c.dims + "element vertex 3\n" + kXYZ + c.grid) +
                                  "0 0 0\n1 0 0\n0 1 0\n1 0\n0\n2 5 1\n1 2\n";
        if (c.message) {
            expectRefused(bytes, *c.message, c.what);
            continue;
        }
        Mesh m;
        ASSERT_TRUE(readBytes(bytes, m)) << c.what;
        EXPECT_EQ(m.range_grid, std::vector<int>({0, -1, 1, 2})) << c.what;
        EXPECT_EQ(m.range_grid_rows, 2) << c.what;
    }
}

TEST_F(ReadPly, RefusesHeadersThatLieAboutTheData) {
    // Some counts are chosen to overflow: 2^30 strip indices of 4 bytes are 2^32 bytes, which is 0
    // in 32 bits. The index 0xFFFFFFF0 would be -16 as a signed int, so looking only for values
    // that are too large after such a conversion would miss it.
    struct Case {
        const char* what;
        // In "truncated face" the second record has its count of 3 and no indices, and in "grid
        // cut short" the second cell promises four indices and holds one; each breaks off after a
        // record that reads well.
        std::string bytes;
    } cases[] = {
        {"vertex count beyond the file",
         header("binary_little_endian", "element vertex 2000000000\n" + kXYZ)},
        {"ASCII vertex count beyond the file",
         header("ascii", "element vertex 2000000000\n" + kXYZ) + "0 0 0\n"},
        {"negative vertex count", header("ascii", "element vertex -3\n" + kXYZ) + "0 0 0\n"},
        {"face count beyond the file", triangleWith("element face 2000000000\n" + kFaceList, "")},
        {"ASCII face count beyond the file",
         header("ascii", "element vertex 3\n" + kXYZ + "element face 2000000000\n" + kFaceList) +
             "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"list count beyond the file", triangleWith("element face 1\nproperty list int int vertex_indices\n",
                                                    Bytes().i32(0x7FFFFFFF).i32(0).i32(1).s)},
        {"negative list count", triangleWith("element face 1\nproperty list int int vertex_indices\n",
                                             Bytes().i32(-4).i32(0).i32(1).i32(2).s)},
        {"truncated face",
         triangleWith("element face 2\n" + kFaceList, Bytes().u8(3).i32(0).i32(1).i32(2).u8(3).s)},
        {"index beyond the vertices",
         triangleWith("element face 1\n" + kFaceList, Bytes().u8(3).i32(0).i32(1).i32(3).s)},
        {"huge unsigned index", triangleWith("element face 1\nproperty list uchar uint vertex_indices\n",
                                             Bytes().u8(3).i32(0).i32(1).u32(0xFFFFFFF0u).s)},
        {"float indices", triangleWith("element face 1\nproperty list uchar float vertex_indices\n",
                                       Bytes().u8(3).f32(0).f32(1).f32(2).s)},
        {"unknown face property", triangleWith("element face 1\nproperty quad q\n" + kFaceList, "")},
        {"faces without indices",
         triangleWith("element face 1\nproperty list uchar float texcoord\n", Bytes().u8(1).f32(0).s)},
        {"skipped element beyond the file",
         header("binary_little_endian",
                "element junk 2000000000\nproperty double d\nelement vertex 1\n" + kXYZ)},
        {"list in a skipped element",
         header("ascii", "element junk 1\nproperty list uchar int d\nelement vertex 1\n" + kXYZ) +
             "0 0\n0 0 0\n"},
        {"not-a-number vertex", header("ascii", "element vertex 1\n" + kXYZ) + "0 nan 0\n"},
        {"strip count beyond the file",
         triangleWith("element tristrips 1\nproperty list int int vertex_indices\n",
                      Bytes().i32(1 << 30).i32(0).s)},
        {"grid cut short", header("binary_little_endian",
                                  "obj_info num_cols 2\nobj_info num_rows 1\n"
                                  "element vertex 1\n" +
                                      kXYZ +
                                      "element range_grid 2\n"
                                      "property list uchar int vertex_indices\n") +
                               Bytes().pt(point(0, 0, 0)).u8(1).i32(0).u8(4).i32(0).s},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_FALSE(readBytes(c.bytes, m)) << c.what;
    }
}

TEST_F(ReadPly, WarnsAboutACarriageReturnAfterABinaryHeader) {
    std::string bytes = triangleWith("element face 1\n" + kFaceList, Bytes().u8(3).i32(0).i32(1).i32(2).s);
    // 11 is the length of "end_header" with its newline. The carriage return adds one byte before
    // the line end, and the reader must pass over it, or the coordinates would be read one byte
    // off. The file still reads, so the message is a warning and not a refusal.
    bytes.replace(bytes.find("end_header\n"), 11, "end_header\r\n");
    Mesh m;
    EXPECT_TRUE(readBytes(bytes, m));
    EXPECT_EQ(m.faces.size(), 1u);
    EXPECT_NE(errors().find("Warning: possibly corrupt file. (Transferred as ASCII instead of BINARY?)\n"),
              std::string::npos);
}
