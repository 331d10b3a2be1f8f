// Mesh::read_file and the factories: choice of format, failures and their messages, the index-base
// correction, polygon splitting and the checks every read result passes.
#include <memory>

#include "MeshKernel/objimport.h"
#include "read_helpers.h"
#include "special_files.h"

using namespace readtest;

using ReadFile = ReadTest;

// Content decides here: the same triangle, written in several formats, must come back as 3
// vertices and 1 face. The "#" openings are the delicate part, since an OBJ comment and a ray
// keyword both begin that way, and the words "v 2.0 f" inside a comment must add neither a vertex
// nor a face.
TEST_F(ReadFile, ChoosesTheFormatByTheFirstBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t vertices, faces;
    } cases[] = {
        {"OFF", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 3, 1},
        {"number list", "3\n0 0 0\n1 0 0\n0 1 0\n1\n0 1 2\n", 3, 1},
        {"OBJ text", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1},
        {"OBJ text after a comment", "# made by hand\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1},
        {"OBJ after an empty comment", "#\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1},
        {"OBJ whose comment holds keywords", "# exported by v 2.0 f\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3,
         1},
        {"ray file", "#vertex_num 3\n#vertex 0 0 0\n#vertex 1 0 0\n#vertex 0 1 0\n#shape_triangle 0 0 1 2\n",
         3, 1},
        {"PLY",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n1 2 3\n",
         1, 0},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_TRUE(readBytes(c.bytes, m)) << c.what;
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(m.faces.size(), c.faces) << c.what;
    }
}

// The message tells how far a file got. Inputs too short to judge, such as "O" or "pl", fail at
// the header; "OFX" and "v 1 2" start like a known format and fail while being read; "xyz" matches
// no format at all. The input itself labels a failure.
TEST_F(ReadFile, RefusesWhatItCannotRecognise) {
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "Can't read header.\n"},           {"O", "Can't read header.\n"},
        {"pl", "Can't read header.\n"},         {"OFX\n", "Error reading file [test].\n"},
        {"MZ", "Error reading file [test].\n"}, {"VIVIX", "Error reading file [test].\n"},
        {"xyz\n", "Unknown file type.\n"},      {"v 1 2\n", "Error reading file [test].\n"},
    };
    for (const Case& c : cases)
        expectRefused(c.bytes, c.message, c.bytes);
}

TEST_F(ReadFile, PointSetIsASuccessButAnEmptyFileIsNot) {
    Mesh points, empty;
    EXPECT_TRUE(readBytes("2\n0 0 0\n1 1 1\n", points));
    EXPECT_EQ(points.vertices.size(), 2u);
    EXPECT_TRUE(points.faces.empty());
    EXPECT_FALSE(readBytes("v\n", empty));
}

TEST_F(ReadFile, ReportsFilesThatCannotBeOpened) {
    std::string missing = (tempDir() / "missing.ply").string();
    // A path that does not exist is used here, so the result is false whether the null mesh or the
    // path is looked at first.
    EXPECT_FALSE(Mesh::read_file(missing.c_str(), nullptr));
    Mesh m;
    EXPECT_FALSE(Mesh::read_file(nullptr, &m));
    EXPECT_FALSE(Mesh::read_file("", &m));
    EXPECT_FALSE(Mesh::read_file(missing.c_str(), &m));
    EXPECT_EQ(Mesh::load(missing.c_str()), nullptr);
    std::string printed = errors();
    EXPECT_NE(printed.find("Error opening [" + missing + "] for reading: No such file or directory.\n"),
              std::string::npos)
        << printed;
}

TEST_F(ReadFile, FactoriesReadNarrowWideAndStringPaths) {
    std::string off = "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n";
    std::string narrow = writeTemp("square.off", off);
    // The hex bytes are the UTF-8 form of one letter, which the wide path below spells as a single
    // character; loadW finds this file only by turning the wide path into UTF-8.
    writeTemp("sq\xc3\xa9.off", off);  // "sqé.off" in UTF-8

    std::unique_ptr<Mesh> a(Mesh::load(narrow.c_str()));
    std::unique_ptr<Mesh> b(Mesh::loadString(narrow));
    std::string dir = tempDir().string();  // plain ASCII
    // Widening byte by byte is right only for ASCII, as a multi-byte UTF-8 letter in the folder's
    // name would become several wide characters.
    std::wstring wide = std::wstring(dir.begin(), dir.end()) + L"/sq\u00e9.off";
    std::unique_ptr<Mesh> c(Mesh::loadW(wide.c_str()));
    for (Mesh* m : {a.get(), b.get(), c.get()}) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->vertices.size(), 4u);
        EXPECT_EQ(m->faces.size(), 2u);
    }
    EXPECT_EQ(Mesh::loadW(L""), nullptr);
}

TEST_F(ReadFile, BinaryStlIsChosenByTheNameWhateverItsFirstBytes) {
    std::vector<Triangle> tri = {{point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}};
    // The header begins like OBJ text and like an ASCII STL; the name decides.
    std::string path = writeTemp("model.STL", stlBytes(tri, "solid v 1 2 3"));
    std::unique_ptr<Mesh> m(Mesh::load(path.c_str()));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->faces.size(), 1u);
}

