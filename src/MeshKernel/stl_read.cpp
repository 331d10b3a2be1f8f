// Binary STL: an 80-byte header, a little-endian 32-bit triangle count and 50 bytes a triangle (normal,
// three corners, attribute word). STL repeats every shared corner, so the corners are welded by exact
// position: sorted by x, then y, then z, and one pass joins each corner to an equal predecessor.
#include <omp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "Mesh.h"
#include "mesh_input.h"
#include "messages.h"

namespace meshkernel {

namespace {

// A corner with its place in the file: 3 x triangle + corner.
struct IndexedPoint {
    float x, y, z;
    int pos;
};

inline bool lessXYZ(const IndexedPoint& a, const IndexedPoint& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

inline bool samePosition(const IndexedPoint& a, const IndexedPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

constexpr std::size_t kTriangleBytes = 50;

// Sorts the n points of `src`, using `spare` (room for n) when that is faster; returns where the sorted
// points are. Large inputs are sample-sorted: splitters drawn from evenly spaced samples cut the points into
// buckets that the threads then sort independently, so the work is shared whatever the coordinates look
// like. Equal points always land in one bucket, which the weld pass relies on.
IndexedPoint* sortPoints(IndexedPoint* src, IndexedPoint* spare, std::size_t n) {
    const int threads = omp_get_max_threads();
    if (n < (std::size_t(1) << 16) || threads < 2) {
        std::sort(src, src + n, lessXYZ);
        return src;
    }
    constexpr std::size_t kBuckets = 1024, kOversample = 32;
    std::vector<IndexedPoint> samples(kBuckets * kOversample);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = src[i * n / samples.size()];
    std::sort(samples.begin(), samples.end(), lessXYZ);
    std::vector<IndexedPoint> splitters(kBuckets - 1);
    for (std::size_t b = 0; b + 1 < kBuckets; ++b)
        splitters[b] = samples[(b + 1) * kOversample];

    std::unique_ptr<std::uint16_t[]> bucketOf(new std::uint16_t[n]);
    std::vector<std::size_t> offsets(std::size_t(threads) * kBuckets, 0);
    std::vector<std::size_t> bucketStart(kBuckets + 1, 0);
#pragma omp parallel num_threads(threads)
    {
        const std::size_t t = std::size_t(omp_get_thread_num()), nt = std::size_t(omp_get_num_threads());
        const std::size_t lo = n * t / nt, hi = n * (t + 1) / nt;
        std::size_t* mine = &offsets[t * kBuckets];
        for (std::size_t i = lo; i < hi; ++i) {
            auto b =
                std::upper_bound(splitters.begin(), splitters.end(), src[i], lessXYZ) - splitters.begin();
            bucketOf[i] = std::uint16_t(b);
            ++mine[b];
        }
#pragma omp barrier
#pragma omp single
        {
            // Counts become write positions: bucket by bucket, within a bucket thread by thread.
            std::size_t running = 0;
            for (std::size_t b = 0; b < kBuckets; ++b) {
                bucketStart[b] = running;
                for (std::size_t u = 0; u < nt; ++u) {
                    std::size_t c = offsets[u * kBuckets + b];
                    offsets[u * kBuckets + b] = running;
                    running += c;
                }
            }
            bucketStart[kBuckets] = running;
        }
        for (std::size_t i = lo; i < hi; ++i)
            spare[mine[bucketOf[i]]++] = src[i];
#pragma omp barrier
#pragma omp for schedule(dynamic, 1)
        for (long b = 0; b < long(kBuckets); ++b)
            std::sort(spare + bucketStart[std::size_t(b)], spare + bucketStart[std::size_t(b) + 1], lessXYZ);
    }
    return spare;
}

bool looksLikeAsciiStl(const unsigned char* header) {
    return startsWithNoCase(std::string_view(reinterpret_cast<const char*>(header), 5), "solid");
}

}  // namespace

bool Mesh::read_stl_binary(MeshInput& in, Mesh* mesh) {
    unsigned char header[80], countBytes[4];
    if (!in.read(header, sizeof header) || !in.read(countBytes, sizeof countBytes)) return false;
    const std::uint32_t n = loadU32(countBytes, kHostBigEndian);
    const std::size_t room = in.remaining() / kTriangleBytes;
    if (n > room) {
        error_printf("The STL header declares %u triangles, but the rest of the file holds only %zu.\n", n,
                     room);
        if (looksLikeAsciiStl(header))
            error_printf("This looks like an ASCII STL file; only binary STL is read.\n");
        return false;
    }
    const std::size_t firstVertex = mesh->vertices.size();
    if (3ull * n > (unsigned long long)INT_MAX || firstVertex + 3ull * n > (unsigned long long)INT_MAX) {
        error_printf("The STL file holds more triangles than a mesh can index.\n");
        return false;
    }
    const std::size_t corners = 3 * std::size_t(n);

    std::unique_ptr<IndexedPoint[]> points(new IndexedPoint[corners]);
    const unsigned char* records = in.current();
    long long firstBad = LLONG_MAX;
#pragma omp parallel for reduction(min : firstBad) if (n > 100000)
    for (long long t = 0; t < (long long)n; ++t) {
        const unsigned char* r = records + std::size_t(t) * kTriangleBytes + 12;
        for (int c = 0; c < 3; ++c) {
            IndexedPoint& p = points[std::size_t(t) * 3 + std::size_t(c)];
            p.x = loadFloat(r + 12 * c, kHostBigEndian);
            p.y = loadFloat(r + 12 * c + 4, kHostBigEndian);
            p.z = loadFloat(r + 12 * c + 8, kHostBigEndian);
            p.pos = int(t * 3 + c);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                firstBad = std::min(firstBad, t);
        }
    }
    in.skip(std::size_t(n) * kTriangleBytes);
    if (firstBad != LLONG_MAX) {
        error_printf("STL triangle %lld has a corner coordinate that is not a finite number.\n", firstBad);
        return false;
    }

    std::unique_ptr<IndexedPoint[]> spare(corners >= (std::size_t(1) << 16) ? new IndexedPoint[corners]
                                                                            : nullptr);
    const IndexedPoint* sorted = corners ? sortPoints(points.get(), spare.get(), corners) : points.get();

    std::unique_ptr<int[]> remap(new int[corners]);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < corners; ++i) {
        if (i == 0 || !samePosition(sorted[i - 1], sorted[i])) {
            mesh->vertices.emplace_back(sorted[i].x, sorted[i].y, sorted[i].z);
            ++kept;
        }
        remap[std::size_t(sorted[i].pos)] = int(firstVertex + kept - 1);
    }
    const std::size_t duplicates = corners - kept;
    verbose_printf("\nPoints Collapsing %f %i-%i\n", kept ? double(duplicates / kept) : -1.0, int(kept),
                   int(duplicates));

    const std::size_t firstFace = mesh->faces.size();
    mesh->faces.resize(firstFace + n);
    Face* faces = mesh->faces.data() + firstFace;
#pragma omp parallel for if (n > 100000)
    for (long long t = 0; t < (long long)n; ++t)
        faces[t] = Face(remap[3 * t], remap[3 * t + 1], remap[3 * t + 2]);
    return true;
}

}  // namespace meshkernel
