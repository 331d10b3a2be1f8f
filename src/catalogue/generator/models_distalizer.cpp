// The digital distalizer's parts (bracket system 2), stored for the upper left quadrant; the upper right
// one is their mirror image in z. Model frame: the base lies about y = 0 facing +y; the front attachments
// sit on it around the axis x = 0, y = 1.5 along z and open towards -z, the way the arm leaves them
// (-Z of their frame, as the arm sweep reads it); the first molars' tube runs along x around (0, 1.8, 0.8),
// where the project reader and the distalizer put the tube seat.
//
// The counts fix the topology (F = 2V - 4(c - g) for a closed surface of c pieces and g through-holes; an
// open one with one border loop has 2V - F - 2 border vertices): the front attachments of groups 0 and 1
// are open, their border loop of 37 and 40 vertices being where the arm starts; their guide points are
// that loop again, unused by any face. The molar attachments are tubes (one through-hole), group 2 is
// two closed pieces with a four-point arm profile, the small connector a sleeve open at one end.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "catalogue/generator/models.h"
#include "catalogue/generator/shapes.h"

namespace catalogue_generator {
namespace {

using meshkernel::point;
using meshkernel::xform;

const point kFrontOrigin(0.0f, 1.5f, 0.0f);
const point kTubeOrigin(0.0f, 1.8f, 0.8f);

// Origin, then one point at unit distance along each local axis.
std::vector<point> frameMarkers(const point& origin) {
    return {origin, origin + point(1, 0, 0), origin + point(0, 1, 0), origin + point(0, 0, 1)};
}

// Ring j of a revolved profile, exactly where revolveProfile puts it, moved as the surface is: the
// revolution of that one profile point (given twice, as a revolution needs two) merges into its ring.
std::vector<point> profileRing(int segments, const Profile& profile, int j, const xform& xf) {
    const Profile one = {profile[std::size_t(j)], profile[std::size_t(j)]};
    Mesh rings = revolveProfile(segments, one);
    place(rings, xf);
    return rings.vertices;
}

// A front attachment of group 0 or 1: a body of revolution about an axis along z, closed at +z by a pole
// and open at -z, where the arm starts (it leaves along -z); the guide points are the open rim, wound so
// that the arm's section normal, (P[2n/3] - P[0]) x (P[n/3] - P[0]), points out of it along -z.
Surface openAttachment(int segments, const Profile& profile) {
    const xform xf =
        xform::trans(kFrontOrigin[0], kFrontOrigin[1], kFrontOrigin[2]) * xform::scale(1.0, -1.0, -1.0);
    Surface s{revolveProfile(segments, profile), {}};
    place(s.mesh, xf);
    s.tail = profileRing(segments, profile, int(profile.size()) - 1, xf);
    std::reverse(s.tail.begin(), s.tail.end());
    for (const point& p : frameMarkers(kFrontOrigin))
        s.tail.push_back(p);
    return s;
}

// Group 2: a closed body of revolution and a separate hook at -z whose end carries the square arm
// profile, wound as the open attachments' rim.
Surface hookedAttachment() {
    const Profile body = {{0.0, -2.3}, {0.7, -2.1}, {1.3, -1.3}, {1.5, 0.0},
                          {1.3, 1.3},  {0.7, 2.1},  {0.0, 2.3}};
    Surface s{revolveProfile(24, body), {}};
    place(s.mesh, xform::trans(kFrontOrigin[0], kFrontOrigin[1], kFrontOrigin[2]));
    Mesh hook = roundedBox(0.9f, 0.9f, 1.6f, 0.25f, 1);
    place(hook, xform::trans(0, kFrontOrigin[1], -2.3));
    append(s.mesh, hook);
    const float z = -3.1f, y = kFrontOrigin[1];
    s.tail = {{0.25f, y - 0.25f, z}, {0.25f, y + 0.25f, z}, {-0.25f, y + 0.25f, z}, {-0.25f, y - 0.25f, z}};
    for (const point& p : frameMarkers(kFrontOrigin))
        s.tail.push_back(p);
    return s;
}

// A first-molar attachment: the tube around the x axis through the tube origin, wire hole included.
Surface tubeAttachment(int segments, double inner, double outer, double halfLength) {
    const double chamfer = 0.15;
    const Profile ring = {
        {inner, -halfLength},          {outer - chamfer, -halfLength}, {outer, -halfLength + chamfer},
        {outer, halfLength - chamfer}, {outer - chamfer, halfLength},  {inner, halfLength},
        {inner, -halfLength}};
    Surface s{revolveProfile(segments, ring), frameMarkers(kTubeOrigin)};
    place(s.mesh, xform::trans(kTubeOrigin[0], kTubeOrigin[1], kTubeOrigin[2]) * axisZToX());
    return s;
}

// A base: a shallow elliptic dish at y = 0 facing +y; the disc's rim is its whole border. The placement
// reads a first molar's facing from its base, as the opposite of the faces' normals (the bonded side
// faces the tooth): the molar base is wound toward -y, so that facing is +y as for every other tooth.
Surface base(int rim, float hx, float hz, float centreZ, bool windTowardTooth = false) {
    Mesh mesh = ellipticPatch(rim, 1, hx, hz, 0.1f);
    place(mesh, xform::trans(0, 0, centreZ));
    if (windTowardTooth)
        for (Mesh::Face& f : mesh.faces)
            std::swap(f[1], f[2]);
    return {std::move(mesh), {}};
}

Surface jig(double reach, double legBottom, double halfWidth) {
    const meshkernel::PolygonRing outline = {{-0.8, 2.4},        {reach - 1.3, 2.4}, {reach - 1.3, legBottom},
                                             {reach, legBottom}, {reach, 3.8},       {-0.8, 3.8}};
    return {extrudeOutline(outline, float(-halfWidth), float(halfWidth)), {}};
}

// A cut of a front tooth: an open dome over attachment and base.
Surface cut(double rx, double rz, double top) {
    const Profile profile = {{1.0, -0.3}, {1.0, 1.6}, {0.7, top - 0.5}, {0.0, top}};
    Mesh mesh = revolveProfile(30, profile);
    place(mesh, xform::scale(rx, 1.0, rz) * axisZToY());
    return {std::move(mesh), {}};
}

// The extra piece of a cut: a slab 1.1 wide in x over the side's z range.
Surface cutExtension(double yBottom, double z0, double z1) {
    const double yTop = 2.4, half = (yTop - yBottom) / 2;
    const auto outline = superellipseOutline(12, 0.0, yTop - half, 0.55, half, 4.0);
    return {extrudeOutline(outline, float(z0), float(z1)), {}};
}

Surface molarTube() {
    Mesh mesh = roundedBox(4.4f, 2.3f, 2.3f, 0.4f, 1);
    place(mesh, xform::trans(kTubeOrigin[0], kTubeOrigin[1], kTubeOrigin[2]));
    return {std::move(mesh), {}};
}

// The small connector: a sleeve along +x from the tube's end, open where the arm enters.
Surface openConnector() {
    const float x1 = 5.0f;
    Mesh mesh = box(2.0f, 1.4f, 0.4f, x1, 2.2f, 1.2f);
    std::vector<Mesh::Face> kept;
    for (const Mesh::Face& f : mesh.faces)
        if (!(mesh.vertices[f[0]][0] == x1 && mesh.vertices[f[1]][0] == x1 && mesh.vertices[f[2]][0] == x1))
            kept.push_back(f);
    mesh.faces = std::move(kept);
    return {std::move(mesh), {}};
}

Surface closedConnector() {
    Mesh mesh = roundedBox(3.6f, 1.0f, 1.0f, 0.3f, 1);
    place(mesh, xform::trans(3.8, kTubeOrigin[1], kTubeOrigin[2]));
    return {std::move(mesh), {}};
}

}  // namespace

void addDistalizerModels(Catalogue& catalogue) {
    auto& models = catalogue.models;
    const Shape closed{true, 1, 0}, open{false, 1, 0};

    const Profile group0 = {{0.0, -2.35}, {0.6, -2.2}, {1.2, -1.7}, {1.45, -0.8},
                            {1.45, 0.4},  {1.1, 1.3},  {0.55, 1.6}};
    const Profile group1 = {{0.0, -1.9}, {0.5, -1.8}, {1.0, -1.3}, {1.2, -0.4},
                            {1.15, 0.5}, {0.85, 1.1}, {0.5, 1.35}};
    models.push_back({"ddAttachmentGroup0", "distalizer attachment, shape group 0 (37 guide points)", 1364,
                      2607, open, [group0] { return openAttachment(37, group0); }});
    models.push_back({"ddAttachmentGroup1", "distalizer attachment, shape group 1 (40 guide points)", 799,
                      1468, open, [group1] { return openAttachment(40, group1); }});
    models.push_back({"ddAttachmentGroup2", "distalizer attachment, shape group 2 (4 guide points)", 2101,
                      4178, Shape{true, 2, 0}, hookedAttachment});
    models.push_back({"ddAttachmentMolar", "distalizer molar tube attachment, variants up to 2", 1500, 2992,
                      Shape{true, 1, 1}, [] { return tubeAttachment(24, 0.45, 1.0, 2.0); }});
    models.push_back({"ddAttachmentMolarOffset", "distalizer molar tube attachment, variants above 2", 1148,
                      2288, Shape{true, 1, 1}, [] { return tubeAttachment(20, 0.45, 1.05, 1.6); }});

    models.push_back({"ddAttachmentBaseGroup0", "distalizer attachment base, shape group 0", 85, 121, open,
                      [] { return base(47, 2.2f, 1.7f, 0.0f); }});
    models.push_back({"ddAttachmentBaseGroup1", "distalizer attachment base, shape group 1", 52, 70, open,
                      [] { return base(32, 1.8f, 1.4f, 0.0f); }});
    models.push_back({"ddAttachmentBaseGroup2", "distalizer attachment base, shape group 2", 143, 214, open,
                      [] { return base(70, 2.6f, 1.9f, 0.0f); }});
    models.push_back({"ddAttachmentBaseMolar", "distalizer attachment base, first molars", 181, 259, open,
                      [] { return base(101, 2.6f, 1.6f, kTubeOrigin[2], true); }});

    models.push_back({"ddJigGroups01", "distalizer jig, shape groups 0 and 1", 585, 1166, closed,
                      [] { return jig(7.2, -5.0, 1.2); }});
    models.push_back({"ddJigGroup2", "distalizer jig, shape group 2", 585, 1166, closed,
                      [] { return jig(7.8, -5.5, 1.5); }});

    models.push_back({"ddCutGroups01", "distalizer cut, shape groups 0 and 1", 389, 746, open,
                      [] { return cut(2.0, 1.9, 3.5); }});
    models.push_back(
        {"ddCutGroup2", "distalizer cut, shape group 2", 389, 746, open, [] { return cut(2.4, 2.1, 3.9); }});
    // The first molars' cuts: boxes of 2 x 25 x 1.8 over the tube's side of z, one per side.
    models.push_back({"ddCutMolar16", "distalizer cut, tooth 16", 8, 12, closed, [] {
                          return Surface{box(-1.0f, -22.6f, -1.7f, 1.0f, 2.4f, 0.1f), {}};
                      }});
    models.push_back({"ddCutMolar26", "distalizer cut, tooth 26", 8, 12, closed, [] {
                          return Surface{box(-1.0f, -22.6f, -0.1f, 1.0f, 2.4f, 1.7f), {}};
                      }});

    models.push_back({"ddCutExtensionShapeSide1", "distalizer cut extension, shape set, side 1", 895, 1786,
                      closed, [] { return cutExtension(-6.0, -2.3, -0.8); }});
    models.push_back({"ddCutExtensionShapeOther", "distalizer cut extension, shape set, other side", 859,
                      1714, closed, [] { return cutExtension(-6.0, 0.0, 2.35); }});
    models.push_back({"ddCutExtensionPlainSide1", "distalizer cut extension, plain set, side 1", 760, 1516,
                      closed, [] { return cutExtension(-4.6, -2.3, -0.8); }});
    models.push_back({"ddCutExtensionPlainOther", "distalizer cut extension, plain set, other side", 771,
                      1538, closed, [] { return cutExtension(-4.6, 0.0, 2.35); }});

    models.push_back({"ddMolarTube", "distalizer molar tube seat (tooth 26; 16 is its mirror image)", 249,
                      494, closed, molarTube});
    models.push_back(
        {"ddConnectorSmall", "distalizer connector, types 2 and 5", 942, 1878, open, openConnector});
    models.push_back(
        {"ddConnectorLarge", "distalizer connector, other types", 1122, 2240, closed, closedConnector});
}

}  // namespace catalogue_generator
