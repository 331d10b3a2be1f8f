// Ball-pivoting reconstruction: pre-processing, seed search, pivot and front.
#include "MeshKernel/ballpivoting/ballpivoting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <numbers>
#include <vector>

#include "MeshKernel/ballpivoting/ballpivoting_impl.h"

namespace meshkernel {

using ballpivot::FrontEdge;

namespace {

constexpr double kGridDensity = 0.5;   // points per cell
constexpr double kInside = 0.9999999;  // keeps a sphere's own defining points out of it
constexpr double kSin60 = 0.866025403785;

// Pivot results that are not a vertex.
constexpr int kNoCandidate = -1, kTooLong = -2, kTooSharp = -3, kClosedFan = -4;

}  // namespace

struct BallPivotingMesher::State {
    const double* points = nullptr;
    const double* normals = nullptr;  // optional, three per point
    int n = 0;

    const double maxEdgeLength = std::numeric_limits<double>::infinity();
    const double noiseDivisor = 20.0;
    const int angleLevels = 3;
    const int ballLevels = 2;
    const bool innerBall = false;

    ballpivot::PointSearchGrid grid;
    ballpivot::FrontQueue queue;
    ballpivot::PivotSurface surface;
    std::vector<int> found;  // query results, room for n
    float cosines[3] = {};
    int removedPoints = 0;
    int outputTriangles = 0;
    // Where the seed search goes on, with and without points behind the seed: a point once passed over
    // never makes a seed later, since meshing only takes points away from the search.
    int seedFrom[2] = {0, 0};
    int seeds = 0;
    bool ran = false;
    bool frontRan = false;

