/*
 * Flattens a closed 3-D polyline into plane coordinates, optionally shifts it sideways, and splits
 * it at self-crossings by rewiring successor links. The constructor runs these steps in that
 * order; the query methods then follow the links without changing them. The parallel arrays
 * planePoints, successor and loopOf carry the result. Input points keep their indices and each
 * crossing appends two entries, so points.size() divides input points from crossing copies.
 */
#include "MeshKernel/planarloops.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/earclip.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

namespace {

// Two edges that cross lie closer, midpoint to midpoint, than half their summed lengths, so a search
// around each edge's midpoint reaching a little beyond its own length finds every edge that crosses a
// shorter or equally long one. The margin covers float rounding.
constexpr float kCandidateReach = 1.01f;

double cross2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

}  // namespace

PlanarLoops::PlanarLoops(point origin_, point normal_, std::vector<point> polyline, float offset,
                         float offsetSign, float probeDistance)
    : origin(origin_), normal(normal_) {
    const float nx = normal[0], ny = normal[1], nz = normal[2];
    // Close to -z the general formula would divide by almost zero, so a fixed frame is used.
    // Either way axisU x axisV points along the normal: (1,0,0) gives axisU (0,0,-1) and axisV
    // (0,1,0).
    if (nz < -0.9999999f) {
        axisU = point(0, -1, 0);
        axisV = point(-1, 0, 0);
    } else {
        // The first two rows of the rotation that takes the normal onto +z.
        const float k = 1.0f / (1.0f + nz);
        axisU = point(1 - nx * nx * k, -nx * ny * k, -nx);
        axisV = point(-nx * ny * k, 1 - ny * ny * k, -ny);
    }

    points.reserve(polyline.size());
    planePoints.reserve(polyline.size());
    for (const point& p : polyline) {
        // Drops p along the normal onto the plane, relative to origin; the copy kept in points
        // retains its height off the plane.
        const point q = p + normal * dot(origin - p, normal) - origin;
        planePoints.emplace_back(dot(axisU, q), dot(axisV, q), 0.0f);
        points.push_back(p);
    }
    if (offset != 0) applyOffset(offset, offsetSign, probeDistance);
    resolveIntersections();
    std::vector<point>().swap(polyline);
}

PlanarLoops::~PlanarLoops() = default;

void PlanarLoops::applyOffset(float offset, float offsetSign, float probeDistance) {
    const std::size_t n = planePoints.size();
    if (n == 0) return;
    const std::vector<point>& p = planePoints;
    std::vector<point> normals(n);
    // Running i from 1 to n keeps i - 1 valid and handles point 0 last. In the counter-clockwise
    // square (0,0), (1,0), (1,1), (0,1), point 1 has chord (1,1) and normal (0.71,-0.71), which
    // points outward.
    for (std::size_t i = 1; i <= n; ++i) {
        const point t = p[(i + 1) % n] - p[i - 1];
        const float l = len(t);
        normals[i % n] = l > 0 ? point(t[1] / l, -t[0] / l, 0) : point(0, -1, 0);
        if (i != 1 || probeDistance == 0) continue;

        // Even-odd count of a ray from the probe towards +x: inside means the normals point inward.
        const point q = p[1 % n] + normals[1 % n] * probeDistance;
        int crossings = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const point& a = p[j];
            const point& b = p[(j + 1) % n];
            // The half-open span counts a vertex at the probe's height once where the outline
            // passes through it, and skips horizontal edges, which would divide by zero below.
            if (!((a[1] <= q[1] && q[1] < b[1]) || (b[1] <= q[1] && q[1] < a[1]))) continue;
            if (a[0] + (b[0] - a[0]) * (q[1] - a[1]) / (b[1] - a[1]) > q[0]) ++crossings;
        }
        // With offset 2, offsetSign 1 and the probe inside, the offset becomes -2, which moves
        // points against the inward normals.
        if (crossings % 2 == 1) offsetSign = -offsetSign;
        offset *= offsetSign;
    }
    // The normals must all be finished before this loop, because p refers to the planePoints being
    // moved here.
    for (std::size_t i = 0; i < n; ++i) {
        planePoints[i] += normals[i] * offset;
        points[i] += (axisU * normals[i][0] + axisV * normals[i][1]) * offset;
    }
}

