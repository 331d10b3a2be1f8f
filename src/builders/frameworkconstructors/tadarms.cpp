/*
 * Turns arm definitions into signed-distance unions, each holding one or two rings and a swept
 * arm. makeFrameworkTadArms fixes the arm section once per call, then sorts each definition by its
 * colour count and by whether it is short, which decides the path, the ring shape and the taper
 * profile. Paths go through sampleArmPath, and for tapered arms the same samples feed both the
 * sweep and taperScales, so scales and samples match one to one.
 */
#include "builders/frameworkconstructors/tadarms.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "MeshKernel/NURBS/SweepPath.h"
#include "MeshKernel/fits.h"
#include "builders/frameworkconstructors/tadrings.h"
#include "builders/schemetraits.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::vec2;

namespace {

// A section without width or thickness stays unscaled instead of dividing by zero.
float ratio(float size, float base) {
    return base > 0.0f ? size / base : 1.0f;
}

// Colour entries hold up vectors here. The index is not checked, so callers must keep it below
// colors.size().
point colourAt(const Mesh& m, std::size_t i) {
    return point(m.colors[i][0], m.colors[i][1], m.colors[i][2]);
}

float pathLength(const std::vector<point>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += meshkernel::dist(points[i - 1], points[i]);
    return length;
}

struct ArmSamples {
    std::vector<point> points, tangents, ups;
};

// Normal arms follow a smooth curve with its ends cleaned up; short arms run in straight segments.
ArmSamples sampleArmPath(std::vector<point> points, std::vector<point> ups, bool normal) {
    const meshkernel::SweepPath path(std::move(points), std::move(ups), normal ? 3 : 1, 0.01f, true, 3.0f,
                                     0.5f, 0.8f, true, normal);
    ArmSamples s;
    path.sampleFrames(0.025f, s.points, s.tangents, s.ups);
    return s;
}

// Half width W / 2 and half height H / 2 - 0.2: the sweep adds the 0.2 edge rounding outside the half
// height, so the arm is W wide and H thick.
point sectionHalfExtents(float width, float height) {
    // Width 3 and height 1.4 give (1.5, 0.5), and 0.5 + 0.2 on each side makes the 1.4 again. The
    // height has to exceed 0.4 for a positive half height.
    return point(width / 2, height / 2 - 0.2f, 0.0f);
}
// Has to equal the 0.2 subtracted in sectionHalfExtents; changing one alone alters the arm's
// thickness.
constexpr float kEdgeRounding = 0.2f;

meshkernel::SDF_Base* untaperedSweep(const ArmSamples& s, float width, float height,
                                     meshkernel::SDFGarbageCollector& nodes) {
    auto* sweep = new meshkernel::SDF_Sweep_Rectangle(sectionHalfExtents(width, height), kEdgeRounding,
                                                      s.points, s.tangents, s.ups);
    nodes.add(sweep);
    return sweep;
}

meshkernel::SDF_Base* taperedSweep(const ArmSamples& s, float taperLength, float width, float height,
                                   float endWidth, float endHeight, bool power,
                                   meshkernel::SDFGarbageCollector& nodes) {
    auto* sweep = new meshkernel::SDF_Sweep_Rectangle2(
        sectionHalfExtents(width, height), kEdgeRounding, s.points, s.tangents, s.ups,
        taperScales(s.points, taperLength, width, height, endWidth, endHeight, power));
    nodes.add(sweep);
    return sweep;
}

}  // namespace

FrameworkTadArmValues frameworkTadArmValues(float tadArmsWidth, float ringHeight, int scheme) {
    FrameworkTadArmValues v;
    // 1.8 becomes 2.2 and 3.5 becomes 3.2; the end width below is chosen from this clamped value,
    // not from the argument.
    v.width = std::clamp(tadArmsWidth, 2.2f, 3.2f);
    v.height = ringHeight;
    const bool endSizes = schemetraits::hasFixedArmEnds(scheme);
    v.taperLength = endSizes || schemetraits::isQuillonDistalizer(scheme) ? 2.5f : 1.5f;
    // Without fixed ends, arms of 2.4 or wider keep their width to the end and narrower ones
    // shrink to 1.5: an arm of 2.2 narrows, one of 2.8 changes only in height.
    v.endWidth = endSizes ? 3.0f : (v.width >= 2.4f ? v.width : 1.5f);
    v.endHeight = endSizes ? (v.height > 1.0f ? v.height : 1.4f) : 1.6f;
    return v;
}

