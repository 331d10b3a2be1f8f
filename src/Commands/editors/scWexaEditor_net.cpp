// The Wexa net derived from the limit curves: each curve oriented clockwise in the x-z plane and started
// at the mid-plane x = 0, densified, offset outward by the editor's distance and resampled to 24 points
// placed by four anchors (the two mid-plane crossings and the lowest point of each half between them).
// Rows 0 and 2 are the lower and upper loops, row 1 lies midway.
#include <algorithm>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scWexaEditor.h"
#include "MeshKernel/planarloops.h"

using meshkernel::point;

// Fills rows and netPoints together but leaves handles and shape alone: the caller has to run
// createHandlers and updateModel afterwards.
bool scWexaEditor::buildDefaultNet(QString* reason) {
    const Curve3D* lower = scene->getCurve3D(elementName + QStringLiteral("_cl"));
    const Curve3D* upper = scene->getCurve3D(elementName + QStringLiteral("_cu"));
    if (!lower || !upper) {
        if (reason)
            *reason = lower ? QStringLiteral("no upper limit curve") : QStringLiteral("no lower limit curve");
        return false;
    }
    std::vector<std::vector<point>> net;
    // Derived into a local net and moved over only on success, which is what keeps the current net
    // whole on failure.
    if (!deriveNet(lower->getPoints(false), upper->getPoints(false), distance, net, reason)) return false;
    rows = std::move(net);
    // The flat copy runs row by row, so point i of row r has the index 24 r + i, the number its
    // handle carries.
    netPoints.clear();
    for (const auto& row : rows)
        netPoints.insert(netPoints.end(), row.begin(), row.end());
    modified = true;
    return true;
}

bool scWexaEditor::deriveNet(const std::vector<point>& lowerPoints, const std::vector<point>& upperPoints,
                             float distance, std::vector<std::vector<point>>& rowsOut, QString* reason) {
    std::vector<point> L, U;
    QString why;
    if (!deriveLoop(lowerPoints, distance, L, &why)) {
        // The loop's reason is worded to finish this sentence, as in "the lower limit curve
        // crosses the mid-plane x = 0 fewer than twice".
        if (reason) *reason = QStringLiteral("the lower limit curve %1").arg(why);
        return false;
    }
    if (!deriveLoop(upperPoints, distance, U, &why)) {
        if (reason) *reason = QStringLiteral("the upper limit curve %1").arg(why);
        return false;
    }
    // Both loops have passed the test for 24 points in deriveLoop, so L and U can be paired by
    // index.
    rowsOut.assign(kRows, std::vector<point>(L.size()));
    for (std::size_t i = 0; i < L.size(); ++i) {
        const point d = U[i] - L[i];
        const float len = meshkernel::len(d);
        const point dir = editors::unitOrX(d);
        // The factors are 0, 0.5 and 1: with L at y = 0 and U at y = 8 directly above, the rows
        // lie at 0, 4 and 8. Where the two points coincide, len is 0 and all three rows share that
        // point.
        for (int r = 0; r < kRows; ++r)
            rowsOut[std::size_t(r)][i] = L[i] + dir * (len * float(r) * 0.5f);
    }
    return true;
}

// The points come by value because normaliseLoop reorders them in place.
bool scWexaEditor::deriveLoop(std::vector<point> points, float distance, std::vector<point>& loop,
                              QString* reason) {
    normaliseLoop(points);
    const std::vector<point> offset = offsetLoop(insertMidpoints(points), distance);
    // Tested on the offset loop, the one that gets resampled. resampleLoop would return an empty
    // loop in the same case, but the reason would then speak of the number of points.
    if (midPlaneCrossings(offset).size() < 2) {
        if (reason) *reason = QStringLiteral("crosses the mid-plane x = 0 fewer than twice");
        return false;
    }
    loop = resampleLoop(offset);
    if (loop.size() != std::size_t(kRowPoints)) {
        if (reason)
            *reason = QStringLiteral("gives %1 net points instead of %2; draw it with more points")
                          .arg(loop.size())
                          .arg(kRowPoints);
        return false;
    }
    return true;
}

void scWexaEditor::normaliseLoop(std::vector<point>& p) {
    if (!meshkernel::isClockwise(p, 0, 2)) std::reverse(p.begin(), p.end());
    const int N = int(p.size());
    int start = -1;
    for (int n = 0; n < N; ++n) {
        const int g = (n + 1) % N;
        // A product that is not a number fails the test, as it should.
        if (!(p[std::size_t(n)][0] * p[std::size_t(g)][0] <= 0.0f)) continue;
        // Of a crossing edge's two ends the one with the smaller x is the candidate, and the
        // smallest x among the candidates wins. With crossing edges from -0.5 to 0.5 and from 0.2
        // to -0.3, the loop starts at the point with x = -0.5.
        const int candidate = p[std::size_t(g)][0] > p[std::size_t(n)][0] ? n : g;
        if (start < 0 || p[std::size_t(candidate)][0] < p[std::size_t(start)][0]) start = candidate;
    }
    // A start of -1 means no crossing and 0 means already in place; neither needs turning.
    if (start > 0) std::rotate(p.begin(), p.begin() + start, p.end());
}

