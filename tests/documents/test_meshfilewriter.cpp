// The export writer: the exact bytes of binary STL and PLY, the format chosen by the name, and that a
// refused or failed export leaves the previous file as it was and says so.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/meshfilewriter.h"
#include "documents/savefile.h"
#include "file_access.h"
#include "fixtures.h"
#include "temp_dir.h"

using meshkernel::Mesh;

namespace {

// Little-endian byte strings, built independently of the writer.
std::string u32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char((v >> (8 * i)) & 0xff);
    return s;
}
std::string f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
std::string xyz(float x, float y, float z) {
    return f32(x) + f32(y) + f32(z);
}

// One proper triangle facing +z, then a degenerate one (all corners on a line).
Mesh triangleAndSliver() {
    return fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {4, 0, 0}}, {{0, 1, 2}, {0, 1, 3}});
}

const std::string kStlHeader(80, ' ');

std::string stlOfTriangleAndSliver() {
    const std::string zeroAttribute(2, '\0');
    return kStlHeader + u32(2) +                                                        //
           xyz(0, 0, 1) + xyz(0, 0, 0) + xyz(2, 0, 0) + xyz(0, 1, 0) + zeroAttribute +  //
           xyz(1, 0, 0) + xyz(0, 0, 0) + xyz(2, 0, 0) + xyz(4, 0, 0) + zeroAttribute;
}

std::string plyVertices() {
    return xyz(0, 0, 0) + xyz(2, 0, 0) + xyz(0, 1, 0) + xyz(4, 0, 0);
}

std::string plyOfTriangleAndSliver() {
    return "ply\n"
           "format binary_little_endian 1.0\n"
           "element vertex 4\n"
           "property float x\n"
           "property float y\n"
           "property float z\n"
           "element face 2\n"
           "property list uchar int vertex_indices\n"
           "end_header\n" +
           plyVertices() + '\3' + u32(0) + u32(1) + u32(2) + '\3' + u32(0) + u32(1) + u32(3);
}

QString qpath(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

TEST(MeshFileWriter, WritesTheFormatTheNameAsksFor) {
    const Mesh mesh = triangleAndSliver();
    Mesh points = mesh;
    points.faces.clear();
    const std::string pointsPly =
        "ply\nformat binary_little_endian 1.0\nelement vertex 4\n"
        "property float x\nproperty float y\nproperty float z\nend_header\n" +
        plyVertices();
    const struct {
        const char* name;
        const Mesh* mesh;
        std::string bytes;
    } cases[] = {
        {"tray.stl", &mesh, stlOfTriangleAndSliver()},
        {"arch.ply", &mesh, plyOfTriangleAndSliver()},
        // Only the lower-case suffix selects STL; anything else is PLY.
        {"MODEL.STL", &mesh, plyOfTriangleAndSliver()},
        {"bite.obj", &mesh, plyOfTriangleAndSliver()},
        // A point set: no face element in PLY, an empty triangle list in STL.
        {"points.ply", &points, pointsPly},
        {"points.stl", &points, kStlHeader + u32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(saveMeshFile(qpath(dir.file(c.name)), *c.mesh));
        EXPECT_EQ(dir.read(c.name), c.bytes);
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{c.name});  // no temporary file left behind
    }
}

TEST(MeshFileWriter, ReplacesAnExistingFileAndLeavesOtherFilesAlone) {
    TempDir dir;
    dir.write("tray.stl", "previous export");
    dir.write("tray.tmp", "the user's own file");
    ASSERT_TRUE(saveMeshFile(qpath(dir.file("tray.stl")), triangleAndSliver()));
    EXPECT_EQ(dir.read("tray.stl"), stlOfTriangleAndSliver());
    EXPECT_EQ(dir.read("tray.tmp"), "the user's own file");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"tray.stl", "tray.tmp"}));
}

TEST(MeshFileWriter, RefusesMeshesItCannotWriteAndKeepsThePreviousFile) {
    Mesh empty;
    Mesh pastTheEnd = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}});
    Mesh negative = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Mesh notANumber = fixtures::makeMesh({{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {{0, 1, 2}});
    Mesh infinite = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, -inf, 0}}, {{0, 1, 2}});
    // A point set goes out as its vertices alone, so one that is not a number is refused as well.
    Mesh unusedNotANumber = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}}, {{0, 1, 2}});
    const struct {
        const char* name;
        const Mesh* mesh;
    } cases[] = {{"no vertices", &empty},        {"index past the vertices", &pastTheEnd},
                 {"negative index", &negative},  {"vertex not a number", &notANumber},
                 {"infinite vertex", &infinite}, {"unused vertex not a number", &unusedNotANumber}};
    for (const auto& c : cases) {
        for (const char* file : {"keep.stl", "keep.ply"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + file);
            TempDir dir;
            dir.write(file, "old");
            EXPECT_FALSE(saveMeshFile(qpath(dir.file(file)), *c.mesh));
            EXPECT_EQ(dir.read(file), "old");
            EXPECT_EQ(filesIn(dir), std::vector<std::string>{file});
        }
    }
}

TEST(MeshFileWriter, FailsWhereItCannotWriteAndKeepsThePreviousFile) {
    const Mesh mesh = triangleAndSliver();
    TempDir dir;
    EXPECT_FALSE(saveMeshFile(qpath(dir.file("no/such/folder/tray.stl")), mesh));
    EXPECT_FALSE(saveMeshFile(QString(), mesh));

    dir.write("tray.stl", "old");
    const std::optional<bool> saved =
        inReadOnlyFolder(dir, [&] { return saveMeshFile(qpath(dir.file("tray.stl")), mesh); });
    if (!saved) GTEST_SKIP() << "cannot give up root's file access here";
    EXPECT_FALSE(*saved);
    EXPECT_EQ(dir.read("tray.stl"), "old");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"tray.stl"});
}

TEST(MeshFileWriter, AWriteThatFailsPartWayIsReportedAndKeepsThePreviousFile) {
    // Files may grow to 4 KiB only; a large export runs into the limit part way through.
    const Mesh large = fixtures::makeGrid(60);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    TempDir dir;
    for (const char* file : {"big.stl", "big.ply"}) {
        SCOPED_TRACE(file);
        dir.write(file, "old");
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = saveMeshFile(qpath(dir.file(file)), large);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(ok);
        EXPECT_EQ(dir.read(file), "old");
    }
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"big.ply", "big.stl"}));
}

// A document saved into a file-size limit (as a full disk stops it) is refused with the system's reason,
// not "Unknown error", and the previous file stays.
TEST(SaveBytes, AWriteCutShortSaysWhyAndKeepsThePreviousFile) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    TempDir dir;
    for (const int size : {64 << 10, 8 << 20}) {
        SCOPED_TRACE(size);
        dir.write("p.3dw", "old");
        const QByteArray bytes(size, 'x');
        QString error;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = saveBytes(qpath(dir.file("p.3dw")), bytes, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.toStdString(), std::strerror(EFBIG));
        EXPECT_EQ(dir.read("p.3dw"), "old");
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"p.3dw"});
    }
}
