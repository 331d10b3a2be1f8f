// Generated data for the benchmarks.
#pragma once

#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "MeshKernel/Mesh.h"

namespace benchdata {

// The big size for real measurements, the small one when CI only checks that the benchmark runs.
inline long size(long big, long small) {
    return std::getenv("TAVRO_BENCH_SMALL") ? small : big;
}

// The OpenMP team sizes a parallel stage runs with: 1, 2, 4, 8 (those below the core count) and every
// core; at small size only 1 and every core.
inline std::vector<int> threadCounts() {
    const int all = int(std::thread::hardware_concurrency());
    if (std::getenv("TAVRO_BENCH_SMALL")) return all > 1 ? std::vector<int>{1, all} : std::vector<int>{1};
    std::vector<int> counts;
    for (int t : {1, 2, 4, 8})
        if (t < all) counts.push_back(t);
    counts.push_back(all);
    return counts;
}

// The process's peak resident set so far, in MiB.
inline double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

inline std::vector<meshkernel::point> randomPoints(long n, unsigned seed = 1) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-50.0f, 50.0f);
    std::vector<meshkernel::point> p(static_cast<std::size_t>(n));
    for (auto& q : p)
        q = meshkernel::point(u(gen), u(gen), u(gen));
    return p;
}

// A wavy height field of about n vertices over a 100 x 100 square, like a scanned arch surface:
// smooth, with features on several scales. Faces face +z.
inline meshkernel::Mesh wavySurface(long n) {
    int side = std::max(2, int(std::sqrt(double(n))));
    meshkernel::Mesh m;
    m.vertices.reserve(std::size_t(side) * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            float x = 100.0f * i / (side - 1), y = 100.0f * j / (side - 1);
            float z = 4.0f * std::sin(x * 0.11f) * std::cos(y * 0.07f) + 0.5f * std::sin(x * 0.9f + y * 1.3f);
            m.vertices.emplace_back(x, y, z);
        }
    m.faces.reserve(std::size_t(side - 1) * (side - 1) * 2);
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            int a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}

// A closed solid of about n triangles: wavySurface on top of a flat base at z = -10 over the same
// square, joined by vertical walls, like a trimmed arch model on its base. Sharp rims, outward faces.
inline meshkernel::Mesh wavySolid(long n) {
    const int side = std::max(2, int(std::sqrt(double(n) / 4.0)) + 1);
    meshkernel::Mesh m = wavySurface(long(side) * side);
    const int top = int(m.vertices.size()), topFaces = int(m.faces.size());
    m.vertices.reserve(2 * std::size_t(top));
    for (int i = 0; i < top; ++i)
        m.vertices.emplace_back(m.vertices[i][0], m.vertices[i][1], -10.0f);
    for (int f = 0; f < topFaces; ++f) {
        const meshkernel::Mesh::Face t = m.faces[f];
        m.faces.push_back({t[0] + top, t[2] + top, t[1] + top});
    }
    // The rim, counter-clockwise seen from +z.
    std::vector<int> rim;
    for (int i = 0; i + 1 < side; ++i)
        rim.push_back(i);
    for (int j = 0; j + 1 < side; ++j)
        rim.push_back(j * side + side - 1);
    for (int i = side - 1; i > 0; --i)
        rim.push_back((side - 1) * side + i);
    for (int j = side - 1; j > 0; --j)
        rim.push_back(j * side);
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const int a = rim[k], b = rim[(k + 1) % rim.size()];
        m.faces.push_back({a + top, b + top, b});
        m.faces.push_back({a + top, b, a});
    }
    return m;
}

}  // namespace benchdata
