/*
 * Sweeps a closed profile along a centre line to make an arm, either following the arch surface or
 * along a quadratic curve. Both builders first make a list of stations (position, tangent, scale),
 * which sweepArmProfile turns into rows of points and the grid generator joins into a mesh. The
 * clearance result travels through `ok`, which is only ever cleared here, so the caller must set
 * it to true beforehand. A curved arm on the right side also gets a small ball fused on, made from
 * the same rows.
 */
#include "builders/frameworkconstructors/distalizerarms.h"

#include <easylogging++.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/NURBS/curvesampling.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// Types 2 and 5 carry the four-point profile and end short of the tube, without a plug.
bool isShortType(int type) {
    return type == 2 || type == 5;
}

// Types 0 and 3 get a plug that widens strongly towards the tube. Types 1 and 4 are in neither
// group: they have a plug, but without this widening.
bool isWideningType(int type) {
    return type == 0 || type == 3;
}

// The builders' shared preconditions; each failure is one log line.
bool usableInputs(const char* who, const std::vector<point>& profile,
                  const meshkernel::TriangleBVH* clearance) {
    // Three is the minimum because sweepArmProfile takes the profile's plane from the points at 0,
    // n/3 and 2n/3, which coincide for shorter lists.
    if (profile.size() < 3) {
        LOG(WARNING) << who << ": the profile has " << profile.size() << " points, at least 3 are needed";
        return false;
    }
    if (!clearance) {
        LOG(WARNING) << who << ": no clearance structure of the arch";
        return false;
    }
    return true;
}

// The logistic ramp of the plugs: about 0 at x = 0, 1/2 at x = 0.5, about 1 at x = 1.
double logistic(double x) {
    // The ends are not reached exactly: x = 0 gives about 0.0067 and x = 1 about 0.9933, so a plug
    // stops just short of its target scale.
    return 1.0 / (1.0 + std::exp(-10.0 * (x - 0.5)));
}

std::unique_ptr<Mesh> gridOfSections(const char* who, std::vector<point> points, int columns, int rows) {
    std::unique_ptr<Mesh> mesh(meshkernel::MeshGenerator().grid(std::move(points), columns, rows, true));
    if (!mesh) LOG(WARNING) << who << ": the swept sections do not form a grid";
    return mesh;
}

point toPoint(const meshkernel::nlPoint& p) {
    return point(float(p.x()), float(p.y()), float(p.z()));
}

// The canonical section frame: the profile's plane normal on z, the tube's x axis on x.
const point kOrigin(0.0f, 0.0f, 0.0f);
const point kAlong(0.0f, 0.0f, 1.0f);
const point kAcross(1.0f, 0.0f, 0.0f);

// The tangent length of a radius-5 fillet at the corner R with neighbours P and N, limited to half the
// shorter segment, and the fillet's bisector w and half-angle alpha.
struct Fillet {
    float length = 0;
    point bisector;
    double alpha = 0;
};

// The length is radius / tan(alpha), with alpha half the angle between the two legs. A
// right-angled corner has alpha = 45 degrees and length 5; with legs of 4 and 6 it is cut to 2.
Fillet filletAt(const point& previous, const point& corner, const point& next) {
    constexpr float kStraight = 1.1920929e-7f;
    constexpr double kRadius = 5.0;
    const point a = meshkernel::normalized(previous - corner);
    const point b = meshkernel::normalized(next - corner);
    Fillet f;
    f.bisector = meshkernel::normalized(a + b);
    f.alpha = std::acos(std::clamp(double(meshkernel::dot(a, f.bisector)), -1.0, 1.0));
    // Opposite legs cancel out, which leaves no usable bisector. The bound applies to the squared
    // length of the sum, and a tiny fixed length stands in for the formula.
    if (meshkernel::len2(a + b) < kStraight)
        f.length = 1e-4f;
    else
        f.length = float(std::abs(kRadius * std::sin(std::numbers::pi / 2 - f.alpha) / std::sin(f.alpha)));
    const float shorter = std::min(meshkernel::dist(previous, corner), meshkernel::dist(next, corner));
    // Taking at most half the shorter leg keeps the fillets at both ends of a segment from
    // overlapping.
    f.length = std::min(f.length, 0.5f * shorter);
    return f;
}

}  // namespace

