#include "MeshKernel/specialtools.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "MeshKernel/Poisson/poisson.h"
#include "MeshKernel/ballpivoting/BallPivotingAdapter.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/rt/EmbreeScene.h"

namespace meshkernel {

void mapUndercuts(Mesh* mesh, const point& direction, const Color& colour) {
    if (!mesh) {
        error_printf("mapUndercuts: no mesh\n");
        return;
    }
    if (mesh->colors.empty()) return;
    mapUndercuts(*mesh, direction, colour, mesh->colors);
}

void mapUndercuts(const Mesh& mesh, const point& direction, const Color& colour,
                  std::vector<Color>& colours) {
    if (colours.size() != mesh.vertices.size()) {
        error_printf("mapUndercuts: %zu colours for %zu vertices\n", colours.size(), mesh.vertices.size());
        return;
    }
    if (colours.empty()) return;
    const EmbreeScene scene(&mesh);
    const long nv = long(mesh.vertices.size());
    // Rays through the teeth cost more than rays that leave at once, and a shared desktop holds some
    // threads back: chunks handed out as threads come free keep the team from waiting on the slowest.
#pragma omp parallel for schedule(dynamic, 2048)
    for (long i = 0; i < nv; ++i)
        if (scene.hits(mesh.vertices[i], direction, 1e-6f, 1e30f)) colours[i] = colour;
}

namespace {

// A draw from 0 to bound, the same with every standard library: uniform_int_distribution's way of
// drawing is left to the library, and the same points must give the same surface wherever they are meshed.
std::uint32_t drawUpTo(std::mt19937& gen, std::uint32_t bound) {
    const std::uint64_t range = std::uint64_t(bound) + 1, words = std::uint64_t(1) << 32;
    // Draws past the last whole multiple of the range are thrown back, so no value is favoured.
    const std::uint64_t limit = words - words % range;
    for (;;) {
        const std::uint64_t x = gen();
        if (x < limit) return std::uint32_t(x % range);
    }
}

// Puts the vertices in the order the seed gives (the standard forward shuffle). The mesher's seed
// triangles depend on the order, which is what makes a retry with another seed worth trying. Every
// per-vertex array and any face moves with its vertex, so the caller's set stays whole.
void shuffleVertices(Mesh* points, std::uint32_t seed) {
    const int n = int(points->vertices.size());
    std::vector<int> order(points->vertices.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 gen(seed);
    for (int i = 1; i < n; ++i)
        std::swap(order[i], order[drawUpTo(gen, std::uint32_t(i))]);
    // order[i] is the old index of the vertex that comes to i; remap_verts wants the inverse.
    std::vector<int> newIndex(order.size());
    for (int i = 0; i < n; ++i)
        newIndex[order[i]] = i;
    remap_verts(points, newIndex);
}

}  // namespace

Mesh* ballPivotingSurfaceFromPoints(Mesh* points, std::uint32_t seed) {
    if (!points) {
        error_printf("ballPivotingSurfaceFromPoints: no points\n");
        return nullptr;
    }
    const std::size_t n = points->vertices.size();
    if (n <= 3 || n > std::size_t(INT_MAX)) {
        error_printf("ballPivotingSurfaceFromPoints: %zu points cannot be meshed\n", n);
        return nullptr;
    }
    shuffleVertices(points, seed);
    BallPivotingAdapter adapter;
    if (!adapter.allocatePoints(int(n))) return nullptr;
    for (int i = 0; i < int(n); ++i) {
        const point& p = points->vertices[i];
        adapter.setPoint(i, p[0], p[1], p[2]);
    }
    // Normals, where the set has one per point, turn every seed to the outside.
    if (points->normals.size() == n)
        for (int i = 0; i < int(n); ++i) {
            const point& d = points->normals[i];
            adapter.setNormal(i, d[0], d[1], d[2]);
        }
    if (!adapter.run() || adapter.triangleCount() <= 0 || adapter.pointCount() <= 0) return nullptr;

    auto* result = new Mesh;
    result->vertices.resize(std::size_t(adapter.pointCount()));
    for (int i = 0; i < adapter.pointCount(); ++i) {
        point& p = result->vertices[i];
        adapter.getPoint(i, p[0], p[1], p[2]);
    }
    result->faces.reserve(std::size_t(adapter.triangleCount()));
    for (int i = 0; i < adapter.triangleCount(); ++i) {
        Mesh::Face f;
        if (adapter.getTriangle(i, f[0], f[1], f[2])) result->faces.push_back(f);
    }
    cleanMesh(result);
    // Without faces erase_unused_vertices would keep every point: that is no surface.
    if (result->faces.empty()) {
        verbose_printf("ballPivotingSurfaceFromPoints: no triangle survived cleaning\n");
        delete result;
        return nullptr;
    }
    erase_unused_vertices(result);
    return result;
}

Mesh* poissonSurfaceFromPoints(Mesh* points, const std::string& inputPlyPath,
                               const std::string& outputPlyPath) {
    std::unique_ptr<Mesh> owned(points);
    if (!owned || owned->vertices.empty() || inputPlyPath.empty() || outputPlyPath.empty()) {
        error_printf("poissonSurfaceFromPoints: no points, or a file path is missing\n");
        return nullptr;
    }
    // Binary PLY passes the points exactly and is quick to write and to read. A failed write must stop here:
    // the reconstruction would otherwise run on whatever file was there.
    if (!owned->saveString("norm:le:" + inputPlyPath)) {
        error_printf("poissonSurfaceFromPoints: the points could not be written to %s\n",
                     inputPlyPath.c_str());
        return nullptr;
    }
    owned.reset();
    // Only a run that reports success has put its own mesh at the output path.
    const int status = poissonReconstruction(inputPlyPath.c_str(), outputPlyPath.c_str(), 9, false, 2);
    if (status != POISSON_OK) {
        error_printf("poissonSurfaceFromPoints: the reconstruction failed (status %d)\n", status);
        return nullptr;
    }
    Mesh* result = Mesh::loadString(outputPlyPath);
    if (!result) return nullptr;
    result->need_normals();
    result = weldMesh(result, true, false, 1e-6f);
    cleanMesh(result);
    return result;
}

bool circleThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3, float& cx,
                              float& cy, float& radius) {
    const double x12 = x1 - x2, x13 = x1 - x3, y12 = y1 - y2, y13 = y1 - y3;
    const double x21 = x2 - x1, x31 = x3 - x1, y21 = y2 - y1, y31 = y3 - y1;
    const double sx13 = x1 * x1 - x3 * x3, sy13 = y1 * y1 - y3 * y3;
    const double sx21 = x2 * x2 - x1 * x1, sy21 = y2 * y2 - y1 * y1;
    // Both denominators are twice the signed area of the triangle: zero for points on one line.
    const double fDenominator = 2.0 * (y31 * x12 - y21 * x13);
    const double gDenominator = 2.0 * (x31 * y12 - x21 * y13);
    if (fDenominator == 0.0 || gDenominator == 0.0) {
        error_printf("circleThroughThreePoints: the points lie on one line\n");
        return false;
    }
    const double f = (sx13 * x12 + sy13 * x12 + sx21 * x13 + sy21 * x13) / fDenominator;
    const double g = (sx13 * y12 + sy13 * y12 + sx21 * y13 + sy21 * y13) / gDenominator;
    const double c = -x1 * x1 - y1 * y1 - 2.0 * g * x1 - 2.0 * f * y1;
    const float x = float(-g), y = float(-f), r = float(std::sqrt(g * g + f * f - c));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r)) {
        error_printf("circleThroughThreePoints: no finite circle through the points\n");
        return false;
    }
    cx = x;
    cy = y;
    radius = r;
    return true;
}

}  // namespace meshkernel
