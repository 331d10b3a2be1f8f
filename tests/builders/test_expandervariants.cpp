// The expander variants of the workflow schemes: per family the catalogue parts of a variant against the
// catalogue factories the family names (the lower-arch K2711 turned, the anterior K2720 of the mixed
// schemes with arm radius 0, the K2730 of scheme 49 without bodies past index 2), the model lists and
// the preactivated variants they name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "builders/expandervariants.h"
#include "catalogue/expandermodels.h"
#include "catalogue/expanderpoints.h"

using meshkernel::Mesh;
using meshkernel::point;
using Boxes = std::vector<ClearanceBox>;

namespace {

// The arm radius given to each variant in the parts table below. It is non-zero on purpose: a row
// whose expected boxes are built with radius 0 then shows that the family leaves the arm radius
// out, which a radius of 0 here could not tell apart.
constexpr float kArmRadius = 0.8f;

using MeshOf = std::function<Mesh*()>;
using BoxesOf = std::function<Boxes()>;

// Half a turn about z, written out: x and y negated, on positions and directions.
MeshOf turned(Mesh* (*factory)()) {
    // Each call builds a fresh mesh and turns it in place, so two calls never share vertices. The
    // caller owns the result, as with the plain factories. The factory is held by value in the
    // closure, so the returned function outlives this call.
    return [factory] {
        Mesh* m = factory();
        // Negating two coordinates is a rotation, not a mirror, so the winding of the faces still
        // fits and the faces stay untouched: (1, 2, 3) goes to (-1, -2, 3).
        for (point& v : m->vertices)
            v = point(-v[0], -v[1], v[2]);
        // The normals have to turn along with the positions, since expectSameMesh compares them
        // one by one; left as they were, they would point the opposite way in x and y.
        for (point& n : m->normals)
            n = point(-n[0], -n[1], n[2]);
        return m;
    };
}

// One row of the parts table: the variant to ask for, and what should come back. The parts are
// held as functions, not meshes, so a mesh is built only when it is compared, and an empty
// function can stand for a part that must be missing.
struct Case {
    const char* what;
    int scheme;
    int position;
    bool lower;
    // May lie past the end of the model list; such rows pin down which parts vanish there and
    // which remain.
    int index;
    ExpanderFamily family;
    // Length of the model list for this scheme and position, whatever the index of the row: the
    // rows of scheme 49 with index 3 and 5 still expect 3.
    int listSize;
    MeshOf body;  // empty: no part
    // Empty stands for an empty box list here, not for a null result as with the meshes.
    BoxesOf boxes;
    MeshOf connectors;
    MeshOf handlers;
    // Filled in the MiniQuillon rows only; in the other rows it is empty and the supports must
    // come back null.
    MeshOf supports;
};

// Compares a part with a freshly built catalogue mesh, or demands null where none is expected. The
// ASSERTs return from this helper alone, so after a failure the table loop still goes on to the
// next part; that is why the text carries both the case and the part.
void expectSameMesh(const std::unique_ptr<Mesh>& actual, const MeshOf& expected, const std::string& what) {
    // Tested before expected is called, because calling an empty std::function throws.
    if (!expected) {
        EXPECT_EQ(actual, nullptr) << what;
        return;
    }
    ASSERT_NE(actual, nullptr) << what;
    // The factory hands over a raw pointer; the unique_ptr frees the mesh on every way out, also
    // when the ASSERT on the normals returns early.
    const std::unique_ptr<Mesh> e(expected());
    // No tolerance is given for positions: both sides should come from the same catalogue data,
    // and the half turn only flips signs, which adds no rounding.
    EXPECT_EQ(actual->vertices, e->vertices) << what;
    // Faces are compared by their number alone, not by their indices.
    EXPECT_EQ(actual->faces.size(), e->faces.size()) << what;
    // An ASSERT, because the loop below indexes the actual normals by the expected count and would
    // read past the end of a shorter list.
    ASSERT_EQ(actual->normals.size(), e->normals.size()) << what;
    // The normals, unlike the positions, are allowed a small distance, under 1e-6 each.
    for (std::size_t i = 0; i < e->normals.size(); ++i)
        EXPECT_LT(meshkernel::dist(actual->normals[i], e->normals[i]), 1e-6f) << what << " normal " << i;
}

void expectSameBoxes(const Boxes& actual, const BoxesOf& expected, const std::string& what) {
    // An empty function becomes an empty list, so a row without boxes checks that the variant has
    // none.
    const Boxes e = expected ? expected() : Boxes{};
    // Stops here on a different count, since the loop reads both lists with one index.
    ASSERT_EQ(actual.size(), e.size()) << what;
    for (std::size_t i = 0; i < e.size(); ++i) {
        // Boxes are paired by index, so the same boxes in another order would fail.
        const ClearanceBox &a = actual[i], &b = e[i];
        // Exact float comparison: the expected boxes come from the catalogue with the same arm
        // radius, so each of the six values must match to the bit, save for the sign of a zero.
        EXPECT_TRUE(a.centreX == b.centreX && a.centreY == b.centreY && a.centreZ == b.centreZ &&
                    a.halfX == b.halfX && a.halfY == b.halfY && a.halfZ == b.halfZ)
            << what << " box " << i;
    }
}

// Expected boxes of the lower-arch K2711, index 1. The radius is 0 although the variant is asked
// for with 0.8, so the row fails if the arms widen these boxes. A half turn about z moves only the
// x and y of the centres; the half sizes are the same after it.
BoxesOf lowerK2711Boxes() {
    return [] {
        Boxes boxes = k2711ModelParams1(0.0f);
        for (ClearanceBox& b : boxes)
            b.centreX = -b.centreX, b.centreY = -b.centreY;
        return boxes;
    };
}

}  // namespace