float armFilletLength(const point& previous, const point& corner, const point& next) {
    return filletAt(previous, corner, next).length;
}

// The profile is expected already in place at the first station. `rows` counts the sections really
// written, which can be fewer than the stations, so the grid must be made with it. Too short a
// profile or no stations give an empty list and leave `ok` as it was.
std::vector<point> sweepArmProfile(const std::vector<point>& profile, const std::vector<ArmStation>& stations,
                                   const point& tubeX, const meshkernel::TriangleBVH* clearance,
                                   float threshold, bool foldTest, bool& ok, int& rows) {
    rows = 0;
    std::vector<point> points;
    if (profile.size() < 3 || stations.empty()) return points;
    const std::size_t n = profile.size();
    const point& p0 = profile[0];
    // Three points a third of the way apart span the plane, for instance 0, 4 and 8 of twelve. The
    // normal's direction follows the order of the points, so reversing the profile flips it.
    const point normal =
        meshkernel::normalized(meshkernel::cross(profile[2 * n / 3] - p0, profile[n / 3] - p0));
    const xform toCanonical =
        meshkernel::frameToFrameXform(stations[0].position, normal, tubeX, kOrigin, kAlong, kAcross);

    points.reserve(n * stations.size());
    std::vector<point> section(n);
    for (std::size_t j = 0; j < stations.size(); ++j) {
        const ArmStation& s = stations[j];
        // The test looks at the centre line only, not at the section's points, and stops asking
        // after the first failure. Stations whose row is dropped below are tested too.
        if (ok && clearance) ok = clearance->signedDistance(s.position) > threshold;
        if (j == 0) {
            // The first row is the profile untouched, so the attachment outline is met exactly;
            // this station's scale is not used.
            section = profile;
        } else {
            // Read from the right: into the canonical frame, scale, then out to the station.
            // Scaling while the station lies at the origin grows the section about the centre line
            // instead of moving it.
            const xform place =
                meshkernel::frameToFrameXform(kOrigin, kAlong, kAcross, s.position, s.tangent, tubeX) *
                xform::scale(s.scale, s.scale, s.scale) * toCanonical;
            for (std::size_t i = 0; i < n; ++i)
                section[i] = place * profile[i];
        }
        // Early sections may fold back behind the previous one where the arm turns sharply out of the
        // attachment; a folded row would turn the tube inside out there.
        if (foldTest && j >= 1 && j <= 3) {
            // The comparison is with the preceding station even if that station's own row was
            // dropped. One point less than 0.01 ahead of its plane is enough to drop the whole
            // section.
            const ArmStation& before = stations[j - 1];
            const bool folds = std::any_of(section.begin(), section.end(), [&](const point& p) {
                return meshkernel::dot(p - before.position, before.tangent) < 0.01f;
            });
            if (folds) continue;
        }
        points.insert(points.end(), section.begin(), section.end());
        ++rows;
    }
    return points;
}

