// Mesh::save: format choice, the exact bytes of each format, strips and grids, and failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures.h"
#include "messages_capture.h"
#include "temp_dir.h"

using meshkernel::Color;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

// A flat triangle facing +z, so that its vertex normals are (0, 0, 1) however they are weighted.
Mesh flatTriangle() {
    // The fractions 0.5 and 0.25 are exact in binary and short in decimal, so tests can compare
    // the stored values without a tolerance.
    return fixtures::makeMesh({{0, 0, 0}, {1, 0.5f, 0}, {0, 1, 0.25f}}, {{0, 1, 2}});
}

// All z are zero and the corners run counter-clockwise: (2, 0, 0) x (0, 1, 0) = (0, 0, 2), hence
// the normals 0 0 1 in the expected texts.
Mesh flatTriangleZ() {
    return fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
}

// Saves under dir/file (with the prefixes in front of the path) and returns the bytes written.
std::string saved(Mesh& m, const TempDir& dir, const std::string& prefixes, const std::string& file) {
    // The prefixes go before the whole path, not before the file name inside it. A failed save is
    // recorded together with the kernel's messages, but the test carries on, so the caller's
    // comparison may fail as well.
    bool ok = false;
    std::string err = kernelMessages([&] { ok = m.save((prefixes + dir.file(file)).c_str()); });
    EXPECT_TRUE(ok) << err;
    return dir.read(file);
}

std::string bytesAfterHeader(const std::string& s) {
    // The marker is 11 characters long with its newline, so the result starts at the first data
    // byte. Without a header the result is empty, and the size checks in the callers then fail
    // before any offset is read.
    std::size_t end = s.find("end_header\n");
    return end == std::string::npos ? std::string() : s.substr(end + 11);
}

// Reads a value at any byte offset; copying through a buffer avoids misaligned access, as offsets
// such as 37 and 49 occur. There is no bounds check, so callers first assert the size of the
// string. Reversing the bytes for big-endian data presumes a little-endian host.
template <class T>
T at(const std::string& s, std::size_t offset, bool bigEndian = false) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, s.data() + offset, sizeof(T));
    if (bigEndian) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

}  // namespace

