#include "Commands/editing/smoothingdab.h"

#include <algorithm>

#include "MeshKernel/kdtree.h"

using meshkernel::point;

namespace {

// Below this many region vertices a pass is too short to share out.
constexpr long kParallelRegion = 256;

}  // namespace

bool smoothingDab(const std::vector<std::vector<int>>& neighbours, const meshkernel::KDtree& tree,
                  const point& p, float radius2, float strength, int passes, std::vector<point>& positions,
                  std::vector<std::uint32_t>& visited, meshkernel::BitList& touched, SmoothingDabWork& work) {
    const std::size_t n = std::min({neighbours.size(), positions.size(), visited.size(), touched.size()});
    if (!(radius2 > 0.0f)) return false;
    const int seed = tree.nearest_index(p.data(), radius2);
    if (seed < 0 || std::size_t(seed) >= n) return false;

    work.region.clear();
    work.stack.assign(1, seed);
    while (!work.stack.empty()) {
        const int v = work.stack.back();
        work.stack.pop_back();
        if (visited[std::size_t(v)]) continue;
        visited[std::size_t(v)] = 1;
        work.region.push_back(v);
        for (int w : neighbours[std::size_t(v)])
            if (w >= 0 && std::size_t(w) < n && !visited[std::size_t(w)] &&
                meshkernel::dist2(positions[std::size_t(w)], p) <= radius2)
                work.stack.push_back(w);
    }

    const std::vector<int>& region = work.region;
    // Only the region was marked: clearing it leaves every mark clear for the next dab.
    for (int v : region)
        visited[std::size_t(v)] = 0;
    const long count = long(region.size());
    work.pass.resize(region.size());
    std::vector<point>& next = work.pass;
    auto smoothOne = [&](long k) {
        const std::size_t v = std::size_t(region[std::size_t(k)]);
        const std::vector<int>& around = neighbours[v];
        next[std::size_t(k)] = positions[v];
        // No neighbours, no mean: the vertex stays.
        if (around.empty()) return;
        point mean(0, 0, 0);
        for (int w : around)
            mean += positions[std::size_t(w)];
        mean /= float(around.size());
        next[std::size_t(k)] = (1.0f - strength) * positions[v] + strength * mean;
        touched.setAtomic(v, true);
    };
    auto writeOne = [&](long k) { positions[std::size_t(region[std::size_t(k)])] = next[std::size_t(k)]; };
    // One team for all passes, the loops' barriers between the means and the writes; a small region
    // runs without one, since starting a team costs more than its passes.
    if (count > kParallelRegion) {
#pragma omp parallel
        for (int pass = 0; pass < passes; ++pass) {
#pragma omp for schedule(static)
            for (long k = 0; k < count; ++k)
                smoothOne(k);
#pragma omp for schedule(static)
            for (long k = 0; k < count; ++k)
                writeOne(k);
        }
    } else {
        for (int pass = 0; pass < passes; ++pass) {
            for (long k = 0; k < count; ++k)
                smoothOne(k);
            for (long k = 0; k < count; ++k)
                writeOne(k);
        }
    }
    return true;
}