// Works from `start` to `end`, then reverses, so the path returned begins at `end`. Points of the
// chord are lifted onto the arch where a ray finds it, and the corners this makes are rounded
// before resampling.
std::vector<point> conformedArmPath(int side, Object3D* arch, const point& end, const point& start,
                                    float offset, float margin) {
    constexpr int kChordPoints = 9;
    constexpr float kRayLift = 10.0f;
    constexpr float kHitRange = 8.0f;
    const float length = meshkernel::dist(end, start);
    const point d = meshkernel::normalized(end - start);
    // The lifting direction is square to the chord and to the y axis, and the side flips its sign:
    // a chord along +x gives +z on the right side and -z otherwise. The chord must not run along
    // y.
    const point n =
        meshkernel::normalized(meshkernel::cross(d, point(0.0f, side == kArmSideRight ? 1.0f : -1.0f, 0.0f)));

    std::vector<point> raw(kChordPoints);
    raw[0] = start;
    raw[kChordPoints - 1] = end;
    for (int i = 1; i < kChordPoints - 1; ++i) {
        // The seven inner points sit at eighths of the chord. With length 16 and margin 2.5 they
        // lie at 2, 4, up to 14; those at 2 and 14 fall within the margin and stay on the chord.
        const float tau = float(i) * (0.125f * length);
        const point q = start + tau * d;
        raw[i] = q;
        if (tau <= margin || tau >= length - margin || !arch) continue;
        point hit, normal;
        // The ray starts 10 above the chord point and comes back down through it. A hit 8 or more
        // away is taken as another part of the arch, and the point stays on the chord.
        if (!arch->intersectRay(q + kRayLift * n, -n, hit) || meshkernel::dist(hit, q) >= kHitRange) continue;
        // The surface must face the lifting direction; a hit on a side facing away is ignored.
        if (arch->getAverageNormal(hit, normal, 0.0f) && meshkernel::dot(normal, n) > 0.0f)
            raw[i] = hit + offset * n;
    }

    std::vector<point> corners{raw[0]};
    std::vector<bool> flags{true};
    for (int k = 1; k < kChordPoints - 1; ++k) {
        const Fillet f = filletAt(raw[k - 1], raw[k], raw[k + 1]);
        // This is the distance from corner to arc middle divided by the tangent length. At alpha =
        // 45 degrees it is about 0.414, so a fillet length of 2 puts the middle point 0.83 from
        // the corner. A value that is not finite counts as 0.
        const double bulge = (1.0 - std::sin(f.alpha)) / std::cos(f.alpha);
        corners.push_back(raw[k] + f.length * meshkernel::normalized(raw[k - 1] - raw[k]));
        corners.push_back(raw[k] + float(f.length * (std::isfinite(bulge) ? bulge : 0.0)) * f.bisector);
        corners.push_back(raw[k] + f.length * meshkernel::normalized(raw[k + 1] - raw[k]));
        // One flag per control point, in step with the three pushes above: the fillet's two ends
        // are marked, its middle is not. Nine raw points give 2 + 7 * 3 = 23 of each.
        flags.insert(flags.end(), {true, false, true});
    }
    corners.push_back(raw[kChordPoints - 1]);
    flags.push_back(true);

    const std::vector<point> samples =
        meshkernel::sampleCurveWithCorners(corners, flags, 3, 0.1f, false, false);
    std::vector<point> path;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool last = i + 1 == samples.size();
        // Distances are taken from the last point kept, not the last sample. The final sample is
        // kept regardless, so the last gap may be shorter than 0.3.
        if (i == 0 || last || meshkernel::dist(samples[i], path.back()) > 0.3f) path.push_back(samples[i]);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Returns null for unusable input, a path that is too short or a refused grid. A failed clearance
// test does not stop the build: the mesh is still returned and `ok` tells the caller.
std::unique_ptr<Mesh> buildConformedArm(Object3D* arch, const meshkernel::TriangleBVH* clearance, int side,
                                        const point& attachmentOrigin, const point& tubeOrigin, float offset,
                                        const point& tubeX, const point& attachmentZ, const point& toBend,
                                        std::vector<point> profile, int type, float gap, bool& ok) {
    constexpr const char* kWho = "buildConformedArm";
    if (!usableInputs(kWho, profile, clearance)) return nullptr;
    if (!arch) {
        LOG(WARNING) << kWho << ": no arch to follow";
        return nullptr;
    }
    // The longer distance leaves room for the plug, which adds 2.8 in total for both plug shapes
    // and so ends at 5.95 - 2.8 = 3.15 from the tube's origin.
    const float startDistance = isShortType(type) ? 3.33503f : 5.95f;
    const point start = tubeOrigin + startDistance * toBend;
    const std::vector<point> path = conformedArmPath(side, arch, attachmentOrigin, start, offset, 2.5f);
    if (path.size() < 2) {
        LOG(WARNING) << kWho << ": the centre line has fewer than two points";
        return nullptr;
    }

    std::vector<ArmStation> stations(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        stations[i].position = path[i];
        // The end tangents are imposed so that the arm leaves the attachment and meets the tube
        // squarely; between them the direction comes from the two neighbouring points.
        if (i == 0)
            stations[i].tangent = -attachmentZ;
        else if (i + 1 == path.size())
            stations[i].tangent = -toBend;
        else
            stations[i].tangent = meshkernel::normalized(path[i + 1] - path[i - 1]);
    }
    // The plug continues straight from the start point towards the tube.
    const point along = stations.back().tangent;
    // Each call continues from the station added last, so the distances add up. `along` is a copy
    // because push_back may move the stations.
    const auto extend = [&](float distance, float scale) {
        stations.push_back({stations.back().position + distance * along, along, scale});
    };
    if (isWideningType(type)) {
        // With gap 0.1 the widening is 0.6, and the five steps give scales of about 1.03, 1.16,
        // 1.44, 1.57 and 1.60. The last one is then held over a straight 1.8.
        const double widening = double((1.8f - 2.0f * gap) - 1.0f);
        for (int k = 0; k < 5; ++k)
            extend(0.2f, float(1.0 + widening * logistic((k + 1) / 5.0)));
        extend(1.8f, stations.back().scale);
    } else if (!isShortType(type)) {
        extend(2.8f, 1.0f);
    }

    int rows = 0;
    std::vector<point> points =
        sweepArmProfile(profile, stations, tubeX, clearance, kConformedArmClearance, true, ok, rows);
    return gridOfSections(kWho, std::move(points), int(profile.size()), rows);
}

// Sums straight chords between evenly spaced parameters from 0 to 1. Both lists get samples + 1
// entries, beginning with 0, and a count below 1 is treated as 1. The return value is the last
// length.
float curveArcLengthTable(const meshkernel::nlCurve& curve, ArcLengthTable& table, int samples) {
    table.parameters.clear();
    table.lengths.clear();
    const int k = std::max(samples, 1);
    table.parameters.reserve(std::size_t(k) + 1);
    table.lengths.reserve(std::size_t(k) + 1);
    table.parameters.push_back(0.0f);
    table.lengths.push_back(0.0f);
    double sum = 0.0;
    meshkernel::nlPoint previous = curve.evaluate(0.0);
    for (int i = 1; i <= k; ++i) {
        const double u = i * (1.0 / k);
        const meshkernel::nlPoint p = curve.evaluate(u);
        // The weight's difference is part of the sum; it adds nothing when all weights are equal,
        // as on the curve built below.
        const double dx = p.x() - previous.x(), dy = p.y() - previous.y(), dz = p.z() - previous.z(),
                     dw = p.w() - previous.w();
        sum += std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
        table.parameters.push_back(float(u));
        table.lengths.push_back(float(sum));
        previous = p;
    }
    return float(sum);
}

namespace {

// The curve parameter at arc length s: linear between the table's entries around s.
double parameterAtLength(const ArcLengthTable& table, float s) {
    // The search finds the first length not below s, so the length before it is strictly smaller
    // and the division below cannot be by zero. For lengths 0, 2, 4 at parameters 0, 0.5, 1, s = 3
    // gives 0.75. Values beyond either end take the end's parameter.
    const auto it = std::lower_bound(table.lengths.begin(), table.lengths.end(), s);
    if (it == table.lengths.end()) return table.parameters.back();
    const std::size_t i = std::size_t(it - table.lengths.begin());
    if (i == 0) return table.parameters.front();
    const double l0 = table.lengths[i - 1], l1 = table.lengths[i];
    const double t = (double(s) - l0) / (l1 - l0);
    return table.parameters[i - 1] + t * (double(table.parameters[i]) - table.parameters[i - 1]);
}

// The lengths and scales run in parallel, one entry per station; `sphere` is an index into them.
struct CurvedStations {
    std::vector<float> lengths;
    std::vector<float> scales;
    int sphere = 0;
};

CurvedStations curvedStationLengths(float curveLength, int type, float gap) {
    constexpr float kStep = 0.75f;
    constexpr float kPlugStep = 0.3f;
    const bool plug = !isShortType(type);
    const float zone = plug ? 2.5f : 0.0f;
    CurvedStations c;
    // The 0.1 taken off keeps a regular station from landing almost on top of the plug's first
    // station or the curve's end, which would give sliver triangles.
    const int regular = int(std::ceil((curveLength - zone - 0.1f) / kStep));
    for (int i = 0; i < regular; ++i) {
        c.lengths.push_back(float(i) * kStep);
        c.scales.push_back(1.0f);
    }
    if (plug) {
        const float target = isWideningType(type) ? 1.8f : 1.0465115f;
        // The gap is taken off on both sides of the section: with gap 0.1 the widening types grow
        // by 0.6, while the other plugs shrink by about 0.15.
        const float change = target - 2.0f * gap - 1.0f;
        const float from = curveLength - zone;
        const int count = int(std::ceil(double(zone) / double(kPlugStep)));
        for (int j = 0; j < count; ++j) {
            const float s = from + float(j) * kPlugStep;
            c.lengths.push_back(s);
            c.scales.push_back(
                float(1.0 + double(change) * logistic(double(s - from) / double(curveLength - from))));
        }
    }
    // The even steps seldom hit the end exactly; it is added with the last scale unless a station
    // is already there, which would make a double row.
    if (!c.lengths.empty() && std::abs(c.lengths.back() - curveLength) > 1e-6f) {
        c.lengths.push_back(curveLength);
        c.scales.push_back(c.scales.back());
    }
    // With a plug, only the regular stations count, so the ball sits about midway along the
    // unscaled part: ten of them give index 5. The max covers short curves, where the count can be
    // negative.
    c.sphere = plug ? (std::max(regular, 0) + 1) / 2 : int(c.lengths.size()) / 2;
    return c;
}

float sphereOffset(int type) {
    if (isShortType(type)) return 0.2f;
    if (type == 1 || type == 4) return 0.65f;
    return 0.25f;
}

// Rows with a point this near the ball's centre take part in its union, with one row more on either
// side. The ball (radius 0.5) cannot reach a triangle whose corners all lie farther away while the arm's
// edges stay well below 4.9 (2 sqrt(2.5^2 - 0.5^2)), so the rows outside that band, and the band's end
// rows, come out of the union unchanged.
constexpr float kBallReach = 2.5f;

// Both row numbers are inclusive, so two grids that share an end row have identical points there
// and can be welded.
std::unique_ptr<Mesh> gridOfRows(const std::vector<point>& points, int columns, int first, int last) {
    const auto from = points.begin() + std::ptrdiff_t(first) * columns;
    const auto to = points.begin() + std::ptrdiff_t(last + 1) * columns;
    return std::unique_ptr<Mesh>(
        meshkernel::MeshGenerator().grid(std::vector<point>(from, to), columns, last - first + 1, true));
}

// Fuses a small ball onto the arm (`points`: its rows of `columns` points) at the station, on the far
// side of T x X_t. The union runs on the rows the ball can reach only, which keeps it as quick as the
// bump is small; the untouched rows are joined back at the band's end rows. Keeps the arm as it is when
// the union fails, since an arm without its bump is still an arm.
std::unique_ptr<Mesh> fuseSphere(std::unique_ptr<Mesh> arm, const std::vector<point>& points, int columns,
                                 int rows, const ArmStation& at, const point& tubeX, int type) {
    std::unique_ptr<Mesh> ball(meshkernel::MeshGenerator().sphere(20, 20));
    // Scaling comes before the shift; the other way round it would halve the offset as well.
    meshkernel::apply_xform(ball.get(), xform::scale(0.5, 0.5, 0.5), true, true);
    meshkernel::apply_xform(ball.get(), xform::trans(0.0, -double(sphereOffset(type)), 0.0), true, true);
    meshkernel::apply_xform(
        ball.get(), meshkernel::frameToFrameXform(kOrigin, kAlong, kAcross, at.position, at.tangent, tubeX),
        true, true);
    // The canonical y axis is z cross x, so the shift along -y above ends up here. Both must use
    // the same offset and sign, or the rows would be picked around the wrong place.
    const point centre = at.position - sphereOffset(type) * meshkernel::cross(at.tangent, tubeX);

    int first = rows, last = -1;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns; ++i)
            if (meshkernel::dist(points[std::size_t(r * columns + i)], centre) < kBallReach) {
                first = std::min(first, r);
                last = std::max(last, r);
            }
    if (last < 0) return arm;  // the ball stays apart: the arm is the largest piece of the union
    // One more row on either side puts the band's end rows out of the ball's reach. Rows 3 to 6 in
    // reach give a band of 2 to 7.
    first = std::max(first - 1, 0);
    last = std::min(last + 1, rows - 1);
    std::unique_ptr<Mesh> band = gridOfRows(points, columns, first, last);

    // The band is an open tube: the trees let the boolean resolve it against the closed ball.
    const meshkernel::KDtree bandTree(band->vertices), ballTree(ball->vertices);
    std::vector<Mesh*> pieces = meshkernel::meshBoolean(unsigned(meshkernel::BooleanOp::Union), band.get(),
                                                        &bandTree, ball.get(), &ballTree);
    if (pieces.empty()) {
        LOG(WARNING) << "buildCurvedArm: the sphere could not be fused onto the arm";
        return arm;
    }
    // The outer parts repeat the band's end rows, here 0 to 2 and 7 to the last in the same
    // example, so that the weld below can close the seams.
    if (first > 0) pieces.insert(pieces.begin(), gridOfRows(points, columns, 0, first).release());
    if (last < rows - 1) pieces.push_back(gridOfRows(points, columns, last, rows - 1).release());
    auto joined = std::make_unique<Mesh>();
    meshkernel::appendMeshes(joined.get(), pieces, true);
    joined.reset(meshkernel::weldMesh(joined.release(), false, false, 0.000001f));
    // Fragments that the union leaves detached are dropped after welding; before it, the three
    // parts would still count as separate pieces.
    meshkernel::keepLargestComponent(joined.get());
    if (joined->faces.empty()) {
        LOG(WARNING) << "buildCurvedArm: the union with the sphere left nothing; the arm stays without it";
        return arm;
    }
    return joined;
}

}  // namespace