// The fillet axis, the ring centre and the foot on the arm's centre line form a right triangle:
// hypotenuse r + 1.1, one leg 1.1 + W / 2, the other the neck length. For r = 2 and W = 3 the
// length is sqrt(9.61 - 6.76), about 1.69.
std::optional<TadArmNeck> tadArmNeck(float ringRadius, float armWidth) {
    TadArmNeck neck;
    neck.offset = 1.1f + armWidth / 2;
    const float outer = ringRadius + 1.1f;
    const float squared = outer * outer - neck.offset * neck.offset;
    // A ring no larger than half the arm width leaves no room for the fillets: the neck would have no
    // length, or the root of a negative number as its length.
    if (!(squared > 0.0f)) return std::nullopt;
    neck.length = std::sqrt(squared);
    // Similar triangles: the line from the ring centre to the fillet axis crosses the ring wall at
    // this sideways distance, 2.6 * 2 / 3.1 or about 1.68 in the example above.
    neck.halfWidth = neck.offset * ringRadius / outer;
    return neck;
}

std::vector<vec2> taperScales(const std::vector<point>& samples, float taperLength, float width, float height,
                              float endWidth, float endHeight, bool powerProfile) {
    std::vector<vec2> scales(samples.size(), vec2(1.0f, 1.0f));
    if (samples.size() < 2) return scales;
    std::vector<float> s(samples.size(), 0.0f);
    for (std::size_t k = 1; k < samples.size(); ++k)
        s[k] = s[k - 1] + meshkernel::dist(samples[k], samples[k - 1]);
    const float total = s.back();
    const bool shortPath = total < 4.0f;
    // A path 10 long with a taper length of 1.5 starts its taper at 8.5; one 3 long starts it at
    // 0.4.
    const float threshold = shortPath ? 0.4f : total - taperLength;
    std::size_t j = 0;
    // Stops at the last sample not beyond the threshold, so the taper begins exactly on a sample
    // and may run a little longer than taperLength. A negative threshold leaves j at 0 and the
    // whole path tapers.
    while (j + 1 < s.size() && s[j + 1] <= threshold)
        ++j;
    const float span = total - s[j];
    // The taper would start at the last sample: nothing is left to taper over (x would be 0 / 0).
    if (!(span > 0.0f)) return scales;
    for (std::size_t k = j; k < samples.size(); ++k) {
        const float x = std::clamp((s[k] - s[j]) / span, 0.0f, 1.0f);
        float o;
        if (powerProfile) {
            // x^3 / (x^3 + (1 - x)^3): the same curve as 1 / (1 + ((x / (1 - x))^-3)) without its poles at
            // both ends; the denominator is at least 1 / 4.
            const float a = x * x * x, b = (1.0f - x) * (1.0f - x) * (1.0f - x);
            // At x = 0.25 the cubic curve gives 0.0156 / 0.4375, about 0.036, and at 0.5 exactly
            // 0.5: it leaves and arrives flat.
            o = shortPath ? x : a / (a + b);
        } else {
            // Meets 0 and 1 at the ends but lags behind a straight line between them: x = 0.5
            // gives 0.375 / 1.0. The denominator stays between 0.75 and 1.25.
            o = 0.75f * x / (1.25f - 0.5f * std::abs(x));
        }
        scales[k] = vec2(ratio(width + o * (endWidth - width), width),
                         ratio(height + o * (endHeight - height), height));
    }
    return scales;
}

meshkernel::SDF_Base* makeTaperedArmSweep(const Mesh& definition, const RingEnd& end, float taperLength,
                                          float width, float height, float endWidth, float endHeight,
                                          meshkernel::SDFGarbageCollector& nodes, bool powerProfile) {
    const std::size_t n = definition.vertices.size();
    // One up vector per vertex; a record short of colours repeats its last one (or the ring axis) rather
    // than reading past its list.
    const auto up = [&](std::size_t i) {
        if (i < definition.colors.size()) return colourAt(definition, i);
        return definition.colors.empty() ? end.A : colourAt(definition, definition.colors.size() - 1);
    };
    // Points and ups grow together to n + 2 entries; the added start borrows the first vertex's up
    // vector and the added end the last one's.
    std::vector<point> points{end.C + end.D * 2.4f};
    std::vector<point> ups{up(0)};
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(definition.vertices[i]);
        ups.push_back(up(i));
    }
    points.push_back(definition.reference_point);
    ups.push_back(n > 0 ? up(n - 1) : up(0));
    return taperedSweep(sampleArmPath(std::move(points), std::move(ups), true), taperLength, width, height,
                        endWidth, endHeight, powerProfile, nodes);
}

