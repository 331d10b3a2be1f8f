/*
 * Builds, from literal dimensions, the meshes of arm points and the ordered clearance boxes of the
 * expander bodies. The set and box functions either hand one variant's numbers to a helper of the
 * unnamed namespace or write out their own list. Distalizer variants are laid out unturned and
 * then turned by expanderQuarterTurn(), so points and boxes stay in one frame. No state is shared
 * between calls.
 */
#include "catalogue/expanderpoints.h"

#include <initializer_list>

#include "MeshKernel/box_query.h"
#include "MeshKernel/filter.h"
#include "catalogue/expandermodels.h"
#include "catalogue/meshfactory.h"

using meshkernel::Mesh;
using meshkernel::point;
using Boxes = std::vector<ClearanceBox>;

namespace {

// The count comes from points alone, so directions must hold at least as many entries, paired by
// position. The arrays behind the braced lists end with the calling expression, so the raw
// pointers hold only during the call.
Mesh* pointsWithDirections(std::initializer_list<point> points, std::initializer_list<point> directions) {
    return pointSetWithDirections(points.begin()->data(), directions.begin()->data(), int(points.size()));
}

// Four points (-w, y, z), (w, y, z), (-w, y, -z), (w, y, -z), the order of most sets.
Mesh* fourPoints(float w, float y, float z, std::initializer_list<point> directions) {
    return pointsWithDirections({{-w, y, z}, {w, y, z}, {-w, y, -z}, {w, y, -z}}, directions);
}

Mesh* alongZ(float w, float y, float z) {
    return fourPoints(w, y, z, {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}});
}

// At +z the directions point towards x = 0, at -z away from it: (-w, y, z) gets +x, (-w, y, -z)
// gets -x.
Mesh* alongX(float w, float y, float z) {
    return fourPoints(w, y, z, {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}});
}

// Quillon and Quillon Self: with the distalizer the arms leave in another order and sense, and the set is
// turned with the body.
Mesh* quillonPoints(float w, bool distalizer) {
    if (!distalizer) return alongX(w, 0.8f, 4.3f);
    // Before the turn each point has the direction alongX() gives it; only the order differs, with
    // both x = w points first instead of both z = 4.3 points. Reorder the two lists together.
    Mesh* mesh =
        pointsWithDirections({{w, 0.8f, 4.3f}, {w, 0.8f, -4.3f}, {-w, 0.8f, 4.3f}, {-w, 0.8f, -4.3f}},
                             {{-1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}});
    // For w = 5.65 the first point (5.65, 0.8, 4.3) lands near (-4.3, 0.8, 5.65), and its
    // direction -x becomes nearly -z.
    meshkernel::apply_xform(mesh, expanderQuarterTurn(), true, true);
    return mesh;
}

// Only a centre off the y axis moves: in quillonBoxes() that is the middle box, where (-0.5, 0, 0)
// goes to about (0, 0, -0.5).
Boxes turnedWithBody(Boxes boxes, bool distalizer) {
    if (!distalizer) return boxes;
    const meshkernel::xform q = expanderQuarterTurn();
    for (ClearanceBox& b : boxes) {
        const meshkernel::dpoint c = q * meshkernel::dpoint(b.centreX, b.centreY, b.centreZ);
        b.centreX = float(c[0]), b.centreY = float(c[1]), b.centreZ = float(c[2]);
    }
    return boxes;
}

Boxes k2720Boxes(int variant, float r) {
    static constexpr float b[6] = {6, 7.25f, 8.25f, 6, 7.25f, 8.25f};
    const bool wide = variant >= 3;
    return {{0, 0.725f, 0, wide ? 5.65f : 5.25f, 2.32f, 3},
            {0, 0, 0, b[variant], 1, 2.9f},
            {0, 2.35f, 0, wide ? 4.3f : 3.9f, r + 0.7f, r + 3.2f}};
}