std::vector<point> scWexaEditor::insertMidpoints(const std::vector<point>& p) {
    std::vector<point> out;
    // Leaving early also keeps 2 * size - 1 below from wrapping round for an empty input.
    if (p.empty()) return out;
    // The closing edge gets no midpoint, so 5 points become 9.
    out.reserve(2 * p.size() - 1);
    out.push_back(p[0]);
    for (std::size_t i = 1; i < p.size(); ++i) {
        out.push_back((p[i] + p[i - 1]) * 0.5f);
        out.push_back(p[i]);
    }
    return out;
}

std::vector<point> scWexaEditor::offsetLoop(const std::vector<point>& points, float distance) {
    // Two points already densify to three, so this is a curve of at most one point. It passes
    // through unchanged and the crossing test in deriveLoop refuses it.
    if (points.size() < 3) return points;
    meshkernel::PlanarLoops loops(point(0, 0, 0), point(0, 1, 0), points, distance, 1.0f, 0.0f);
    return loops.loopPoints(-1);
}

std::vector<int> scWexaEditor::midPlaneCrossings(const std::vector<point>& p) {
    std::vector<int> crossings;
    const int N = int(p.size());
    for (int i = 0; i < N; ++i) {
        const int t = (i + 1) % N;
        // The end with the smaller x stands for the edge. For x values -2, 1, 3, -1 the edges 0-1
        // and 2-3 cross, which gives the indices 0 and 3.
        if (p[std::size_t(i)][0] * p[std::size_t(t)][0] <= 0.0f)
            crossings.push_back(p[std::size_t(i)][0] < p[std::size_t(t)][0] ? i : t);
    }
    return crossings;
}

std::vector<point> scWexaEditor::resampleLoop(const std::vector<point>& input) {
    std::vector<int> crossings = midPlaneCrossings(input);
    if (crossings.size() < 2) return {};
    std::stable_sort(crossings.begin(), crossings.end(),
                     [&](int a, int b) { return input[std::size_t(a)][2] < input[std::size_t(b)][2]; });
    const int N = int(input.size());
    // After the sort m has the lowest z and k the next; the loop is turned to begin at k.
    const int m = crossings[0], k = crossings[1];
    std::vector<point> p = input;
    if (k != 0) std::rotate(p.begin(), p.begin() + k, p.end());
    // The remainder keeps the sign in C++, hence the added N: with N = 100, m = 10 and k = 70, -60
    // becomes 40, the place of m after the turn.
    const int o = ((m - k) % N + N) % N;
    auto z = [&](int i) { return p[std::size_t(i)][2]; };
    // Both searches start from the crossing o. If a half has no point lower than o, its anchor
    // stays there, the arc between them gives no points and the loop falls short of 24.
    int t = o, u = o;
    for (int i = 0; i < o; ++i)
        if (z(i) < z(t)) t = i;
    for (int i = o; i < N; ++i)
        if (z(i) < z(u)) u = i;

    std::vector<point> out;
    auto append = [&](const std::vector<point>& arc) { out.insert(out.end(), arc.begin(), arc.end()); };
    // With 6, 4, 4 and 6 points from the arcs, the anchors land at 0, 7, 12 and 17 of 24. The
    // fixed places let deriveNet join points of the two loops by index.
    out.push_back(p[0]);
    append(sampleArc(p, 0, t, 7));
    out.push_back(p[std::size_t(t)]);
    append(sampleArc(p, t, o, 5));
    out.push_back(p[std::size_t(o)]);
    append(sampleArc(p, o, u, 5));
    out.push_back(p[std::size_t(u)]);
    append(sampleArc(p, u, N, 7));
    return out;
}

std::vector<point> scWexaEditor::sampleArc(const std::vector<point>& p, int first, int end, int parts) {
    std::vector<point> out;
    // The end is exclusive and the last edge taken ends at this index, so edge() never reads past
    // the loop.
    const int last = std::min(end, int(p.size())) - 1;
    if (first < 0 || first >= last || parts < 1) return out;
    auto edge = [&](int i) {
        // Length is measured in the x-z plane only; differences in y do not count.
        const float dx = p[std::size_t(i + 1)][0] - p[std::size_t(i)][0];
        const float dz = p[std::size_t(i + 1)][2] - p[std::size_t(i)][2];
        return std::sqrt(dx * dx + dz * dz);
    };
    float S = 0.0f;
    for (int i = first; i < last; ++i)
        S += edge(i);
    const float share = S / float(parts);
    float acc = 0.0f;
    for (int i = first; i < last; ++i) {
        acc += edge(i);
        // The start of the edge that fills the share is taken, and the surplus is dropped. Thirty
        // edges of length 1 in 7 parts have a share of about 4.29, so every fifth edge fills it
        // and six points result. Few, long edges waste more and give fewer points.
        if (acc >= share) {
            out.push_back(p[std::size_t(i)]);
            acc = 0.0f;
        }
    }
    return out;
}