// Runs each row through all the part functions with one variant. An index past the list does not
// drop the same parts everywhere: K2720, K2710 and K2713 lose them all, the lower K2711 keeps its
// turned connectors and arm exit points, and MiniQuillon is expected to give its usual parts even
// at index 2 of a one-entry list.
TEST(ExpanderVariants, EachFamilyBuildsTheCatalogueParts) {
    using F = ExpanderFamily;
    const float r = kArmRadius;
    // In the K2720 rows the connectors and arm exit points follow the kind of variant, not its
    // index: index 0 and 1 take number 0, index 4 and 5 take number 3. Boxes written with r depend
    // on the arm radius, those with a literal 0 must not.
    const Case cases[] = {
        {"K2720 preactivated",
         0,
         0,
         false,
         4,
         F::K2720,
         6,
         k2720ModelMesh4,
         [r] { return k2720ModelParams4(r); },
         k2720ConnectorsMesh3,
         k2720HandlerPoints3,
         {}},
        {"K2720 plain",
         2,
         0,
         false,
         1,
         F::K2720,
         6,
         k2720ModelMesh1,
         [r] { return k2720ModelParams1(r); },
         k2720ConnectorsMesh0,
         k2720HandlerPoints0,
         {}},
        {"no scheme",
         -1,
         0,
         false,
         0,
         F::K2720,
         6,
         k2720ModelMesh0,
         [r] { return k2720ModelParams0(r); },
         k2720ConnectorsMesh0,
         k2720HandlerPoints0,
         {}},
        {"id past 64",
         70,
         0,
         false,
         5,
         F::K2720,
         6,
         k2720ModelMesh5,
         [r] { return k2720ModelParams5(r); },
         k2720ConnectorsMesh3,
         k2720HandlerPoints3,
         {}},
        {"past the list", 0, 0, false, 6, F::K2720, 6, {}, {}, {}, {}, {}},
        {"40 anterior",
         40,
         5,
         false,
         2,
         F::K2720,
         3,
         k2720ModelMesh2,
         [] { return k2720ModelParams2(0); },
         k2720ConnectorsMesh0,
         k2720HandlerPoints0,
         {}},
        // Past the anterior list: no body or boxes, but the anterior connectors serve any index.
        {"40 anterior past",
         40,
         5,
         false,
         3,
         F::K2720,
         3,
         {},
         {},
         k2720ConnectorsMesh0,
         k2720HandlerPoints0,
         {}},
        {"40 left",
         40,
         6,
         false,
         1,
         F::K3811,
         3,
         k3811ModelMesh1,
         [] { return k3811ModelParams1(0); },
         k3811ConnectorsMesh,
         k3811HandlerPoints,
         {}},
        {"40 right",
         40,
         7,
         false,
         2,
         F::K3811,
         3,
         k3811ModelMesh2,
         [] { return k3811ModelParams2(0); },
         k3811ConnectorsMesh,
         k3811HandlerPoints,
         {}},
        {"K2710",
         1,
         0,
         false,
         3,
         F::K2710,
         4,
         k2710ModelMesh3,
         [r] { return k2710ModelParams3(r); },
         k2710ConnectorsMesh,
         k2710HandlerPoints,
         {}},
        {"K2710 past", 1, 0, false, 4, F::K2710, 4, {}, {}, {}, {}, {}},
        {"K2710D",
         20,
         0,
         false,
         2,
         F::K2710D,
         4,
         k2710DModelMesh2,
         [r] { return k2710DModelParams2(r); },
         k2710DConnectorsMesh,
         k2710DHandlerPoints,
         {}},
        {"Quillon",
         11,
         0,
         false,
         2,
         F::Quillon,
         4,
         [] { return quillonModelMesh2(false); },
         [r] { return quillonModelParams2(r, false); },
         [] { return quillonConnectorsMesh2(false); },
         [] { return quillonHandlerPoints2(false); },
         {}},
        {"Quillon distalizer",
         17,
         0,
         false,
         1,
         F::Quillon,
         4,
         [] { return quillonModelMesh1(true); },
         [r] { return quillonModelParams1(r, true); },
         [] { return quillonConnectorsMesh1(true); },
         [] { return quillonHandlerPoints1(true); },
         {}},
        {"Quillon Self",
         12,
         0,
         false,
         0,
         F::QuillonSelf,
         4,
         [] { return quillonSelfModelMesh0(false); },
         [r] { return quillonSelfModelParams0(r, false); },
         [] { return quillonSelfConnectorsMesh0(false); },
         [] { return quillonSelfHandlerPoints0(false); },
         {}},
        {"Quillon Self distalizer",
         25,
         0,
         false,
         3,
         F::QuillonSelf,
         4,
         [] { return quillonSelfModelMesh3(true); },
         [r] { return quillonSelfModelParams3(r, true); },
         [] { return quillonSelfConnectorsMesh3(true); },
         [] { return quillonSelfHandlerPoints3(true); },
         {}},
        {"K2711 upper",
         13,
         0,
         false,
         1,
         F::K2711,
         2,
         k2711ModelMesh1,
         [r] { return k2711ModelParams1(r); },
         k2711ConnectorsMesh,
         k2711HandlerPoints,
         {}},
        {"K2711 lower",
         15,
         0,
         true,
         1,
         F::K2711,
         2,
         turned(k2711ModelMesh1),
         lowerK2711Boxes(),
         turned(k2711ConnectorsMesh),
         turned(k2711HandlerPoints),
         {}},
        {"K2711 lower past",
         15,
         0,
         true,
         5,
         F::K2711,
         2,
         {},
         {},
         turned(k2711ConnectorsMesh),
         turned(k2711HandlerPoints),
         {}},
        {"K3811",
         27,
         0,
         false,
         0,
         F::K3811,
         3,
         k3811ModelMesh0,
         [] { return k3811ModelParams0(0); },
         k3811ConnectorsMesh,
         k3811HandlerPoints,
         {}},
        {"K2713",
         28,
         0,
         true,
         1,
         F::K2713,
         2,
         k2713ModelMesh1,
         [r] { return k2713ModelParams(r); },
         k2713ConnectorsMesh,
         k2713HandlerPoints,
         {}},
        {"K2713 past", 28, 0, true, 2, F::K2713, 2, {}, {}, {}, {}, {}},
        {"K2730D",
         45,
         0,
         false,
         4,
         F::K2730D,
         6,
         k2730ModelMesh4,
         k2730ModelParams4,
         k2730ConnectorsMesh4,
         k2730HandlerPoints4,
         {}},
        {"K2730 4 arms",
         49,
         0,
         false,
         2,
         F::K2730FourArms,
         3,
         k2730ModelMesh2,
         k2730ModelParams2,
         k2730ConnectorsMesh2,
         k2730HandlerPoints2,
         {}},
        // No body past index 2, though its boxes, connectors and arm exit points exist.
        {"K2730 4 arms 3",
         49,
         0,
         false,
         3,
         F::K2730FourArms,
         3,
         {},
         k2730ModelParams3,
         k2730ConnectorsMesh3,
         k2730HandlerPoints3,
         {}},
        {"K2730 4 arms 5",
         49,
         0,
         false,
         5,
         F::K2730FourArms,
         3,
         {},
         k2730ModelParams5,
         k2730ConnectorsMesh5,
         k2730HandlerPoints5,
         {}},
        {"Corvida 0",
         50,
         0,
         false,
         0,
         F::Corvida,
         2,
         corvidaModelMesh0,
         corvidaModelParams0,
         corvidaConnectorsMesh0,
         corvidaHandlerPoints0,
         {}},
        {"Corvida 1",
         50,
         0,
         false,
         1,
         F::Corvida,
         2,
         corvidaModelMesh1,
         corvidaModelParams1,
         corvidaConnectorsMesh1,
         k2720HandlerPoints0,
         {}},
        {"Mini bilateral left", 52, 3, false, 0, F::MiniQuillon, 1, [] { return miniQuillonModelMesh(true); },
         miniQuillonModelParams, [] { return miniQuillonConnectorsMesh(true); }, miniQuillonHandlerPoints,
         [] { return miniQuillonSupportsMesh(true); }},
        {"Mini bilateral right", 52, 4, false, 0, F::MiniQuillon, 1,
         [] { return miniQuillonModelMesh(false); }, miniQuillonModelParams,
         [] { return miniQuillonConnectorsMesh(false); }, miniQuillonHandlerPoints,
         [] { return miniQuillonSupportsMesh(false); }},
        {"Mini without TADs left", 55, 3, false, 2, F::MiniQuillon, 1,
         [] { return miniQuillonModelMesh(true); }, miniQuillonModelParams,
         [] { return miniQuillonConnectorsMesh(true); }, miniQuillonHandlerPoints,
         [] { return miniQuillonSupportsMesh(true); }},
        {"Mini left", 57, 3, false, 0, F::MiniQuillon, 1, [] { return miniQuillonModelMesh(true); },
         miniQuillonModelParams, [] { return miniQuillonConnectorsMesh(true); }, miniQuillonHandlerPoints,
         [] { return miniQuillonSupportsMesh(true); }},
        {"Mini right", 60, 4, false, 0, F::MiniQuillon, 1, [] { return miniQuillonModelMesh(false); },
         miniQuillonModelParams, [] { return miniQuillonConnectorsMesh(false); }, miniQuillonHandlerPoints,
         [] { return miniQuillonSupportsMesh(false); }},
        {"K2721",
         62,
         0,
         false,
         2,
         F::K2721,
         3,
         k2721ModelMesh2,
         [r] { return k2721ModelParams2(r); },
         k2721ConnectorsMesh,
         k2721HandlerPoints,
         {}},
    };
    for (const Case& c : cases) {
        const ExpanderVariant v{c.scheme, c.position, kArmRadius, c.lower};
        const std::string what = c.what;
        // The family follows from scheme and position together: scheme 40 is K2720 at position 5
        // but K3811 at 6 and 7.
        EXPECT_EQ(expanderFamily(c.scheme, c.position), c.family) << what;
        EXPECT_EQ(expanderModelNames(c.scheme, c.position).size(), c.listSize) << what;
        expectSameMesh(expanderBody(v, c.index), c.body, what + ": body");
        expectSameBoxes(expanderBoxes(v, c.index), c.boxes, what + ": boxes");
        expectSameMesh(expanderConnectors(v, c.index), c.connectors, what + ": connectors");
        expectSameMesh(expanderHandlerPoints(v, c.index), c.handlers, what + ": arm exit points");
        // Takes no index: the supports depend on the variant alone.
        expectSameMesh(expanderSupports(v), c.supports, what + ": supports");
    }
}