TEST(MeshWrite, FormatFromPrefixesAndSuffix) {
    // The cases fix the precedence: a format prefix beats the suffix ("sm:" with m.ply writes SM),
    // both are matched without regard to case, and an unknown or absent suffix falls back to
    // little-endian PLY.
    const struct {
        const char* prefixes;
        const char* file;
        const char* start;  // the first bytes of what was written
    } cases[] = {
        {"", "m.ply", "ply\nformat binary_little_endian 1.0\n"},
        {"ascii:", "m.ply", "ply\nformat ascii 1.0\n"},
        {"ply_ascii:", "m.ply", "ply\nformat ascii 1.0\n"},
        {"ASC:", "m.ply", "ply\nformat ascii 1.0\n"},
        {"be:", "m.ply", "ply\nformat binary_big_endian 1.0\n"},
        {"obj:ascii:", "m.obj", "ply\nformat ascii 1.0\n"},  // the later format prefix wins
        {"Ply_Binary_LE:", "m.obj", "ply\nformat binary_little_endian 1.0\n"},
        {"", "m.unknown", "ply\nformat binary_little_endian 1.0\n"},
        {"", "m", "ply\nformat binary_little_endian 1.0\n"},
        {"stl:", "m.ply", "                                        "},
        {"", "m.STL", "                                        "},
        {"", "m.Obj", "# OBJ\n"},
        {"", "m.off", "OFF\n3 1 0\n"},
        {"", "m.sm", "3\n0 0 0\n"},
        {"", "m.ray", "#camera 0 0 1 0 0 -1 0 1 0 0.2\n"},
        {"", "m.dae", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"},
        {"", "m.cc", "#include <cstring>\n"},
        {"", "m.c++", "#include <cstring>\n"},
        {"", "m.cpp", "#include <cstring>\n"},
        {"", "m.C", "#include <cstring>\n"},
        {"", "m.c", "#include <cstring>\n"},
        {"sm:", "m.ply", "3\n0 0 0\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefixes) + c.file);
        // Each case gets a fresh mesh, because save works on a non-const mesh and may leave
        // derived data such as normals behind for the next format.
        Mesh m = flatTriangle();
        std::string out = saved(m, dir, c.prefixes, c.file);
        EXPECT_EQ(out.substr(0, std::strlen(c.start)), c.start);
    }
}

TEST(MeshWrite, AsciiPlyWithEveryVertexProperty) {
    TempDir dir;
    Mesh m = flatTriangleZ();
    // The values probe the conversion to bytes, which clamps and rounds: -0.2 gives 0, 2.0 gives
    // 255, NaN gives 0, 0.5 * 255 = 127.5 gives 128, and 0.998 * 255 = 254.49 gives 254.
    m.colors = {Color(1.0f, 0.5f, -0.2f), Color(2.0f, 0.0f, 0.25f), Color(std::nanf(""), 1.0f / 255, 0.998f)};
    m.confidences = {0.5f, 1, 0.125f};
    EXPECT_EQ(saved(m, dir, "norm:ascii:", "m.ply"),
              "ply\nformat ascii 1.0\nelement vertex 3\n"
              "property float x\nproperty float y\nproperty float z\n"
              "property float nx\nproperty float ny\nproperty float nz\n"
              "property uchar diffuse_red\nproperty uchar diffuse_green\nproperty uchar diffuse_blue\n"
              "property float confidence\n"
              "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
              "0 0 0 0 0 1 255 128 0 0.5\n"
              "2 0 0 0 0 1 255 0 64 1\n"
              "0 1 0 0 0 1 0 1 254 0.125\n"
              "3 0 1 2\n");
    // Float colours are written as they are, with no clamping, so 2, -0.2 and nan survive. No
    // normals appear here, since this save doesn't ask for them with the "norm:" prefix.
    EXPECT_EQ(saved(m, dir, "cflt:ascii:", "f.ply"),
              "ply\nformat ascii 1.0\nelement vertex 3\n"
              "property float x\nproperty float y\nproperty float z\n"
              "property float diffuse_red\nproperty float diffuse_green\nproperty float diffuse_blue\n"
              "property float confidence\n"
              "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
              "0 0 0 1 0.5 -0.2 0.5\n"
              "2 0 0 2 0 0.25 1\n"
              "0 1 0 nan 0.003921569 0.998 0.125\n"
              "3 0 1 2\n");
}

TEST(MeshWrite, GridThenStripsThenFaces) {
    TempDir dir;
    Mesh m = fixtures::makeTwoTriangles();
    // Each cell holds a vertex index, or -1 for a hole; the size has to equal columns times rows.
    m.range_grid = {0, 1, -1, 3};
    m.range_grid_cols = 2;
    m.range_grid_rows = 2;
    // In memory a strip is its length followed by its indices. In a file the length is dropped and
    // a -1 closes the strip, so 4 0 1 2 3 becomes 0 1 2 3 -1.
    m.tristrips = {4, 0, 1, 2, 3};
    const std::string vertices = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n";

    // The mesh has a grid, strips and faces, yet only the grid is written, because it takes
    // precedence. A filled cell becomes a list of one index, and the hole becomes the empty list
    // "0".
    EXPECT_EQ(saved(m, dir, "ascii:", "grid.ply"),
              "ply\nformat ascii 1.0\nobj_info num_cols 2\nobj_info num_rows 2\nelement vertex 4\n"
              "property float x\nproperty float y\nproperty float z\n"
              "element range_grid 4\nproperty list uchar int vertex_indices\nend_header\n" +
                  vertices + "1 0\n1 1\n0\n1 3\n");
    // With the grid suppressed, strips come next in precedence and faces are still left out. The
    // single list has 5 entries: four indices and the terminator.
    std::string strips = saved(m, dir, "nogrid:ascii:", "strips.ply");
    EXPECT_NE(strips.find("element tristrips 1\nproperty list int int vertex_indices\nend_header\n"),
              std::string::npos);
    EXPECT_EQ(bytesAfterHeader(strips), vertices + "5 0 1 2 3 -1 \n");
    // Saving converts the strips to the file form, so this checks that the mesh has its own form
    // back afterwards.
    EXPECT_EQ(m.tristrips, (std::vector<int>{4, 0, 1, 2, 3}));

    // A list left in the file form is written as it is and kept in the memory form afterwards.
    m.tristrips = {0, 1, 2, 3, -1};
    std::string binary = bytesAfterHeader(saved(m, dir, "nogrid:be:", "strips_be.ply"));
    // Four vertices take 48 bytes, then come a 4-byte list length and five 4-byte entries. The
    // terminator is the fifth entry, at 52 + 4 * 4.
    ASSERT_EQ(binary.size(), 4 * 12 + 4 + 5 * 4u);
    EXPECT_EQ(at<std::int32_t>(binary, 48, true), 5);
    EXPECT_EQ(at<std::int32_t>(binary, 52 + 16, true), -1);
    EXPECT_EQ(m.tristrips, (std::vector<int>{4, 0, 1, 2, 3}));

    // Faces are the last choice, reached once there are no strips and the grid is suppressed.
    m.tristrips.clear();
    std::string faces = saved(m, dir, "nogrid:ascii:", "faces.ply");
    EXPECT_EQ(bytesAfterHeader(faces), vertices + "3 0 1 2\n3 2 1 3\n");

    // The grid is written again here, which shows that the earlier "nogrid:" saves skipped it
    // without removing it from the mesh.
    std::string gridBinary = bytesAfterHeader(saved(m, dir, "le:", "grid_le.ply"));
    // A filled cell takes 5 bytes, a count byte and an index, and a hole takes just its count
    // byte. After the 48 vertex bytes the cells therefore start at 48, 53, 58 and 59, which puts
    // the last index at 60.
    ASSERT_EQ(gridBinary.size(), 4 * 12 + 3 * 5 + 1u);
    EXPECT_EQ(gridBinary[48], 1);
    EXPECT_EQ(at<std::int32_t>(gridBinary, 49), 0);
    EXPECT_EQ(gridBinary[58], 0);
    EXPECT_EQ(at<std::int32_t>(gridBinary, 60), 3);
}

TEST(MeshWrite, BinaryPlyInBothByteOrders) {
    TempDir dir;
    Mesh m = flatTriangle();
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::string body = bytesAfterHeader(saved(m, dir, big ? "be:" : "", "m.ply"));
        // Three 12-byte positions are followed by one face: a count byte at 36 and three 4-byte
        // indices from 37. The count is a single byte, so it reads the same in both byte orders.
        ASSERT_EQ(body.size(), 3 * 12 + 13u);
        EXPECT_EQ(at<float>(body, 12, big), 1.0f);
        EXPECT_EQ(at<float>(body, 16, big), 0.5f);
        EXPECT_EQ(at<float>(body, 32, big), 0.25f);
        EXPECT_EQ(body[36], 3);
        EXPECT_EQ(at<std::int32_t>(body, 37 + 4, big), 1);
        EXPECT_EQ(at<std::int32_t>(body, 37 + 8, big), 2);
    }
    // Per-vertex records: position, normal, byte colour, confidence.
    m.colors.assign(3, Color(1.0f, 0.5f, 0.0f));
    m.confidences.assign(3, 0.75f);
    std::string body = bytesAfterHeader(saved(m, dir, "norm:be:", "rec.ply"));
    // One vertex record is 31 bytes with no padding, so vertex 1 starts at 31, its colour at 31 +
    // 24 and its confidence at 31 + 27.
    ASSERT_EQ(body.size(), 3 * (12 + 12 + 3 + 4) + 13u);
    EXPECT_EQ(at<float>(body, 31 + 0, true), 1.0f);
    // The cast is needed because char may be signed, in which case the byte 255 would compare as
    // -1.
    EXPECT_EQ(std::uint8_t(body[31 + 24]), 255);
    EXPECT_EQ(std::uint8_t(body[31 + 25]), 128);
    EXPECT_EQ(at<float>(body, 31 + 27, true), 0.75f);
    EXPECT_EQ(m.vertices[1], point(1, 0.5f, 0));  // the mesh is not left byte-swapped
}

TEST(MeshWrite, BinaryStl) {
    TempDir dir;
    // The second face uses three points on the x axis, so its cross product is zero and it has no
    // direction of its own.
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {3, 0, 0}}, {{0, 1, 2}, {0, 1, 3}});
    std::string s = saved(m, dir, "", "m.stl");
    // The file is an 80-byte header, a 4-byte face count and 50 bytes per face: twelve floats and
    // a 2-byte field.
    ASSERT_EQ(s.size(), 84 + 2 * 50u);
    EXPECT_EQ(s.substr(0, 80), std::string(80, ' '));
    EXPECT_EQ(at<std::uint32_t>(s, 80), 2u);
    // The order is the normal, then the three corners.
    const float first[12] = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(at<float>(s, 84 + 4 * k), first[k]) << k;
    EXPECT_EQ(at<std::uint16_t>(s, 84 + 48), 0);
    // The second face starts at 84 + 50 = 134. Its third corner begins after nine floats, at 134 +
    // 36, where the x of vertex 3 is expected.
    EXPECT_EQ(at<float>(s, 134), 1.0f);  // a degenerate face gets the normal (1, 0, 0)
    EXPECT_EQ(at<float>(s, 138), 0.0f);
    EXPECT_EQ(at<float>(s, 134 + 36), 3.0f);
}

