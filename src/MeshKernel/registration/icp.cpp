#include "MeshKernel/icp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/random.h"
#include "MeshKernel/vertex_lookup.h"

namespace meshkernel {
namespace {

using Clock = std::chrono::steady_clock;

double msecSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

bool hasSurface(const Mesh& m) {
    return !m.faces.empty() || !m.tristrips.empty();
}

// What pairing needs of a mesh; cheap once it is there.
void prepare(Mesh& m) {
    m.need_normals();
    if (!hasSurface(m)) return;
    m.need_vertex_neighbors();
    m.need_vertex_faces();
}

// How an iteration kind rejects pairs and adapts its sampling and search radius.
struct StepRule {
    float rejectFactor;
    std::size_t minPairs;
    float desiredPairs;
    float growth;
};

constexpr StepRule kPointToPointRule{19.782984f, 25, 50.0f, 1.5f};
constexpr StepRule kTranslationRule{19.782984f, 1, 50.0f, 1.5f};
constexpr StepRule kPointToPlaneRule{13.73818f, 25, 500.0f, 2.0f};

// Loops over fewer vertices, or searches for fewer samples, than these stay on the calling thread,
// where starting the threads would cost more than they save.
constexpr std::size_t kParallelVertices = 4096;
constexpr std::size_t kParallelSamples = 64;

// Pairs closer than this are apart by the rounding of their coordinates alone: sixteen units in the last
// place of the largest finite coordinate of any pair, squared. Where more than half the pairs coincide
// exactly (a mesh registered onto an exact copy of a part of it), the median is 0 and a threshold of 0
// would reject every pair that rounding moved, leaving too few; this floor keeps them. Real residuals
// of scans lie orders of magnitude above it.
float roundoffDistance2(const std::vector<PointPair>& pairs) {
    float largest = 0.0f;
    for (const PointPair& p : pairs)
        for (int k = 0; k < 3; ++k)
            for (const float c : {std::fabs(p.p1[k]), std::fabs(p.p2[k])})
                if (c > largest && std::isfinite(c)) largest = c;
    const float roundoff = 16.0f * std::numeric_limits<float>::epsilon() * largest;
    return roundoff * roundoff;
}

// Pairs in both directions, robust rejection and adaptation of incr and maxdist. False, with nothing
// changed, when fewer pairs than the rule's minimum survive. mark becomes the time of the rejection.
bool gatherPairs(Mesh* mesh1, Mesh* mesh2, const xform& xf1, const xform& xf2, const KDtree* kd1,
                 const KDtree* kd2, const std::vector<float>& cdf1, const std::vector<float>& cdf2,
                 float& maxdist, float& incr, int verbose, const StepRule& rule, UniformRandom& draws,
                 std::vector<PointPair>& pairs, Clock::time_point& mark) {
    const Clock::time_point start = Clock::now();
    if (verbose >= 2) verbose_printf("maxdist = %f\n", maxdist);
    samplePairs(mesh1, mesh2, xf1, xf2, kd2, cdf1, incr, maxdist, draws, pairs, false);
    samplePairs(mesh2, mesh1, xf2, xf1, kd1, cdf2, incr, maxdist, draws, pairs, true);
    if (verbose >= 2)
        verbose_printf("Generated %lu pairs in %.2f msec.\n", (unsigned long)pairs.size(), msecSince(start));

    const Clock::time_point generated = Clock::now();
    const float threshold =
        std::max(medianPairDistance2(pairs) * rule.rejectFactor, roundoffDistance2(pairs));
    if (verbose >= 2) verbose_printf("Rejecting pairs > %f\n", std::sqrt(threshold));
    const std::size_t before = pairs.size();
    std::erase_if(pairs, [threshold](const PointPair& p) { return dist2(p.p1, p.p2) > threshold; });
    if (verbose >= 2)
        verbose_printf("Rejected %lu pairs in %.2f msec.\n", (unsigned long)(before - pairs.size()),
                       msecSince(generated));
    if (pairs.size() < rule.minPairs) {
        if (verbose) verbose_printf("Too few point pairs.\n");
        return false;
    }
    incr = incr * float(pairs.size()) / rule.desiredPairs;
    maxdist = std::max(rule.growth * std::sqrt(threshold), 0.7f * maxdist);
    mark = Clock::now();
    return true;
}

// Sampling probabilities proportional to how strongly each vertex constrains the motions the last
// point-to-plane solve determined worst, zero outside the overlap. False ("No overlap.") when no
// vertex keeps any probability.
bool updateCdf(const Mesh& m, const xform& xf, const std::vector<float>& weights, const PointToPlaneFit& fit,
               std::vector<float>& cdf, int verbose) {
    const std::size_t nv = m.vertices.size();
    cdf.assign(nv, 0.0f);
    const float lmax = fit.eigenvalues[5];
    float w[6];
    for (int k = 0; k < 6; ++k)
        w[k] = 1.0f / std::max(fit.eigenvalues[k], 0.01f * lmax);
    const xform nxf = normal_xform(xf);
    // Each vertex's term on its own; the running sums below stay in vertex order, so the result does
    // not depend on the thread count.
#pragma omp parallel for schedule(static) if (nv > kParallelVertices)
    for (std::size_t i = 0; i < nv; ++i) {
        if (i >= weights.size() || weights[i] == 0.0f || i >= m.normals.size()) continue;
        const point p = (xf * m.vertices[i] - fit.centroid) / fit.radius;
        const point n = nxf * m.normals[i];
        const point pn = cross(p, n);
        const float a[6] = {pn[0], pn[1], pn[2], n[0], n[1], n[2]};
        float sum = 0.0f;
        for (int k = 0; k < 6; ++k) {
            float ua = 0.0f;
            for (int j = 0; j < 6; ++j)
                ua += fit.eigenvectors[k][j] * a[j];
            sum += w[k] * ua * ua;
        }
        cdf[i] = weights[i] * sum;
    }
    for (std::size_t i = 1; i < nv; ++i)
        cdf[i] += cdf[i - 1];
    const float total = nv ? cdf.back() : 0.0f;
    if (!(total > 0.0f) || !std::isfinite(total)) {
        if (verbose) verbose_printf("No overlap.\n");
        return false;
    }
    const float inv = 1.0f / total;
    const std::size_t last = nv - 1;  // nv > 0: the total is positive
#pragma omp parallel for schedule(static) if (nv > kParallelVertices)
    for (std::size_t i = 0; i < last; ++i)
        cdf[i] *= inv;
    // Exactly 1, so that sampling always stops inside the vertex list.
    cdf.back() = 1.0f;
    return true;
}

std::vector<float> uniformCdf(std::size_t n) {
    std::vector<float> cdf(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        cdf[i] = float(i + 1) / float(n);
    if (n) cdf.back() = 1.0f;
    return cdf;
}

float boxDiagonal(Mesh& m) {
    m.need_bounding_box();
    return m.bounding_box.valid ? len(m.bounding_box.size()) : 0.0f;
}

// Weights of `from`'s vertices against `to`, rel carrying `from`'s frame into `to`'s. The searches run
// on all threads, each vertex on its own. Where `to` still lacks the maps its border test reads, that
// test builds them on first use, so it then runs afterwards, on this thread.
void overlapWeights(const Mesh& from, Mesh& to, const xform& rel, const OverlapGrid& grid, const KDtree* kd,
                    float maxdist, std::vector<float>& weights) {
    const std::size_t n = from.vertices.size();
    weights.assign(n, 0.0f);
    const bool cloud = !hasSurface(to) && to.range_grid.empty();
    const bool mapsReady = !to.vertex_neighbors.empty() && !to.vertex_faces.empty();
    std::vector<int> match(cloud || mapsReady ? 0 : n, -1);
#pragma omp parallel for schedule(dynamic, 1024) if (n > kParallelVertices)
    for (std::size_t i = 0; i < n; ++i) {
        const point q = rel * from.vertices[i];
        if (!grid.contains(q)) continue;
        const int j = vertexIndex(to, kd->nearest_point(q.data(), maxdist * maxdist));
        if (j < 0) continue;
        if (!match.empty())
            match[i] = j;
        else if (cloud || !isBorderVertex(to, j))
            weights[i] = 1.0f;
    }
    for (std::size_t i = 0; i < match.size(); ++i)
        if (match[i] >= 0 && !to.is_boundary_vertex(match[i])) weights[i] = 1.0f;
}

}  // namespace

bool NormCompat::operator()(const float* p) const {
    const int k = mesh ? vertexIndex(*mesh, p) : -1;
    if (k < 0 || std::size_t(k) >= mesh->normals.size()) return false;
    const float d = dot(n, mesh->normals[k]);
    if (pointCloud) return std::fabs(d) > 0.7f;
    return isBorderVertex(*mesh, k) || d > 0.7f;
}

OverlapGrid::OverlapGrid(const Mesh& mesh) {
    if (mesh.vertices.empty()) return;
    const point& v0 = mesh.vertices.front();
    xmin = xmax = v0[0];
    ymin = ymax = v0[1];
    zmin = zmax = v0[2];
    for (std::size_t i = 1; i < mesh.vertices.size(); ++i) {
        const point& v = mesh.vertices[i];
        if (v[0] < xmin) xmin = v[0];
        if (v[0] > xmax) xmax = v[0];
        if (v[1] < ymin) ymin = v[1];
        if (v[1] > ymax) ymax = v[1];
        if (v[2] < zmin) zmin = v[2];
        if (v[2] > zmax) zmax = v[2];
    }
    scale = (1.0f / std::max({xmax - xmin, ymax - ymin, zmax - zmin})) * 16.0f;
    for (const point& v : mesh.vertices)
        cells[std::size_t(cellOf(v))] = 1;
}

int OverlapGrid::cellOf(const point& q) const {
    const float lows[3] = {xmin, ymin, zmin};
    int index = 0;
    for (int a = 0; a < 3; ++a) {
        // Coincident vertices make the scale infinite and the product NaN: that counts as cell 0.
        const float f = (q[a] - lows[a]) * scale;
        const int i = !(f > 0.0f) ? 0 : f >= 15.0f ? 15 : int(f);
        index = index * 16 + i;
    }
    return index;
}

bool OverlapGrid::contains(const point& q) const {
    if (!(xmin <= q[0] && q[0] <= xmax && ymin <= q[1] && q[1] <= ymax && zmin <= q[2] && q[2] <= zmax))
        return false;
    return cells[std::size_t(cellOf(q))] == 1;
}

void computeOverlapWeights(Mesh* mesh1, Mesh* mesh2, const xform& xf1, const xform& xf2, const KDtree* kd1,
                           const KDtree* kd2, std::vector<float>& weights1, std::vector<float>& weights2,
                           float& maxdist, int verbose) {
    if (!mesh1 || !mesh2 || !kd1 || !kd2) return;
    const Clock::time_point start = Clock::now();
    const OverlapGrid grid1(*mesh1), grid2(*mesh2);
    if (maxdist <= 0.0f) maxdist = std::min(1.0f / grid1.scale, 1.0f / grid2.scale);
    overlapWeights(*mesh1, *mesh2, invert_xform(xf2) * xf1, grid2, kd2, maxdist, weights1);
    overlapWeights(*mesh2, *mesh1, invert_xform(xf1) * xf2, grid1, kd1, maxdist, weights2);
    if (verbose >= 2) verbose_printf("Computed overlaps in %.2f msec.\n", msecSince(start));
}

void samplePairs(Mesh* from, Mesh* to, const xform& xfFrom, const xform& xfTo, const KDtree* kdTo,
                 const std::vector<float>& cdfFrom, float incr, float maxdist, UniformRandom& draws,
                 std::vector<PointPair>& pairs, bool swapped) {
    if (!from || !to || !kdTo) return;
    const std::size_t n = std::min(cdfFrom.size(), from->vertices.size());
    if (n == 0) return;
    prepare(*from);
    prepare(*to);
    const bool toCloud = !hasSurface(*to);
    const xform nxFrom = normal_xform(xfFrom), nxTo = normal_xform(xfTo);
    const xform xfRel = invert_xform(xfTo) * xfFrom, nxRel = normal_xform(xfRel);
    const float maxdist2 = maxdist * maxdist;

    // The samples first, on this thread: which vertex is drawn depends only on the CDF and the caller's
    // generator, never on a search. Then their searches on all threads, and the pairs in sample
    // order, so that the list is the same for any thread count.
    std::vector<std::uint32_t> samples;
    samples.reserve(std::min(n, std::size_t(2.0f / std::max(incr, 1e-6f)) + 16));
    float e = draws.next() * incr;
    std::size_t i = 0;
    while (e < 1.0f) {
        while (i < n && cdfFrom[i] <= e)
            ++i;
        if (i == n) break;
        samples.push_back(std::uint32_t(i));
        e = cdfFrom[i] + draws.next() * incr;
    }
    const std::size_t ns = samples.size();
    std::vector<int> match(ns);
#pragma omp parallel for schedule(dynamic, 16) if (ns > kParallelSamples)
    for (std::size_t k = 0; k < ns; ++k) {
        const std::size_t v = samples[k];
        const point q = xfRel * from->vertices[v];
        const NormCompat compat(nxRel * from->normals[v], to, toCloud);
        const int j = vertexIndex(*to, kdTo->nearest_point(q.data(), maxdist2, &compat));
        // The nearest acceptable vertex lying on the border means the sample has no partner there.
        match[k] = j >= 0 && (toCloud || !isBorderVertex(*to, j)) ? j : -1;
    }
    for (std::size_t k = 0; k < ns; ++k) {
        const int j = match[k];
        if (j < 0) continue;
        const std::size_t v = samples[k];
        const point sample = xfFrom * from->vertices[v], partner = xfTo * to->vertices[j];
        if (swapped)
            pairs.push_back({partner, sample, nxTo * to->normals[j]});
        else
            pairs.push_back({sample, partner, nxFrom * from->normals[v]});
    }
}

float medianPairDistance2(const std::vector<PointPair>& pairs) {
    if (pairs.empty()) return 0.0f;
    std::vector<float> d2;
    d2.reserve(pairs.size());
    // A NaN would break the ordering the selection relies on; it counts as infinitely far.
    for (const PointPair& p : pairs) {
        const float d = dist2(p.p1, p.p2);
        d2.push_back(std::isnan(d) ? INFINITY : d);
    }
    const auto middle = d2.begin() + std::ptrdiff_t(d2.size() / 2);
    std::nth_element(d2.begin(), middle, d2.end());
    return *middle;
}

float icpPointToPointStep(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                          const KDtree* kd2, float& maxdist, int verbose, const std::vector<float>& cdf1,
                          const std::vector<float>& cdf2, float& incr, bool translationOnly,
                          UniformRandom& draws) {
    if (!mesh1 || !mesh2 || !kd1 || !kd2) return -1.0f;
    std::vector<PointPair> pairs;
    Clock::time_point mark;
    const StepRule& rule = translationOnly ? kTranslationRule : kPointToPointRule;
    if (!gatherPairs(mesh1, mesh2, xf1, xf2, kd1, kd2, cdf1, cdf2, maxdist, incr, verbose, rule, draws, pairs,
                     mark))
        return -1.0f;

    double sum = 0.0;
    for (const PointPair& p : pairs)
        sum += dist2(p.p1, p.p2);
    const float rms = float(std::sqrt(sum / double(pairs.size())));
    if (verbose >= 2) verbose_printf("RMS point-to-point error = %f\n", rms);
    const xform a = translationOnly ? alignTranslation(pairs) : alignRigidPointToPoint(pairs);
    xf2 = a * xf2;
    if (verbose >= 2) verbose_printf("Computed xform in %.2f msec.\n", msecSince(mark));
    return rms;
}

float icpPointToPlaneStep(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                          const KDtree* kd2, const std::vector<float>& weights1,
                          const std::vector<float>& weights2, float& maxdist, int verbose,
                          std::vector<float>& cdf1, std::vector<float>& cdf2, float& incr, bool updateCdfs,
                          bool doScale, bool doAffine, UniformRandom& draws) {
    if (!mesh1 || !mesh2 || !kd1 || !kd2) return -1.0f;
    std::vector<PointPair> pairs;
    Clock::time_point mark;
    if (!gatherPairs(mesh1, mesh2, xf1, xf2, kd1, kd2, cdf1, cdf2, maxdist, incr, verbose, kPointToPlaneRule,
                     draws, pairs, mark))
        return -1.0f;

    PointToPlaneFit fit;
    const xform a = alignRigidPointToPlane(pairs, verbose, fit);
    if (fit.rmsDistance < 0.0f) return -1.0f;
    xf2 = a * xf2;
    if (doScale || doAffine) {
        for (PointPair& p : pairs)
            p.p2 = a * p.p2;
        xf2 = spreadMatchXform(pairs, verbose, doAffine) * xf2;
    }
    if (verbose >= 2) verbose_printf("Computed xform in %.2f msec.\n", msecSince(mark));

    if (updateCdfs) {
        mark = Clock::now();
        if (!updateCdf(*mesh1, xf1, weights1, fit, cdf1, verbose)) return -1.0f;
        if (!updateCdf(*mesh2, xf2, weights2, fit, cdf2, verbose)) return -1.0f;
        if (verbose >= 2) verbose_printf("Updated CDFs in %.2f msec.\n", msecSince(mark));
    }
    return fit.rmsDistance;
}

float registerICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                  const KDtree* kd2, std::vector<float>& weights1, std::vector<float>& weights2,
                  float maxdist, int verbose, bool doScale, bool doAffine) {
    if (!mesh1 || !mesh2 || !kd1 || !kd2) {
        error_printf("registerICP: a mesh or KD-tree is missing\n");
        return -1.0f;
    }
    if (mesh1->vertices.empty() || mesh2->vertices.empty()) {
        error_printf("registerICP: a mesh without vertices cannot be registered\n");
        return -1.0f;
    }
    prepare(*mesh1);
    prepare(*mesh2);
    Clock::time_point mark = Clock::now();

    if (!(maxdist > 0.0f)) maxdist = 0.5f * std::min(boxDiagonal(*mesh1), boxDiagonal(*mesh2));
    std::vector<float> cdf1 = uniformCdf(mesh1->vertices.size()), cdf2 = uniformCdf(mesh2->vertices.size());
    float incr = 0.08f;
    // Draws of this registration's own, started as a fresh process starts: the same meshes register the
    // same way whatever ran before in the process.
    UniformRandom draws;

    for (int i = 0; i < 7; ++i)
        if (icpPointToPointStep(mesh1, mesh2, xf1, xf2, kd1, kd2, maxdist, verbose, cdf1, cdf2, incr, i < 2,
                                draws) < 0)
            return -1.0f;

    if (weights1.size() != mesh1->vertices.size() || weights2.size() != mesh2->vertices.size())
        computeOverlapWeights(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose);

    float err = icpPointToPlaneStep(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose,
                                    cdf1, cdf2, incr, true, false, false, draws);
    if (verbose >= 2) verbose_printf("Time for initial iterations: %.2f msec.\n\n", msecSince(mark));
    mark = Clock::now();
    if (err < 0.0f) return err;

    // The last seven iterations, 1 for each that did not improve on its predecessor.
    int history[7] = {};
    bool rigid = true;
    int counter = 0;
    while (true) {
        if (verbose >= 2) verbose_printf("Using incr = %f\n", incr);
        const bool reweight = counter % 10 == 9;
        if (reweight)
            computeOverlapWeights(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose);
        const float next =
            icpPointToPlaneStep(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose, cdf1,
                                cdf2, incr, reweight, !rigid && doScale, !rigid && doAffine, draws);
        if (verbose >= 2) verbose_printf("Time for this iteration: %.2f msec.\n\n", msecSince(mark));
        mark = Clock::now();
        if (next < 0.0f) return next;

        std::copy(history + 1, history + 7, history);
        history[6] = next >= err ? 1 : 0;
        const int stalled = int(std::count(history, history + 7, 1));
        if (rigid && stalled >= 5) {
            if (!doScale && !doAffine) break;
            std::fill(history, history + 7, 0);
            rigid = false;
        } else if (stalled > 4) {
            break;
        }
        if (counter == 99) {
            counter = 100;
            break;
        }
        ++counter;
        err = next;
    }

    incr *= 0.25f;
    if (verbose >= 2) {
        verbose_printf("Did %d iterations\n\n", counter);
        verbose_printf("Last iteration...\n");
        verbose_printf("Using incr = %f\n", incr);
    }
    err = icpPointToPlaneStep(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose, cdf1,
                              cdf2, incr, false, doScale, doAffine, draws);
    if (verbose >= 2) verbose_printf("Time for this iteration: %.2f msec.\n\n", msecSince(mark));
    return err;
}

}  // namespace meshkernel
