// Moving, adding and removing control points until the drawn curve keeps its minimum distance from the
// target. Both procedures read the collision colours the rebuild gives the samples and rebuild (with new
// handles) after every change. Every loop is bounded: 50 passes, at most ten deepest-sample insertions per
// pass, and a refine budget of the passes the push left.
#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scEditableCurve.h"

using editors::unitOrX;
using meshkernel::point;

namespace {
// conformeAddCurve shares this limit between its push passes and its insertions.
constexpr int kMaxPasses = 50;
constexpr int kMaxDeepestInsertions = 10;
constexpr float kCrowded = 0.4f;
constexpr float kMergeBelow = 1.5f;
// Squared because it is compared with dist2.
constexpr float kRemovableRadius2 = 0.3f * 0.3f;

Curve3D::RGB sampleColour(const Curve3D* curve, int i) {
    Curve3D::RGB c{0, 0, 0};
    curve->getPointColor(i, c);
    return c;
}

// The line colour is compared, not the samples. For an arm whose own colour is blue, blue means
// the last rebuild found no colliding sample, since a collision would have turned the line red.
bool isBlue(const Curve3D* curve) {
    return curve->getColor().rgb() == QColor(Qt::blue).rgb();
}
}  // namespace

point scEditableCurve::nearestTargetVertex(const point& p) const {
    point c = p;
    target->getClosestPoint(p, c, 0.0f, false);
    return c;
}

float scEditableCurve::signedDistance(const point& p) const {
    return target->getDistanceToSurface(p, 0.0f, true);
}

// L is measured from the nearest vertex, and the surface can be nearer than its vertices, so a
// pushed point may still be closer than L; this is a reason to measure again in a later pass.
// Example: at d = -0.3 with L = 0.56, p - c points inward, s = -1 reverses it, and the point lands
// 0.56 from c on the outer side.
point scEditableCurve::pushedTo(const point& p, float L) const {
    const point c = nearestTargetVertex(p);
    const float s = signedDistance(p) > 0.0f ? 1.0f : -1.0f;
    return c + unitOrX(p - c) * (s * L);
}

// Compares neighbouring samples without asking which colour they have. Six samples coloured A A B
// B B A give begin = 2 and end = 5; when the second colour lasts to the last sample, end is the
// sample count.
bool scEditableCurve::firstColourRun(int& begin, int& end) const {
    const int count = curve ? curve->getPointCount() : 0;
    begin = -1;
    end = count;
    for (int j = 1; j < count; ++j) {
        if (sampleColour(curve, j - 1) == sampleColour(curve, j)) continue;
        if (begin < 0) {
            begin = j;
        } else {
            end = j;
            break;
        }
    }
    return begin >= 0;
}

// Needs begin < end and a drawn curve. The distance is signed, so a sample inside the target beats
// one just outside: of 0.2, -0.1 and -0.4 the last is taken. Equal distances keep the earlier
// sample.
int scEditableCurve::deepestSample(int begin, int end) const {
    int deepest = begin;
    float least = signedDistance(curve->getPoint(begin));
    for (int i = begin + 1; i < end; ++i) {
        const float d = signedDistance(curve->getPoint(i));
        if (d < least) {
            least = d;
            deepest = i;
        }
    }
    return deepest;
}

int scEditableCurve::findRemovablePoint() const {
    const int n = pointCount();
    if (!curve || n < 3) return -1;
    // Converted from collisionColor in the same way as in rebuild, which is what makes the exact
    // comparison below work.
    const Curve3D::RGB red{float(collisionColor.redF()), float(collisionColor.greenF()),
                           float(collisionColor.blueF())};
    const int count = curve->getPointCount();
    for (int i = 1; i <= n - 2; ++i)
        for (int k = 0; k < count; ++k)
            if (meshkernel::dist2(curve->getPoint(k), points[i]) < kRemovableRadius2 &&
                sampleColour(curve, k) == red)
                return i;
    return -1;
}

