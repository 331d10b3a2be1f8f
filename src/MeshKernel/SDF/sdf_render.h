// Marching cubes over a signed-distance tree (sdf_entities.h).
//
//   SDF_Render().toMesh(root, cell, iso)
//       samples the root on a regular grid over its box (grown by 0.1 on every side; ceil(extent / cell) + 1
//       samples per axis, so that the grid reaches the far side), extracts the iso surface cube by cube and
//       welds the soup at 1e-5. A new mesh owned by the caller, wound outward (away from negative
//       values), or null when no triangle results.
//   march_cube_new(root, cell, iso)  the same; toMesh forwards to it.
//   An optional stop flag (any thread may set it) is read once per x slice of either loop and before the
//   weld; once it is set, the call returns null (sampleGrid false) without finishing. When it is never
//   set the output is the same as without it.
//
// Samples that are exactly 0 are stored as 1e-6, samples that are not finite as a large positive value
// (outside), so no vertex is made from them. The cube loop reads a sample within 1e-4 of the iso value as
// lying 1e-4 outside, so that no vertex collapses onto a sample and surfaces touching there stay apart.
// Refused with a verbose line and null: a null root, cell sizes or a box that are not finite and
// positive, and a grid of more than kMaxSamples samples (4 GB).
//
// sampleGrid may be told where the root's values change no faster than its points move (an
// SDF_LipschitzRegion: true when, over the box from lo to hi, any two values the root gives differ by at most
// the distance between their points plus kLipschitzSlack). In each block of 3 x 3 x 3 samples whose reach
// (the block grown by a sample) it vouches for, only the centre is measured where that bounds a sample and
// its axis neighbours clear of 0: such a sample is stored with its sign and that bound. No cube edge from it
// changes sign, so the cube loop at iso 0 gives the same soup as from the full grid. The stop flag is then
// read once per slab of three x slices.
//
// Without a region test, sampleGrid may be told to ask the root for a lower bound of its values over
// each block of 3 x 3 x 3 samples grown by a sample (SDF_Base::lowerBound): a block bounded above 1e-4
// is stored at that bound without measuring it. Its samples and their neighbours then all read as
// outside, so the cube loop at iso 0 gives the same soup as from the full grid wherever the bounds hold
// (at another iso a stored bound may read on the wrong side of it).
//
// Both loops run on OpenMP threads over ascending x blocks (static schedule); the blocks are joined in
// that order, so the mesh is the same on any thread count. The tree is only read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"

namespace meshkernel {

// The sampled grid: sample (i, j, k) at origin + (i, j, k) * cell, stored at k + nz * (j + ny * i).
struct SDF_Grid {
    dpoint origin;
    dpoint cell;
    std::int64_t nx = 0, ny = 0, nz = 0;
    std::unique_ptr<double[]> values;

    std::uint64_t sampleCount() const { return std::uint64_t(nx) * std::uint64_t(ny) * std::uint64_t(nz); }
};

using SDF_LipschitzRegion = std::function<bool(const dpoint& lo, const dpoint& hi)>;
constexpr double kLipschitzSlack = 0.001;

class SDF_Render {
public:
    // The sample budget: 4 GB of doubles.
    static constexpr std::uint64_t kMaxSamples = (std::uint64_t(4) << 30) / sizeof(double);

    Mesh* toMesh(const SDF_Base* root, const double cell[3], double iso,
                 const std::atomic<bool>* stop = nullptr);
    Mesh* march_cube_new(const SDF_Base* root, const double cell[3], double iso,
                         const std::atomic<bool>* stop = nullptr);

    // The steps of march_cube_new, without its messages: sampling (false, with a verbose line, when the
    // grid is refused or the stop flag set) and the cube loop, which gives the unwelded soup (face t = 3t,
    // 3t + 1, 3t + 2) or null when no triangle results or the stop flag is set.
    static bool sampleGrid(const SDF_Base* root, const double cell[3], SDF_Grid& grid,
                           const std::atomic<bool>* stop = nullptr,
                           const SDF_LipschitzRegion* lipschitz = nullptr, bool bounded = false);
    static Mesh* marchGrid(const SDF_Grid& grid, double iso, const std::atomic<bool>* stop = nullptr);
};

}  // namespace meshkernel
