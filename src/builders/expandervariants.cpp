/*
 * Maps a scheme, a position and a variant index to the expander's model name, body mesh, clearance
 * boxes, connectors, handler points and supports. expanderFamily makes the first choice, and the
 * lookups then switch on its answer and index a table of catalogue functions for that family. The
 * index is the shared key: entry i of the name list must describe entry i of the body, box,
 * connector and handler tables. Meshes are handed to the caller as owning pointers, and an index
 * outside a table gives null or an empty box list. The K2711 on the lower arch is turned half
 * round in each of its parts, so they stay matched.
 */
#include "builders/expandervariants.h"

#include <span>

#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "builders/schemetraits.h"
#include "catalogue/expandermodels.h"

using meshkernel::Mesh;
using schemetraits::inRanges;
using Boxes = std::vector<ClearanceBox>;
using MeshPtr = std::unique_ptr<Mesh>;

namespace {

// The model codes of each family in catalogue variant order. The preactivated K2720 and K2730D variants
// (indexes 3 to 5) end in "p", which the activation read-outs look for.
const char* const kK2720[] = {"K2720_08D",  "K2720_10D",  "K2720_12D",
                              "K2720_08Dp", "K2720_10Dp", "K2720_12Dp"};
// Order matters in these lists: a name's place is the index passed to expanderBody and the other
// lookups, so a code inserted here needs its counterpart at the same place in those tables.
const char* const kK2710[] = {"K2710_08D", "K2710_10D", "K2710_12D", "K2710_14D"};
const char* const kK2710D[] = {"K2710D07", "K2710D09", "K2710D11", "K2710D13"};
const char* const kQuillon[] = {"K5101_06D", "K5101_08D", "K5101_10D", "K5101_12D"};
const char* const kQuillonSelf[] = {"K5105_06D", "K5105_08D", "K5105_10D", "K5105_12D"};
const char* const kK2711[] = {"K2711_08D", "K2711_10D"};
const char* const kK3811[] = {"K3811_08D", "K3811_10D", "K3811_12D"};
const char* const kK2713[] = {"K2713_08D", "K2713_10D"};
const char* const kK2730D[] = {"K2730D_08D",  "K2730D_10D",  "K2730D_12D",
                               "K2730D_08Dp", "K2730D_10Dp", "K2730D_12Dp"};
// Only plain variants are listed, although this family takes its bodies from the K2730 table,
// which also holds three further entries; expanderBody cuts that table to match.
const char* const kK2730FourArms[] = {"K2730_08D", "K2730_10D", "K2730_12D"};
const char* const kCorvida[] = {"K5110_08D", "K5110_10D"};
// The two mini lists hold one code each and differ by scheme, not by position: both sides of a
// bilateral scheme show the same name.
const char* const kMiniBilateral[] = {"K4902_06D"};
const char* const kMiniSingle[] = {"K4903_06D"};
const char* const kK2721[] = {"K2721D08", "K2721D10", "K2721D12"};

// The span returned points into the constant arrays above, so it stays valid after the call.
// bilateralMini matters to the mini family alone.
std::span<const char* const> codesOf(ExpanderFamily family, bool bilateralMini) {
    switch (family) {
        case ExpanderFamily::K2720:
            return kK2720;
        case ExpanderFamily::K2710:
            return kK2710;
        case ExpanderFamily::K2710D:
            return kK2710D;
        case ExpanderFamily::Quillon:
            return kQuillon;
        case ExpanderFamily::QuillonSelf:
            return kQuillonSelf;
        case ExpanderFamily::K2711:
            return kK2711;
        case ExpanderFamily::K3811:
            return kK3811;
        case ExpanderFamily::K2713:
            return kK2713;
        case ExpanderFamily::K2730D:
            return kK2730D;
        case ExpanderFamily::K2730FourArms:
            return kK2730FourArms;
        case ExpanderFamily::Corvida:
            return kCorvida;
        case ExpanderFamily::MiniQuillon:
            return bilateralMini ? std::span<const char* const>(kMiniBilateral) : kMiniSingle;
        case ExpanderFamily::K2721:
            return kK2721;
    }
    return {};
}

// The remaining mini schemes, 56 to 61, carry a single expander code. Scheme 54 is in neither
// group and does not belong to the mini family.
bool bilateralMini(int scheme) {
    return inRanges(scheme, {{51, 53}, {55, 55}});
}

// The K2720 only offers its plain variants as the anterior expander of schemes 39-41.
bool plainK2720Only(int scheme, int position) {
    return schemetraits::isK2720K3811(scheme) && position == 5;
}

// Takes over a mesh from a catalogue function; the pointer deletes it, so nothing else may keep
// ownership of it.
MeshPtr own(Mesh* mesh) {
    return MeshPtr(mesh);
}

template <class Factory>
MeshPtr pick(std::span<const Factory> factories, int index) {
    // The negative test comes first because the index is cast to an unsigned type below, where -1
    // would become a huge number.
    if (index < 0 || index >= int(factories.size())) return nullptr;
    return own(factories[std::size_t(index)]());
}

// Like pick, for catalogue functions that need arguments; the Quillon tables pass their distalizer
// flag this way.
template <class Factory, class... Args>
MeshPtr pickWith(std::span<const Factory> factories, int index, Args... args) {
    if (index < 0 || index >= int(factories.size())) return nullptr;
    return own(factories[std::size_t(index)](args...));
}

// An index out of range gives no boxes at all, which contactSearch would treat as never touching
// the arch.
template <class Factory, class... Args>
Boxes boxesOf(std::span<const Factory> factories, int index, Args... args) {
    if (index < 0 || index >= int(factories.size())) return {};
    return factories[std::size_t(index)](args...);
}

using Plain = Mesh* (*)();
using WithFlag = Mesh* (*)(bool);
using BoxesWithRadius = Boxes (*)(float);
using BoxesWithFlag = Boxes (*)(float, bool);
using BoxesAlone = Boxes (*)();

// Entries 0 to 2 are the plain bodies and 3 to 5 the preactivated ones, in the order of the code
// list. first(..., 3) relies on this split to offer the plain ones alone.
constexpr Plain kK2720Bodies[] = {k2720ModelMesh0, k2720ModelMesh1, k2720ModelMesh2,
                                  k2720ModelMesh3, k2720ModelMesh4, k2720ModelMesh5};
constexpr Plain kK2710Bodies[] = {k2710ModelMesh0, k2710ModelMesh1, k2710ModelMesh2, k2710ModelMesh3};
constexpr Plain kK2710DBodies[] = {k2710DModelMesh0, k2710DModelMesh1, k2710DModelMesh2, k2710DModelMesh3};
// The flag these functions take is the answer of quillonDistalizer for the scheme.
constexpr WithFlag kQuillonBodies[] = {quillonModelMesh0, quillonModelMesh1, quillonModelMesh2,
                                       quillonModelMesh3};
constexpr WithFlag kQuillonSelfBodies[] = {quillonSelfModelMesh0, quillonSelfModelMesh1,
                                           quillonSelfModelMesh2, quillonSelfModelMesh3};
constexpr Plain kK2711Bodies[] = {k2711ModelMesh0, k2711ModelMesh1};
constexpr Plain kK3811Bodies[] = {k3811ModelMesh0, k3811ModelMesh1, k3811ModelMesh2};
constexpr Plain kK2713Bodies[] = {k2713ModelMesh0, k2713ModelMesh1};
// Serves two families: K2730D uses all six entries, K2730FourArms the first three.
constexpr Plain kK2730Bodies[] = {k2730ModelMesh0, k2730ModelMesh1, k2730ModelMesh2,
                                  k2730ModelMesh3, k2730ModelMesh4, k2730ModelMesh5};
constexpr Plain kCorvidaBodies[] = {corvidaModelMesh0, corvidaModelMesh1};
constexpr Plain kK2721Bodies[] = {k2721ModelMesh0, k2721ModelMesh1, k2721ModelMesh2};

constexpr BoxesWithRadius kK2720Boxes[] = {k2720ModelParams0, k2720ModelParams1, k2720ModelParams2,
                                           k2720ModelParams3, k2720ModelParams4, k2720ModelParams5};
constexpr BoxesWithRadius kK2710Boxes[] = {k2710ModelParams0, k2710ModelParams1, k2710ModelParams2,
                                           k2710ModelParams3};
constexpr BoxesWithRadius kK2710DBoxes[] = {k2710DModelParams0, k2710DModelParams1, k2710DModelParams2,
                                            k2710DModelParams3};
constexpr BoxesWithFlag kQuillonBoxes[] = {quillonModelParams0, quillonModelParams1, quillonModelParams2,
                                           quillonModelParams3};
constexpr BoxesWithFlag kQuillonSelfBoxes[] = {quillonSelfModelParams0, quillonSelfModelParams1,
                                               quillonSelfModelParams2, quillonSelfModelParams3};
constexpr BoxesWithRadius kK2711Boxes[] = {k2711ModelParams0, k2711ModelParams1};
constexpr BoxesWithRadius kK3811Boxes[] = {k3811ModelParams0, k3811ModelParams1, k3811ModelParams2};
// Both sizes share one box function; the entry is repeated so that the index still runs over 0 and
// 1.
constexpr BoxesWithRadius kK2713Boxes[] = {k2713ModelParams, k2713ModelParams};
// These functions take no arm radius, so the boxes of this table do not change with the arm.
constexpr BoxesAlone kK2730Boxes[] = {k2730ModelParams0, k2730ModelParams1, k2730ModelParams2,
                                      k2730ModelParams3, k2730ModelParams4, k2730ModelParams5};
constexpr BoxesAlone kCorvidaBoxes[] = {corvidaModelParams0, corvidaModelParams1};
constexpr BoxesWithRadius kK2721Boxes[] = {k2721ModelParams0, k2721ModelParams1, k2721ModelParams2};

// The plain variants share one connector mesh and the preactivated ones another. The repeats keep
// the six indexes of the body table, so no index has to be translated.
constexpr Plain kK2720Connectors[] = {k2720ConnectorsMesh0, k2720ConnectorsMesh0, k2720ConnectorsMesh0,
                                      k2720ConnectorsMesh3, k2720ConnectorsMesh3, k2720ConnectorsMesh3};
constexpr Plain kK2710Connectors[] = {k2710ConnectorsMesh, k2710ConnectorsMesh, k2710ConnectorsMesh,
                                      k2710ConnectorsMesh};
constexpr Plain kK2710DConnectors[] = {k2710DConnectorsMesh, k2710DConnectorsMesh, k2710DConnectorsMesh,
                                       k2710DConnectorsMesh};
constexpr WithFlag kQuillonConnectors[] = {quillonConnectorsMesh0, quillonConnectorsMesh1,
                                           quillonConnectorsMesh2, quillonConnectorsMesh3};
constexpr WithFlag kQuillonSelfConnectors[] = {quillonSelfConnectorsMesh0, quillonSelfConnectorsMesh1,
                                               quillonSelfConnectorsMesh2, quillonSelfConnectorsMesh3};
constexpr Plain kK2713Connectors[] = {k2713ConnectorsMesh, k2713ConnectorsMesh};
constexpr Plain kK2730Connectors[] = {k2730ConnectorsMesh0, k2730ConnectorsMesh1, k2730ConnectorsMesh2,
                                      k2730ConnectorsMesh3, k2730ConnectorsMesh4, k2730ConnectorsMesh5};
constexpr Plain kCorvidaConnectors[] = {corvidaConnectorsMesh0, corvidaConnectorsMesh1};

// Grouped like the connectors: one set of points for indexes 0 to 2 and one for 3 to 5.
constexpr Plain kK2720Handlers[] = {k2720HandlerPoints0, k2720HandlerPoints0, k2720HandlerPoints0,
                                    k2720HandlerPoints3, k2720HandlerPoints3, k2720HandlerPoints3};
constexpr Plain kK2710Handlers[] = {k2710HandlerPoints, k2710HandlerPoints, k2710HandlerPoints,
                                    k2710HandlerPoints};
constexpr Plain kK2710DHandlers[] = {k2710DHandlerPoints, k2710DHandlerPoints, k2710DHandlerPoints,
                                     k2710DHandlerPoints};
constexpr WithFlag kQuillonHandlers[] = {quillonHandlerPoints0, quillonHandlerPoints1, quillonHandlerPoints2,
                                         quillonHandlerPoints3};
constexpr WithFlag kQuillonSelfHandlers[] = {quillonSelfHandlerPoints0, quillonSelfHandlerPoints1,
                                             quillonSelfHandlerPoints2, quillonSelfHandlerPoints3};
constexpr Plain kK2713Handlers[] = {k2713HandlerPoints, k2713HandlerPoints};
constexpr Plain kK2730Handlers[] = {k2730HandlerPoints0, k2730HandlerPoints1, k2730HandlerPoints2,
                                    k2730HandlerPoints3, k2730HandlerPoints4, k2730HandlerPoints5};
constexpr Plain kCorvidaHandlers[] = {corvidaHandlerPoints0, k2720HandlerPoints0};

// The array length is deduced and travels with the span, so the range checks in pick, pickWith and
// boxesOf follow the table when entries are added.
template <class T, std::size_t N>
std::span<const T> all(const T (&table)[N]) {
    return std::span<const T>(table, N);
}

// The first n entries of a table: the K2720 at position 5 and the K2730's bodies in scheme 49.
template <class T, std::size_t N>
std::span<const T> first(const T (&table)[N], std::size_t n) {
    return std::span<const T>(table, n);
}

// The flag depends on the scheme alone, so each part of one expander is built with the same value.
bool quillonDistalizer(const ExpanderVariant& v) {
    return schemetraits::isQuillonDistalizer(v.scheme);
}

// Left in schemes 56-58 and at position 3 of the bilateral schemes.
bool miniLeft(const ExpanderVariant& v) {
    // At position 4 of a bilateral scheme, and in schemes that are neither left nor bilateral, the
    // answer is false and the right-hand form is built.
    return schemetraits::isLeftMini(v.scheme) || (bilateralMini(v.scheme) && v.position == 3);
}

// The family is tested as well as the arch, so other families are left unturned on the lower arch.
bool k2711Lower(const ExpanderVariant& v) {
    return expanderFamily(v.scheme, v.position) == ExpanderFamily::K2711 && v.lowerArch;
}

// Half a turn about z: (x, y, z) -> (-x, -y, z).
meshkernel::xform halfTurnAboutZ() {
    // Two reversed axes make a rotation, not a mirror image, so the triangles keep their winding
    // and the normals still point outwards.
    return meshkernel::xform::scale(-1, -1, 1);
}

// Takes the mesh by value and hands it back, so ownership passes through; a null from an index out
// of range is returned as it came.
MeshPtr turnedForLowerArch(const ExpanderVariant& v, MeshPtr mesh) {
    if (mesh && k2711Lower(v)) meshkernel::apply_xform(mesh.get(), halfTurnAboutZ(), true, true);
    return mesh;
}

}  // namespace