Boxes k2721Boxes(float b, float r) {
    return {
        {0, 0.725f, 0, 5.25f, 2.32f, 3.3f}, {0, 0, 0, b, 1, 2.9f}, {0, 2.35f, 0, 3.9f, r + 0.7f, r + 3.5f}};
}

// d changes only the last box. The radius widens that box in x and y here, while its z extent is
// fixed.
Boxes k2710Boxes(float b, float r, bool d) {
    return {{0, 0, 0, 4.75f, 2, 5.5f},
            {0, 0, 0, b, 1, 3.25f},
            d ? ClearanceBox{0, 0.8f, 0, r + 5, r + 0.9f, 5.25f}
              : ClearanceBox{0, 0.5f, 0, r + 4.95f, r + 0.91f, 5}};
}

// e shifts only the middle box: e = -0.5 with b = 6.25 spans x -6.75 .. 5.75 before the turn. c
// stays within 0.01 of the x of the matching handler set, as 5.7 against 5.69 for
// quillonHandlerPoints1(), so change the two together.
Boxes quillonBoxes(float a, float e, float b, float c, float r, bool distalizer) {
    return turnedWithBody(
        {{0, 0, 0, a, 2, 5.5f}, {e, 0, 0, b, 1, 3.25f}, {0, 0.8f, 0, r + c, r + 0.75f, 5.225f}}, distalizer);
}

Boxes k2711Boxes(float b, float c, float r) {
    return {{0, 0, 1.23f, 1.1f, 1.75f, 1.75f},
            {0, -0.15f, 0.05f, 5.1f, 2, 2.5f},
            {0, 0, 0.05f, b, 1, 2.125f},
            {0, 1.71f, 0.05f, r + c, r + 1, 1}};
}

Boxes k3811Boxes(float b, float r) {
    return {{0, 0, 1.23f, 1.1f, 1.75f, 1.75f},
            {0, 0.15f, 0.05f, 5.1f, 2, 2.5f},
            {0, 0, 0.05f, b, 1, 2.125f},
            {-3.50475e-5f, -2.10492f, 0.034065f, r + 5.65f, r + 1.16794f, 1.682495f}};
}

// The third box stands at x = u only, and the callers pass u = w - 0.75, which puts its outer side
// flush with the other two: w = 5.7 and u = 4.95 give 4.2 .. 5.7.
Boxes k2730Boxes(float w, float u) {
    return {{0, 0, 0, w, 3, 3}, {0, -1.6f, 0, w, 2.95f, 4.5f}, {u, 2.5f, 0, 0.75f, 1.11f, 3.4f}};
}

Boxes corvidaBoxes(float a, float b, float c) {
    return {{0, 0, 0, a, 0.75f, 2}, {0, 0, 0, b, 1.4f, 3.56f}, {0, 0.8f, 0, c, 2.25f, 3}};
}

}  // namespace

bool insideClearanceBox(const ClearanceBox& box, const point& p, const point& ax, const point& ay,
                        const point& az) {
    // The axes go in the order of the half extents; another order would measure p against the
    // wrong ones.
    const point axes[3] = {ax, ay, az};
    return meshkernel::pointInBox(p, point(box.centreX, box.centreY, box.centreZ),
                                  point(box.halfX, box.halfY, box.halfZ), axes);
}

