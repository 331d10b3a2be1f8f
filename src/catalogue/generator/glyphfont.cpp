#include "catalogue/generator/glyphfont.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "MeshKernel/XForm.h"
#include "catalogue/generator/shapes.h"

namespace catalogue_generator {
namespace {

// Half the stroke width and the grid step, in millimetres: capital strokes run from grid 0 to 8, so
// that with their half width they span z -1.24 .. 1.24.
constexpr double kHalfWidth = 0.17;
constexpr double kStep = (2.48 - 2 * kHalfWidth) / 8;
constexpr double kDotRadius = 1.25 * kHalfWidth;
constexpr float kDepth = 0.75f;

// One glyph: strokes separated by ';', each a run of points joined in order. A point is "x,y" on the
// grid, "@cx,cy,rx,ry,a" the point at angle a (degrees) of an ellipse, "@cx,cy,rx,ry,a0,a1[,step]" the
// arc from a0 to a1 through every multiple of step (30 unless given) between them, and "o x,y[,n]" a dot,
// the regular n-gon (16 unless given). Points that coincide are one node, so strokes join where they
// share a point and an arc given a whole turn closes on itself.
struct Glyph {
    int code;
    const char* strokes;
};

// clang-format off
const Glyph kGlyphs[] = {
    {'!', "2,8 2,2.4; o 2,0"},
    {'"', "0.8,8 0.8,5.6; 3,8 3,5.6"},
    // Its bars rise a little: a hole with an edge in line with the outline's would give the ear clipper no
    // bridge to it.
    {'#', "1.4,0 1.78571,2.57143 2.20825,5.38833 2.6,8; 3.8,0 4.2002,2.66801 4.62274,5.48491 5,8;"
          " 0,2.5 1.78571,2.57143 4.2002,2.66801 6.2,2.748; 0.4,5.316 2.20825,5.38833 4.62274,5.48491 6.6,5.564"},
    {'$', "@2.5,6,2.5,2,30,270 @2.5,2,2.5,2,90,-150; 2.5,8.9 2.5,8 2.5,4 2.5,0 2.5,-0.9"},
    {'%', "@1.3,6.4,1.3,1.6,0,360; @4.9,1.6,1.3,1.6,0,360; 5.6,8 0.6,0"},
    {'&', "@2.2,6.4,1.5,1.6,240,600; @2.2,6.4,1.5,1.6,240 @2.4,2.3,2.3,2.3,150,300; @2.2,6.4,1.5,1.6,300 5.6,0"},
    {'\'', "1,8 1,5.6"},
    {'(', "@4.2,4,3.2,4.6,120,240"},
    {')', "@0,4,3.2,4.6,60,-60"},
    {'*', "2.5,8 2.5,5.6 2.5,3.2; 0.4,6.8 2.5,5.6 4.6,4.4; 0.4,4.4 2.5,5.6 4.6,6.8"},
    {'+', "2.6,1.2 2.6,3.8 2.6,6.4; 0,3.8 2.6,3.8 5.2,3.8"},
    {',', "1.2,0.9 0.2,-1.6"},
    {'-', "0,3.5 3.6,3.5"},
    {'.', "o 0,0"},
    {'/', "0,0 4.6,8"},
    {'0', "@2.7,4,2.7,4,0,360,22.5"},
    {'1', "0.6,6.2 2.6,8 2.6,0"},
    {'2', "@2.5,5.5,2.5,2.5,165,-30 0,0 5,0"},
    {'3', "@2.5,6.1,2.3,1.9,160,-90 1.2,4.2; @2.5,6.1,2.3,1.9,-90 @2.5,2.1,2.5,2.1,90,-160"},
    {'4', "3.6,0 3.6,2.4 3.6,8 0,2.4 3.6,2.4 5.2,2.4"},
    {'5', "4.6,8 0.7,8 @2.5,2.6,2.5,2.6,135,-150"},
    {'6', "@2.5,2.6,2.5,2.6,0,360; @2.5,2.6,2.5,2.6,150 @4.6,3.9,4.3,4.1,160,75"},
    {'7', "0,8 5,8 1.6,0"},
    {'8', "@2.5,6.15,2.1,1.85,-90,270; @2.5,2.15,2.5,2.15,90,450"},
    {'9', "@2.5,5.4,2.5,2.6,0,360; @2.5,5.4,2.5,2.6,-30 @0.4,4.1,4.3,4.1,-20,-105"},
    {':', "o 1,0; o 1,4.6"},
    {';', "o 1.2,4.6; 1.2,0.9 0.2,-1.6"},
    {'<', "4.6,7 0,3.6 4.6,0.2"},
    {'=', "0,2.4 4.6,2.4; 0,4.9 4.6,4.9"},
    {'>', "0,7 4.6,3.6 0,0.2"},
    {'?', "@2.5,5.9,2.5,2.1,180,-60 2.5,2.4; o 2.5,0"},
    {'@', "@4.1,3.9,1.7,2.0,0,360; @4.1,3.9,1.7,2.0,0 @4.1,3.9,4.1,4.1,-30,280"},
    {'A', "0,0 1.05,2.8 3,8 4.95,2.8 6,0; 1.05,2.8 4.95,2.8"},
    {'B', "0,0 0,4.2 0,8 2.5,8 @2.5,6.1,1.9,1.9,90,-90 0,4.2; @2.5,2.1,2.4,2.1,90,-90 0,0"},
    {'C', "@3.2,4,3.2,4,60,300"},
    {'D', "0,0 0,8 1.8,8 @1.8,4,3.4,4,90,-90 0,0"},
    {'E', "4.6,8 0,8 0,4.1 0,0 4.6,0; 0,4.1 3.8,4.1"},
    {'F', "4.6,8 0,8 0,4.1 0,0; 0,4.1 3.8,4.1"},
    {'G', "@3.2,4,3.2,4,60,360 3.6,4"},
    {'H', "0,0 0,4 0,8; 5,0 5,4 5,8; 0,4 5,4"},
    {'I', "0,0 0,8"},
    {'J', "4,8 @2.1,2.4,1.9,2.4,0,-180"},
    {'K', "0,0 0,3.2 0,8; 4.8,8 1.6,4.8 0,3.2; 1.6,4.8 5,0"},
    {'L', "0,8 0,0 4.4,0"},
    {'M', "0,0 0,8 3.2,2.4 6.4,8 6.4,0"},
    {'N', "0,0 0,8 5,0 5,8"},
    {'O', "@3,4,3,4,0,360,22.5"},
    {'P', "0,0 0,3.6 0,8 2.6,8 @2.6,5.8,2.2,2.2,90,-90 0,3.6"},
    {'Q', "@3,4,3,4,0,360,22.5; 3.6,2.2 @3,4,3,4,-45 6,-0.8"},
    {'R', "0,0 0,3.6 0,8 2.6,8 @2.6,5.8,2.2,2.2,90,-90 0,3.6; @2.6,5.8,2.2,2.2,-90 5,0"},
    {'S', "@2.5,6,2.5,2,30,270 @2.5,2,2.5,2,90,-150"},
    {'T', "0,8 2.6,8 5.2,8; 2.6,8 2.6,0"},
    {'U', "0,8 @2.5,2.6,2.5,2.6,180,360 5,8"},
    {'V', "0,8 2.8,0 5.6,8"},
    {'W', "0,8 1.8,0 3.6,6 5.4,0 7.2,8"},
    {'X', "0,8 2.6,4 5.2,8; 0,0 2.6,4 5.2,0"},
    {'Y', "0,8 2.7,4.2 5.4,8; 2.7,4.2 2.7,0"},
    {'Z', "0,8 5,8 0,0 5,0"},
    {'[', "2.8,8.6 0,8.6 0,-1 2.8,-1"},
    {'\\', "0,8 4.6,0"},
    {']', "0,8.6 2.8,8.6 2.8,-1 0,-1"},
    {'^', "0,5 2.4,8 4.8,5"},
    {'_', "0,-1.2 5,-1.2"},
    {'`', "0,8.4 1.4,6.6"},
    {'a', "@2.4,2.75,2.4,2.75,30,330; 4.8,5.5 @2.4,2.75,2.4,2.75,30 @2.4,2.75,2.4,2.75,330 4.8,0"},
    {'b', "0,8 @2.25,2.75,2.6,2.75,150 @2.25,2.75,2.6,2.75,210 0,0; @2.25,2.75,2.6,2.75,150,-150"},
    {'c', "@2.8,2.75,2.8,2.75,45,315"},
    {'d', "4.85,8 @2.6,2.75,2.6,2.75,30 @2.6,2.75,2.6,2.75,-30 4.85,0; @2.6,2.75,2.6,2.75,30,330"},
    {'e', "@2.6,2.75,2.6,2.75,180 @2.6,2.75,2.6,2.75,0; @2.6,2.75,2.6,2.75,0,320"},
    {'f', "@3.4,5.6,1.8,2.4,60,180 1.6,0; 0,5.6 @3.4,5.6,1.8,2.4,180 3.4,5.6"},
    {'g', "@2.6,2.75,2.6,2.75,30,330; 4.85,5.5 @2.6,2.75,2.6,2.75,30 @2.6,2.75,2.6,2.75,-30 @2.45,-0.2,2.4,2.2,0,-160"},
    {'h', "0,0 0,4.5 0,8; 0,4.5 1.3,5.5 3.3,5.5 4.6,4.5 4.6,0"},
    {'i', "0,0 0,5.5; o 0,7.6"},
    {'j', "1.8,5.5 @0.2,-0.8,1.6,1.6,0,-150; o 1.8,7.6"},
    {'k', "0,0 0,2 0,8; 4.2,5.5 1.6,3.3333333 0,2; 1.6,3.3333333 4.6,0"},
    {'l', "0,0 0,8"},
    {'m', "0,0 0,4.5 0,5.5; 0,4.5 1.2,5.5 2.2,5.5 3.2,4.5 3.2,0; 3.2,4.5 4.2,5.5 5.2,5.5 6.4,4.5 6.4,0"},
    {'n', "0,0 0,4.5 0,5.5; 0,4.5 1.3,5.5 3.3,5.5 4.6,4.5 4.6,0"},
    {'o', "@2.6,2.75,2.6,2.75,0,360"},
    {'p', "0,5.5 @2.25,2.75,2.6,2.75,150 @2.25,2.75,2.6,2.75,210 0,-2.4; @2.25,2.75,2.6,2.75,150,-150"},
    {'q', "4.85,5.5 @2.6,2.75,2.6,2.75,30 @2.6,2.75,2.6,2.75,-30 4.85,-2.4; @2.6,2.75,2.6,2.75,30,330"},
    {'r', "0,0 0,4.5 0,5.5; 0,4.5 1.3,5.5 3.6,5.5"},
    {'s', "@2.2,4.125,2.2,1.375,30,270 @2.2,1.375,2.2,1.375,90,-150"},
    {'t', "1.6,7.2 1.6,5.5 1.6,1 2.6,0 3.8,0; 0,5.5 1.6,5.5 3.4,5.5"},
    {'u', "0,5.5 0,1 1.3,0 3.3,0 4.6,1 4.6,5.5; 4.6,1 4.6,0"},
    {'v', "0,5.5 2.4,0 4.8,5.5"},
    {'w', "0,5.5 1.6,0 3.2,4.4 4.8,0 6.4,5.5"},
    {'x', "0,5.5 2.3,2.75 4.6,5.5; 0,0 2.3,2.75 4.6,0"},
    {'y', "0,5.5 2.4,0.4; 4.8,5.5 2.4,0.4 1.17,-2.2"},
    {'z', "0,5.5 4.4,5.5 0,0 4.4,0"},
    {'{', "2.8,8.6 0,8.6 0,-1 2.8,-1"},
    {'|', "0,-1.4 0,9"},
    {'}', "0,8.6 2.8,8.6 2.8,-1 0,-1"},
    // The trade mark sign: T and M raised, the T's bar running into the M and a foot bar closing them.
    {0x2122, "0,8 2,8 5,8 5,4 2,4 2,8; 5,8 6.6,5.6 8.2,8 8.2,4"},
    // The warning sign: a triangle round an exclamation mark.
    {0x26A0, "0,0 4.8,8.31 9.6,0 0,0; 4.8,4.9 4.8,3.4; o 4.8,1.75,8"},
};
// clang-format on

const Glyph* findGlyph(int code) {
    for (const Glyph& g : kGlyphs)
        if (g.code == code) return &g;
    return nullptr;
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(std::stod(item));
    return out;
}

std::pair<double, double> onEllipse(const std::vector<double>& e, double degrees) {
    const double t = degrees * M_PI / 180.0;
    return {e[0] + e[2] * std::cos(t), e[1] + e[3] * std::sin(t)};
}

// The glyph's strokes on the grid and its dots in millimetres, before centring.
void parse(const char* text, StrokeGraph& graph, std::vector<Region>& dots) {
    std::map<std::pair<long long, long long>, int> nodeAt;
    const auto node = [&](std::pair<double, double> p) {
        const std::pair<long long, long long> key{std::llround(p.first * 1e5), std::llround(p.second * 1e5)};
        const auto [it, added] = nodeAt.try_emplace(key, int(graph.nodes.size()));
        if (added) graph.nodes.push_back(p);
        return it->second;
    };
    std::stringstream strokes(text);
    std::string stroke;
    while (std::getline(strokes, stroke, ';')) {
        std::stringstream tokens(stroke);
        std::string token;
        std::vector<int> run;
        const auto add = [&](std::pair<double, double> p) {
            const int n = node(p);
            if (run.empty() || run.back() != n) run.push_back(n);
        };
        while (tokens >> token) {
            if (token == "o") {
                tokens >> token;
                const std::vector<double> d = numbers(token);
                dots.push_back(
                    polygonRegion(d[0] * kStep, d[1] * kStep, kDotRadius, d.size() > 2 ? int(d[2]) : 16));
            } else if (token[0] == '@') {
                const std::vector<double> e = numbers(token.substr(1));
                if (e.size() == 5) {
                    add(onEllipse(e, e[4]));
                    continue;
                }
                const double a0 = e[4], a1 = e[5], step = e.size() > 6 ? e[6] : 30.0;
                add(onEllipse(e, a0));
                const double dir = a1 > a0 ? 1 : -1;
                for (double k = std::floor(a0 / step) + (dir > 0 ? 1 : 0);; k += dir) {
                    const double a = k * step;
                    if (dir * (a - a0) <= 1e-9) continue;
                    if (dir * (a1 - a) <= 1e-9) break;
                    add(onEllipse(e, a));
                }
                add(onEllipse(e, a1));
            } else {
                const std::vector<double> p = numbers(token);
                add({p[0], p[1]});
            }
        }
        for (std::size_t i = 1; i < run.size(); ++i)
            graph.edges.emplace_back(run[i - 1], run[i]);
    }
    for (auto& p : graph.nodes)
        p = {p.first * kStep, p.second * kStep};
}

}  // namespace

std::vector<int> glyphCodes() {
    std::vector<int> codes;
    for (const Glyph& g : kGlyphs)
        codes.push_back(g.code);
    return codes;
}

std::vector<Region> glyphRegions(int code) {
    const Glyph* glyph = findGlyph(code);
    if (!glyph) return {};
    StrokeGraph graph;
    std::vector<Region> regions;
    parse(glyph->strokes, graph, regions);
    if (!graph.edges.empty()) {
        std::vector<Region> strokes = thickenStrokes(graph, kHalfWidth);
        regions.insert(regions.begin(), strokes.begin(), strokes.end());
    }
    // Centred on x = 0; the grid's baseline stroke centre is z = -1.24 + h.
    double lo = 1e9, hi = -1e9;
    for (const Region& r : regions)
        for (const auto& [x, z] : r.outline)
            lo = std::min(lo, x), hi = std::max(hi, x);
    const double dx = -(lo + hi) / 2, dz = -1.24 + kHalfWidth;
    for (Region& r : regions) {
        for (auto& p : r.outline)
            p = {p.first + dx, p.second + dz};
        for (auto& hole : r.holes)
            for (auto& p : hole)
                p = {p.first + dx, p.second + dz};
    }
    return regions;
}

Mesh glyphMesh(int code) {
    // "{" keeps the vertices of "[" and has a face list of its own: its caps are cut from another corner.
    Mesh mesh = extrudeRegions(glyphRegions(code), 0.0f, kDepth, code == '{' ? 4 : 0);
    // (x, z, depth) -> (x, -depth, z): a proper turn, so the prism stays wound outward.
    meshkernel::xform turn;
    turn(1, 1) = 0, turn(1, 2) = -1;
    turn(2, 1) = 1, turn(2, 2) = 0;
    place(mesh, turn);
    return mesh;
}

}  // namespace catalogue_generator