// The curve starts at the attachment and ends short of the tube, while the bend point pulls it
// sideways without lying on it in general. `side` matters only for the ball at the end.
std::unique_ptr<Mesh> buildCurvedArm(const meshkernel::TriangleBVH* clearance, int side,
                                     const point& attachmentOrigin, const point& bendPoint,
                                     const point& tubeOrigin, const point& tubeX, const point& toBend,
                                     std::vector<point> profile, int type, float gap, bool& ok) {
    constexpr const char* kWho = "buildCurvedArm";
    if (!usableInputs(kWho, profile, clearance)) return nullptr;
    const point end = tubeOrigin + (isShortType(type) ? 3.33503f : 5.0f) * toBend;
    std::vector<meshkernel::nlCtrlPoint> control;
    for (const point& p : {attachmentOrigin, bendPoint, end})
        control.emplace_back(meshkernel::nlPoint(p[0], p[1], p[2], 1.0));
    const meshkernel::nlCurve curve(2, 3, std::move(control), nullptr);
    ArcLengthTable table;
    const float curveLength = curveArcLengthTable(curve, table, 100);

    const CurvedStations c = curvedStationLengths(curveLength, type, gap);
    if (c.lengths.size() < 2) {
        LOG(WARNING) << kWho << ": the curve of length " << curveLength << " is too short for two stations";
        return nullptr;
    }
    std::vector<ArmStation> stations;
    stations.reserve(c.lengths.size() + 1);
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
        // Stations are planned by length but the curve is evaluated by parameter; without this
        // conversion they would crowd together where the curve runs slowly.
        const double u = parameterAtLength(table, c.lengths[i]);
        const std::vector<meshkernel::nlPoint> d = curve.derivatives(u, 1);
        stations.push_back({toPoint(curve.evaluate(u)), meshkernel::normalized(toPoint(d[1])), c.scales[i]});
    }
    if (!isShortType(type)) {
        // A copy, since push_back may move the stations. The plug goes on straight for 1.85 past
        // the curve's end at the final scale.
        const ArmStation last = stations.back();
        stations.push_back({last.position + 1.85f * last.tangent, last.tangent, last.scale});
    }

    int rows = 0;
    // The fold test is off, so each station yields one row. `points` is copied into the grid
    // rather than moved because fuseSphere cuts its bands from it again.
    std::vector<point> points =
        sweepArmProfile(profile, stations, tubeX, clearance, kCurvedArmClearance, false, ok, rows);
    const int columns = int(profile.size());
    std::unique_ptr<Mesh> arm = gridOfSections(kWho, points, columns, rows);
    if (!arm || side != kArmSideRight) return arm;
    return fuseSphere(std::move(arm), points, columns, rows, stations[std::size_t(c.sphere)], tubeX, type);
}

}  // namespace frameworkconstructors
