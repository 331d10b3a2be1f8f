// Bracket systems 0 and 1, one table pair per tooth and part. Model frame: the bonding pad lies about
// y = 0 facing the tooth's (sin a, cos a, 0); the bracket rises from it along +y to 3.4 over x -3.2 .. 1.9;
// the jig runs from the bracket along +x to 9.5 and down to y = -7; z spans the tooth's width.
#include <cmath>

#include "catalogue/generator/models.h"
#include "catalogue/generator/shapes.h"
#include "catalogue/toothkeys.h"

namespace catalogue_generator {
namespace {

using catalogue::toothType;
using meshkernel::xform;

// The vertex counts of the supplied set lie in these ranges; every range is used from end to end.
struct Range {
    int lo, hi;
};
constexpr Range kBracketVertices[2] = {{1676, 3729}, {2524, 5216}};
constexpr Range kBaseVertices[2] = {{111, 455}, {174, 698}};
constexpr Range kFullCutVertices[2] = {{2117, 3213}, {1548, 3904}};
// Jigs of teeth other than the first molars; the molars' shared jigs hold the ends the ranges are
// missing here (905 for system 0, 695 for system 1).
constexpr Range kJigVertices[2] = {{245, 860}, {920, 1550}};
constexpr int kMolarJigVertices[4] = {695, 825, 905, 715};  // 16, 26, 36, 46
constexpr double kMolarJigHalfWidth[4] = {1.9, 2.0, 2.1, 1.95};

// Where in its family's range a tooth's count lies: the lateral incisors at the bottom, the upper right
// first molar at the top; the lower jaw and the left side a little below their counterparts.
double toothShare(int slot) {
    static constexpr double byType[6] = {0.55, 0.0, 0.7, 0.45, 0.5, 1.0};
    const int quadrant = slot / catalogue::kTeethPerQuadrant + 1;
    double share = byType[toothType(slot) - 1];
    if (quadrant >= 3) share *= 0.9;
    if (quadrant == 2 || quadrant == 3) share *= 0.97;
    return share;
}
constexpr double kLargestNonMolarShare = 0.7;

int countIn(Range r, double share) {
    return r.lo + int(std::lround((r.hi - r.lo) * share));
}

// Half the bracket's width in z: the molars' brackets are the widest, up to 4.1 in system 0 and 2.75 in
// system 1; lower incisors are narrower.
double bracketHalfWidth(int system, int slot) {
    static constexpr double byType[2][6] = {{3.2, 2.6, 3.0, 2.9, 2.9, 4.1}, {2.3, 1.9, 2.2, 2.1, 2.1, 2.75}};
    const int type = toothType(slot);
    const bool lowerIncisor = slot >= 2 * catalogue::kTeethPerQuadrant && type <= 2;
    return byType[system][type - 1] * (lowerIncisor ? 0.85 : 1.0);
}

constexpr double kPadCentreX = -0.65;

Surface bracket(double halfWidth) {
    // Body, tie-wing chamfers and the archwire slot along z.
    const meshkernel::PolygonRing outline = {{-3.2, 0.0}, {1.9, 0.0},  {1.9, 2.8},   {1.5, 3.4},
                                             {-0.4, 3.4}, {-0.4, 2.6}, {-0.95, 2.6}, {-0.95, 3.4},
                                             {-2.8, 3.4}, {-3.2, 2.8}};
    return {extrudeOutline(outline, float(-halfWidth), float(halfWidth)), {}};
}

// The pad: a shallow elliptic dish under the bracket, turned about z so that it faces (sin a, cos a, 0).
// Its rim is planar, so its area-weighted normal is exactly the turned y axis.
Surface pad(int segments, int rings, double halfWidth, double angle) {
    Mesh mesh = ellipticPatch(segments, rings, 2.3f, float(halfWidth - 0.15), 0.25f);
    place(mesh, xform::trans(kPadCentreX, 0, 0) * rotationAboutZ(-angle));
    return {std::move(mesh), {}};
}

// The jig: a bar over the bracket along +x and a leg down past the tooth.
Surface jig(double halfWidth) {
    const meshkernel::PolygonRing outline = {{-1.0, 2.6}, {7.6, 2.6}, {7.6, -7.0},
                                             {9.5, -7.0}, {9.5, 4.2}, {-1.0, 4.2}};
    return {extrudeOutline(outline, float(-halfWidth), float(halfWidth)), {}};
}

// The full cut: an open dome over the bracket, its rim just below the pad.
Surface fullCut(double halfWidth) {
    const Profile profile = {{1.0, -0.3}, {1.0, 1.5}, {0.93, 2.8}, {0.72, 3.6}, {0.42, 3.95}, {0.0, 4.05}};
    Mesh mesh = revolveProfile(40, profile);
    place(mesh, xform::trans(kPadCentreX, 0, 0) * xform::scale(3.0, 1.0, halfWidth + 0.45) * axisZToY());
    return {std::move(mesh), {}};
}

// The block set: slabs from y = 2.4 down to y = -25.8; an outline of n points gives 2n vertices and
// 4n - 4 faces with nothing split.
Surface block(int outlinePoints, double thickness) {
    const auto outline = superellipseOutline(outlinePoints, kPadCentreX, -11.7, 1.0, 14.1, 4.0);
    return {extrudeOutline(outline, float(-thickness / 2), float(thickness / 2)), {}};
}

Surface molarBlock() {
    return {box(-1.65f, -25.8f, -0.9f, 0.35f, 2.4f, 0.9f), {}};
}

std::string systemName(int system) {
    return "System" + std::to_string(system);
}

}  // namespace

void addBracketSystemModels(Catalogue& catalogue) {
    auto& models = catalogue.models;
    const Shape closed{true, 1, 0}, open{false, 1, 0};

    const int molarSlots[4] = {5, 11, 17, 23};
    for (int m = 0; m < 4; ++m) {
        const std::string tooth = catalogue::toothKey(molarSlots[m]);
        const double halfWidth = kMolarJigHalfWidth[m];
        models.push_back({"jigMolar" + tooth, "jig, systems 0 and 1, tooth " + tooth, kMolarJigVertices[m],
                          -1, closed, [halfWidth] { return jig(halfWidth); }});
    }
    // Blocks: 11 has one of 76 vertices, the first molars a box, the other teeth one of 60, except 12
    // (32) and 14 (12) in system 0.
    models.push_back({"block76", "cut block of tooth 11, systems 0 and 1", 76, 148, closed,
                      [] { return block(38, 1.8); }});
    models.push_back(
        {"block60", "cut block of the other teeth", 60, 116, closed, [] { return block(30, 1.5); }});
    models.push_back(
        {"block32", "cut block of tooth 12, system 0", 32, 60, closed, [] { return block(16, 1.2); }});
    models.push_back(
        {"block12", "cut block of tooth 14, system 0", 12, 20, closed, [] { return block(6, 1.0); }});
    models.push_back(
        {"blockMolar", "cut block of the first molars, systems 0 and 1", 8, 12, closed, molarBlock});

    for (int system = 0; system < 2; ++system) {
        const std::string sys = systemName(system);
        TableList brackets{"kBracket" + sys, {}}, bases{"kBracketBase" + sys, {}}, jigs{"kJig" + sys, {}},
            cuts{"kCut" + sys, {}}, blocks{"kBlock" + sys, {}};
        for (int slot = 0; slot < catalogue::kToothSlots; ++slot) {
            const std::string tooth = catalogue::toothKey(slot);
            const std::string of = ", system " + std::to_string(system) + ", tooth " + tooth;
            const double share = toothShare(slot);
            const double halfWidth = bracketHalfWidth(system, slot);
            const double angle = catalogue::kBaseAngleDegrees[system][slot];

            models.push_back({"bracket" + sys + "_" + tooth, "bracket" + of,
                              countIn(kBracketVertices[system], share), -1, closed,
                              [halfWidth] { return bracket(halfWidth); }});
            brackets.tables.push_back(models.back().name);

            const int segments = system == 0 ? 28 : 32, rings = system == 0 ? 3 : 4;
            models.push_back({"bracketBase" + sys + "_" + tooth, "bonding pad" + of,
                              countIn(kBaseVertices[system], share), -1, open,
                              [=] { return pad(segments, rings, halfWidth, angle); }});
            bases.tables.push_back(models.back().name);

            models.push_back({"cut" + sys + "_" + tooth, "full cut" + of,
                              countIn(kFullCutVertices[system], share), -1, open,
                              [halfWidth] { return fullCut(halfWidth); }});
            cuts.tables.push_back(models.back().name);

            const int type = toothType(slot);
            if (type == 6) {
                jigs.tables.push_back("jigMolar" + tooth);
                blocks.tables.push_back("blockMolar");
                continue;
            }
            const double jigHalfWidth = 0.75 * halfWidth;
            models.push_back({"jig" + sys + "_" + tooth, "jig" + of,
                              countIn(kJigVertices[system], share / kLargestNonMolarShare), -1, closed,
                              [jigHalfWidth] { return jig(jigHalfWidth); }});
            jigs.tables.push_back(models.back().name);

            const char* blockTable = "block60";
            if (tooth == "11") blockTable = "block76";
            if (system == 0 && tooth == "12") blockTable = "block32";
            if (system == 0 && tooth == "14") blockTable = "block12";
            blocks.tables.push_back(blockTable);
        }
        for (TableList* list : {&brackets, &bases, &jigs, &cuts, &blocks})
            catalogue.lists.push_back(std::move(*list));
    }
}

}  // namespace catalogue_generator