bool PlanarLoops::segmentsCross(int a, int b, int c, int d) const {
    const int n = int(planePoints.size());
    if (n == 0 || b % n == c || d % n == a) return false;  // the segments follow each other
    const point& pa = planePoints[a];
    const point& pc = planePoints[c];
    const double rx = double(planePoints[b][0]) - pa[0], ry = double(planePoints[b][1]) - pa[1];
    const double sx = double(planePoints[d][0]) - pc[0], sy = double(planePoints[d][1]) - pc[1];
    const double det = cross2(rx, ry, sx, sy);
    if (det == 0) return false;
    // Solves pa + t * r = pc + u * s. For (0,0)-(2,2) against (0,2)-(2,0), det is -8 and both
    // cross products are -4, so t = u = 0.5.
    const double qx = double(pc[0]) - pa[0], qy = double(pc[1]) - pa[1];
    const double t = cross2(qx, qy, sx, sy) / det;
    const double u = cross2(qx, qy, rx, ry) / det;
    return t > 0 && t < 1 && u > 0 && u < 1;
}

void PlanarLoops::resolveIntersections() {
    const int n = int(planePoints.size());

    // Candidate pairs of crossing edges, found around the edge midpoints.
    std::set<std::pair<int, int>> pairs;
    {
        std::vector<point> mids(n);
        std::vector<float> lengths(n);
        for (int j = 0; j < n; ++j) {
            const point& a = planePoints[j];
            const point& b = planePoints[(j + 1) % n];
            mids[j] = (a + b) * 0.5f;
            lengths[j] = len(b - a);
        }
        const KDtree tree(mids);
        std::vector<const float*> found;
        for (int j = 0; j < n; ++j) {
            // A zero-length edge crosses nothing (and a zero radius would ask the tree for its default).
            if (!(lengths[j] > 0) || !std::isfinite(lengths[j])) continue;
            tree.points_in_radius(found, mids[j].data(), kCandidateReach * lengths[j]);
            if (found.size() < 2) continue;
            for (const float* f : found) {
                const int k = tree.index_of(f);
                if (k == j || j == (k + 1) % n || j == (k - 1 + n) % n) continue;
                // Both edges may find the same crossing; storing the smaller index first lets the
                // set keep it once.
                if (segmentsCross(j, (j + 1) % n, k, (k + 1) % n))
                    pairs.insert({std::min(j, k), std::max(j, k)});
            }
        }
    }

    successor.resize(n);
    for (int i = 0; i < n; ++i)
        successor[i] = (i + 1) % n;
    verbose_printf("Candidates Intersections %d\n", int(pairs.size()));

    // Without crossings the links stay one cycle, loop 0. An empty polyline also ends here, with
    // one loop of length 0 and no points.
    if (pairs.empty()) {
        loopOf.assign(n, 0);
        float perimeter = 0;
        for (int i = 0; i < n; ++i)
            perimeter += len(planePoints[successor[i]] - planePoints[i]);
        loopMeasure.assign(1, perimeter);
        return;
    }

    // Cutting an edge leaves stretches along it, each starting at a plane point whose successor is the
    // stretch's end. Per input edge: the line parameter of each cut and the point that starts the
    // stretch beyond it, so that a later crossing on the same edge is cut into the stretch that holds it.
    std::vector<std::map<double, int>> cuts(n);
    // Takes the last cut before t, or the edge's own start if there is none. With 8 input points,
    // a first cut on edge g at 0.3 adds points 8 and 9; a later crossing at 0.7 then starts from
    // 9, one at 0.2 from g.
    auto stretchStart = [&](int edge, double t) {
        const auto& m = cuts[edge];
        const auto it = m.lower_bound(t);
        return it == m.begin() ? edge : std::prev(it)->second;
    };

    int replaced = 0;
    for (const auto& [g, h] : pairs) {
        const point& pg = planePoints[g];
        const point& pg2 = planePoints[(g + 1) % n];
        const point& ph = planePoints[h];
        const point& ph2 = planePoints[(h + 1) % n];
        // Writes each edge's line as a * x + b * y = c and solves by Cramer's rule, using the
        // input end points even when the edge is already cut.
        const double a1 = double(pg2[1]) - pg[1], b1 = double(pg[0]) - pg2[0];
        const double a2 = double(ph2[1]) - ph[1], b2 = double(ph[0]) - ph2[0];
        const double det = a1 * b2 - b1 * a2;
        if (det == 0) continue;
        const double c1 = a1 * pg[0] + b1 * pg[1];
        const double c2 = a2 * ph[0] + b2 * ph[1];
        const point x(float((b2 * c1 - b1 * c2) / det), float((a1 * c2 - a2 * c1) / det), 0.0f);

        // Where the crossing lies along each input edge (0 at its start, 1 at its end).
        const double qx = double(ph[0]) - pg[0], qy = double(ph[1]) - pg[1];
        // (-b1, a1) and (-b2, a2) are the edge directions; their cross product equals det, so it
        // is not zero here.
        const double tg = cross2(qx, qy, -b2, a2) / cross2(-b1, a1, -b2, a2);
        const double th = cross2(qx, qy, -b1, a1) / cross2(-b1, a1, -b2, a2);
        const int u = stretchStart(g, tg);
        const int w = stretchStart(h, th);
        if (u != g || w != h) {
            verbose_printf("Double intersection on edge\n");
            verbose_printf(" Original edge %d %d\n", u != g ? g : h, (u != g ? g : h) + 1);
            verbose_printf(" Updated intersection %d %d\n", u, w);
            ++replaced;
        }

        // The two stretches exchange ends through the copies a and b. In the bow tie (0,0), (2,2),
        // (2,0), (0,2), edges 0 and 2 cross at (1,1), and the links become 0-4-3-0 and 1-2-5-1. An
        // exchange within one loop splits it, one between two loops joins them, so numbering waits
        // until all pairs are done.
        const int og = successor[u];
        const int oh = successor[w];
        const int a = int(planePoints.size());
        const int b = a + 1;
        // Growing planePoints may move its storage, so pg, pg2, ph and ph2 must not be used after
        // this. The successor entries follow the same order, a before b.
        planePoints.push_back(x);
        planePoints.push_back(x);
        successor[u] = a;
        successor.push_back(oh);
        successor[w] = b;
        successor.push_back(og);
        // b carries on along edge g beyond the crossing, a along edge h.
        cuts[g].emplace(tg, b);
        cuts[h].emplace(th, a);
    }
    verbose_printf("Intersections founded %d\n", replaced);

    labelLoops();
    checkLoops();
}