void scEditableCurve::conformeCurve(bool simplify, bool push, bool colourRefine, bool deepestRefine,
                                    bool merge, bool verbose) {
    if (!target) return;
    // Points are held to slightly more than the distance the samples are tested for: a minimum of
    // 0.5 gives H = 0.55.
    const float H = std::sqrt(minDistance2) + 0.05f;
    if (verbose)
        qDebug() << "conformeCurve"
                 << "for min distance" << H;
    // While this is off, red can only come from the target, the one thing the steps below push
    // away from. It is switched on again at the end, so a return added in between would have to
    // restore it.
    checkObstacles = false;
    rebuild(true);

    // A pass in which no enabled step changed anything ends the loop early.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        if (simplify && !points.empty()) {
            std::vector<point> kept{points.front()};
            // Each point is measured from the last one kept, not from its neighbour: along a line
            // at 0, 0.3, 0.6 and 0.9 the points 0 and 0.6 stay.
            for (std::size_t i = 1; i < points.size(); ++i)
                if (meshkernel::dist(points[i], kept.back()) > kCrowded) kept.push_back(points[i]);
            const std::size_t dropped = points.size() - kept.size();
            if (dropped > 0) {
                points = std::move(kept);
                changed = true;
                if (verbose) qDebug() << "Simplified points" << dropped;
            }
        }
        if (push && pointCount() >= 3) {
            const int n = pointCount();
            for (int j = 1; j <= n - 2; ++j) {
                const float d = signedDistance(points[j]);
                if (d >= H) continue;
                // The last interior point leads into the fixed end and is pushed only half as far.
                const float F = j == n - 2 ? 0.5f : 1.0f;
                points[j] = pushedTo(points[j], F * H + 0.01f);
                changed = true;
                if (verbose) qDebug() << "Distances point" << j << "changed" << d;
            }
        }
        // One redraw serves both steps, and the colour steps below need it. It must recreate the
        // handles, because reading the old ones back would undo the push.
        if (changed) rebuild(true);

        if (colourRefine && curve && !isBlue(curve)) {
            int i;
            // The rebuild inside the loop is needed because the search reads the colours of the
            // drawn curve. The loop ends: each turn removes a point, and with fewer than three the
            // search returns -1.
            while ((i = findRemovablePoint()) != -1) {
                points.erase(points.begin() + i);
                rebuild(true);
                changed = true;
                if (verbose) qDebug() << "Refined: removed" << 1 << "red points";
            }
            // Asked again because the removals may already have cleared the collision.
            if (curve && !isBlue(curve)) {
                std::vector<point> recorded;
                int K = -1;
                const int count = curve->getPointCount();
                for (int j = 1; j < count; ++j) {
                    if (sampleColour(curve, j - 1) == sampleColour(curve, j)) continue;
                    if (K < 0) {
                        K = j;
                        continue;
                    }
                    point mean(0, 0, 0);
                    for (int s = K; s < j; ++s)
                        mean += curve->getPoint(s);
                    recorded.push_back(mean / float(j - K));
                }
                for (const point& p : recorded)
                    insertPoint(p);
                // The insertions can share one rebuild, since insertPoint orders points by the
                // samples of the curve still drawn.
                if (!recorded.empty()) {
                    rebuild(true);
                    changed = true;
                    if (verbose) qDebug() << "Refined: added new" << recorded.size() << "points";
                }
            }
        }

        if (deepestRefine && curve && curve->getPointCount() >= 2) {
            int insertions = 0;
            int begin, end;
            // The run is searched afresh after each rebuild, as the old sample indices belong to a
            // curve that has been replaced. Refused insertions count too, so a run that can't be
            // cured stops at the limit.
            while (insertions < kMaxDeepestInsertions && curve && curve->getPointCount() >= 2 &&
                   firstColourRun(begin, end)) {
                insertPoint(curve->getPoint(deepestSample(begin, end)));
                rebuild(true);
                changed = true;
                ++insertions;
            }
            if (verbose && insertions > 0) qDebug() << "Refinement: added" << insertions << "new points";
        }

        if (merge) {
            // A close pair J - 1, J becomes one point at its midpoint.
            struct Pair {
                point midpoint;
                int upper, lower;
            };
            std::vector<Pair> pairs;
            // The bounds keep the first two and last two points out of any pair: with eight points
            // J runs from 3 to 5. After a pair J skips 3, so the pair 2, 3 can be followed at the
            // earliest by 5, 6, and point 4 stays between them.
            for (int J = 3; J < pointCount() - 2;) {
                if (meshkernel::dist(points[J - 1], points[J]) < kMergeBelow) {
                    pairs.push_back({(points[J - 1] + points[J]) * 0.5f, J, J - 1});
                    J += 3;
                } else {
                    J += 1;
                }
            }
            if (!pairs.empty()) {
                const std::vector<point> before = points;
                auto recordedIndices = [&pairs] {
                    std::vector<int> out;
                    for (const Pair& p : pairs)
                        out.insert(out.end(), {p.upper, p.lower});
                    return out;
                };
                if (verbose)
                    qDebug() << "Simplifier: to be removed" << recordedIndices() << "and added"
                             << pairs.size();
                for (Pair& added : pairs) {
                    const int at = insertPoint(added.midpoint);
                    rebuild(true);
                    // A refused midpoint keeps its pair: removing it would leave a gap, and shifting
                    // by -1 would take out the wrong points.
                    if (at < 0) {
                        added.upper = added.lower = -1;
                        continue;
                    }
                    // Pairs are renumbered past the new point. For the pairs 2, 3 and 5, 6, a
                    // midpoint inserted at 3 gives 2, 4 and 6, 7. Entries of -1 are never shifted,
                    // since at is not negative here.
                    for (Pair& p : pairs) {
                        if (p.upper >= at) ++p.upper;
                        if (p.lower >= at) ++p.lower;
                    }
                }
                std::vector<int> removal = recordedIndices();
                if (verbose) qDebug() << "Simplifier: to be removed after addition" << removal;
                // Highest index first, so that an erase does not move the points still to be
                // removed.
                std::sort(removal.begin(), removal.end(), std::greater<int>());
                for (int r : removal) {
                    if (r < 0 || r >= pointCount()) continue;
                    points.erase(points.begin() + r);
                    rebuild(true);
                }
                // The lists are compared because refused midpoints can leave the points as they
                // were, and that must not keep the passes going.
                if (points != before) changed = true;
            }
        }

        if (verbose) qDebug() << "Loop" << pass << (changed ? "changes applied" : "no changes");
        if (!changed) break;
    }
    checkObstacles = true;
    rebuild(true);
}

