// The catalogue's periphery: the TAD parts and templates, the face mask's parts, the framework's tube and
// its cut block, the tag block, the hook outline and the glyphs of the 3-D font.
//
// TAD frame: y is the device axis, every part revolved about it, the head's socket open towards -y with
// its floor at y = 1.597 and the thread running to +y. The templates are open and keep their reference
// vertex, the pole of a flat patch facing -y, at the index the model functions read (4271, 8139, 2485).
// The counts fix the topology: F = 2V - 4 for the closed parts (one piece, no hole), 2V - F - 2 border
// vertices on one rim for the open ones. Face-mask parts are fitted to their boxes; the tube is stored as
// it lies before its quarter turn about z.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/generator/glyphfont.h"
#include "catalogue/generator/models.h"
#include "catalogue/generator/outlines.h"
#include "catalogue/generator/shapes.h"

namespace catalogue_generator {
namespace {

using meshkernel::point;
using meshkernel::xform;

// The profile with every segment cut into pieces of about the same length, `points` points in all; the
// given corners are kept.
Profile resample(const Profile& profile, int points) {
    std::vector<double> lengths;
    double total = 0;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        lengths.push_back(
            std::hypot(profile[i].first - profile[i - 1].first, profile[i].second - profile[i - 1].second));
        total += lengths.back();
    }
    const int segments = points - 1;
    Profile out = {profile.front()};
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const int pieces = std::max(1, int(std::lround(segments * lengths[i - 1] / total)));
        for (int k = 1; k <= pieces; ++k) {
            const double t = double(k) / pieces;
            out.emplace_back(profile[i - 1].first + t * (profile[i].first - profile[i - 1].first),
                             profile[i - 1].second + t * (profile[i].second - profile[i - 1].second));
        }
    }
    return out;
}

// A profile (radius, y) revolved about the y axis; a profile point on the axis becomes a pole.
Mesh revolvedAboutY(int segments, const Profile& profile) {
    Mesh mesh = revolveProfile(segments, profile);
    place(mesh, axisZToY());
    return mesh;
}

// An open template whose first profile point is its reference pole: moved to `reference`.
Surface tadTemplate(int segments, const Profile& profile, int points, int reference) {
    Mesh mesh = revolvedAboutY(segments, resample(profile, points));
    moveVertex(mesh, 0, reference);
    return {std::move(mesh), {}};
}

// The head shared by the screw and its template: the socket floor at y = 1.597, the socket open at
// y = -0.5, the head's side down to y = 2.0 at the full diameter 3.24.
const Profile kHead = {{0.0, 1.597}, {0.6, 1.597}, {0.6, -0.5}, {1.4, -0.5}, {1.62, -0.28}, {1.62, 1.6}};

Surface screw() {
    Profile profile = kHead;
    profile.emplace_back(1.2, 2.0);
    profile.emplace_back(0.95, 2.0);
    // A thread of 0.55 pitch, as rings, to the tip at y = 11.
    for (double y = 2.3; y < 10.2; y += 0.55) {
        profile.emplace_back(0.72, y);
        profile.emplace_back(1.0, y + 0.275);
    }
    profile.emplace_back(0.6, 10.6);
    profile.emplace_back(0.25, 10.95);
    profile.emplace_back(0.0, 11.0);
    return {revolvedAboutY(96, profile), {}};
}

Surface revolvedPart(int segments, const Profile& profile) {
    return {revolvedAboutY(segments, profile), {}};
}

// (x, y, z) -> (x, -z, y): a planar region drawn in x-y stands in the x-z plane, extruded along -y.
xform standUp() {
    xform r;
    r(1, 1) = 0, r(1, 2) = -1;
    r(2, 1) = 1, r(2, 2) = 0;
    return r;
}

// (x, y, z) -> (z, x, y): a region drawn in x-y lies in the y-z plane, extruded along x.
xform cycleAxes() {
    xform r;
    r(0, 0) = 0, r(1, 0) = 1;
    r(1, 1) = 0, r(2, 1) = 1;
    r(2, 2) = 0, r(0, 2) = 1;
    return r;
}