// Each walk starts at the lowest unlabelled point, so loops are numbered by their lowest index and
// point 0 lies in loop 0. The links form a permutation, which brings a walk back to its start; the
// step limit covers links that do not.
void PlanarLoops::labelLoops() {
    const std::size_t total = planePoints.size();
    loopOf.assign(total, -1);
    loopMeasure.clear();
    std::size_t start = 0;
    for (std::int64_t k = 0;; ++k) {
        while (start < total && loopOf[start] != -1)
            ++start;
        if (start == total) break;
        float perimeter = 0;
        std::size_t v = start, steps = 0;
        do {
            loopOf[v] = k;
            perimeter += len(planePoints[successor[v]] - planePoints[v]);
            v = std::size_t(successor[v]);
            if (++steps > total) {
                verbose_printf("ARGH!!! Huston we have a problem...resolveIntersections()\n");
                break;
            }
        } while (v != start);
        loopMeasure.push_back(perimeter);
    }
}

// Walks each loop again from its lowest point and only prints what it finds. It needs the labels
// from labelLoops().
void PlanarLoops::checkLoops() const {
    const std::size_t total = planePoints.size();
    verbose_printf("\nLoops Check\n");
    std::vector<std::int64_t> first(loopMeasure.size(), -1);
    for (std::size_t i = total; i-- > 0;)
        if (loopOf[i] >= 0 && std::size_t(loopOf[i]) < first.size()) first[loopOf[i]] = std::int64_t(i);
    for (std::size_t k = 0; k < first.size(); ++k) {
        int count = 0;
        if (first[k] >= 0) {
            std::size_t v = std::size_t(first[k]);
            do {
                if (loopOf[v] != std::int64_t(k))
                    verbose_printf(
                        " - ARGH!!! Huston we have a problem...Wrong Loop assigment at loop %d element %d "
                        "assigned at %d\n",
                        int(k), int(v), int(loopOf[v]));
                if (std::size_t(++count) > total) {
                    verbose_printf(" - ARGH!!! Huston we have a problem...Loop %d malformed.\n", int(k));
                    break;
                }
                v = std::size_t(successor[v]);
            } while (v != std::size_t(first[k]));
        }
        verbose_printf("Loop %d size %d\n", int(k), count);
    }
}

