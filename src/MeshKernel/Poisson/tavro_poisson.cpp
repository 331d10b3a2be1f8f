// tavro_poisson: screened Poisson surface reconstruction of an oriented point set, file to file.
//
//   tavro_poisson [--depth N] [--boundary B] [--density] -- input.ply output.ply
//
// Reads the positions and normals of input.ply (any PLY flavour, whatever the file is called), runs
// Open3D's screened Poisson reconstruction and writes the triangle mesh to output.ply as binary
// little-endian PLY: float x y z per vertex, with --density also a float "value" holding the sampling
// density there, then the triangles. Depth 1 to 16 (default 8); boundary 1 free, 2 Dirichlet, 3 Neumann
// (default 3) is accepted for the caller's sake, but Open3D fixes its boundary condition itself.
//
// Exit status: 0 written, 1 bad arguments, 2 the input cannot be read or holds no usable oriented point,
// 3 the reconstruction failed or gave no triangle, 4 the output cannot be written (nothing is left at the
// output path then). Messages go to standard error. meshkernel::poissonReconstruction starts this program;
// it lives in its own executable because Open3D brings its own copies of libraries the application uses.
#include <omp.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>
#include <open3d/io/PointCloudIO.h>
#include <open3d/utility/Logging.h>

namespace {

static_assert(std::endian::native == std::endian::little, "the output is written as little-endian PLY");

enum Status { kOk = 0, kBadArguments = 1, kBadInput = 2, kNoSurface = 3, kWriteFailed = 4 };

struct Options {
    int depth = 8;
    int boundary = 3;
    bool density = false;
    std::string input;
    std::string output;
};

bool parseInt(std::string_view text, int low, int high, int& value) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// Options come before "--" and the two paths after it, so a path that starts with "-" stays a path.
bool parseArguments(int argc, char** argv, Options& o) {
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--density") {
            o.density = true;
        } else if (a == "--depth" && i + 1 < argc) {
            if (!parseInt(argv[++i], 1, 16, o.depth)) return false;
        } else if (a == "--boundary" && i + 1 < argc) {
            if (!parseInt(argv[++i], 1, 3, o.boundary)) return false;
        } else {
            return false;
        }
    }
    if (argc - i != 3) return false;
    o.input = argv[i + 1];
    o.output = argv[i + 2];
    return !o.input.empty() && !o.output.empty();
}

// Keeps the points whose position and normal are finite: a single NaN would spoil the bounding cube the
// solver's octree is built in.
std::size_t dropNonFinitePoints(open3d::geometry::PointCloud& cloud) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cloud.points_.size(); ++i) {
        if (!cloud.points_[i].allFinite() || !cloud.normals_[i].allFinite()) continue;
        cloud.points_[kept] = cloud.points_[i];
        cloud.normals_[kept] = cloud.normals_[i];
        ++kept;
    }
    std::size_t dropped = cloud.points_.size() - kept;
    cloud.points_.resize(kept);
    cloud.normals_.resize(kept);
    cloud.colors_.clear();
    return dropped;
}

class PlyWriter {
public:
    explicit PlyWriter(const std::string& path) : path_(path), f_(std::fopen(path.c_str(), "wb")) {}
    // A writer dropped before finish (an exception on the way) leaves no partial file either.
    ~PlyWriter() {
        if (!f_) return;
        std::fclose(f_);
        std::remove(path_.c_str());
    }
    PlyWriter(const PlyWriter&) = delete;
    PlyWriter& operator=(const PlyWriter&) = delete;

