// The ball pivoting's point search grid and its circumsphere.
#include <algorithm>
#include <cmath>
#include <limits>

#include "MeshKernel/ballpivoting/ballpivoting_impl.h"

namespace meshkernel::ballpivot {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double cellsFor(const dpoint& extent, double cell) {
    double cells = 1.0;
    for (int a = 0; a < 3; ++a)
        cells *= std::floor(extent[a] / cell) + 1.0;
    return cells;
}

// The cell size that gives about `target` cells over the box. A set without volume (all points in one
// plane or on one line) is sized by its area or its length instead of a zero volume; a set that is merely
// thin would give a tiny cell and a huge, nearly empty grid, so the cell grows until the grid's size stays
// proportional to the points.
double chooseCellSize(const dpoint& extent, double target) {
    const double cap = std::min(8.0 * target + 64.0, double(1 << 30));
    double e[3] = {extent[0], extent[1], extent[2]};
    std::sort(e, e + 3, [](double x, double y) { return x > y; });
    if (!(e[0] > 0.0)) return 1.0;  // every point at one spot
    double cell = std::cbrt(e[0] * e[1] * e[2] / target);
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = e[1] > 0.0 ? std::sqrt(e[0] * e[1] / target) : e[0] / target;
    // No smaller cell can keep the longest axis alone within the cap.
    cell = std::max(cell, e[0] / cap);
    // From there 1.25^k reaches e[0] (one cell per axis, below the cap) within about 100 steps.
    for (int step = 0; step < 200 && cellsFor(extent, cell) > cap; ++step)
        cell *= 1.25;
    return cell;
}

}  // namespace

bool circumsphere(const dpoint& a, const dpoint& b, const dpoint& c, dpoint& centre, double& r2) {
    // The plane of the three points and the bisector planes of ab and ac, solved by Cramer's rule
    // about a so that the magnitudes follow the triangle's size, not its place.
    // Points set in single precision along one line bend it by up to a few 1e-6 radians; an angle
    // below 1e-5 radians is taken for such a line rather than for a triangle.
    const dpoint u = b - a, v = c - a, n = cross(u, v);
    const double n2 = len2(n), u2 = len2(u), v2 = len2(v);
    if (!(n2 > 1e-10 * u2 * v2)) return false;
    centre = a + (u2 * cross(v, n) + v2 * cross(n, u)) / (2.0 * n2);
    // The smallest of the three distances keeps all three corners on or outside the sphere.
    r2 = std::min({dist2(centre, a), dist2(centre, b), dist2(centre, c)});
    return std::isfinite(r2) && isFinite(centre);
}

bool PointSearchGrid::build(const double* points, int n, double density) {
    pts_ = points;
    count_ = 0;
    cellStart_.clear();
    entries_.clear();
    slot_.clear();
    if (!(density > 0.0) || n < 1 || !points) return false;
    dpoint lo = point(0), hi = lo;
    for (int i = 0; i < n; ++i) {
        const dpoint p = point(i);
        if (!isFinite(p)) return false;
        lo = lo.min(p);
        hi = hi.max(p);
    }
    const dpoint extent = hi - lo;
    if (!std::isfinite(len2(extent))) return false;
    min_ = lo;
    cell_ = chooseCellSize(extent, std::max(1.0, std::floor(n / density + 0.5)));
    nx_ = int(extent[0] / cell_ + 1.0);
    ny_ = int(extent[1] / cell_ + 1.0);
    nz_ = int(extent[2] / cell_ + 1.0);
    const std::size_t cells = std::size_t(nx_) * ny_ * nz_;
    cellStart_.assign(cells + 1, 0);
    slot_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        ++cellStart_[std::size_t(cellOf(i)) + 1];
    for (std::size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // Filled from the highest index down, each cell lists its points in that order.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    entries_.resize(std::size_t(n));
    for (int i = n - 1; i >= 0; --i) {
        const int k = fill[std::size_t(cellOf(i))]++;
        entries_[k] = {point(i), i};
        slot_[i] = k;
    }
    count_ = n;
    return true;
}

int PointSearchGrid::cellIndex(int axis, double coordinate) const {
    // Clamped in double before the conversion, so coordinates far outside (or infinite) stay defined.
    const double f = (coordinate - min_[axis]) / cell_;
    const int last = (axis == 0 ? nx_ : axis == 1 ? ny_ : nz_) - 1;
    if (!(f > 0.0)) return 0;
    return f >= last ? last : int(f);
}

int PointSearchGrid::cellOf(int i) const {
    const dpoint p = point(i);
    return cellNumber(cellIndex(0, p[0]), cellIndex(1, p[1]), cellIndex(2, p[2]));
}

bool PointSearchGrid::contains(int i) const {
    return i >= 0 && std::size_t(i) < slot_.size() && entries_[slot_[i]].index == i;
}

void PointSearchGrid::remove(int i) {
    if (!contains(i)) return;
    entries_[slot_[i]].index = -1;
    --count_;
}

template <class F>
bool PointSearchGrid::forEachInBlock(const int lo[3], const int hi[3], F&& f) const {
    for (int ix = lo[0]; ix <= hi[0]; ++ix)
        for (int iy = lo[1]; iy <= hi[1]; ++iy) {
            const int end = cellStart_[cellNumber(ix, iy, hi[2]) + 1];
            for (int k = cellStart_[cellNumber(ix, iy, lo[2])]; k < end; ++k)
                if (entries_[k].index >= 0 && f(entries_[k].index, entries_[k].position)) return true;
        }
    return false;
}

void PointSearchGrid::sphereBlock(const dpoint& c, double r, int lo[3], int hi[3]) const {
    for (int a = 0; a < 3; ++a) {
        lo[a] = cellIndex(a, c[a] - r);
        hi[a] = cellIndex(a, c[a] + r);
    }
}

void PointSearchGrid::pointsInSphere(const dpoint& c, double r, int exclude, std::vector<int>& out) const {
    out.clear();
    if (!(r > 0.0) || count_ == 0) return;
    const double r2 = r * r;
    int lo[3], hi[3];
    sphereBlock(c, r, lo, hi);
    forEachInBlock(lo, hi, [&](int p, const dpoint& q) {
        if (p != exclude && dist2(q, c) < r2) out.push_back(p);
        return false;
    });
}

int PointSearchGrid::firstInSphere(const dpoint& c, double r2) const {
    if (!(r2 > 0.0) || count_ == 0) return -1;
    int lo[3], hi[3], found = -1;
    sphereBlock(c, std::sqrt(r2), lo, hi);
    forEachInBlock(lo, hi, [&](int p, const dpoint& q) {
        if (!(dist2(q, c) < r2)) return false;
        found = p;
        return true;
    });
    return found;
}

template <class Take>
void PointSearchGrid::growNearest(const dpoint& p, const double& best2, Take&& take) const {
    const int dims[3] = {nx_, ny_, nz_};
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a)
        lo[a] = hi[a] = cellIndex(a, p[a]);
    forEachInBlock(lo, hi, take);
    // Grow the block one layer at a time on every side that is nearer than the best point so far; each
    // new layer spans the block's current extent on the other axes, so the block is always covered whole.
    for (bool grew = true; grew;) {
        grew = false;
        for (int a = 0; a < 3; ++a)
            for (int side = 0; side < 2; ++side) {
                const bool low = side == 0;
                if (low ? lo[a] == 0 : hi[a] == dims[a] - 1) continue;
                const double face = min_[a] + (low ? lo[a] : hi[a] + 1) * cell_;
                const double gap = std::max(0.0, low ? p[a] - face : face - p[a]);
                if (!(gap * gap < best2)) continue;
                int layerLo[3] = {lo[0], lo[1], lo[2]}, layerHi[3] = {hi[0], hi[1], hi[2]};
                layerLo[a] = layerHi[a] = low ? lo[a] - 1 : hi[a] + 1;
                forEachInBlock(layerLo, layerHi, take);
                (low ? lo[a] : hi[a]) = layerLo[a];
                grew = true;
            }
    }
}