// Asks for the boxes of index 0 twice, with arm radius 0 and 1.5, and looks for a difference.
TEST(ExpanderVariants, ArmRadiusWidensOnlyTheBoxesThatMakeRoomForArms) {
    const struct {
        int scheme, position;
        bool lower;
        // The K2711 shows why the arch matters: scheme 13 on the upper arch widens, scheme 15 on
        // the lower does not.
        bool widens;
    } cases[] = {
        {0, 0, false, true},   {11, 0, false, true},  {13, 0, false, true},  {15, 0, true, false},
        {40, 5, false, false}, {40, 6, false, false}, {27, 0, false, false}, {45, 0, false, false},
        {50, 0, false, false}, {62, 0, false, true},  {28, 0, true, true},
    };
    for (const auto& c : cases) {
        const Boxes thin = expanderBoxes({c.scheme, c.position, 0.0f, c.lower}, 0);
        const Boxes thick = expanderBoxes({c.scheme, c.position, 1.5f, c.lower}, 0);
        // The radius may change the size of boxes but not their number; the loop below relies on
        // it.
        ASSERT_EQ(thin.size(), thick.size());
        bool wider = false;
        // One box with another half size in x or y is enough. Centres and halfZ are not looked at.
        for (std::size_t i = 0; i < thin.size(); ++i)
            wider = wider || thick[i].halfX != thin[i].halfX || thick[i].halfY != thin[i].halfY;
        EXPECT_EQ(wider, c.widens) << "scheme " << c.scheme << " position " << c.position;
    }
}