    bool opened() const { return f_ != nullptr; }
    int error() const { return error_; }
    void put(const void* p, std::size_t n) {
        if (error_ == 0 && std::fwrite(p, 1, n, f_) != n) error_ = errno ? errno : EIO;
    }
    // Closes the file; a failed write or close removes it, so no partial mesh is left behind.
    bool finish() {
        if (std::fclose(f_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
        f_ = nullptr;
        if (error_ == 0) return true;
        std::remove(path_.c_str());
        return false;
    }

private:
    std::string path_;
    std::FILE* f_;
    int error_ = 0;
};

// Returns 0 or the errno of the first failure.
int writeMesh(const std::string& path, const open3d::geometry::TriangleMesh& mesh,
              const std::vector<double>* density) {
    PlyWriter w(path);
    if (!w.opened()) return errno ? errno : EIO;
    std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                         std::to_string(mesh.vertices_.size()) +
                         "\nproperty float x\nproperty float y\nproperty float z\n";
    if (density) header += "property float value\n";
    header += "element face " + std::to_string(mesh.triangles_.size()) +
              "\nproperty list uchar int vertex_indices\nend_header\n";
    w.put(header.data(), header.size());
    // The body is laid out in memory and written at once: a write call for every number took a tenth of a
    // second for a scan-sized surface.
    const std::size_t vertexBytes = (density ? 4 : 3) * sizeof(float);
    const std::size_t faceBytes = 1 + 3 * sizeof(std::int32_t);
    std::vector<unsigned char> body(mesh.vertices_.size() * vertexBytes + mesh.triangles_.size() * faceBytes);
    unsigned char* at = body.data();
    auto put = [&at](const void* p, std::size_t n) {
        std::memcpy(at, p, n);
        at += n;
    };
    for (std::size_t i = 0; i < mesh.vertices_.size(); ++i) {
        const float v[4] = {float(mesh.vertices_[i][0]), float(mesh.vertices_[i][1]),
                            float(mesh.vertices_[i][2]), density ? float((*density)[i]) : 0.0f};
        put(v, vertexBytes);
    }
    for (const Eigen::Vector3i& t : mesh.triangles_) {
        const unsigned char three = 3;
        const std::int32_t idx[3] = {t[0], t[1], t[2]};
        put(&three, 1);
        put(idx, sizeof idx);
    }
    w.put(body.data(), body.size());
    w.finish();
    return w.error();
}

int run(const Options& o) {
    open3d::geometry::PointCloud cloud;
    // The format is given, not guessed from the name: callers may pick any file name.
    if (!open3d::io::ReadPointCloud(o.input, cloud, open3d::io::ReadPointCloudOption("ply"))) {
        std::fprintf(stderr, "tavro_poisson: cannot read the point set \"%s\"\n", o.input.c_str());
        return kBadInput;
    }
    if (!cloud.HasNormals()) {
        std::fprintf(stderr, "tavro_poisson: \"%s\" holds no oriented point\n", o.input.c_str());
        return kBadInput;
    }
    if (std::size_t dropped = dropNonFinitePoints(cloud))
        std::fprintf(stderr, "tavro_poisson: %zu points with a non-finite position or normal ignored\n",
                     dropped);
    if (cloud.points_.empty()) {
        std::fprintf(stderr, "tavro_poisson: \"%s\" holds no usable oriented point\n", o.input.c_str());
        return kBadInput;
    }

    // Width is ignored when a depth is given; scale 1.1 and iso-vertices placed without a linear fit are
    // the reconstruction's usual settings. The thread count is given, never -1: letting Open3D choose
    // made a 200 k point run here take minutes instead of seconds, and the solver gains little beyond
    // 8 threads while it slows down badly once its threads outnumber the free cores.
    const int threads = std::clamp(omp_get_max_threads(), 1, 8);
    auto [mesh, density] = open3d::geometry::TriangleMesh::CreateFromPointCloudPoisson(
        cloud, static_cast<std::size_t>(o.depth), 0.0f, 1.1f, false, threads);
    if (!mesh || mesh->triangles_.empty()) {
        std::fprintf(stderr, "tavro_poisson: the reconstruction of \"%s\" gave no surface\n",
                     o.input.c_str());
        return kNoSurface;
    }
    if (o.density && density.size() != mesh->vertices_.size()) {
        std::fprintf(stderr, "tavro_poisson: the reconstruction gave no density per vertex\n");
        return kNoSurface;
    }
    if (int error = writeMesh(o.output, *mesh, o.density ? &density : nullptr)) {
        std::fprintf(stderr, "tavro_poisson: cannot write \"%s\": %s\n", o.output.c_str(),
                     std::strerror(error));
        return kWriteFailed;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArguments(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: tavro_poisson [--depth 1..16] [--boundary 1..3] [--density] -- input.ply "
                     "output.ply\n");
        return kBadArguments;
    }
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    try {
        return run(o);
    } catch (const std::exception& e) {
        // Open3D reports some failures (running out of memory among them) by throwing.
        std::fprintf(stderr, "tavro_poisson: %s\n", e.what());
        return kNoSurface;
    }
}