int PointSearchGrid::nearestOther(int i, double& distance) const {
    int best = -1;
    double best2 = kInf;
    distance = kInf;
    if (count_ == 0 || i < 0 || std::size_t(i) >= slot_.size()) return -1;
    const dpoint p = point(i);
    growNearest(p, best2, [&](int q, const dpoint& position) {
        const double d2 = q == i ? kInf : dist2(position, p);
        if (d2 < best2) {
            best2 = d2;
            best = q;
        }
        return false;
    });
    distance = std::sqrt(best2);
    return best;
}

double PointSearchGrid::nearestApart(int i, bool& twinAfter) const {
    twinAfter = false;
    double best2 = kInf;
    if (count_ == 0 || i < 0 || std::size_t(i) >= slot_.size()) return kInf;
    const dpoint p = point(i);
    growNearest(p, best2, [&](int q, const dpoint& position) {
        if (q == i) return false;
        const double d2 = dist2(position, p);
        if (d2 == 0.0)
            twinAfter = twinAfter || q > i;
        else if (d2 < best2)
            best2 = d2;
        return false;
    });
    return std::sqrt(best2);
}

int PointSearchGrid::cylinderSide(const dpoint& c, const dpoint& n, double r, const int skip[3]) const {
    if (!(r > 0.0) || count_ == 0) return 0;
    // Walk the slabs of cells across the axis the line is steepest along: within one slab the cylinder
    // fits a box of cells, and every cell is visited at most once.
    int ax = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(n[a]) > std::fabs(n[ax])) ax = a;
    const int o1 = (ax + 1) % 3, o2 = (ax + 2) % 3;
    const int dims[3] = {nx_, ny_, nz_};
    const double r2 = r * r, margin = r + 1e-9 * cell_;
    int side = 0;
    for (int s = 0; s < dims[ax]; ++s) {
        const double slabLo = min_[ax] + s * cell_ - margin, slabHi = slabLo + cell_ + 2.0 * margin;
        double t0 = (slabLo - c[ax]) / n[ax], t1 = (slabHi - c[ax]) / n[ax];
        if (t0 > t1) std::swap(t0, t1);
        int lo[3], hi[3];
        lo[ax] = hi[ax] = s;
        for (int o : {o1, o2}) {
            const double a = c[o] + t0 * n[o], b = c[o] + t1 * n[o];
            lo[o] = cellIndex(o, std::min(a, b) - margin);
            hi[o] = cellIndex(o, std::max(a, b) + margin);
        }
        const bool mixed = forEachInBlock(lo, hi, [&](int p, const dpoint& position) {
            if (p == skip[0] || p == skip[1] || p == skip[2]) return false;
            const dpoint d = position - c;
            const double h = dot(d, n);
            if (!(len2(d) - h * h < r2)) return false;
            const int here = h > 0.0 ? 1 : -1;
            if (side == 0) side = here;
            return side != here;
        });
        if (mixed) return 2;
    }
    return side;
}

}  // namespace meshkernel::ballpivot