// The names say which variants are preactivated, and the finished expander's read-out goes by the name
// ("p" at the end; "720" five activations, "730" four): it must agree with the read-out while editing.
TEST(ExpanderVariants, ListsNamePreactivationAsTheEditingReadOutCountsIt) {
    std::set<std::string> k2720Codes;
    // Runs over every pairing, also those a scheme does not use itself, so the list must never be
    // empty, not even for scheme -1.
    for (int scheme = -1; scheme <= 64; ++scheme)
        for (int position = 0; position <= 7; ++position) {
            const QStringList names = expanderModelNames(scheme, position);
            ASSERT_FALSE(names.isEmpty()) << scheme << " " << position;
            for (int i = 0; i < names.size(); ++i) {
                const QString& name = names[i];
                ASSERT_TRUE(name.startsWith("expander_")) << name.toStdString();
                // indexOf finds the first match, so a name standing at 1 and again at 3 gives 1
                // when i is 3 and fails.
                EXPECT_EQ(names.indexOf(name), i) << "twice in a list: " << name.toStdString();
                int byName = 0;
                // Without the final "p" the count stays 0, whatever the number in the name; a
                // preactivated name with neither number also counts 0.
                if (name.endsWith('p')) byName = name.contains("730") ? 4 : name.contains("720") ? 5 : 0;
                // The position is not passed, so for one scheme the names at index i must agree on
                // the count at every position.
                EXPECT_EQ(expanderActivationsPerMm(scheme, i), byName)
                    << "scheme " << scheme << " " << name.toStdString();
            }
        }
    // The framework build tells this Quillon Self variant apart by its code.
    EXPECT_TRUE(expanderModelNames(12, 0).first().mid(9).replace('_', '-').contains("K5105-06D"));
}

