// Binary STL: an 80-byte header, a little-endian 32-bit triangle count and 50 bytes a triangle (normal,
// three corners, attribute word). STL repeats every shared corner, so the corners are welded by exact
// position: sorted by x, then y, then z, and one pass joins each corner to an equal predecessor.
//
// Large scans are sample-sorted straight from the file's bytes: splitters drawn from evenly spaced corners
// cut the corners into buckets, the threads scatter the corners into their buckets and sort each bucket on
// its own. Equal corners always share a bucket, so the weld runs bucket by bucket too and writes the face
// indices directly. Fresh memory is a main cost on large files, hence no copy of the corners besides the
// sorted one.
#include <omp.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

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

// The corners of the triangle records, decoded on demand.
struct StlCorners {
    const unsigned char* records;
    std::size_t count;  // 3 x triangles

    IndexedPoint operator[](std::size_t i) const {
        const unsigned char* p = records + (i / 3) * kTriangleBytes + 12 + (i % 3) * 12;
        return {loadFloat(p, kHostBigEndian), loadFloat(p + 4, kHostBigEndian),
                loadFloat(p + 8, kHostBigEndian), int(i)};
    }
};

inline bool finite(const IndexedPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The x, y, z order as integers, so that finding a corner's bucket needs no branches: each float's bits
// made monotonic, with -0 and +0 as one value, as they compare equal.
struct SortKey {
    std::uint64_t xy;
    std::uint32_t z;
};

inline std::uint32_t orderedBits(float f) {
    std::uint32_t u = f == 0.0f ? 0u : std::bit_cast<std::uint32_t>(f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

inline SortKey sortKey(const IndexedPoint& p) {
    return {(std::uint64_t(orderedBits(p.x)) << 32) | orderedBits(p.y), orderedBits(p.z)};
}

// How many of the 2^k - 1 sorted splitters are not greater than the key: the key's bucket.
inline std::size_t bucketFor(const SortKey& k, const SortKey* splitters, std::size_t count) {
    std::size_t idx = 0;
    for (std::size_t step = (count + 1) / 2; step > 0; step /= 2) {
        const SortKey& s = splitters[idx + step - 1];
        const bool notGreater = (s.xy < k.xy) | ((s.xy == k.xy) & (s.z <= k.z));
        idx += notGreater ? step : 0;
    }
    return idx;
}

// The distinct positions among the sorted corners [s0, s1).
std::size_t distinctPositions(const IndexedPoint* sorted, std::size_t s0, std::size_t s1) {
    std::size_t d = 0;
    for (std::size_t i = s0; i < s1; ++i)
        d += i == s0 || !samePosition(sorted[i - 1], sorted[i]);
    return d;
}

// The corners sorted into `out`, cut into buckets: bucket b is [start[b], start[b + 1]) and holds
// distinct[b] distinct positions. False when a corner is not finite; `firstBad` is then its triangle.
// `sideJob` runs on one thread while the others sort (when all corners are finite), so that the serial
// filling of a large array hides behind the sorting. The corners are counted and scattered in chunks that
// the threads take as they come, so that a thread the system holds up does not hold up the others.
template <class SideJob>
bool sortCorners(const StlCorners& corners, IndexedPoint* out, std::vector<std::size_t>& start,
                 std::vector<std::size_t>& distinct, std::size_t& firstBad, SideJob sideJob) {
    const std::size_t n = corners.count;
    const int threads = omp_get_max_threads();
    firstBad = SIZE_MAX;
    if (n < (std::size_t(1) << 16) || threads < 2) {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = corners[i];
            if (!finite(out[i])) {
                firstBad = i / 3;
                return false;
            }
        }
        std::sort(out, out + n, lessXYZ);
        start = {0, n};
        distinct = {distinctPositions(out, 0, n)};
        sideJob();
        return true;
    }

    constexpr std::size_t kBuckets = 1024, kOversample = 32;
    std::vector<IndexedPoint> samples;
    for (std::size_t i = 0; i < kBuckets * kOversample; ++i) {
        IndexedPoint p = corners[i * n / (kBuckets * kOversample)];
        if (finite(p)) samples.push_back(p);
    }
    std::sort(samples.begin(), samples.end(), lessXYZ);
    if (samples.empty()) samples.push_back({0, 0, 0, 0});
    std::vector<SortKey> splitters(kBuckets - 1);
    for (std::size_t b = 1; b < kBuckets; ++b)
        splitters[b - 1] = sortKey(samples[b * samples.size() / kBuckets]);
    auto bucketOf = [&](const IndexedPoint& p) {
        return bucketFor(sortKey(p), splitters.data(), splitters.size());
    };

    const std::size_t chunks = std::min<std::size_t>(128, std::size_t(threads) * 8);
    std::vector<std::uint32_t> offsets(chunks * kBuckets, 0);  // corners fit in int
    std::vector<std::size_t> bad(chunks, SIZE_MAX);
    std::unique_ptr<std::uint16_t[]> bucketOfCorner(new std::uint16_t[n]);
    start.assign(kBuckets + 1, 0);
    distinct.assign(kBuckets, 0);
    bool allFinite = true;
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(dynamic, 1)
        for (long c = 0; c < long(chunks); ++c) {
            std::uint32_t* mine = &offsets[std::size_t(c) * kBuckets];
            for (std::size_t i = n * std::size_t(c) / chunks; i < n * std::size_t(c + 1) / chunks; ++i) {
                IndexedPoint p = corners[i];
                std::size_t b = 0;
                if (finite(p))
                    b = bucketOf(p);
                else if (bad[std::size_t(c)] == SIZE_MAX)
                    bad[std::size_t(c)] = i / 3;
                bucketOfCorner[i] = std::uint16_t(b);
                ++mine[b];
            }
        }
#pragma omp single
        {
            // Counts become write positions: bucket by bucket, within a bucket chunk by chunk.
            std::size_t running = 0;
            for (std::size_t b = 0; b < kBuckets; ++b) {
                start[b] = running;
                for (std::size_t c = 0; c < chunks; ++c) {
                    std::uint32_t count = offsets[c * kBuckets + b];
                    offsets[c * kBuckets + b] = std::uint32_t(running);
                    running += count;
                }
            }
            start[kBuckets] = running;
            for (std::size_t c = 0; c < chunks; ++c)
                firstBad = std::min(firstBad, bad[c]);
            allFinite = firstBad == SIZE_MAX;
        }
        if (allFinite) {
#pragma omp for schedule(dynamic, 1)
            for (long c = 0; c < long(chunks); ++c) {
                std::uint32_t* mine = &offsets[std::size_t(c) * kBuckets];
                for (std::size_t i = n * std::size_t(c) / chunks; i < n * std::size_t(c + 1) / chunks; ++i)
                    out[mine[bucketOfCorner[i]]++] = corners[i];
            }
#pragma omp single nowait
            sideJob();
#pragma omp for schedule(dynamic, 1)
            for (long b = 0; b < long(kBuckets); ++b) {
                const std::size_t s0 = start[std::size_t(b)], s1 = start[std::size_t(b) + 1];
                std::sort(out + s0, out + s1, lessXYZ);
                distinct[std::size_t(b)] = distinctPositions(out, s0, s1);
            }
        }
    }
    return allFinite;
}

bool looksLikeAsciiStl(const unsigned char* header) {
    return startsWithNoCase(std::string_view(reinterpret_cast<const char*>(header), 5), "solid");
}

}  // namespace