// Pushes the points first and then adds new ones where samples still change colour. skip is the
// number of points left alone at each end and must not be negative, as it is the first index used.
void scEditableCurve::conformeAddCurve(bool push, bool refine, bool verbose, int skip) {
    if (!target) return;
    const float E = std::sqrt(minDistance2) + 0.2f;
    if (verbose)
        qDebug() << "conformeAddCurve"
                 << "for min distance" << E;
    int f = 0;
    if (push) {
        while (f < kMaxPasses) {
            bool moved = false;
            for (int j = skip; j < pointCount() - skip; ++j) {
                const float d = signedDistance(points[j]);
                if (d >= E) continue;
                // With a minimum of 0.5, E is 0.7 and the point is placed 0.75 from its nearest
                // vertex, a little beyond the test above.
                points[j] = pushedTo(points[j], E + 0.05f);
                moved = true;
                if (verbose) qDebug() << "Distances point" << j << "changed" << d;
            }
            ++f;
            if (verbose) qDebug() << " Distance Loop" << f << (moved ? "changes applied" : "no changes");
            if (!moved) break;
        }
        // Once is enough here: the push measures points against the target and never reads the
        // curve.
        rebuild(true);
        if (!refine || f >= kMaxPasses) return;
    }
    if (!refine) return;

    // f includes the final pass that moved nothing, so after a push at most 49 insertions remain;
    // without a push there are 50.
    const int budget = kMaxPasses - f;
    int insertions = 0;
    bool noRunLeft = false;
    while (insertions < budget) {
        int begin, end;
        if (!curve || curve->getPointCount() < 2 || !firstColourRun(begin, end)) {
            noRunLeft = true;
            break;
        }
        if (verbose) qDebug() << "Segment found" << begin << end;
        const int deepest = deepestSample(begin, end);
        if (verbose) qDebug() << "Point found" << deepest;
        const point p = curve->getPoint(deepest);
        const int at = insertPoint(p);
        if (verbose) qDebug() << "Adding" << p[0] << p[1] << p[2] << at;
        rebuild(true);
        // Counted even when insertPoint refused the point, which keeps the loop bounded if the
        // same run is found again.
        ++insertions;
    }
    if (verbose) {
        // The extra 1 is the search that found no run: 3 push passes and 4 insertions report 8.
        // Otherwise the budget is used up and the sum is the limit itself.
        const int passes = noRunLeft ? f + insertions + 1 : kMaxPasses;
        if (insertions > 0)
            qDebug() << "Refinement" << passes << "added" << insertions << "points";
        else
            qDebug() << "Refinement" << passes << "no changes";
    }
}