TEST(MeshWrite, TextFormats) {
    TempDir dir;
    Mesh m = flatTriangleZ();
    // OBJ counts vertices from 1, so the face 0 1 2 is written as 1 2 3.
    EXPECT_EQ(saved(m, dir, "", "m.obj"), "# OBJ\nv 0 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(saved(m, dir, "norm:", "n.obj"),
              "# OBJ\nv 0 0 0\nvn 0 0 1\nv 2 0 0\nvn 0 0 1\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//3\n");
    // The shift to 1-based indices must not remain in the mesh once the file is written.
    EXPECT_EQ(m.faces[0], Mesh::Face(0, 1, 2));
    EXPECT_EQ(saved(m, dir, "", "m.off"), "OFF\n3 1 0\n0 0 0\n2 0 0\n0 1 0\n3 0 1 2\n");
    EXPECT_EQ(saved(m, dir, "", "m.sm"), "3\n0 0 0\n2 0 0\n0 1 0\n1\n0 1 2\n0 0\n");
    EXPECT_EQ(saved(m, dir, "", "m.ray"),
              "#camera 0 0 1 0 0 -1 0 1 0 0.2\n#background 0 0 0\n#ambient 0 0 0\n#material_num 1\n"
              "#material 0 0 0  1 1 1  0 0 0  0 0 0  0 0 1  -1  !!\n#vertex_num 3\n"
              "#vertex 0 0 0  0 0 1  0 0\n#vertex 2 0 0  0 0 1  0 0\n#vertex 0 1 0  0 0 1  0 0\n"
              "#shape_triangle 0  0 1 2\n");
    // Text output carries seven significant digits: 123456.789 is cut to 123456.8, while 0.1
    // prints without the noise of its float value. The mesh has no faces, so this also covers a
    // header with a face count of 0.
    Mesh precise = fixtures::makeMesh({{0.1f, 1e-8f, 123456.789f}}, {});
    EXPECT_EQ(saved(precise, dir, "", "p.off"), "OFF\n1 0 0\n0.1 1e-08 123456.8\n");

    std::string dae = saved(m, dir, "", "m.dae");
    // Only chosen fragments are compared, so other parts of the document can change without
    // breaking the test. The coords count is 9 for three vertices, since it counts single floats.
    for (const char* line :
         {"<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n",
          "    <float_array id=\"coords\" count=\"9\">\n\t0 0 0\n\t2 0 0\n\t0 1 0\n    </float_array>\n",
          "     <accessor count=\"3\" source=\"#coords\" stride=\"3\">\n",
          "   <triangles count=\"1\">\n    <input offset=\"0\" semantic=\"VERTEX\" source=\"#vv\"/>\n"
          "    <p>\n\t0 1 2\n    </p>\n"})
        EXPECT_NE(dae.find(line), std::string::npos) << line;
    // The closing tag and its newline make 11 characters; finding them at the very end shows that
    // the document was written to completion.
    EXPECT_EQ(dae.substr(dae.size() - 11), "</COLLADA>\n");
}