bool Mesh::read_stl_binary(MeshInput& in, Mesh* mesh) {
    unsigned char header[80], countBytes[4];
    if (!in.read(header, sizeof header) || !in.read(countBytes, sizeof countBytes)) {
        error_printf(
            "This is not a binary STL file: it is shorter than the 84 bytes of a binary STL header.\n");
        return false;
    }
    const std::uint32_t n = loadU32(countBytes, kHostBigEndian);
    const std::size_t room = in.remaining() / kTriangleBytes;
    // What the user can act on comes first; the header's numbers follow as the technical reason.
    if (n > room) {
        if (!looksLikeAsciiStl(header)) {
            error_printf(
                "The STL file is damaged: its header declares %u triangles, but the rest of the file "
                "holds only %zu.\n",
                n, room);
            return false;
        }
        error_printf(
            "This is not a binary STL file: it looks like an ASCII STL file, and only binary STL is "
            "read.\n");
        error_printf("The STL header declares %u triangles, but the rest of the file holds only %zu.\n", n,
                     room);
        return false;
    }
    const std::size_t firstVertex = mesh->vertices.size();
    if (3ull * n > (unsigned long long)INT_MAX || firstVertex + 3ull * n > (unsigned long long)INT_MAX) {
        error_printf("The STL file holds more triangles than a mesh can index.\n");
        return false;
    }
    const StlCorners corners{in.current(), 3 * std::size_t(n)};
    in.skip(std::size_t(n) * kTriangleBytes);

    std::unique_ptr<IndexedPoint[]> sorted(new IndexedPoint[corners.count]);
    std::vector<std::size_t> start, distinct;
    std::size_t firstBad = 0;
    const std::size_t firstFace = mesh->faces.size();
    auto growFaces = [&] { mesh->faces.resize(firstFace + n); };
    if (!sortCorners(corners, sorted.get(), start, distinct, firstBad, growFaces)) {
        error_printf("STL triangle %zu has a corner coordinate that is not a finite number.\n", firstBad);
        return false;
    }

    // Where each bucket's new vertices start; then the vertices and the faces' indices, bucket by bucket.
    const long buckets = long(distinct.size());
    std::vector<std::size_t> firstNew(std::size_t(buckets) + 1, 0);
    for (long b = 0; b < buckets; ++b)
        firstNew[std::size_t(b) + 1] = firstNew[std::size_t(b)] + distinct[std::size_t(b)];
    const std::size_t kept = firstNew[std::size_t(buckets)];
    const bool parallel = buckets > 1;

    mesh->vertices.resize(firstVertex + kept);
    point* vertices = mesh->vertices.data() + firstVertex;
    Face* faces = mesh->faces.data() + firstFace;
#pragma omp parallel for schedule(dynamic, 4) if (parallel)
    for (long b = 0; b < buckets; ++b) {
        const std::size_t s0 = start[std::size_t(b)], s1 = start[std::size_t(b) + 1];
        std::size_t v = firstNew[std::size_t(b)];
        for (std::size_t i = s0; i < s1; ++i) {
            const IndexedPoint& p = sorted[i];
            if (i == s0 || !samePosition(sorted[i - 1], p)) {
                if (i != s0) ++v;
                vertices[v] = point(p.x, p.y, p.z);
            }
            faces[p.pos / 3][std::size_t(p.pos % 3)] = int(firstVertex + v);
        }
    }

    const std::size_t duplicates = corners.count - kept;
    verbose_printf("\nPoints Collapsing %f %i-%i\n", kept ? double(duplicates) / double(kept) : -1.0,
                   int(kept), int(duplicates));
    return true;
}

}  // namespace meshkernel