// The first match wins. Position counts only in the combined schemes 39 to 41: scheme 40 is a
// K2720 at position 5 and a K3811 at 6 or 7. Elsewhere the scheme decides alone, and an id no rule
// names, even a negative one, falls through to K2720.
ExpanderFamily expanderFamily(int scheme, int position) {
    if (schemetraits::isK2720K3811(scheme))
        return position == 5 ? ExpanderFamily::K2720 : ExpanderFamily::K3811;
    if (scheme == schemeid::kK2710) return ExpanderFamily::K2710;
    if (scheme == schemeid::kK2710D) return ExpanderFamily::K2710D;
    if (schemetraits::isQuillonSelfExpander(scheme)) return ExpanderFamily::QuillonSelf;
    if (inRanges(scheme, {{11, 11}, {16, 18}})) return ExpanderFamily::Quillon;
    if (inRanges(scheme, {{13, 13}, {15, 15}})) return ExpanderFamily::K2711;
    if (inRanges(scheme, {{27, 27}, {36, 38}})) return ExpanderFamily::K3811;
    if (scheme == schemeid::kK2713) return ExpanderFamily::K2713;
    if (schemetraits::isK2730Tads(scheme)) return ExpanderFamily::K2730D;
    if (scheme == 49) return ExpanderFamily::K2730FourArms;
    if (scheme == 50) return ExpanderFamily::Corvida;
    if (inRanges(scheme, {{51, 53}, {55, 61}})) return ExpanderFamily::MiniQuillon;
    if (inRanges(scheme, {{62, 63}})) return ExpanderFamily::K2721;
    return ExpanderFamily::K2720;
}

