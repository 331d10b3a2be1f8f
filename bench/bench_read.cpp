// Reading mesh files: a binary STL (read and welded) and a binary PLY of about 2 M triangles through
// Mesh::read_file, each beside a plain sequential read of the same file (fread into a buffer) as the
// limit. The files are written here, byte by byte, into a temporary folder that is removed at the end.
// TAVRO_BENCH_SMALL=1 uses about 2 000 triangles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// Copies the value as it lies in memory, so numbers go out in the machine's byte order. Both
// formats written here are little endian, which the machine must match.
void append(std::string& out, const void* p, std::size_t n) {
    out.append(static_cast<const char*>(p), n);
}

// An 80-byte header, a 4-byte count, then 50 bytes per triangle (12 normal, 36 corners, 2
// attribute): 2 000 000 triangles make 84 + 100 000 000 bytes. The blank header cannot be taken
// for the word solid that opens a text STL.
std::string stlBytes(const Mesh& m) {
    std::string out(80, ' ');
    std::uint32_t n = std::uint32_t(m.faces.size());
    append(out, &n, 4);
    const float normal[3] = {0, 0, 1};
    const std::uint16_t attribute = 0;
    for (const Mesh::Face& f : m.faces) {
        append(out, normal, 12);
        // Corners are written out for each triangle, so a vertex shared by several faces is
        // repeated; this is what the reader has to weld.
        for (int j = 0; j < 3; ++j)
            append(out, m.vertices[f[j]].data(), 12);
        append(out, &attribute, 2);
    }
    return out;
}

std::string plyBytes(const Mesh& m) {
    std::string out =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(m.vertices.size()) +
        "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
        std::to_string(m.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    // Copies the whole vertex array at once, which needs a point to be exactly three packed
    // floats, as the header declares.
    append(out, m.vertices.data(), m.vertices.size() * 12);
    for (const Mesh::Face& f : m.faces) {
        // Each face takes 13 bytes: the uchar corner count, then three 4-byte indices.
        out += char(3);
        append(out, f.data(), 12);
    }
    return out;
}

struct BenchFiles {
    // Must stay ahead of stl and ply, whose initialisers use it. The process id keeps simultaneous
    // runs in separate folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavro_bench_read_" + std::to_string(::getpid()));
    std::string stl = (dir / "surface.stl").string();
    std::string ply = (dir / "surface.ply").string();
    std::size_t stlSize = 0, plySize = 0, triangles = 0;

    BenchFiles() {
        std::filesystem::create_directories(dir);
        // 2 (side - 1)^2 triangles: side 1001 gives 2 M, side 32 about 2 000.
        long side = benchdata::size(1001, 32);
        Mesh m = benchdata::wavySurface(side * side);
        triangles = m.faces.size();
        stlSize = write(stl, stlBytes(m));
        plySize = write(ply, plyBytes(m));
    }
    ~BenchFiles() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Returns the intended length; plainRead compares its own count with it, so an incomplete file
    // shows up there.
    static std::size_t write(const std::string& path, const std::string& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return bytes.size();
    }
};

const BenchFiles* g_files = nullptr;

// Rates over wall-clock time (the reader runs parallel loops): MB/s and triangles/s.
void setRates(benchmark::State& state, std::size_t bytes) {
    state.counters["MB"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] =
        benchmark::Counter(double(g_files->triangles), benchmark::Counter::kIsIterationInvariantRate);
}

void readThroughKernel(benchmark::State& state, const std::string& path, std::size_t bytes) {
    for (auto _ : state) {
        Mesh m;
        // The face count must equal that of the mesh the file was made from, so a read that loses
        // triangles ends the run instead of giving a rate.
        if (!Mesh::read_file(path.c_str(), &m) || m.faces.size() != g_files->triangles) {
            state.SkipWithError("the file did not read back");
            break;
        }
        benchmark::DoNotOptimize(m.faces.data());
    }
    setRates(state, bytes);
}

// The limit: the same bytes read sequentially into a buffer that is already there.
void plainRead(benchmark::State& state, const std::string& path, std::size_t bytes) {
    std::unique_ptr<char[]> buffer(new char[bytes + 1]);
    // Touches the whole buffer before timing, so that the first read does not pay for the system
    // mapping its pages.
    std::memset(buffer.get(), 0, bytes + 1);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // Asks for one byte more than expected, so a file that is too long is noticed too: with
        // bytes = 100, a longer file gives 101 and fails the test below. A file that does not open
        // counts as 0.
        std::size_t got = f ? std::fread(buffer.get(), 1, bytes + 1, f) : 0;
        if (f) std::fclose(f);
        if (got != bytes) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    setRates(state, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    BenchFiles files;
    g_files = &files;
    using Run = void (*)(benchmark::State&, const std::string&, std::size_t);
    // path is a reference into files, which therefore has to outlive this table.
    const struct {
        const char* name;
        Run run;
        const std::string& path;
        std::size_t bytes;
    } runs[] = {
        {"ReadStlWelded", readThroughKernel, files.stl, files.stlSize},
        {"PlainReadStl", plainRead, files.stl, files.stlSize},
        {"ReadPly", readThroughKernel, files.ply, files.plySize},
        {"PlainReadPly", plainRead, files.ply, files.plySize},
    };
    for (const auto& r : runs)
        benchmark::RegisterBenchmark(r.name, r.run, r.path, r.bytes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    // Runs what is registered by now, so the loop above has to come first. The folder is removed
    // only when files goes out of scope at the return.
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