// Fixed values beside the comparison with the names, including indices outside a list: -1, and 6
// for the six variants of scheme 45, both count 0.
TEST(ExpanderVariants, PreactivationCountsByScheme) {
    const struct {
        int scheme, index, activations;
    } cases[] = {
        {45, 4, 4}, {2, 4, 5},  {0, 3, 5}, {0, 5, 5}, {-1, 3, 5}, {62, 3, 5}, {64, 4, 5}, {11, 3, 0},
        {49, 3, 0}, {40, 3, 0}, {1, 4, 0}, {0, 2, 0}, {45, 2, 0}, {45, 6, 0}, {0, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expanderActivationsPerMm(c.scheme, c.index), c.activations) << c.scheme << " " << c.index;
}

// The mini schemes' expander stands on its side: the arms read its handlers there, and the framework
// collects it there.
TEST(ExpanderVariants, PositionsOfEachSchemeFamily) {
    // The order counts, since vectors compare element by element: schemes 36, 51 and 55 give 4
    // before 3. An empty list means the scheme has no expander position.
    const struct {
        int scheme;
        std::vector<int> positions;
    } cases[] = {
        {0, {0}},     {12, {0}},       {-1, {0}},    {56, {3}},    {58, {3}},
        {59, {4}},    {61, {4}},       {32, {1, 2}}, {36, {4, 3}}, {51, {4, 3}},
        {55, {4, 3}}, {40, {5, 6, 7}}, {10, {}},     {21, {}},     {42, {}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(schemeExpanderPositions(k.scheme), k.positions) << k.scheme;
}