std::vector<int> schemeExpanderPositions(int scheme) {
    // Single schemes are settled first. A mini keeps its side's position number, 4 or 3, which
    // miniLeft and the placement turns read; the other single expanders stand at 0.
    if (schemetraits::isSingleExpander(scheme)) {
        if (schemetraits::isRightMini(scheme)) return {4};
        if (schemetraits::isLeftMini(scheme)) return {3};
        return {0};
    }
    if (schemetraits::isK2720K3811(scheme)) return {5, 6, 7};
    // An empty list means the scheme has no expander, so a caller looping over the positions does
    // nothing.
    if (!schemetraits::isPairedExpander(scheme)) return {};
    if (schemetraits::isZevo(scheme)) return {1, 2};
    // The right position comes before the left one, so the first entry of a pair is not the lower
    // number.
    return {4, 3};
}

QStringList expanderModelNames(int scheme, int position) {
    const ExpanderFamily family = expanderFamily(scheme, position);
    std::span<const char* const> codes = codesOf(family, bilateralMini(scheme));
    // Shortens the list to the range expanderBody accepts here: scheme 40 at position 5 offers
    // K2720_08D, K2720_10D and K2720_12D, and index 3 yields no body.
    if (plainK2720Only(scheme, position)) codes = codes.first(3);
    QStringList names;
    // The names keep the table order, so a name's place in the result is the variant index to pass
    // on.
    for (const char* code : codes)
        names << QStringLiteral("expander_") + QLatin1String(code);
    return names;
}

