#include "MeshKernel/SDF/sdf_render.h"

#include <omp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "MeshKernel/SDF/mc_tables.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"

namespace meshkernel {
namespace {

// Cube corners as (di, dj, dk) from the cube's lowest sample, and the edges as pairs of corners.
constexpr int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                               {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
constexpr int kEdge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Stands in for a sample that is not a number or infinite: far outside, so no vertex comes from it.
constexpr double kNotFinite = 1.0e10;

// Samples nearer the iso value than this are read as lying this far outside. Vertices on their edges then
// stand apart by about this much instead of collapsing onto the sample, which welded two sheets touching
// at a sample into one and left edges of four faces (or of one). Ten times the weld tolerance, so the weld
// keeps them apart; the surface moves by no more than this.
constexpr double kNearIso = 0.0001;

dpoint edgeVertex(double iso, const dpoint& a, const dpoint& b, double va, double vb) {
    if (std::abs(iso - va) < 0.00001) return a;
    if (std::abs(iso - vb) < 0.00001) return b;
    if (std::abs(va - vb) < 0.00001) return a;
    return a + (b - a) * ((iso - va) / (vb - va));
}

bool stopped(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

}  // namespace

Mesh* SDF_Render::toMesh(const SDF_Base* root, const double cell[3], double iso,
                         const std::atomic<bool>* stop) {
    return march_cube_new(root, cell, iso, stop);
}

bool SDF_Render::sampleGrid(const SDF_Base* root, const double cell[3], SDF_Grid& grid,
                            const std::atomic<bool>* stop, const SDF_LipschitzRegion* lipschitz,
                            bool bounded) {
    if (!root || !cell) {
        verbose_printf("SDF grid refused: no node or no cell size\n");
        return false;
    }
    const SDF_Bounds box = root->getBounds();
    std::int64_t n[3];
    for (int a = 0; a < 3; ++a) {
        const double extent = box.size[a] + 0.2;
        if (!(cell[a] > 0.0) || !std::isfinite(cell[a]) || !std::isfinite(box.min[a]) ||
            !std::isfinite(extent) || extent < 0.0) {
            verbose_printf("SDF grid refused: cell size %g or box not usable on axis %d\n", cell[a], a);
            return false;
        }
        // One sample beyond ceil(extent / cell) so that the grid reaches the far side of the box.
        const double count = std::ceil(extent / cell[a]) + 1.0;
        if (count > double(kMaxSamples)) {
            verbose_printf("SDF grid refused: %g samples on axis %d\n", count, a);
            return false;
        }
        n[a] = std::int64_t(count);
        grid.origin[a] = box.min[a] - 0.1;
        grid.cell[a] = cell[a];
    }
    const std::uint64_t samples = std::uint64_t(n[0]) * std::uint64_t(n[1]) * std::uint64_t(n[2]);
    if (double(n[0]) * double(n[1]) * double(n[2]) > double(kMaxSamples) || samples > kMaxSamples) {
        verbose_printf("SDF grid refused: %lld x %lld x %lld samples exceed the budget of %llu\n",
                       (long long)n[0], (long long)n[1], (long long)n[2], (unsigned long long)kMaxSamples);
        return false;
    }
    if (stopped(stop)) {
        verbose_printf("SDF grid sampling stopped\n");
        return false;
    }
    grid.values.reset(new (std::nothrow) double[samples]);
    if (!grid.values) {
        verbose_printf("SDF grid refused: no memory for %llu samples\n", (unsigned long long)samples);
        return false;
    }
    grid.nx = n[0];
    grid.ny = n[1];
    grid.nz = n[2];

    const std::int64_t nx = grid.nx, ny = grid.ny, nz = grid.nz;
    double* values = grid.values.get();
    const dpoint origin = grid.origin, c = grid.cell;
    const auto at = [&](std::int64_t i, std::int64_t j, std::int64_t k) {
        return dpoint(origin[0] + double(i) * c[0], origin[1] + double(j) * c[1],
                      origin[2] + double(k) * c[2]);
    };
    const auto store = [&](std::int64_t i, std::int64_t j, std::int64_t k, double d) {
        // No sample sits on the iso value 0; none that is not a number makes a vertex.
        if (d == 0.0) d = 0.000001;
        if (!std::isfinite(d)) d = kNotFinite;
        values[k + nz * (j + ny * i)] = d;
    };
    // Blocks of 3 x 3 x 3 samples from (3 bi, 3 bj, 3 bk), clipped to the grid; each free thread takes the
    // next slab of three x slices, as the slices below, and the stop flag is read once per slab. n holds
    // the samples per axis.
    const auto eachBlock = [&](const auto& sampleBlock) {
        std::int64_t blocks[3];
        for (int a = 0; a < 3; ++a)
            blocks[a] = (n[a] + 2) / 3;
#pragma omp parallel for schedule(dynamic, 1)
        for (std::int64_t bi = 0; bi < blocks[0]; ++bi) {
            if (stopped(stop)) continue;
            for (std::int64_t bj = 0; bj < blocks[1]; ++bj)
                for (std::int64_t bk = 0; bk < blocks[2]; ++bk) {
                    const std::int64_t lo[3] = {3 * bi, 3 * bj, 3 * bk};
                    std::int64_t hi[3];
                    for (int a = 0; a < 3; ++a)
                        hi[a] = std::min(lo[a] + 2, n[a] - 1);
                    sampleBlock(lo, hi);
                }
        }
    };
    if (bounded && !lipschitz) {
        // A block whose reach (grown by a sample) the root bounds clear of the iso value is stored at that
        // bound: its samples and their neighbours all lie outside, so no cube edge from them changes sign and
        // the cube loop reads only their sign. A block's samples depend on the block alone, so the grid is
        // the same on any thread count.
        eachBlock([&](const std::int64_t(&lo)[3], const std::int64_t(&hi)[3]) {
            const dpoint from = at(lo[0] - 1, lo[1] - 1, lo[2] - 1), to = at(hi[0] + 1, hi[1] + 1, hi[2] + 1);
            SDF_Bounds reach;
            for (int a = 0; a < 3; ++a) {
                reach.min[a] = from[a];
                reach.size[a] = to[a] - from[a];
            }
            const double bound = root->lowerBound(reach);
            const bool clear = bound > kNearIso && std::isfinite(bound);
            for (std::int64_t i = lo[0]; i <= hi[0]; ++i)
                for (std::int64_t j = lo[1]; j <= hi[1]; ++j)
                    for (std::int64_t k = lo[2]; k <= hi[2]; ++k)
                        store(i, j, k, clear ? bound : root->distance(at(i, j, k)));
        });
    } else if (!lipschitz) {
        // An OpenMP loop cannot be left early: once stopped, the remaining slices are skipped. Slices cost
        // very differently (most of the work lies where the pieces are) and a thread may be held up by
        // other programs, so each free thread takes the next slice; every sample lands in its own place,
        // so the grid is the same on any thread count.
#pragma omp parallel for schedule(dynamic, 1)
        for (std::int64_t i = 0; i < nx; ++i) {
            if (stopped(stop)) continue;
            for (std::int64_t j = 0; j < ny; ++j)
                for (std::int64_t k = 0; k < nz; ++k)
                    store(i, j, k, root->distance(at(i, j, k)));
        }
    } else {
        // Each block is measured around its centre sample. A block's samples depend on its centre alone, so
        // the grid is the same on any thread count.
        const double step = std::max({c[0], c[1], c[2]});  // the farthest a sample's axis neighbour lies
        eachBlock([&](const std::int64_t(&lo)[3], const std::int64_t(&hi)[3]) {
            const std::int64_t ci = lo[0] + 1, cj = lo[1] + 1, ck = lo[2] + 1;
            // Samples within reach of a block's samples and their axis neighbours.
            bool vouched =
                ci < nx && cj < ny && ck < nz &&
                (*lipschitz)(at(lo[0] - 1, lo[1] - 1, lo[2] - 1), at(hi[0] + 1, hi[1] + 1, hi[2] + 1));
            double centre = 0.0;
            const dpoint cp = vouched ? at(ci, cj, ck) : dpoint();
            if (vouched) {
                centre = root->distance(cp);
                vouched = std::isfinite(centre);
                store(ci, cj, ck, centre);
            }
            for (std::int64_t i = lo[0]; i <= hi[0]; ++i)
                for (std::int64_t j = lo[1]; j <= hi[1]; ++j)
                    for (std::int64_t k = lo[2]; k <= hi[2]; ++k) {
                        if (vouched && i == ci && j == cj && k == ck) continue;
                        const dpoint p = at(i, j, k);
                        // A bound on the size of this sample's value and of its axis neighbours'.
                        const double clear = std::abs(centre) - len(p - cp);
                        if (vouched && clear - step - kLipschitzSlack > kNearIso) {
                            // The value may be any of its sign and at least this size: no cube
                            // edge from this sample changes sign, so the cube loop never reads it.
                            store(i, j, k, std::copysign(clear, centre));
                        } else {
                            store(i, j, k, root->distance(p));
                        }
                    }
        });
    }
    if (stopped(stop)) {
        verbose_printf("SDF grid sampling stopped\n");
        grid.values.reset();
        return false;
    }
    return true;
}

Mesh* SDF_Render::marchGrid(const SDF_Grid& grid, double iso, const std::atomic<bool>* stop) {
    const std::int64_t nx = grid.nx, ny = grid.ny, nz = grid.nz;
    const int threads = omp_get_max_threads();
    std::vector<std::vector<point>> blocks(static_cast<std::size_t>(threads));
    std::int64_t offset[8];
    for (int c = 0; c < 8; ++c)
        offset[c] = kCorner[c][2] + nz * (kCorner[c][1] + ny * kCorner[c][0]);
#pragma omp parallel num_threads(threads)
    {
        std::vector<point>& soup = blocks[std::size_t(omp_get_thread_num())];
#pragma omp for schedule(static)
        for (std::int64_t i = 0; i < nx - 1; ++i) {
            if (stopped(stop)) continue;
            for (std::int64_t j = 0; j < ny - 1; ++j) {
                // The corners' samples along this row of cubes, at fixed offsets from its first sample.
                const double* row = grid.values.get() + nz * (j + ny * i);
                for (std::int64_t k = 0; k < nz - 1; ++k) {
                    double v[8];
                    int index = 0;
                    for (int c = 0; c < 8; ++c) {
                        v[c] = row[k + offset[c]];
                        if (std::abs(v[c] - iso) < kNearIso) v[c] = iso + kNearIso;
                        if (iso > v[c]) index |= 1 << c;
                    }
                    if (index == 0 || index == 255) continue;
                    const int cut = mc::kEdgeTable[index];
                    dpoint at[12];
                    for (int e = 0; e < 12; ++e) {
                        if (!(cut & (1 << e))) continue;
                        const int ca = kEdge[e][0], cb = kEdge[e][1];
                        const dpoint a(grid.origin[0] + double(i + kCorner[ca][0]) * grid.cell[0],
                                       grid.origin[1] + double(j + kCorner[ca][1]) * grid.cell[1],
                                       grid.origin[2] + double(k + kCorner[ca][2]) * grid.cell[2]);
                        const dpoint b(grid.origin[0] + double(i + kCorner[cb][0]) * grid.cell[0],
                                       grid.origin[1] + double(j + kCorner[cb][1]) * grid.cell[1],
                                       grid.origin[2] + double(k + kCorner[cb][2]) * grid.cell[2]);
                        at[e] = edgeVertex(iso, a, b, v[ca], v[cb]);
                    }
                    for (const signed char* t = mc::kTriTable[index]; *t != -1; ++t) {
                        const dpoint& q = at[int(*t)];
                        soup.emplace_back(float(q[0]), float(q[1]), float(q[2]));
                    }
                }
            }
        }
    }
    if (stopped(stop)) {
        verbose_printf("SDF cube marching stopped\n");
        return nullptr;
    }
    // The blocks in the order of the schedule (ascending x), whatever order the threads finished in.
    std::size_t total = 0;
    for (const auto& b : blocks)
        total += b.size();
    if (total == 0) return nullptr;
    if (total / 3 > std::size_t(INT_MAX / 3)) {
        verbose_printf("SDF soup refused: %zu vertices exceed the index range\n", total);
        return nullptr;
    }
    Mesh* mesh = new Mesh;
    mesh->vertices.reserve(total);
    for (auto& b : blocks) {
        mesh->vertices.insert(mesh->vertices.end(), b.begin(), b.end());
        std::vector<point>().swap(b);
    }
    const int faces = int(total / 3);
    mesh->faces.reserve(std::size_t(faces));
    for (int t = 0; t < faces; ++t)
        mesh->faces.emplace_back(3 * t, 3 * t + 1, 3 * t + 2);
    return mesh;
}

Mesh* SDF_Render::march_cube_new(const SDF_Base* root, const double cell[3], double iso,
                                 const std::atomic<bool>* stop) {
    const TimeMeasure clock;
    clock.print("New march_cube process");
    SDF_Grid grid;
    clock.print("Eval grid");
    if (!sampleGrid(root, cell, grid, stop)) return nullptr;
    clock.printElapsed("Grid evaulated");
    clock.print("Marching cube");
    Mesh* mesh = marchGrid(grid, iso, stop);
    clock.printElapsed("Marching cube evaluated");
    grid.values.reset();
    if (!mesh) return nullptr;
    if (stopped(stop)) {
        delete mesh;
        return nullptr;
    }
    clock.print("Start gluing");
    if (Mesh* welded = glueVertices(mesh, false, true, 0.00001f)) {
        delete mesh;
        mesh = welded;
    }
    clock.printElapsed("Gluing completed");
    return mesh;
}

}  // namespace meshkernel
