// The sample grids that bench_polygonise leaves in the build folder for its Open3D peer
// (open3d_marching_peer.cpp), which links no kernel code: one file per solid and cell size, holding the
// grid and the kernel's own figures for it.
//
//   header, then nx * ny * nz doubles, sample (i, j, k) at index k + nz * (j + ny * i), at
//   origin + (i, j, k) * cell
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace polygonisegrid {

// The folder of the grids under the build folder; the small CI run keeps its own, so that it never
// meets the big grids of a run by hand.
inline std::string folder() {
    return std::string(TAVRO_BENCH_GRID_DIR) + (std::getenv("TAVRO_BENCH_SMALL") ? "/small" : "/full");
}

struct Header {
    char magic[8] = {'T', 'V', 'G', 'R', 'I', 'D', '1', 0};
    std::int64_t n[3] = {0, 0, 0};
    double origin[3] = {0, 0, 0};
    double cell[3] = {0, 0, 0};
    // The kernel's figures at one thread: triangles after the weld, their area, seconds for the cube
    // loop and for the weld.
    std::uint64_t triangles = 0;
    double area = 0;
    double marchSeconds = 0;
    double weldSeconds = 0;

    std::uint64_t samples() const { return std::uint64_t(n[0]) * std::uint64_t(n[1]) * std::uint64_t(n[2]); }
};

inline bool write(const std::string& path, const Header& h, const double* values) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    return std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
           std::fwrite(values, sizeof(double), h.samples(), f.get()) == h.samples();
}

inline bool read(const std::string& path, Header& h, std::vector<double>& values) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f || std::fread(&h, sizeof h, 1, f.get()) != 1 || std::string(h.magic) != "TVGRID1") return false;
    for (std::int64_t c : h.n)
        if (c < 2 || c > 100000) return false;
    values.resize(h.samples());
    return std::fread(values.data(), sizeof(double), values.size(), f.get()) == values.size();
}

}  // namespace polygonisegrid