// The caller owns the mesh. Null means the index lies outside the variants this scheme and
// position offer, so the result has to be tested before use.
MeshPtr expanderBody(const ExpanderVariant& v, int index) {
    const bool d = quillonDistalizer(v);
    switch (expanderFamily(v.scheme, v.position)) {
        case ExpanderFamily::K2720:
            return pick(plainK2720Only(v.scheme, v.position) ? first(kK2720Bodies, 3) : all(kK2720Bodies),
                        index);
        case ExpanderFamily::K2710:
            return pick(all(kK2710Bodies), index);
        case ExpanderFamily::K2710D:
            return pick(all(kK2710DBodies), index);
        case ExpanderFamily::Quillon:
            return pickWith(all(kQuillonBodies), index, d);
        case ExpanderFamily::QuillonSelf:
            return pickWith(all(kQuillonSelfBodies), index, d);
        case ExpanderFamily::K2711:
            // The turn is applied to the body here and to the connectors and handler points in
            // their own lookups; turning only some of them would separate the arms from the body.
            return turnedForLowerArch(v, pick(all(kK2711Bodies), index));
        case ExpanderFamily::K3811:
            return pick(all(kK3811Bodies), index);
        case ExpanderFamily::K2713:
            return pick(all(kK2713Bodies), index);
        case ExpanderFamily::K2730D:
            return pick(all(kK2730Bodies), index);
        case ExpanderFamily::K2730FourArms:
            // The K2730 table is cut to three entries to match the three codes of this family;
            // index 3 gives null here but a body for K2730D.
            return pick(first(kK2730Bodies, 3), index);
        case ExpanderFamily::Corvida:
            return pick(all(kCorvidaBodies), index);
        case ExpanderFamily::MiniQuillon:
            // There is one mini model per side, so the index is not looked at and any value
            // returns it.
            return own(miniQuillonModelMesh(miniLeft(v)));
        case ExpanderFamily::K2721:
            return pick(all(kK2721Bodies), index);
    }
    return nullptr;
}

