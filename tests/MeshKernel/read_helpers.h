// Helpers of the mesh reader tests: byte builders for binary fixtures, temporary files, reading from
// memory, and captured error lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace readtest {

using meshkernel::Mesh;
using meshkernel::point;

// Little- or big-endian bytes appended to a string.
struct Bytes {
    std::string s;
    bool big = false;

    Bytes& raw(const void* p, std::size_t n) {
        const char* c = static_cast<const char*>(p);
        if (big && n > 1) {
            for (std::size_t i = n; i-- > 0;)
                s += c[i];
        } else {
            s.append(c, n);
        }
        return *this;
    }
    Bytes& text(const std::string& t) {
        s += t;
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& pt(const point& p) { return f32(p[0]).f32(p[1]).f32(p[2]); }
};

using Triangle = std::array<point, 3>;

// A binary STL of the triangles; `count` overrides the header's triangle count when not negative.
inline std::string stlBytes(const std::vector<Triangle>& tris, const std::string& header = "binary",
                            long long count = -1) {
    Bytes b;
    std::string h = header;
    h.resize(80, ' ');
    b.text(h).u32(std::uint32_t(count >= 0 ? count : (long long)tris.size()));
    for (const Triangle& t : tris)
        b.pt(point(0, 0, 1)).pt(t[0]).pt(t[1]).pt(t[2]).u16(0);
    return b.s;
}

// The reading behind Mesh::read_file, from memory.
inline bool readBytes(const std::string& bytes, Mesh& mesh, bool stlByName = false) {
    meshkernel::MeshInput in;
    in.openMemory(bytes.data(), bytes.size());
    return meshkernel::readMeshInput(in, "test", stlByName, &mesh);
}

// A folder of its own for each test program run, removed at exit.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tavro_read_tests_" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::filesystem::path& tempDir() {
    static TempDir dir;
    return dir.path;
}

// Names are bytes (UTF-8) on this platform.
inline std::string writeTemp(const std::string& name, const std::string& bytes) {
    std::string p = (tempDir() / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

inline std::string dataPath(const std::string& name) {
    return std::string(TAVRO_TEST_DATA) + "/" + name;
}

// Reader tests run with progress messages off and capture the error lines.
class ReadTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = meshkernel::messages_enabled();
        meshkernel::enable_messages(false);
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        meshkernel::enable_messages(saved_);
    }
    // What was printed since the start or the last call.
    std::string errors() {
        std::string printed = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return printed;
    }

    // The bytes fail to read, printing `message` among the error lines.
    void expectRefused(const std::string& bytes, const std::string& message, const std::string& what,
                       bool stlByName = false) {
        errors();
        Mesh m;
        EXPECT_FALSE(readBytes(bytes, m, stlByName)) << what;
        std::string printed = errors();
        EXPECT_NE(printed.find(message), std::string::npos) << what << " printed " << printed;
        EXPECT_NE(printed.find("Error reading file [test]"), std::string::npos) << what;
    }

private:
    bool saved_ = true;
};

// The positions of each face's corners, for comparing meshes independently of vertex order.
inline std::vector<Triangle> cornerPositions(const Mesh& m) {
    std::vector<Triangle> out;
    for (const Mesh::Face& f : m.faces)
        out.push_back({m.vertices[f[0]], m.vertices[f[1]], m.vertices[f[2]]});
    return out;
}

}  // namespace readtest