Mesh* k2720HandlerPoints0() {
    return alongZ(3.2f, 2.35f, 3.2f);
}
Mesh* k2720HandlerPoints3() {
    return alongZ(3.6f, 2.35f, 3.2f);
}
Mesh* k2721HandlerPoints() {
    return alongZ(3.2f, 2.35f, 3.5f);
}
Mesh* corvidaHandlerPoints0() {
    return alongZ(2.92f, 2.35f, 3.2f);
}
// In each K2730 variant the points' x is the half width of its box set less 1.6, here 5.7 - 1.6.
// Variants 3 .. 5 are 0.5 wider than 0 .. 2, so width does not rise with the number.
Mesh* k2730HandlerPoints0() {
    return alongZ(4.1f, 0.7f, 4.5f);
}
Mesh* k2730HandlerPoints1() {
    return alongZ(5.1f, 0.7f, 4.5f);
}
Mesh* k2730HandlerPoints2() {
    return alongZ(6.1f, 0.7f, 4.5f);
}
Mesh* k2730HandlerPoints3() {
    return alongZ(4.6f, 0.7f, 4.5f);
}
Mesh* k2730HandlerPoints4() {
    return alongZ(5.6f, 0.7f, 4.5f);
}
Mesh* k2730HandlerPoints5() {
    return alongZ(6.6f, 0.7f, 4.5f);
}
Mesh* k2710HandlerPoints() {
    return alongX(4.95f, 0.3f, 4.3f);
}
Mesh* k2710DHandlerPoints() {
    return alongX(5.15f, 0.8f, 4.3f);
}
Mesh* quillonHandlerPoints0(bool distalizer) {
    return quillonPoints(5.65f, distalizer);
}
Mesh* quillonHandlerPoints1(bool distalizer) {
    return quillonPoints(5.69f, distalizer);
}
Mesh* quillonHandlerPoints2(bool distalizer) {
    return quillonPoints(5.7f, distalizer);
}
Mesh* quillonHandlerPoints3(bool distalizer) {
    return quillonPoints(5.85f, distalizer);
}
Mesh* quillonSelfHandlerPoints0(bool distalizer) {
    return quillonPoints(5.15f, distalizer);
}
Mesh* quillonSelfHandlerPoints1(bool distalizer) {
    return quillonPoints(5.33f, distalizer);
}
Mesh* quillonSelfHandlerPoints2(bool distalizer) {
    return quillonPoints(5.38f, distalizer);
}
Mesh* quillonSelfHandlerPoints3(bool distalizer) {
    return quillonPoints(5.68f, distalizer);
}
Mesh* k2711HandlerPoints() {
    return pointsWithDirections({{-5.75f, 1.9f, 0.05f}, {5.75f, 1.9f, 0.05f}}, {{1, 0, 0}, {-1, 0, 0}});
}
// Unlike in the other two-point sets, these directions point away from x = 0.
Mesh* k2713HandlerPoints() {
    return pointsWithDirections({{-5.75f, 0, -2.65f}, {5.75f, 0, -2.65f}}, {{-1, 0, 0}, {1, 0, 0}});
}
Mesh* k3811HandlerPoints() {
    return pointsWithDirections({{-5.75f, -1.9f, 0.05f}, {5.75f, -1.9f, 0.05f}}, {{1, 0, 0}, {-1, 0, 0}});
}
// Mirroring in x maps this set onto itself with its two points exchanged, so it takes no side
// argument.
Mesh* miniQuillonHandlerPoints() {
    return pointsWithDirections({{-5.79f, 1.39f, 0.03f}, {5.79f, 1.39f, 0.03f}}, {{1, 0, 0}, {-1, 0, 0}});
}