meshkernel::PolygonRing clockwise(meshkernel::PolygonRing ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

// The face-mask bar as a thick polyline arching over y, extruded across x.
Surface bar(const std::vector<std::vector<std::pair<double, double>>>& arms, double halfWidth, float halfX,
            const point& lo, const point& hi) {
    StrokeGraph graph;
    for (const auto& arm : arms) {
        const int first = int(graph.nodes.size());
        graph.nodes.insert(graph.nodes.end(), arm.begin(), arm.end());
        for (int i = first + 1; i < int(graph.nodes.size()); ++i)
            graph.edges.emplace_back(i - 1, i);
    }
    Mesh mesh = extrudeRegions(thickenStrokes(graph, halfWidth), -halfX, halfX);
    place(mesh, cycleAxes());
    fitToBox(mesh, lo, hi);
    return {std::move(mesh), {}};
}

// A block in the x-z plane with round holes through it along y.
Surface pierced(const meshkernel::PolygonRing& outline, const std::vector<std::pair<double, double>>& holes,
                double holeRadius, float halfY, const point& lo, const point& hi) {
    Region region{outline, {}};
    for (const auto& [x, y] : holes)
        region.holes.push_back(clockwise(polygonRegion(x, y, holeRadius, 16).outline));
    Mesh mesh = extrudeRegions({region}, -halfY, halfY);
    place(mesh, standUp());
    fitToBox(mesh, lo, hi);
    return {std::move(mesh), {}};
}

// An open patch: the disc of `rim` segments and `rings` rings, its unit coordinates (u, v) mapped by f.
template <typename F>
Surface patch(int rim, int rings, F f) {
    Mesh mesh = ellipticPatch(rim, rings, 1.0f, 1.0f, 0.0f);
    for (point& p : mesh.vertices)
        p = f(double(p[0]), double(-p[2]));
    return {std::move(mesh), {}};
}

Surface roundedPart(int resolution, const point& lo, const point& hi) {
    Mesh mesh = roundedBox(2.0f, 2.0f, 2.0f, 0.5f, resolution);
    fitToBox(mesh, lo, hi);
    return {std::move(mesh), {}};
}

// The tube as stored: a rounded section in x-y with the wire's slot through it, its length along z.
Surface tube() {
    Region region{superellipseOutline(32, 0.84, 0.7, 1.79, 1.42, 4.0),
                  {clockwise(superellipseOutline(16, 0.84, 0.7, 0.45, 0.32, 4.0))}};
    Mesh mesh = extrudeRegions({region}, -2.75f, 2.75f);
    fitToBox(mesh, point(-0.95f, -0.72f, -2.75f), point(2.63f, 2.13f, 2.75f));
    return {std::move(mesh), {}};
}

Surface barTag() {
    Mesh mesh =
        extrudeRegions({polygonRegion(-0.4, 0.0, 0.62, 6), polygonRegion(0.95, 0.0, 0.62, 6)}, -0.75f, 0.75f);
    place(mesh, standUp());
    fitToBox(mesh, point(-1.07f, -0.75f, -1.31f), point(1.60f, 0.75f, 1.30f));
    return {std::move(mesh), {}};
}

Surface hook() {
    const double xz[12][2] = {{-1.67, -0.67}, {-1.98, 0.1}, {-2.07, 0.9}, {-1.85, 1.65},
                              {-1.2, 2.2},    {-0.3, 2.36}, {0.6, 2.28},  {1.45, 1.85},
                              {1.95, 1.1},    {2.01, 0.2},  {1.7, -1.2},  {1.12, -2.65}};
    Surface s;
    for (const auto& p : xz)
        s.tail.emplace_back(float(p[0]), 0.0f, float(p[1]));
    return s;
}

std::string glyphTable(int code) {
    char name[16];
    std::snprintf(name, sizeof name, "glyph_%04x", code == '}' ? ']' : code);
    return name;
}

void addGlyphs(Catalogue& catalogue) {
    // Stated counts; every other glyph keeps the counts its strokes give.
    const std::pair<int, std::pair<int, int>> stated[] = {
        {'0', {66, 132}}, {'g', {92, 184}}, {'@', {168, 336}}, {0x2122, {96, 192}}, {0x26A0, {46, 84}}};
    TableList list{"kGlyphTables", {}, "By character: 33 .. 125, then U+2122 and U+26A0."};
    for (int code : glyphCodes()) {
        list.tables.push_back(glyphTable(code));
        if (code == '}') continue;  // "}" is the glyph of "]"
        const std::vector<Region> regions = glyphRegions(code);
        Shape shape{true, int(regions.size()), 0};
        int vertices = 0, faces = 0;
        for (const Region& r : regions) {
            int points = int(r.outline.size());
            for (const auto& hole : r.holes)
                points += int(hole.size());
            shape.holes += int(r.holes.size());
            vertices += 2 * points;
            faces += 4 * points + 4 * int(r.holes.size()) - 4;
        }
        for (const auto& [c, counts] : stated)
            if (c == code) vertices = counts.first, faces = counts.second;
        char description[48];
        std::snprintf(description, sizeof description, "glyph U+%04X", code);
        catalogue.models.push_back({glyphTable(code), description, vertices, faces, shape, [code] {
                                        return Surface{glyphMesh(code), {}};
                                    }});
    }
    catalogue.lists.push_back(std::move(list));
}

}  // namespace