Boxes expanderBoxes(const ExpanderVariant& v, int index) {
    // In the combined schemes the arm radius is dropped for all their expanders, whatever the
    // variant carries.
    const float r = schemetraits::isK2720K3811(v.scheme) ? 0.0f : v.armRadius;
    const bool d = quillonDistalizer(v);
    switch (expanderFamily(v.scheme, v.position)) {
        case ExpanderFamily::K2720:
            return boxesOf(plainK2720Only(v.scheme, v.position) ? first(kK2720Boxes, 3) : all(kK2720Boxes),
                           index, r);
        case ExpanderFamily::K2710:
            return boxesOf(all(kK2710Boxes), index, r);
        case ExpanderFamily::K2710D:
            return boxesOf(all(kK2710DBoxes), index, r);
        case ExpanderFamily::Quillon:
            return boxesOf(all(kQuillonBoxes), index, r, d);
        case ExpanderFamily::QuillonSelf:
            return boxesOf(all(kQuillonSelfBoxes), index, r, d);
        case ExpanderFamily::K2711: {
            // On the lower arch the arm radius does not enter the K2711 boxes, while on the upper
            // arch it does.
            Boxes boxes = boxesOf(all(kK2711Boxes), index, v.lowerArch ? 0.0f : r);
            // The same half turn the body gets, written out for the centres: (4, 2, 1) becomes
            // (-4, -2, 1). The half extents need no change, because a box turned half round about
            // z covers the same ranges about its centre.
            if (v.lowerArch)
                for (ClearanceBox& b : boxes)
                    b.centreX = -b.centreX, b.centreY = -b.centreY;
            return boxes;
        }
        case ExpanderFamily::K3811:
            // The K3811 functions expect a radius but are given zero, also in the schemes where
            // the K3811 stands alone.
            return boxesOf(all(kK3811Boxes), index, 0.0f);
        case ExpanderFamily::K2713:
            return boxesOf(all(kK2713Boxes), index, r);
        case ExpanderFamily::K2730D:
        case ExpanderFamily::K2730FourArms:
            return boxesOf(all(kK2730Boxes), index);
        case ExpanderFamily::Corvida:
            return boxesOf(all(kCorvidaBoxes), index);
        case ExpanderFamily::MiniQuillon:
            // One set of boxes serves both sides; neither the index nor the arm radius is used.
            return miniQuillonModelParams();
        case ExpanderFamily::K2721:
            return boxesOf(all(kK2721Boxes), index, r);
    }
    return {};
}