Boxes k2720ModelParams0(float armRadius) {
    return k2720Boxes(0, armRadius);
}
Boxes k2720ModelParams1(float armRadius) {
    return k2720Boxes(1, armRadius);
}
Boxes k2720ModelParams2(float armRadius) {
    return k2720Boxes(2, armRadius);
}
Boxes k2720ModelParams3(float armRadius) {
    return k2720Boxes(3, armRadius);
}
Boxes k2720ModelParams4(float armRadius) {
    return k2720Boxes(4, armRadius);
}
Boxes k2720ModelParams5(float armRadius) {
    return k2720Boxes(5, armRadius);
}
Boxes k2721ModelParams0(float armRadius) {
    return k2721Boxes(6, armRadius);
}
Boxes k2721ModelParams1(float armRadius) {
    return k2721Boxes(7.25f, armRadius);
}
Boxes k2721ModelParams2(float armRadius) {
    return k2721Boxes(8.25f, armRadius);
}
Boxes k2710ModelParams0(float armRadius) {
    return k2710Boxes(6.25f, armRadius, false);
}
Boxes k2710ModelParams1(float armRadius) {
    return k2710Boxes(7, armRadius, false);
}
Boxes k2710ModelParams2(float armRadius) {
    return k2710Boxes(8, armRadius, false);
}
Boxes k2710ModelParams3(float armRadius) {
    return k2710Boxes(9, armRadius, false);
}
Boxes k2710DModelParams0(float armRadius) {
    return k2710Boxes(6.25f, armRadius, true);
}
Boxes k2710DModelParams1(float armRadius) {
    return k2710Boxes(7, armRadius, true);
}
Boxes k2710DModelParams2(float armRadius) {
    return k2710Boxes(8, armRadius, true);
}
Boxes k2710DModelParams3(float armRadius) {
    return k2710Boxes(9, armRadius, true);
}
Boxes k2711ModelParams0(float armRadius) {
    return k2711Boxes(5.1f, 5.35f, armRadius);
}
Boxes k2711ModelParams1(float armRadius) {
    return k2711Boxes(8, 5.3f, armRadius);
}
Boxes k2713ModelParams(float r) {
    return {{0, 0, 0.5f, 5.2f, 1.5f, 3.5f},
            {0, 0, 2.34f, 1.1f, 1.75f, 1.75f},
            {0, 0, 1.13f, 6.25f, 1, 2.125f},
            {0, 0, -2.5f, r + 5.75f, r + 2, 1.27f}};
}
Boxes k3811ModelParams0(float armRadius) {
    return k3811Boxes(6.25f, armRadius);
}
Boxes k3811ModelParams1(float armRadius) {
    return k3811Boxes(8, armRadius);
}
Boxes k3811ModelParams2(float armRadius) {
    return k3811Boxes(9, armRadius);
}
Boxes quillonModelParams0(float r, bool d) {
    return quillonBoxes(5.25f, -0.5f, 6.25f, 5.65f, r, d);
}
Boxes quillonModelParams1(float r, bool d) {
    return quillonBoxes(5.3f, -0.615f, 6.25f, 5.7f, r, d);
}
Boxes quillonModelParams2(float r, bool d) {
    return quillonBoxes(5.3f, -0.65f, 8, 5.7f, r, d);
}
Boxes quillonModelParams3(float r, bool d) {
    return quillonBoxes(5.45f, -0.8f, 8, 5.85f, r, d);
}
Boxes quillonSelfModelParams0(float r, bool d) {
    return quillonBoxes(4.75f, 0, 5.65f, 5.15f, r, d);
}
Boxes quillonSelfModelParams1(float r, bool d) {
    return quillonBoxes(4.925f, 0, 5.65f, 5.325f, r, d);
}
Boxes quillonSelfModelParams2(float r, bool d) {
    return quillonBoxes(4.975f, 0, 7.5f, 5.38f, r, d);
}
Boxes quillonSelfModelParams3(float r, bool d) {
    return quillonBoxes(5.275f, 0, 7.5f, 5.675f, r, d);
}
Boxes k2730ModelParams0() {
    return k2730Boxes(5.7f, 4.95f);
}
Boxes k2730ModelParams1() {
    return k2730Boxes(6.7f, 5.95f);
}
Boxes k2730ModelParams2() {
    return k2730Boxes(7.7f, 6.95f);
}
Boxes k2730ModelParams3() {
    return k2730Boxes(6.2f, 5.45f);
}
Boxes k2730ModelParams4() {
    return k2730Boxes(7.2f, 6.45f);
}
Boxes k2730ModelParams5() {
    return k2730Boxes(8.2f, 7.45f);
}
Boxes corvidaModelParams0() {
    return corvidaBoxes(6.5f, 0.93f, 4.92f);
}
Boxes corvidaModelParams1() {
    return corvidaBoxes(8, 1.2f, 5.2f);
}
// Symmetric in x, so the one box fits the left part and its mirror image alike.
Boxes miniQuillonModelParams() {
    return {{0, 0, 0, 6.2f, 2.19f, 4.45f}};
}