TEST(MeshWrite, CppSource) {
    TempDir dir;
    Mesh m = flatTriangleZ();
    m.colors = {Color(1.0f, 0.5f, 0.0f), Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 1.0f)};
    // The function name comes from the file name, cube.cpp giving make_cube. Byte colours are
    // rebuilt one by one through the integer constructor, because their table can't be copied
    // straight over float colours.
    EXPECT_EQ(saved(m, dir, "", "cube.cpp"),
              "#include <cstring>\n#include \"Mesh.h\"\n\n::meshkernel::Mesh *make_cube()\n{"
              "\tstatic const float vertdata[][3] = {\n"
              "\t\t{ 0, 0, 0 },\n\t\t{ 2, 0, 0 },\n\t\t{ 0, 1, 0 },\n\t};\n"
              "\tstatic const unsigned char colordata[][3] = {\n"
              "\t\t{ 255, 128, 0 },\n\t\t{ 0, 0, 0 },\n\t\t{ 0, 0, 255 },\n\t};\n"
              "\tstatic const int facedata[][3] = {\n\t\t{ 0, 1, 2 },\n\t};\n"
              "\n\t::meshkernel::Mesh *m = new ::meshkernel::Mesh;\n"
              "\tm->vertices.resize(3);\n"
              "\tstd::memcpy(&m->vertices[0][0], vertdata, sizeof(vertdata));\n"
              "\tm->colors.resize(3);\n"
              "\tfor (int i = 0; i < 3; i++)\n"
              "\t\tm->colors[i] = ::meshkernel::Color(colordata[i][0], colordata[i][1], colordata[i][2]);\n"
              "\tm->faces.resize(1);\n"
              "\tstd::memcpy(&m->faces[0][0], facedata, sizeof(facedata));\n"
              "\n\treturn m;\n}\n");

    // Only the last suffix is removed; the dash and the remaining dot turn into underscores. With
    // float colours the table has the layout of the mesh's own data, so the generated code copies
    // it in one block.
    std::string floats = saved(m, dir, "norm:cflt:", "my-arch.v2.cc");
    for (const char* part :
         {"::meshkernel::Mesh *make_my_arch_v2()\n{",  // base name, made an identifier
          "\tstatic const float normdata[][3] = {\n\t\t{ 0, 0, 1 },\n",
          "\tstatic const float colordata[][3] = {\n\t\t{ 1, 0.5, 0 },\n",
          "\tstd::memcpy(&m->colors[0][0], colordata, sizeof(colordata));\n",
          "\tm->normals.resize(3);\n\tstd::memcpy(&m->normals[0][0], normdata, sizeof(normdata));\n"})
        EXPECT_NE(floats.find(part), std::string::npos) << part;

    // A point set gets no face table: an empty one would not compile.
    Mesh points = fixtures::makeMesh({{1, 2, 3}}, {});
    std::string pts = saved(points, dir, "", "pts.cc");
    EXPECT_EQ(pts.find("facedata"), std::string::npos);
    EXPECT_EQ(pts.find("faces"), std::string::npos);
}