// Connectors come in the catalogue pose, like the body of the same variant and index, so whatever
// move places the body has to be applied to them too.
MeshPtr expanderConnectors(const ExpanderVariant& v, int index) {
    const bool d = quillonDistalizer(v);
    switch (expanderFamily(v.scheme, v.position)) {
        case ExpanderFamily::K2720:
            // Position 5 offers only the plain variants, which share this mesh, so the index is
            // not needed and is not checked.
            if (v.position == 5) return own(k2720ConnectorsMesh0());
            return pick(all(kK2720Connectors), index);
        case ExpanderFamily::K2710:
            return pick(all(kK2710Connectors), index);
        case ExpanderFamily::K2710D:
            return pick(all(kK2710DConnectors), index);
        case ExpanderFamily::Quillon:
            return pickWith(all(kQuillonConnectors), index, d);
        case ExpanderFamily::QuillonSelf:
            return pickWith(all(kQuillonSelfConnectors), index, d);
        case ExpanderFamily::K2711:
            // One mesh serves both K2711 sizes, so a result here does not prove that the index is
            // valid; only the body lookup checks it.
            return turnedForLowerArch(v, own(k2711ConnectorsMesh()));
        case ExpanderFamily::K3811:
            return own(k3811ConnectorsMesh());
        case ExpanderFamily::K2713:
            return pick(all(kK2713Connectors), index);
        case ExpanderFamily::K2730D:
        case ExpanderFamily::K2730FourArms:
            return pick(all(kK2730Connectors), index);
        case ExpanderFamily::Corvida:
            return pick(all(kCorvidaConnectors), index);
        case ExpanderFamily::MiniQuillon:
            // Uses the same side test as the body, so the two agree on left and right.
            return own(miniQuillonConnectorsMesh(miniLeft(v)));
        case ExpanderFamily::K2721:
            return own(k2721ConnectorsMesh());
    }
    return nullptr;
}