void addPeripheryModels(Catalogue& catalogue) {
    auto& models = catalogue.models;
    const Shape closed{true, 1, 0}, open{false, 1, 0};

    models.push_back({"tadScrew", "TAD screw", 29438, 58872, closed, screw});
    models.push_back({"tadHeadTemplate", "TAD head template (reference vertex 4271)", 8535, 16932, open, [] {
                          Profile head = kHead;
                          head.emplace_back(1.62, 2.0);
                          return tadTemplate(136, head, 33, 4271);
                      }});
    models.push_back({"tadHolder", "TAD holder", 13751, 27325, open, [] {
                          return revolvedPart(172, resample({{0.0, -5.8},
                                                             {2.0, -5.8},
                                                             {2.2, -5.6},
                                                             {2.2, 1.7},
                                                             {1.9, 2.0},
                                                             {1.25, 2.0},
                                                             {1.25, 0.0}},
                                                            40));
                      }});
    models.push_back(
        {"scanBodyTemplate", "scan body template (reference vertex 8139)", 8958, 17552, open, [] {
             return tadTemplate(180, {{0.0, -5.8}, {2.0, -5.8}, {2.2, -5.6}, {2.2, -2.1}}, 47, 8139);
         }});
    models.push_back({"tadHolderPsm", "TAD holder, PSM kind", 10502, 20917, open, [] {
                          return revolvedPart(84, resample({{0.0, -6.03},
                                                            {2.3, -6.03},
                                                            {2.5, -5.83},
                                                            {2.5, 1.65},
                                                            {2.2, 1.95},
                                                            {1.3, 1.95},
                                                            {1.3, 0.2}},
                                                           60));
                      }});
    models.push_back(
        {"scanBodyTemplatePsm", "scan body template, PSM kind (reference vertex 2485)", 5331, 10546, open,
         [] {
             Surface s = tadTemplate(112, {{0.0, -6.03}, {1.8, -6.03}, {2.0, -5.83}, {2.0, -1.59}}, 24, 2485);
             // The flat side of the PSM body.
             for (point& p : s.mesh.vertices)
                 p[0] = std::max(p[0], -1.5f);
             return s;
         }});
    models.push_back({"tadFastener", "TAD fastener", 3171, 6338, closed, [] {
                          return revolvedPart(48, {{0.0, -1.7},
                                                   {1.5, -1.7},
                                                   {1.75, -1.45},
                                                   {1.75, -0.2},
                                                   {1.45, 0.0},
                                                   {1.75, 0.2},
                                                   {1.75, 1.25},
                                                   {1.5, 1.5},
                                                   {0.0, 1.5}});
                      }});
    models.push_back({"tadAnalog", "TAD laboratory analog", 1673, 3342, closed, [] {
                          return revolvedPart(32, {{0.0, -0.5},
                                                   {1.45, -0.5},
                                                   {1.65, -0.3},
                                                   {1.65, 2.0},
                                                   {1.2, 2.3},
                                                   {1.2, 10.6},
                                                   {0.9, 11.0},
                                                   {0.0, 11.0}});
                      }});
    models.push_back({"tadAnalogHole", "hole cut around the TAD analog", 790, 1576, closed, [] {
                          return revolvedPart(32, {{0.0, 1.8}, {1.5, 1.8}, {1.5, 11.0}, {0.0, 11.0}});
                      }});
    models.push_back({"tadAnalogChannel", "channel of the TAD analog", 840, 1676, closed, [] {
                          return revolvedPart(24, {{0.0, 8.8}, {0.55, 8.8}, {0.55, 49.0}, {0.0, 49.0}});
                      }});

    const std::vector<std::pair<double, double>> left = {{-115.2, -80.6}, {-115.2, -20.0}, {-90.0, 0.0}},
                                                 right = {{90.0, 0.0}, {110.5, -20.0}, {110.5, -80.6}};
    models.push_back({"faceMaskBar", "face mask bar, core", 400, 796, closed, [=] {
                          std::vector<std::pair<double, double>> arch = left;
                          arch.insert(arch.end(), right.begin(), right.end());
                          return bar({arch}, 1.6, 2.0f, point(-2.0f, -116.8f, -82.2f),
                                     point(2.0f, 112.1f, 1.6f));
                      }});
    models.push_back(
        {"faceMaskBarOuter", "face mask bar, outer part (two pieces)", 3509, 7010, Shape{true, 2, 0}, [=] {
             std::vector<std::pair<double, double>> a = left, b = right;
             a.emplace_back(-10.0, 0.0);
             b.insert(b.begin(), {10.0, 0.0});
             return bar({a, b}, 3.4, 3.4f, point(-3.4f, -118.1f, -84.0f), point(3.4f, 113.5f, 3.4f));
         }});
    models.push_back(
        {"faceMaskFrontConnector", "face mask front connector", 1782, 3568, Shape{true, 1, 2}, [] {
             return pierced(superellipseOutline(24, 0.0, 0.4, 10.0, 9.0, 4.0), {{-5.0, 0.4}, {5.0, 0.4}}, 2.5,
                            5.0f, point(-10.0f, -5.0f, -8.6f), point(10.0f, 5.0f, 9.4f));
         }});
    models.push_back(
        {"faceMaskFrontSupport", "face mask front support (stored 5 below its place)", 632, 1236, open, [] {
             Surface s = patch(26, 24, [](double u, double v) {
                 return point(float(10 * u), float(12.5 * v), float(7.3 - 18.2 * u * u));
             });
             fitToBox(s.mesh, point(-10.0f, -12.5f, -10.9f), point(10.0f, 12.5f, 7.3f));
             return s;
         }});
    models.push_back(
        {"faceMaskFrontShape", "face mask front shape (its stored z unused)", 2620, 5000, open, [] {
             Surface s = patch(238, 11, [](double u, double v) {
                 return point(float(41.5 * u), float(16 * v), float(2.0 + u * u + v * v));
             });
             fitToBox(s.mesh, point(-41.6f, -16.1f, 2.0f), point(41.4f, 15.9f, 3.0f));
             return s;
         }});
    models.push_back({"faceMaskChinConnector", "face mask chin connector", 1467, 2934, Shape{true, 1, 1}, [] {
                          return pierced(superellipseOutline(20, 0.0, 3.05, 5.0, 6.35, 4.0), {{0.0, 4.0}},
                                         2.0, 5.0f, point(-5.0f, -5.0f, -3.3f), point(5.0f, 5.0f, 9.4f));
                      }});
    models.push_back({"faceMaskChinSupport", "face mask chin support", 896, 1729, open, [] {
                          Surface s = patch(61, 14, [](double u, double v) {
                              return point(float(7.5 * u), float(7.5 * v),
                                           float(6.7 - 12.7 * (u * u + v * v)));
                          });
                          fitToBox(s.mesh, point(-7.5f, -7.5f, -6.0f), point(7.5f, 7.5f, 6.7f));
                          return s;
                      }});
    models.push_back({"faceMaskChinShape", "face mask chin shape", 2598, 4971, open, [] {
                          Surface s = patch(223, 11, [](double u, double v) {
                              return point(float(32.85 * u), float(19.95 * v), -6.0f);
                          });
                          fitToBox(s.mesh, point(-32.8f, -19.8f, -6.0f), point(32.9f, 20.1f, -6.0f));
                          return s;
                      }});
    models.push_back({"faceMaskChinHolder", "face mask chin holder", 3278, 6470, open, [] {
                          Surface s = patch(84, 39, [](double u, double v) {
                              return point(float(3.25 * u), float(59 * v), float(-3.4 + 31.5 * v * v));
                          });
                          fitToBox(s.mesh, point(-3.25f, -58.7f, -3.4f), point(3.25f, 59.2f, 28.1f));
                          return s;
                      }});
    models.push_back({"faceMaskFrontSensor", "face mask front sensor", 5243, 10482, closed,
                      [] { return roundedPart(14, point(-6.4f, -4.5f, -4.6f), point(6.5f, 4.4f, -0.1f)); }});
    models.push_back({"faceMaskFrontHolder", "face mask front sensor holder", 894, 1784, closed,
                      [] { return roundedPart(5, point(-7.0f, -5.0f, -10.8f), point(7.0f, 5.0f, 3.5f)); }});

    models.push_back(
        {"tube", "framework tube, before its quarter turn", 7352, 14704, Shape{true, 1, 1}, tube});
    models.push_back({"tubeCut", "cut block of the tube, before its quarter turn", 249, 494, closed, [] {
                          return roundedPart(2, point(-1.05f, -0.98f, -2.85f), point(1.05f, 2.13f, 2.85f));
                      }});
    models.push_back({"barTagBase", "tag block (two pieces)", 24, 40, Shape{true, 2, 0}, barTag});
    models.push_back({"hookTemplate", "hook outline (points only)", 12, 0, Shape{false, 0, 0}, hook});

    addGlyphs(catalogue);
}

}  // namespace catalogue_generator