TEST(MeshWrite, RefusesWhatItCannotWrite) {
    TempDir dir;
    Mesh empty;
    // With three vertices the valid indices are 0 to 2, so 3 is the first one out of range.
    Mesh badFace = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}});
    Mesh fewColors = flatTriangle();
    fewColors.colors = {Color(1, 0, 0)};
    Mesh badGrid = flatTriangle();
    // Three entries can't fill a grid of 2 * 2 = 4 cells.
    badGrid.range_grid = {0, 1, 2};
    badGrid.range_grid_cols = 2;
    badGrid.range_grid_rows = 2;
    Mesh tri = flatTriangle();
    const std::string missing = dir.file("no/such/folder/m.ply");
    // Messages are matched as substrings, so an entry may hold just the telling part. "ascii:"
    // alone is not an empty argument: it passes that check, leaves an empty path once the prefix
    // is removed, and fails on opening, hence the empty brackets.
    const struct {
        const char* name;
        Mesh* mesh;
        std::string file;
        std::string message;
    } cases[] = {
        {"empty name", &tri, "", "Can't write to empty filename.\n"},
        {"empty mesh", &empty, dir.file("e.ply"), "Empty mesh - nothing to write.\n"},
        {"prefixes only", &tri, "ascii:", "Error opening [] for writing: No such file or directory.\n"},
        {"missing folder", &tri, missing,
         "Error opening [" + missing + "] for writing: No such file or directory.\n"},
        {"face index past the vertices, STL", &badFace, dir.file("b.stl"),
         "a face uses a vertex index outside"},
        {"face index past the vertices, normals", &badFace, "norm:" + dir.file("b.obj"),
         "a face uses a vertex"},
        {"colours not one per vertex", &fewColors, dir.file("c.ply"),
         "Can't write 1 colours for 3 vertices.\n"},
        {"grid of the wrong size", &badGrid, dir.file("g.ply"),
         "Range grid size does not equal num_rows*num_cols.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from true means that the test can't pass unless save really returned false.
        bool ok = true;
        std::string err = kernelMessages([&] { ok = c.mesh->save(c.file.c_str()); });
        EXPECT_FALSE(ok);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    bool ok = true;
    // Null needs its own call, because the table keeps file names in std::string, which can't
    // represent it.
    std::string err = kernelMessages([&] { ok = tri.save(nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, "Can't write to empty filename.\n");
    // Refused before opening: an existing file is left alone.
    dir.write("keep.ply", "old");
    kernelMessages([&] { badGrid.save(dir.file("keep.ply").c_str()); });
    EXPECT_EQ(dir.read("keep.ply"), "old");
}

TEST(MeshWrite, FullDiskIsAFailureInEveryFormat) {
    // On Linux this device opens normally but fails each write as if the disk were full; elsewhere
    // it may not exist.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // The small mesh fits in the writer's buffer, so its error can surface as late as the final
    // flush or close. The large one has 401 * 401 vertices and runs into the error while data is
    // still being produced. Both paths must report failure.
    Mesh small = flatTriangle();
    small.tristrips = {3, 0, 1, 2};
    Mesh large = fixtures::makeGrid(400);  // well past the writer's buffer
    // The device path has no suffix, so the prefix alone selects the format.
    for (const char* prefixes : {"ply_ascii:", "le:", "be:", "nogrid:be:", "norm:le:", "ray:", "obj:",
                                 "norm:obj:", "off:", "sm:", "stl:", "cc:", "dae:"}) {
        for (Mesh* m : {&small, &large}) {
            SCOPED_TRACE(std::string(prefixes) + (m == &small ? " small" : " large"));
            // The copy is compared after the failed save, because a format that changes indices
            // while writing has to undo that on the error path too.
            const std::vector<Mesh::Face> faces = m->faces;
            bool ok = true;
            std::string err =
                kernelMessages([&] { ok = m->save((std::string(prefixes) + "/dev/full").c_str()); });
            EXPECT_FALSE(ok);
            EXPECT_NE(err.find("Error writing file [/dev/full].\n"), std::string::npos) << err;
            // The closing "Done." would tell the user that the file is complete, so it must not
            // follow a failed write.
            EXPECT_EQ(err.find("Writing /dev/full... Done."), std::string::npos);
            EXPECT_EQ(m->faces, faces);
        }
    }
    // This is checked after all the failed saves, including the one that writes strips: the list
    // has to be back in its length-first form.
    EXPECT_EQ(small.tristrips, (std::vector<int>{3, 0, 1, 2}));
}

TEST(MeshWrite, StandardOutput) {
    // Saving to "-" closes standard output, so it runs in a child process whose standard output is a file.
    TempDir dir;
    const std::string out = dir.file("stdout.txt");
    // The exit status tells the outcomes apart: 2 if the redirection failed, 1 if save failed, 0
    // on success. Leaving through _Exit skips the normal cleanup of the test program copied into
    // the child, so the text must have been flushed by save itself.
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(2);
            Mesh m = flatTriangleZ();
            std::_Exit(m.save("off:-") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The child has ended by now, so the file is complete when the parent reads it.
    EXPECT_EQ(dir.read("stdout.txt"), "OFF\n3 1 0\n0 0 0\n2 0 0\n0 1 0\n3 0 1 2\n");
    // Here the write error has to come back through save's result, and the message names the
    // stream, as there is no file name. The pattern is a regular expression matched against the
    // child's stderr, so its brackets are escaped.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/full", "w", stdout)) std::_Exit(2);
            Mesh m = flatTriangle();
            std::_Exit(m.save("off:-") ? 0 : 1);
        },
        testing::ExitedWithCode(1), "Error writing file \\[standard output\\]");
}

TEST(MeshWrite, ProgressMessages) {
    TempDir dir;
    Mesh m = flatTriangle();
    std::string path = dir.file("m.ply");
    // The comparison is exact, so a successful save prints this one line and nothing else.
    EXPECT_EQ(kernelMessages([&] { m.save(path.c_str()); }), "Writing " + path + "... Done.\n");
}

namespace {

// A closed sphere off the origin, with coordinates that need all seven digits of the text formats.
Mesh roundTripMesh() {
    Mesh m = fixtures::makeSphere(1, 7.3f);
    for (point& p : m.vertices)
        p += point(12.345f, -6.789f, 0.3f);
    return m;
}

// Loading returns a raw pointer that the caller owns, or null on failure. The unique_ptr takes it
// over; after a failure it is empty, so callers assert on it before use.
std::unique_ptr<Mesh> readBack(const std::string& path) {
    Mesh* m = nullptr;
    std::string err = kernelMessages([&] { m = Mesh::load(path.c_str()); });
    EXPECT_TRUE(m) << err;
    return std::unique_ptr<Mesh>(m);
}

void expectNear(const std::vector<point>& got, const std::vector<point>& want, bool exact) {
    // A fatal assertion leaves just this helper, which is enough to keep the loop from reading
    // past the shorter vector; the calling test continues.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            // Binary formats keep all bits, so equality is required. For text the tolerance grows
            // with the value, about 2e-5 for a coordinate near 20, and stops shrinking below
            // magnitude 1.
            if (exact)
                EXPECT_EQ(got[i][k], want[i][k]) << i;
            else
                EXPECT_NEAR(got[i][k], want[i][k], 1e-6f * std::max(1.0f, std::abs(want[i][k]))) << i;
        }
}

// Shared by the PLY round trips below. The ascii entry is inexact because seven digits don't
// determine every float.
const struct {
    const char* prefixes;
    const char* encoding;
    bool exact;
} kPlyEncodings[] = {{"ascii:", "ascii", false}, {"le:", "little-endian", true}, {"be:", "big-endian", true}};

}  // namespace

TEST(MeshWrite, RoundTripsEveryReadableFormat) {
    const struct {
        const char* file;
        bool exact;
    } cases[] = {{"ascii:m.ply", false}, {"m.ply", true},  {"be:m.ply", true}, {"m.off", false},
                 {"m.sm", false},        {"m.obj", false}, {"m.stl", true},    {"m.ray", false}};
    TempDir dir;
    const Mesh original = roundTripMesh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The original stays const as the reference, and each format saves its own copy, so
        // nothing a save changes can reach the next case.
        Mesh m = original;
        std::string file = c.file;
        // Without a colon find returns npos, and npos + 1 wraps to 0, so the prefix is empty:
        // "m.ply" stays whole, while "be:m.ply" splits into "be:" and "m.ply".
        std::string prefix = file.substr(0, file.find(':') + 1);
        file = file.substr(prefix.size());
        saved(m, dir, prefix, file);
        std::unique_ptr<Mesh> back = readBack(dir.file(file));
        ASSERT_TRUE(back);
        if (file == "m.stl") {  // the STL reader welds and sorts the corners: compare triangles
            ASSERT_EQ(back->faces.size(), original.faces.size());
            // STL stores three separate corners per face, so equal counts show that welding merged
            // the shared ones and no others.
            EXPECT_EQ(back->vertices.size(), original.vertices.size());
            for (std::size_t f = 0; f < original.faces.size(); ++f)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(back->vertices[back->faces[f][k]], original.vertices[original.faces[f][k]]);
            // The general comparison goes by vertex index, which the new vertex order would break.
            continue;
        }
        expectNear(back->vertices, original.vertices, c.exact);
        EXPECT_EQ(back->faces, original.faces);
    }
}