meshkernel::SDF_union* makeFrameworkTadArms(meshkernel::SDFGarbageCollector& nodes,
                                            const std::vector<Mesh*>& armDefinitions,
                                            const std::vector<point>& ringParameters, float tadArmsWidth,
                                            int ringType, float ringRadius, float ringHeight, int scheme) {
    auto* result = new meshkernel::SDF_union();
    nodes.add(result);
    const FrameworkTadArmValues v = frameworkTadArmValues(tadArmsWidth, ringHeight, scheme);
    const float W = v.width, H = v.height;

    for (std::size_t i = 0; i < armDefinitions.size(); ++i) {
        const Mesh* def = armDefinitions[i];
        if (!usableArmDefinition(def, i, "Framework TAD arms")) continue;
        const std::size_t n = def->vertices.size();
        // usableArmDefinition lets through only n or at least n + 3 colours, so false here means
        // exactly n: an arm to the framework.
        const bool toTad = def->colors.size() >= n + 3;

        const RingValues ring =
            frameworkRingValues(i, armDefinitions.size(), ringParameters, ringType, ringRadius, ringHeight);
        const float r = ring.r, h = ring.h;
        const std::optional<TadArmNeck> neck = tadArmNeck(r, W);
        // The neck takes the arm's thickness H, which follows the ringHeight argument, while the
        // ring's own h may come from custom parameters and differ.
        const auto neckRing = [&](const RingEnd& end) -> meshkernel::SDF_Base* {
            if (!neck) {
                qDebug() << "Framework TAD arm" << i << ": ring radius" << r
                         << "leaves no room for a neck to an arm" << W
                         << "wide; the ring is built without it";
                return makeTadRingBody(end, r, h, nodes);
            }
            return makeTadRingWithNeck(end, r, h, neck->offset, neck->length, neck->halfWidth, H, nodes);
        };

        const RingEnd first = firstRingEnd(*def);
        const point C = first.C, A = first.A;
        const point upLast = colourAt(*def, n - 1);
        const float length = pathLength(def->vertices);
        auto* arm = new meshkernel::SDF_union();
        nodes.add(arm);

        if (toTad) {
            const RingEnd second = secondRingEnd(*def);
            const point E = second.C;
            point sideA, sideB;
            // Both tests must hold: with r = 2, vertices spanning 2.5 keep the arm normal however
            // its ends lie.
            const bool isShort = meshkernel::isShortTadArm(C, A, sideA, E, upLast, sideB, r) && length < r;
            if (isShort) {
                const point a = armDirection(C, A, E), b = armDirection(E, upLast, C);
                // The outermost points lie 0.25 inside each ring's wall, 1.75 from the centre for
                // r = 2, so arm and rings overlap in the union. The second point of each pair is
                // 0.06 further out with the same up vector.
                const ArmSamples s = sampleArmPath(
                    {C + a * (r - 0.25f), C + a * (r - 0.19f), E + b * (r - 0.19f), E + b * (r - 0.25f)},
                    {A, A, upLast, upLast}, false);
                arm->addChild(makeTadRingBody(first, r, h, nodes));
                arm->addChild(untaperedSweep(s, W, H, nodes));
                arm->addChild(makeTadRingBody(second, r, h, nodes));
            } else {
                std::vector<point> points{C + first.D * 2.4f}, ups{A};
                for (std::size_t k = 0; k < n; ++k) {
                    points.push_back(def->vertices[k]);
                    ups.push_back(colourAt(*def, k));
                }
                points.push_back(E + second.D * 2.4f);
                ups.push_back(upLast);
                arm->addChild(neckRing(first));
                arm->addChild(
                    untaperedSweep(sampleArmPath(std::move(points), std::move(ups), true), W, H, nodes));
                arm->addChild(neckRing(second));
            }
        } else {
            const point P = def->reference_point;
            // Points back from the framework end into the arm; back() relies on the vertex that
            // usableArmDefinition requires.
            const point DP = unitOr(def->vertices.back() - P);
            point sideA, sideP = DP;
            const bool isShort = meshkernel::isShortTadArm(C, A, sideA, P, upLast, sideP, r) && length < r;
            // The bored schemes' arms run straight from the ring wall when short, and take the rational
            // profile when normal.
            const bool wall = schemetraits::hasExpanderBore(scheme);
            meshkernel::SDF_Base* sweep;
            if (isShort && wall) {
                const point a = armDirection(C, A, P);
                const ArmSamples s =
                    sampleArmPath({C + a * (r - 0.25f), C + a * (r - 0.19f), P + DP * 0.3f, P},
                                  {A, A, upLast, upLast}, false);
                sweep = taperedSweep(s, v.taperLength, W, H, v.endWidth, v.endHeight, true, nodes);
            } else {
                // Only normal arms of schemes without a bore pass true here; short arms of those
                // schemes and normal arms of bored ones take the rational profile. The path is the
                // smooth one even for a short arm.
                sweep = makeTaperedArmSweep(*def, first, v.taperLength, W, H, v.endWidth, v.endHeight, nodes,
                                            !isShort && !wall);
            }
            arm->addChild(isShort ? makeTadRingBody(first, r, h, nodes) : neckRing(first));
            arm->addChild(sweep);
        }
        result->addChild(arm);
    }
    return result;
}

}  // namespace frameworkconstructors