// Indices are shifted only when the lowest through the highest cover exactly as many values as
// there are vertices. With 4 vertices, 1 through 4 moves down by 1 and -2 through 1 moves up by 2,
// while 1 through 5 spans five values and stays, so a bad index is not hidden by a shift.
TEST_F(ReadFile, FixIndexBaseShiftsOnlyAnExactSpan) {
    struct Case {
        std::vector<Mesh::Face> faces;
        std::vector<Mesh::Face> expected;
    } cases[] = {
        {{{1, 2, 3}, {2, 3, 4}}, {{0, 1, 2}, {1, 2, 3}}},  // 1-based
        {{{1, 2, 3}, {2, 3, 5}}, {{1, 2, 3}, {2, 3, 5}}},  // 1 .. nv + 1: left alone
        {{{0, 1, 2}, {1, 2, 3}}, {{0, 1, 2}, {1, 2, 3}}},  // already 0-based
        {{{-2, -1, 0}, {-1, 0, 1}}, {{0, 1, 2}, {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.vertices.resize(4);
        m.faces = c.faces;
        m.fix_index_base();
        EXPECT_EQ(m.faces, c.expected);
    }
    Mesh extremes;
    extremes.vertices.resize(4);
    // The distance from INT_MIN to INT_MAX is 4294967295, which does not fit an int; the span has
    // to be worked out in a wider type, or it could pass for a small one.
    extremes.faces = {{INT_MIN, 0, INT_MAX}};
    extremes.fix_index_base();
    EXPECT_EQ(extremes.faces[0], Mesh::Face(INT_MIN, 0, INT_MAX));
}

TEST_F(ReadFile, AddPolygonSplitsQuadsAlongTheShorterDiagonalAndFansTheRest) {
    Mesh m;
    // A unit square (equal diagonals) and a kite whose b-d diagonal is longer.
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {2, -3, 0}, {4, 0, 0}, {2, 3, 0}};
    m.add_polygon({0, 1});
    // The square's diagonals tie, and a tie goes to b-d: {1,2,3} and {1,3,0}. In the kite a-c is 4
    // long and b-d is 6, so it is cut along a-c into {4,5,6} and {4,6,7}. The two-corner call
    // before this adds no face.
    m.add_polygon({0, 1, 2, 3});
    m.add_polygon({4, 5, 6, 7});
    // Five corners are not measured; they fan out from the first into {0,1,2}, {0,2,3} and
    // {0,3,7}.
    m.add_polygon({0, 1, 2, 3, 7});
    m.add_polygon({0, 1, 2, 99});  // a corner that is no vertex: split without reading positions
    std::vector<Mesh::Face> expected = {{1, 2, 3}, {1, 3, 0}, {4, 5, 6},  {4, 6, 7}, {0, 1, 2},
                                        {0, 2, 3}, {0, 3, 7}, {1, 2, 99}, {1, 99, 0}};
    EXPECT_EQ(m.faces, expected);
}

TEST_F(ReadFile, QuadsOfOneBasedFilesAreSplitAfterTheIndexBaseIsKnown) {
    // A kite with the long diagonal b-d; the last corner is vertex 4 in this 1-based file, which is no
    // vertex before the index base is corrected.
    Mesh m;
    // Splitting while reading would find corner 4 outside the vertices 0 through 3 and fall back
    // to the b-d cut, which is {1,2,3} and {1,3,0} after the shift. The lengths, 4 for a-c and 6
    // for b-d, demand the a-c cut instead.
    ASSERT_TRUE(readBytes("OFF\n4 1 0\n0 0 0\n2 -3 0\n4 0 0\n2 3 0\n4 1 2 3 4\n", m));
    std::vector<Mesh::Face> expected = {{0, 1, 2}, {0, 2, 3}};
    EXPECT_EQ(m.faces, expected);
}

// No index shift can rescue these files. The two OBJ faces, for instance, use 0 through 3, four
// values for three vertices, so no base makes them fit.
TEST_F(ReadFile, RefusesFaceIndicesOutsideTheVertices) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"OFF beyond", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"},
        {"OFF negative", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 -5 2\n"},
        {"OFF quad beyond", "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 9\n"},
        {"OBJ index 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\nf 1 2 3\n"},
        {"ray", "#vertex 0 0 0\n#vertex 1 0 0\n#vertex 0 1 0\n#shape_triangle 0 0 1 3000000\n"},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_FALSE(readBytes(c.bytes, m)) << c.what;
    }
    EXPECT_NE(errors().find("but the vertices run from 0 through"), std::string::npos);
}

TEST_F(ReadFile, RefusesCoordinatesThatAreNotFinite) {
    // 1e39 is an ordinary number in the text but lies past float's largest value, about 3.4e38, so
    // it has to be refused just like a written inf.
    for (std::string value : {"nan", "inf", "-inf", "1e39"}) {
        Mesh m;
        EXPECT_FALSE(readBytes("OFF\n3 1 0\n0 0 0\n1 " + value + " 0\n0 1 0\n3 0 1 2\n", m)) << value;
    }
    EXPECT_NE(errors().find("Vertex 1 has a coordinate that is not a finite number.\n"), std::string::npos);
}

TEST_F(ReadFile, LoadsEveryFixtureFile) {
    struct Case {
        const char* file;
        std::size_t vertices, faces;
    } cases[] = {
        {"cube_ascii.ply", 8, 12}, {"cube_le.ply", 8, 12}, {"cube_be.ply", 8, 12}, {"strips.ply", 7, 0},
        {"grid.ply", 3, 0},        {"tetra.stl", 4, 4},    {"square.off", 4, 2},   {"square.obj", 4, 2},
        {"square.ray", 4, 2},      {"points.txt", 4, 0},   {"triangle.3ds", 3, 1}, {"square.vvd", 4, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> m(Mesh::load(dataPath(c.file).c_str()));
        ASSERT_NE(m, nullptr) << c.file;
        EXPECT_EQ(m->vertices.size(), c.vertices) << c.file;
        EXPECT_EQ(m->faces.size(), c.faces) << c.file;
    }
    std::unique_ptr<Mesh> ascii(Mesh::load(dataPath("cube_ascii.ply").c_str()));
    std::unique_ptr<Mesh> big(Mesh::load(dataPath("cube_be.ply").c_str()));
    std::unique_ptr<Mesh> attributes(Mesh::load(dataPath("cube_le.ply").c_str()));
    EXPECT_EQ(ascii->faces, big->faces);
    EXPECT_EQ(attributes->normals.size(), 8u);
    EXPECT_EQ(attributes->colors[7], meshkernel::Color(255, 255, 255));
    EXPECT_EQ(attributes->confidences.size(), 8u);
}

namespace {

// Runs `read` with standard input fed from `bytes` through a pipe.
template <class Read>
bool withStdin(const std::string& bytes, Read read) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The whole input goes into the pipe before anything reads it, so it has to fit the pipe's
    // buffer; a larger one would leave this write waiting for good.
    if (write(fds[1], bytes.data(), bytes.size()) != ssize_t(bytes.size())) return false;
    // Without this close the reader would wait for more bytes instead of meeting the end of the
    // input.
    close(fds[1]);
    int saved = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    // An end of file met by an earlier run stays flagged on stdin and could make this input look
    // empty.
    std::clearerr(stdin);
    bool ok = read();
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
    return ok;
}

}  // namespace

TEST_F(ReadFile, ReadsStandardInput) {
    Mesh off, stl;
    EXPECT_TRUE(
        withStdin("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", [&] { return Mesh::read_file("-", &off); }));
    EXPECT_EQ(off.faces.size(), 1u);
    std::vector<Triangle> tri = {{point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}};
    // Standard input has no extension, so the "STL:" prefix names the format. It must win over the
    // content, as the STL header here begins with "OFF".
    EXPECT_TRUE(withStdin(stlBytes(tri, "OFF"), [&] { return Mesh::read_file("STL:-", &stl); }));
    EXPECT_EQ(stl.faces.size(), 1u);
    Mesh empty;
    EXPECT_FALSE(withStdin("", [&] { return Mesh::read_file_w(L"-", &empty); }));
    EXPECT_NE(errors().find("Error reading file [standard input].\n"), std::string::npos);
}

// A FIFO would block the opening for good, /dev/zero never ends, a folder holds no bytes: each is refused
// at once, saying why, by every path to the readers.
TEST_F(ReadFile, OnlyRegularFilesAreRead) {
    for (const char* name : {"x.stl", "x.ply", "x.obj", "x.off"}) {
        specialfiles::SpecialFiles special(tempDir(), name);
        for (const specialfiles::Special& s : special.paths) {
            SCOPED_TRACE(std::string(s.what) + " named " + name);
            // Drops what earlier rounds printed, so that the searches below can match only this
            // round's messages.
            errors();
            Mesh* loaded = nullptr;
            ASSERT_TRUE(special.returnsInTime([&] { loaded = Mesh::load(s.path.c_str()); }));
            EXPECT_EQ(loaded, nullptr);
            // Frees a mesh that should not have come back; when the load was refused this deletes
            // null, which does nothing.
            delete loaded;
            EXPECT_NE(errors().find("Error opening [" + s.path + "] for reading: it is not a regular file."),
                      std::string::npos);
            Mesh* imported = nullptr;
            ASSERT_TRUE(special.returnsInTime([&] { imported = readObjFile(s.path.c_str(), "", true); }));
            EXPECT_EQ(imported, nullptr);
            delete imported;
            EXPECT_NE(errors().find("it is not a regular file."), std::string::npos);
        }
    }
}

// What a regular file holds when it is opened is what is read.
TEST_F(ReadFile, ARegularFileIsReadWhole) {
    const std::string path = writeTemp("whole.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    std::unique_ptr<Mesh> m(Mesh::load(path.c_str()));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->faces.size(), 1u);
    const std::string empty = writeTemp("empty.off", "");
    EXPECT_EQ(std::unique_ptr<Mesh>(Mesh::load(empty.c_str())), nullptr);
}