TEST(MeshWrite, PlyRoundTripKeepsVertexProperties) {
    TempDir dir;
    Mesh original = roundTripMesh();
    // The normals are computed up front so that there is something to compare with what is read
    // back.
    original.need_normals();
    for (std::size_t i = 0; i < original.vertices.size(); ++i) {
        // The components stay within 0 to 1, so clamping doesn't interfere and the byte files
        // differ from the original by rounding alone.
        original.colors.emplace_back(float(i % 7) / 6.0f, 0.3f, 1.0f - float(i % 5) / 4.0f);
        original.confidences.push_back(float(i) / 3.0f);
    }
    for (const auto& e : kPlyEncodings) {
        for (bool floats : {false, true}) {
            SCOPED_TRACE(std::string(e.encoding) + (floats ? " float colours" : " byte colours"));
            Mesh m = original;
            saved(m, dir, std::string("norm:") + (floats ? "cflt:" : "") + e.prefixes, "m.ply");
            std::unique_ptr<Mesh> back = readBack(dir.file("m.ply"));
            ASSERT_TRUE(back);
            expectNear(back->vertices, original.vertices, e.exact);
            expectNear(back->normals, original.normals, e.exact);
            std::vector<point> colors(original.colors.begin(), original.colors.end());
            // The expected value is rounded the same way as in the writer: 0.3 * 255 + 0.5 is cut
            // to 77 and comes back as 77 / 255.
            if (!floats)  // bytes come back as byte / 255
                for (point& c : colors)
                    c = Color(int(c[0] * 255 + 0.5f), int(c[1] * 255 + 0.5f), int(c[2] * 255 + 0.5f));
            // Byte colours are whole numbers even in a text file, so they must match exactly there
            // too; only floats written as text need the tolerance.
            expectNear(std::vector<point>(back->colors.begin(), back->colors.end()), colors,
                       e.exact || !floats);
            ASSERT_EQ(back->confidences.size(), original.confidences.size());
            // A tolerance of zero makes this an equality test for the binary encodings.
            for (std::size_t i = 0; i < original.confidences.size(); ++i)
                EXPECT_NEAR(back->confidences[i], original.confidences[i], e.exact ? 0.0f : 1e-5f) << i;
            EXPECT_EQ(back->faces, original.faces);
        }
    }
}