    dpoint p(int i) const { return dpoint(points + 3 * std::size_t(i)); }
    dpoint normal(int i) const { return normals ? dpoint(normals + 3 * std::size_t(i)) : dpoint(); }
};

BallPivotingMesher::BallPivotingMesher() : s_(std::make_unique<State>()) {}
BallPivotingMesher::~BallPivotingMesher() = default;

bool BallPivotingMesher::setPoints(const double* points, int n) {
    State& s = *s_;
    s.points = nullptr;
    s.n = 0;
    if (!points || n < 1 || !s.surface.allocate(n) || !s.queue.allocate(s.surface.edgeCapacity()))
        return false;
    try {
        s.found.reserve(std::size_t(n));
    } catch (const std::exception&) {
        return false;
    }
    s.points = points;
    s.n = n;
    return true;
}

void BallPivotingMesher::setNormals(const double* normals) {
    s_->normals = s_->points ? normals : nullptr;
}

int BallPivotingMesher::triangleCount() const {
    return s_->outputTriangles;
}

bool BallPivotingMesher::triangle(int i, int& a, int& b, int& c) const {
    if (i < 0 || i >= s_->outputTriangles) return false;
    const ballpivot::Triangle& t = s_->surface.triangles[i];
    a = t[0];
    b = t[1];
    c = t[2];
    return true;
}

bool BallPivotingMesher::fillTriplets() {
    return s_->surface.fillTriplets();
}
bool BallPivotingMesher::repairNonManifold() {
    return s_->surface.repairNonManifold();
}

bool BallPivotingMesher::run() {
    State& s = *s_;
    // A second run would lay a new seed over the finished stores; the first result stays as it is.
    if (s.ran) {
        std::puts("Failed RunFront_SCB");
        return false;
    }
    if (s.n < 1) return false;
    s.ran = true;
    std::fputs("\nPRE-PROCESSING\nBuilding search data structure\n", stdout);
    if (!s.grid.build(s.points, s.n, kGridDensity)) {
        std::fputs("Error during SDS Construction", stdout);
        return false;
    }
    double spacingSum = 0.0;
    removeDuplicates(spacingSum);
    const int kept = s.n - s.removedPoints;
    filterNoise(kept > 0 ? spacingSum / kept / s.noiseDivisor : 0.0);
    std::printf("Deleted %d points\n", s.removedPoints);
    if (s.n - s.removedPoints <= 2) {
        std::puts("Too many points deleted by the filter, reduce filtering stregth");
        std::puts("Failed PreP_NN_Filter");
        return false;
    }
    const bool seeded = findSeedTriangle();
    std::putchar('\n');
    if (!seeded) {
        std::puts("MESHING FAILED : missing seed");
        return false;
    }
    std::puts("MESHING");
    const bool fronted = runFront();
    std::putchar('\n');
    if (!fronted) {
        std::puts("Failed RunFront_SCB");
        return false;
    }
    std::puts("POST-PROCESSING");
    if (!fillTriplets() || !repairNonManifold()) return false;
    s.surface.compact();
    s.outputTriangles = int(s.surface.triangles.size());
    s.queue.release();
    return true;
}

void BallPivotingMesher::removeDuplicates(double& spacingSum) {
    State& s = *s_;
    // Of the points at one position all but the last (by index) go; each other point adds its distance
    // to the nearest one left. A removed point's position is still held by its last twin, so those
    // distances are the nearest other positions, found from the full grid on every thread. The removal
    // and the sum then go in index order, as one point after another would have it.
    std::vector<double> apart(std::size_t(s.n));
    std::vector<unsigned char> twinAfter(std::size_t(s.n));
#pragma omp parallel for schedule(dynamic, 4096)
    for (int i = 0; i < s.n; ++i) {
        bool twin = false;
        apart[std::size_t(i)] = s.grid.nearestApart(i, twin);
        twinAfter[std::size_t(i)] = twin ? 1 : 0;
    }
    for (int i = 0; i < s.n; ++i) {
        if (twinAfter[std::size_t(i)]) {
            s.grid.remove(i);
            ++s.removedPoints;
        } else if (std::isfinite(apart[std::size_t(i)])) {
            // A lone point has no other point: no spacing to add.
            spacingSum += apart[std::size_t(i)];
        }
    }
}

void BallPivotingMesher::filterNoise(double radius) {
    State& s = *s_;
    // The radius is a small share of the spacing, so most points have no other within it: they are
    // found first, on every thread. Removals only take points out, so those points never thin anything
    // and the others thin in index order as before.
    std::vector<unsigned char> crowded(std::size_t(s.n), 0);
#pragma omp parallel
    {
        std::vector<int> near;
#pragma omp for schedule(dynamic, 4096)
        for (int i = 0; i < s.n; ++i) {
            if (!s.grid.contains(i)) continue;
            s.grid.pointsInSphere(s.p(i), radius, i, near);
            crowded[std::size_t(i)] = near.empty() ? 0 : 1;
        }
    }
    // Only points still in the grid thin their neighbourhood: a removed duplicate would take its own
    // twin, at distance 0, and with it the last copy of that point.
    for (int i = 0; i < s.n; ++i) {
        if (!crowded[std::size_t(i)] || !s.grid.contains(i)) continue;
        s.grid.pointsInSphere(s.p(i), radius, i, s.found);
        for (int q : s.found) {
            s.grid.remove(q);
            ++s.removedPoints;
        }
    }
}

bool BallPivotingMesher::findSeedTriangle() {
    std::fputs("Seed Triangle...", stdout);
    // The points behind a triangle tell its inside, so a seed is first looked for among triangles with
    // points behind them all on one side. An open patch (a flat one above all) may have none anywhere;
    // only then does an empty ball with nothing behind it seed the surface, facing either way.
    return findSeedTriangle(false) || findSeedTriangle(true);
}

bool BallPivotingMesher::findSeedTriangle(bool nothingBehind) {
    State& s = *s_;
    const auto& meshed = s.surface.trianglesAt;
    for (int& i = s.seedFrom[nothingBehind]; i < s.n; ++i) {
        // A further seed only starts on points no triangle uses yet.
        if (meshed[i] > 0) continue;
        double d = 0.0;
        const int j = s.grid.nearestOther(i, d);
        if (j < 0 || !(d > 0.0) || meshed[j] > 0) continue;
        const dpoint pi = s.p(i), pj = s.p(j);
        s.grid.pointsInSphere((pi + pj) * 0.5, 3.0 * d, -1, s.found);
        for (int c : s.found) {
            if (c == i || c == j || meshed[c] > 0) continue;
            const dpoint pc = s.p(c);
            dpoint centre;
            double r2 = 0.0;
            if (!ballpivot::circumsphere(pi, pc, pj, centre, r2)) continue;
            if (s.grid.firstInSphere(centre, kInside * r2) >= 0) continue;
            const dpoint normal = normalized(cross(pj - pi, pc - pi));
            const int skip[3] = {i, j, c};
            const int side = s.grid.cylinderSide(centre, normal, std::sqrt(r2), skip);
            if (side == 2 || (side == 0) != nothingBehind) continue;
            bool flip = side > 0;
            // Normals given with the points know the outside where the points behind a seed do not: on an
            // open surface, whose fronts each start from a seed of their own, they turn every part alike.
            const double agreement = dot(normal, s.normal(i) + s.normal(j) + s.normal(c));
            if (agreement != 0.0) flip = agreement < 0.0;
            if (s.innerBall) {
                std::puts("Reversing Normal: Inner Ball");
                flip = !flip;
            }
            const int u = flip ? j : i, v = flip ? i : j, w = c;
            int edges[3];
            if (!s.surface.addSeed(u, v, w, edges)) return false;
            for (int e : edges)
                s.queue.push(e);
            if (s.seeds++ == 0) std::printf("Found: %d %d %d\n", u, v, w);
            return true;
        }
    }
    return false;
}

int BallPivotingMesher::pivot(int edge) {
    State& s = *s_;
    const FrontEdge e = s.surface.edges[edge];
    const dpoint pi = s.p(e.a), pj = s.p(e.b);
    const double r = dist(pi, pj);
    if (r > s.maxEdgeLength) return kTooLong;
    const double factor = std::ldexp(1.0, -e.status / 100);
    const ballpivot::Triangle& owner = s.surface.triangles[e.owner];
    const dpoint pa = s.p(owner[0]);
    const dpoint n0 = normalized(cross(s.p(owner[1]) - pa, s.p(owner[2]) - pa));

    // The search sphere stands on the far side of the edge, in the owner's plane, and grows with the
    // ball; i and j themselves fall just outside it.
    const dpoint w = normalized(cross(pj - pi, n0));
    const double t = r * (1.0 + factor / 2.0) / 2.0;
    const dpoint centre = (pi + pj) * 0.5 + w * (t * kSin60);
    s.grid.pointsInSphere(centre, dist(pi, centre) * kInside, -1, s.found);

    // The candidate whose sphere with i and j holds no later candidate; points on the edge's line make
    // no triangle and are passed over.
    int best = -1;
    dpoint bestCentre;
    double bestR2 = 0.0;
    for (int q : s.found) {
        if (q == e.a || q == e.b) continue;
        const dpoint pq = s.p(q);
        if (best >= 0 && !(dist2(pq, bestCentre) < bestR2)) continue;
        dpoint c;
        double r2 = 0.0;
        if (!ballpivot::circumsphere(pi, pj, pq, c, r2)) continue;
        best = q;
        bestCentre = c;
        bestR2 = r2;
    }
    if (best < 0) return kNoCandidate;
    const int fan = s.surface.frontEdgesAt[best];
    if (fan > 0 && fan == s.surface.trianglesAt[best]) return kClosedFan;
    const dpoint n1 = normalized(cross(s.p(best) - pi, pj - pi));
    // A triangle turned against the normal its new point was given would carry the front onto the
    // inside of a neighbouring wall, as across the narrow gap between two teeth: a larger ball may find
    // another point.
    if (dot(n1, s.normal(best)) < 0.0) return kNoCandidate;
    const int level = std::min(std::max(-(e.status % 100) - 1, 0), s.angleLevels - 1);
    if (double(s.cosines[level]) >= dot(n0, n1)) return kTooSharp;
    return best;
}

bool BallPivotingMesher::runFront() {
    State& s = *s_;
    if (s.frontRan) return false;
    s.frontRan = true;
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    for (int k = 0; k < s.angleLevels; ++k)
        s.cosines[k] = std::cos(float(k + 1) * quarter / float(s.angleLevels));
    std::fputs("Running Front... ", stdout);
    ballpivot::PivotSurface& surface = s.surface;
    const int capacity = surface.edgeCapacity();
    // Every edge enters the queue once when made and at most once per angle and ball retry after, so
    // the pops are bounded even if the stores never fill.
    const long long maxPops = (1LL + s.angleLevels + s.ballLevels) * capacity;
    long long pops = 0;
    // Each time the front has nothing left to pivot, a part of the points out of its reach (another
    // tooth, a separate piece of the model) may still hold a seed: it starts a front of its own.
    while (growFront(pops, maxPops) && int(surface.edges.size()) < capacity && pops < maxPops &&
           (findSeedTriangle(false) || findSeedTriangle(true))) {
    }
    std::printf("%d triangles generated\n", int(surface.triangles.size()));
    return true;
}

bool BallPivotingMesher::growFront(long long& pops, long long maxPops) {
    State& s = *s_;
    ballpivot::PivotSurface& surface = s.surface;
    const int capacity = surface.edgeCapacity();
    for (; int(surface.edges.size()) < capacity && pops < maxPops; ++pops) {
        int e = -1;
        if (!s.queue.pop(e)) break;
        if (!surface.edges[e].open()) continue;
        const int k = pivot(e);
        FrontEdge& fe = surface.edges[e];
        if (k == kNoCandidate) {
            fe.status -= 100;
            s.queue.insert(e, s.angleLevels + (-fe.status) / 100 - 1);
            continue;
        }
        if (k == kTooSharp) {
            const int m = -(fe.status % 100);
            if (m < s.angleLevels) s.queue.insert(e, m);
            fe.status -= 1;
            continue;
        }
        if (k < 0) continue;
        const int i = fe.a, j = fe.b;
        // The new triangle runs i -> k -> j; an edge it shares must be open and run the other way.
        const int ik = surface.findEdge(i, k), kj = surface.findEdge(k, j);
        if (ik >= 0 && (!surface.edges[ik].open() || surface.edges[ik].a == i)) continue;
        if (kj >= 0 && (!surface.edges[kj].open() || surface.edges[kj].a == k)) continue;
        int created[2], count = 0;
        if (!surface.addTriangle(i, k, j, e, created, count)) return false;
        for (int c = 0; c < count; ++c)
            s.queue.push(created[c]);
    }
    return true;
}

}  // namespace meshkernel