// The points are returned as a mesh, so they can be moved by the same transform as the body. The
// choices follow expanderConnectors case by case, and a change to the variants of a family has to
// be made in both.
MeshPtr expanderHandlerPoints(const ExpanderVariant& v, int index) {
    const bool d = quillonDistalizer(v);
    switch (expanderFamily(v.scheme, v.position)) {
        case ExpanderFamily::K2720:
            // As with the connectors, the plain variants share one set, so any index is accepted
            // at position 5.
            if (v.position == 5) return own(k2720HandlerPoints0());
            return pick(all(kK2720Handlers), index);
        case ExpanderFamily::K2710:
            return pick(all(kK2710Handlers), index);
        case ExpanderFamily::K2710D:
            return pick(all(kK2710DHandlers), index);
        case ExpanderFamily::Quillon:
            return pickWith(all(kQuillonHandlers), index, d);
        case ExpanderFamily::QuillonSelf:
            return pickWith(all(kQuillonSelfHandlers), index, d);
        case ExpanderFamily::K2711:
            // The points must turn with the K2711 body, or on the lower arch they would lie on the
            // opposite side of it.
            return turnedForLowerArch(v, own(k2711HandlerPoints()));
        case ExpanderFamily::K3811:
            return own(k3811HandlerPoints());
        case ExpanderFamily::K2713:
            return pick(all(kK2713Handlers), index);
        case ExpanderFamily::K2730D:
        case ExpanderFamily::K2730FourArms:
            return pick(all(kK2730Handlers), index);
        case ExpanderFamily::Corvida:
            return pick(all(kCorvidaHandlers), index);
        case ExpanderFamily::MiniQuillon:
            // Unlike the mini's body, connectors and supports, its points do not depend on the
            // side.
            return own(miniQuillonHandlerPoints());
        case ExpanderFamily::K2721:
            return own(k2721HandlerPoints());
    }
    return nullptr;
}

// Null is the normal answer for the other families, not a failure: only the mini has supports. It
// has one model per side, so no index is taken.
MeshPtr expanderSupports(const ExpanderVariant& v) {
    if (expanderFamily(v.scheme, v.position) != ExpanderFamily::MiniQuillon) return nullptr;
    return own(miniQuillonSupportsMesh(miniLeft(v)));
}

int expanderActivationsPerMm(int scheme, int index) {
    // Only indexes 3 to 5 can be preactivated, so index 1 gives 0 in any scheme. The index alone
    // is not enough: in the four-size lists, such as K2710, index 3 is simply the largest size,
    // which is why the scheme is examined next.
    if (index < 3 || index > 5) return 0;
    // Tested before the ranges below, so a K2730 TAD scheme gets 4 whatever those ranges say.
    if (schemetraits::isK2730Tads(scheme)) return 4;
    // Ids outside 0 to 64 count as no scheme and get the value 5, in line with expanderFamily,
    // which falls back to K2720 for them.
    const bool none = scheme < 0 || scheme > 64;
    if (none ||
        inRanges(scheme,
                 {{0, 0}, {2, 10}, {14, 14}, {19, 19}, {21, 23}, {29, 35}, {42, 42}, {54, 54}, {62, 64}}))
        return 5;
    // Reached at index 3 to 5 by a scheme in neither group; zero then means there is no
    // preactivation to read out, so a caller must not divide by the result untested.
    return 0;
}