std::size_t PlanarLoops::largestLoopIndex() const {
    std::size_t best = 0;
    for (std::size_t k = 1; k < loopMeasure.size(); ++k)
        if (loopMeasure[k] > loopMeasure[best]) best = k;
    return best;
}

// For the bow tie above, loop 1 gives 1, 2, 5 with crossings and 1, 2 without.
std::vector<std::int64_t> PlanarLoops::loopIndices(std::uint64_t loop, bool withCrossings) const {
    std::vector<std::int64_t> out;
    const std::size_t total = planePoints.size();
    std::size_t first = 0;
    while (first < loopOf.size() && (loopOf[first] < 0 || std::uint64_t(loopOf[first]) != loop))
        ++first;
    if (first >= loopOf.size()) return out;
    // Input points come first; every index from their count on is a crossing copy.
    const std::size_t limit = withCrossings ? total : points.size();
    std::size_t v = first, steps = 0;
    do {
        if (v < limit) out.push_back(std::int64_t(v));
        v = std::size_t(successor[v]);
    } while (v != first && ++steps < total);
    return out;
}

std::vector<point> PlanarLoops::loopPlanePoints(std::uint64_t loop, bool withCrossings) const {
    std::vector<point> out;
    for (std::int64_t i : loopIndices(loop, withCrossings))
        out.push_back(planePoints[i]);
    return out;
}

std::vector<point> PlanarLoops::loopPoints(int loop) const {
    const std::uint64_t k = loop < 0 ? largestLoopIndex() : std::uint64_t(loop);
    std::vector<point> out;
    for (std::int64_t i : loopIndices(k, false))
        if (std::size_t(i) < points.size()) out.push_back(points[i]);
    return out;
}

std::vector<std::uint32_t> PlanarLoops::triangulateLargestLoop() const {
    PolygonRing ring;
    // Uses the same loop and the same filter as loopPoints(-1), so positions in the ring match
    // positions in that list.
    for (const point& p : loopPlanePoints(largestLoopIndex(), false))
        ring.emplace_back(p[0], p[1]);
    return triangulatePolygon({ring});
}

// Works on its own copy of the points. Because the sum uses world x and y rather than axisU and
// axisV, a loop counter-clockwise about a normal with negative z counts as clockwise.
bool PlanarLoops::isClockwiseOnPlane(std::vector<point> pts) const {
    if (pts.empty()) return false;
    for (point& p : pts)
        p = p + normal * dot(origin - p, normal);
    double sum = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const point& a = pts[i];
        const point& b = pts[(i + 1) % pts.size()];
        sum += (b[1] + a[1]) * (b[0] - a[0]);
    }
    return sum > 0;
}

// The sum is twice the enclosed area, positive when clockwise: (0,0), (0,1), (1,1), (1,0) gives 2.
// Zero area gives false too, so false does not prove counter-clockwise order.
bool isClockwise(const std::vector<point>& polygon, int axisA, int axisB) {
    if (polygon.empty() || axisA < 0 || axisA > 2 || axisB < 0 || axisB > 2) return false;
    float sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const point& a = polygon[i];
        const point& b = polygon[(i + 1) % polygon.size()];
        sum += (b[axisB] + a[axisB]) * (b[axisA] - a[axisA]);
    }
    return sum > 0;
}

}  // namespace meshkernel