TEST(MeshWrite, PlyRoundTripKeepsGridAndStrips) {
    TempDir dir;
    Mesh original = fixtures::makeGrid(2);  // 3 x 3 vertices
    // The nine cells match the nine vertices, with a hole in place of the centre vertex 4.
    original.range_grid = {0, 1, 2, 3, -1, 5, 6, 7, 8};
    original.range_grid_cols = 3;
    original.range_grid_rows = 3;
    // Two strips, one of four indices and one of three. The file form 0 1 3 4 -1 6 7 8 -1 also has
    // nine entries, as each length is traded for a terminator. A second strip checks that the
    // reader starts a new length after the first -1.
    original.tristrips = {4, 0, 1, 3, 4, 3, 6, 7, 8};
    for (const auto& e : kPlyEncodings) {
        SCOPED_TRACE(e.encoding);
        Mesh m = original;
        saved(m, dir, e.prefixes, "grid.ply");
        std::unique_ptr<Mesh> grid = readBack(dir.file("grid.ply"));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->range_grid, original.range_grid);
        EXPECT_EQ(grid->range_grid_cols, 3);
        EXPECT_EQ(grid->range_grid_rows, 3);
        // The grid was written in place of the faces, so the mesh read back has none of them.
        EXPECT_TRUE(grid->faces.empty());

        // The same mesh is saved a second time, so this also relies on the first save having left
        // its strips intact.
        saved(m, dir, std::string("nogrid:") + e.prefixes, "strips.ply");
        std::unique_ptr<Mesh> strips = readBack(dir.file("strips.ply"));
        ASSERT_TRUE(strips);
        EXPECT_EQ(strips->tristrips, original.tristrips);
        EXPECT_TRUE(strips->range_grid.empty());
        EXPECT_EQ(m.tristrips, original.tristrips);
    }
}
