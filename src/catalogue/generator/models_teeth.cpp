// The sixteen tooth template crowns: upper (quadrant 1) and lower (quadrant 3), types 1 to 8; quadrants 2
// and 4 use them mirrored in y. Model frame: the margin, the crown's only border, lies in z = 0 around
// the z axis; the crown points -z (upper) or +z (lower); x is bucco-lingual, y mesio-distal.
//
// A crown is a dome of rings: at the height fraction t of the crown each ring is a superellipse whose
// half axes shrink as (1 - t^m)^(1/m), m apart in x and y (incisors keep their width in y up to a thin
// incisal ridge, molars are round-topped), bulging a little at mid-height, leaning a little in x, with
// unequal halves along y; a pole closes it. Ring and segment counts are chosen so that edge splits reach
// the stated counts: 2V - F - 2 border vertices for the margin, the rest inside. Last, each landmark
// (toothtemplatedata.h) pulls its nearest vertex exactly onto itself, its neighbours following smoothly,
// so that the landmarks lie on the crown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "catalogue/generator/edgesplit.h"
#include "catalogue/generator/models.h"
#include "catalogue/toothtemplatedata.h"

namespace catalogue_generator {
namespace {

using meshkernel::Mesh;
using meshkernel::point;

struct CrownShape {
    double height, halfX, halfYNegative, halfYPositive, lean;
    double roundX, roundY;  // m of the shrinking in x and in y
    double section;         // superellipse exponent of the rings
};

// Sized so that the maker's published landmarks lie on (or within a few tenths of a millimetre of) the
// dome before it is pulled onto them.
constexpr CrownShape kShapes[2][catalogue::kToothTypes] = {
    {{5.7586, 3.2, 3.45, 3.69, -0.214794, 2.5, 10, 2.5},
     {5.2, 2.8, 2.9, 3.1, -0.2, 2.5, 8, 2.5},
     {6.5, 4.1, 3.3, 3.7, -0.4, 2.0, 2.2, 2.2},
     {5.0, 4.4, 3.4, 3.6, 0.1, 3, 3, 3},
     {4.8, 4.4, 3.3, 3.5, 0.1, 3, 3, 3},
     {5.0, 5.4, 4.9, 5.2, -0.1, 3, 3, 3},
     {4.9, 5.2, 4.6, 4.9, -0.1, 3, 3, 3},
     {4.6, 5.0, 4.2, 4.4, -0.1, 3, 3, 3}},
    {{5.3, 2.9, 2.28, 1.99, 0.0349843, 2.5, 10, 2.5},
     {5.4, 3.0, 2.5, 2.3, 0.05, 2.5, 8, 2.5},
     {6.2, 4.0, 3.5, 3.0, 0.35, 2.0, 2.2, 2.2},
     {4.8, 3.9, 3.6, 3.4, -0.1, 3, 3, 3},
     {4.7, 4.1, 3.7, 3.5, -0.1, 3, 3, 3},
     {4.9, 5.0, 5.7, 5.4, 0.1, 3, 3, 3},
     {4.8, 4.8, 5.3, 5.0, 0.1, 3, 3, 3},
     {4.5, 4.6, 5.2, 5.0, 0.1, 3, 3, 3}},
};

constexpr double kBulge = 0.06;
constexpr double kPullRadius = 1.2;   // how far a landmark's pull reaches (Gaussian width)
constexpr double kLargestPull = 1.0;  // a larger one means the shape no longer fits its landmarks

double signedPower(double v, double e) {
    return std::copysign(std::pow(std::abs(v), e), v);
}

// The dome at height fraction t and angle theta, pointing +z.
point domePoint(const CrownShape& s, double t, double theta) {
    const double bulge = 1 + kBulge * std::sin(std::numbers::pi * t);
    const double rx = std::pow(1 - std::pow(t, s.roundX), 1 / s.roundX) * bulge;
    const double ry = std::pow(1 - std::pow(t, s.roundY), 1 / s.roundY) * bulge;
    const double c = std::cos(theta), n = std::sin(theta);
    const double halfY = n > 0 ? s.halfYPositive : s.halfYNegative;
    return point(float(s.lean * t + s.halfX * rx * signedPower(c, 2 / s.section)),
                 float(halfY * ry * signedPower(n, 2 / s.section)), float(s.height * t));
}

std::vector<bool> borderVertices(const Mesh& mesh) {
    std::map<std::pair<int, int>, int> directed;
    for (const Mesh::Face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            ++directed[{f[k], f[(k + 1) % 3]}];
    std::vector<bool> border(mesh.vertices.size(), false);
    for (const auto& [edge, count] : directed)
        if (!directed.count({edge.second, edge.first}))
            border[std::size_t(edge.first)] = border[std::size_t(edge.second)] = true;
    return border;
}

// Pulls the nearest free vertex of each landmark exactly onto it and its free neighbourhood along with
// it; the margin and the vertices already pulled stay. False when a pull is too long for the shape.
bool pullOntoLandmarks(Mesh& mesh, int jaw, int type, std::string& why) {
    std::vector<bool> fixed = borderVertices(mesh);
    for (const catalogue::ToothLandmark& l : catalogue::kToothLandmarks) {
        if (l.jaw != jaw || l.type != type) continue;
        // Stored crowns are the mirror image of the landmarks' frame.
        const point target(l.point[0], -l.point[1], l.point[2]);
        int nearest = -1;
        float best = 0;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const float d2 = dist2(mesh.vertices[i], target);
            if (!fixed[i] && (nearest < 0 || d2 < best)) nearest = int(i), best = d2;
        }
        if (nearest < 0 || std::sqrt(best) > kLargestPull) {
            why = "landmark kind " + std::to_string(l.kind) + " lies " + std::to_string(std::sqrt(best)) +
                  " mm off the crown";
            return false;
        }
        const point from = mesh.vertices[std::size_t(nearest)], pull = target - from;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (fixed[i]) continue;
            const double r2 = dist2(mesh.vertices[i], from);
            mesh.vertices[i] += pull * float(std::exp(-r2 / (kPullRadius * kPullRadius)));
        }
        mesh.vertices[std::size_t(nearest)] = target;
        fixed[std::size_t(nearest)] = true;
    }
    return true;
}

Surface crown(int jaw, int type) {
    const CrownShape& shape = kShapes[jaw][type - 1];
    const catalogue::ToothTemplateCounts counts = catalogue::kToothTemplateCounts[jaw][type - 1];
    // n margin segments and K rings above the margin, plus the pole, leave border and interior splits
    // that are both non-negative: n <= B and n K + 1 <= V - B.
    const int border = 2 * counts.vertices - counts.faces - 2, inside = counts.vertices - border - 1;
    const int n = std::min((border + 1) / 2, inside / 4), rings = std::min(inside / n, 14);

    Surface s;
    Mesh& mesh = s.mesh;
    for (int k = 0; k <= rings; ++k) {
        // Rings closer together towards the top, where the dome turns.
        const double t = 1 - std::pow(1 - double(k) / (rings + 1), 1.5);
        for (int j = 0; j < n; ++j)
            mesh.vertices.push_back(domePoint(shape, t, 2 * std::numbers::pi * j / n));
    }
    const int pole = int(mesh.vertices.size());
    mesh.vertices.push_back(domePoint(shape, 1.0, 0.0));
    for (int k = 0; k < rings; ++k)
        for (int j = 0; j < n; ++j) {
            const int a = k * n + j, b = k * n + (j + 1) % n;
            mesh.faces.emplace_back(a, b, b + n);
            mesh.faces.emplace_back(a, b + n, a + n);
        }
    for (int j = 0; j < n; ++j)
        mesh.faces.emplace_back(rings * n + j, rings * n + (j + 1) % n, pole);
    if (jaw == 0) {
        // The upper crowns point -z: reflected, and turned back outward.
        for (point& v : mesh.vertices)
            v[2] = -v[2];
        for (Mesh::Face& f : mesh.faces)
            std::swap(f[1], f[2]);
    }

    std::string why;
    if (!splitToCounts(mesh, counts.vertices, counts.faces, &why) ||
        !pullOntoLandmarks(mesh, jaw, type, why)) {
        std::fprintf(stderr, "catalogue_generator: tooth template jaw %d type %d: %s\n", jaw, type,
                     why.c_str());
        return {};  // the counts check names the model
    }
    return s;
}

}  // namespace

void addToothTemplateModels(Catalogue& catalogue) {
    const Shape open{false, 1, 0};
    for (int jaw = 0; jaw < 2; ++jaw)
        for (int type = 1; type <= catalogue::kToothTypes; ++type) {
            const catalogue::ToothTemplateCounts counts = catalogue::kToothTemplateCounts[jaw][type - 1];
            const std::string which = jaw == 0 ? "Upper" : "Lower";
            catalogue.models.push_back(
                {"toothTemplate" + which + std::to_string(type),
                 "tooth template crown, " + std::string(jaw == 0 ? "upper" : "lower") + " type " +
                     std::to_string(type) + " (quadrant " + (jaw == 0 ? "1" : "3") +
                     "; the other side is its mirror image in y)",
                 counts.vertices, counts.faces, open, [jaw, type] { return crown(jaw, type); }});
        }
}

}  // namespace catalogue_generator
