// The expander parts checked against what their descriptions promise, written down here from the model
// descriptions and not read from the generator's manifest: every table's counts and extents, closed and
// outward after every mirror and turn, no unused vertex, the sums, the two-piece connectors' join, the
// shared Corvida faces, the quarter turn and the Mini Quillon mirror; every handler point and clearance
// box as listed, with the turn and two arm radii, and every handler point on its connectors' ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "catalogue/expandermodels.h"
#include "catalogue/expanderpoints.h"
#include "mesh_checks.h"

namespace {

using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

// The turn by the literal angle, written out here on its own.
const double kC = std::cos(1.5708), kS = std::sin(1.5708);

// Turns p about the y axis, taking x onto z and z onto -x. With kC about -3.67e-6 and kS about 1,
// (1, 0, 0) becomes (-3.67e-6, 0, 1) and (0, 0, 1) becomes (-1, 0, -3.67e-6); y passes through
// unchanged. The tests use it as their reference for turned vertices, normals and box centres, so
// it must not call the code under test.
dpoint turned(const dpoint& p) {
    return dpoint(kC * p[0] - kS * p[2], p[1], kS * p[0] + kC * p[2]);
}

// Plain: no argument. Turned: (distalizer), built both ways. Sided: (left), built both ways.
enum class Kind { Plain, Turned, Sided };

// One row of expectations for a mesh builder. The extents describe the stored orientation, which
// is flag false for a Turned model but flag true, the left side, for a Sided one; expectedExtents
// derives the other variant from them.
struct Model {
    const char* name;
    // Returns a raw pointer that the caller must own; the tests put it into a MeshPtr at once. The
    // lambdas of Plain rows drop the flag, because their builders take no argument.
    std::function<Mesh*(bool)> build;
    // Exact counts, valid for both variants of a row: a turn or a mirror moves vertices and
    // reorders face corners but adds and drops nothing.
    int vertices, faces;
    // Laid out as low and high per axis, so axis k has its low at 2 * k and its high at 2 * k + 1.
    // Both expectedExtents and checkSurface index it that way.
    std::array<double, 6> extents;  // x, y, z ranges of the stored table, to two decimals
    Kind kind;
};

// The expectation table, built on the first call and shared by reference afterwards. A row added
// or removed here also changes the number of rows and the two totals asserted in the first test.
// k2720ConnectorsMesh0 has no row because it has a test of its own, which compares it with the two
// single connector pieces listed here.
const std::vector<Model>& models() {
    static const std::vector<Model> all = {
        {"k2720ModelMesh0",
         [](bool) { return k2720ModelMesh0(); },
         3861,
         7734,
         {-6.00, 6.00, -1.60, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ModelMesh1",
         [](bool) { return k2720ModelMesh1(); },
         6686,
         13384,
         {-7.25, 7.25, -1.60, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ModelMesh2",
         [](bool) { return k2720ModelMesh2(); },
         9098,
         18208,
         {-8.25, 8.25, -1.60, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ModelMesh3",
         [](bool) { return k2720ModelMesh3(); },
         1251,
         2514,
         {-6.00, 6.00, -1.59, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ModelMesh4",
         [](bool) { return k2720ModelMesh4(); },
         2378,
         4768,
         {-7.25, 7.25, -1.59, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ModelMesh5",
         [](bool) { return k2720ModelMesh5(); },
         3269,
         6550,
         {-8.25, 8.25, -1.60, 3.05, -3.00, 3.00},
         Kind::Plain},
        {"k2720ConnectorRight",
         [](bool) { return k2720ConnectorRight(); },
         842,
         1680,
         {-3.90, -2.50, 1.65, 3.05, -3.20, 3.20},
         Kind::Plain},
        {"k2720ConnectorLeft",
         [](bool) { return k2720ConnectorLeft(); },
         754,
         1504,
         {2.50, 3.90, 1.65, 3.05, -3.20, 3.20},
         Kind::Plain},
        {"k2720ConnectorsMesh3",
         [](bool) { return k2720ConnectorsMesh3(); },
         1596,
         3184,
         {-4.30, 4.30, 1.65, 3.05, -3.20, 3.20},
         Kind::Plain},
        {"k2721ModelMesh0",
         [](bool) { return k2721ModelMesh0(); },
         1650,
         3312,
         {-6.00, 6.00, -1.59, 3.05, -3.30, 3.30},
         Kind::Plain},
        {"k2721ModelMesh1",
         [](bool) { return k2721ModelMesh1(); },
         2555,
         5122,
         {-7.25, 7.25, -1.59, 3.05, -3.30, 3.30},
         Kind::Plain},
        {"k2721ModelMesh2",
         [](bool) { return k2721ModelMesh2(); },
         3332,
         6676,
         {-8.25, 8.25, -1.60, 3.05, -3.30, 3.30},
         Kind::Plain},
        {"k2721ConnectorsMesh",
         [](bool) { return k2721ConnectorsMesh(); },
         2232,
         4456,
         {-3.90, 3.90, 1.65, 3.05, -3.50, 3.50},
         Kind::Plain},
        {"k2710ModelMesh0",
         [](bool) { return k2710ModelMesh0(); },
         2726,
         5448,
         {-6.25, 6.25, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710ModelMesh1",
         [](bool) { return k2710ModelMesh1(); },
         3486,
         6968,
         {-7.00, 7.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710ModelMesh2",
         [](bool) { return k2710ModelMesh2(); },
         4397,
         8790,
         {-8.00, 8.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710ModelMesh3",
         [](bool) { return k2710ModelMesh3(); },
         4793,
         9582,
         {-9.00, 9.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710ConnectorsMesh",
         [](bool) { return k2710ConnectorsMesh(); },
         1288,
         2560,
         {-4.95, 4.95, -0.40, 1.42, -5.00, 5.00},
         Kind::Plain},
        {"k2710DModelMesh0",
         [](bool) { return k2710DModelMesh0(); },
         7991,
         15978,
         {-6.25, 6.25, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710DModelMesh1",
         [](bool) { return k2710DModelMesh1(); },
         5295,
         10586,
         {-7.00, 7.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710DModelMesh2",
         [](bool) { return k2710DModelMesh2(); },
         9020,
         18036,
         {-8.00, 8.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710DModelMesh3",
         [](bool) { return k2710DModelMesh3(); },
         19544,
         39084,
         {-9.00, 9.00, -2.00, 2.00, -5.50, 5.50},
         Kind::Plain},
        {"k2710DConnectorsMesh",
         [](bool) { return k2710DConnectorsMesh(); },
         9681,
         19346,
         {-5.15, 5.15, 0.05, 1.55, -5.22, 5.23},
         Kind::Plain},
        {"quillonModelMesh0",
         [](bool on) { return quillonModelMesh0(on); },
         1615,
         3230,
         {-6.73, 5.78, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonModelMesh1",
         [](bool on) { return quillonModelMesh1(on); },
         1615,
         3230,
         {-6.86, 5.64, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonModelMesh2",
         [](bool on) { return quillonModelMesh2(on); },
         1348,
         2696,
         {-8.65, 7.35, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonModelMesh3",
         [](bool on) { return quillonModelMesh3(on); },
         1348,
         2696,
         {-8.80, 7.20, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonConnectorsMesh0",
         [](bool on) { return quillonConnectorsMesh0(on); },
         2511,
         5006,
         {-5.65, 5.65, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonConnectorsMesh1",
         [](bool on) { return quillonConnectorsMesh1(on); },
         2511,
         5006,
         {-5.69, 5.69, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonConnectorsMesh2",
         [](bool on) { return quillonConnectorsMesh2(on); },
         2511,
         5006,
         {-5.70, 5.70, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonConnectorsMesh3",
         [](bool on) { return quillonConnectorsMesh3(on); },
         2511,
         5006,
         {-5.85, 5.85, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonSelfModelMesh0",
         [](bool on) { return quillonSelfModelMesh0(on); },
         2340,
         4688,
         {-5.65, 5.65, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonSelfModelMesh1",
         [](bool on) { return quillonSelfModelMesh1(on); },
         2610,
         5232,
         {-5.65, 5.65, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonSelfModelMesh2",
         [](bool on) { return quillonSelfModelMesh2(on); },
         2252,
         4516,
         {-7.50, 7.50, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonSelfModelMesh3",
         [](bool on) { return quillonSelfModelMesh3(on); },
         2252,
         4516,
         {-7.50, 7.50, -2.00, 2.00, -5.50, 5.50},
         Kind::Turned},
        {"quillonSelfConnectorsMesh0",
         [](bool on) { return quillonSelfConnectorsMesh0(on); },
         2511,
         5006,
         {-5.15, 5.15, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonSelfConnectorsMesh1",
         [](bool on) { return quillonSelfConnectorsMesh1(on); },
         2511,
         5006,
         {-5.33, 5.33, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonSelfConnectorsMesh2",
         [](bool on) { return quillonSelfConnectorsMesh2(on); },
         2511,
         5006,
         {-5.38, 5.38, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"quillonSelfConnectorsMesh3",
         [](bool on) { return quillonSelfConnectorsMesh3(on); },
         2511,
         5006,
         {-5.68, 5.68, 0.05, 1.55, -5.22, 5.23},
         Kind::Turned},
        {"k2730ModelMesh0",
         [](bool) { return k2730ModelMesh0(); },
         1711,
         3418,
         {-5.70, 5.70, -3.00, 3.00, -3.00, 3.00},
         Kind::Plain},
        {"k2730ModelMesh1",
         [](bool) { return k2730ModelMesh1(); },
         1584,
         3164,
         {-6.70, 6.70, -3.00, 3.00, -3.00, 3.00},
         Kind::Plain},
        {"k2730ModelMesh2",
         [](bool) { return k2730ModelMesh2(); },
         1622,
         3240,
         {-7.70, 7.70, -3.00, 3.00, -3.01, 3.00},
         Kind::Plain},
        {"k2730ModelMesh3",
         [](bool) { return k2730ModelMesh3(); },
         4438,
         8872,
         {-6.20, 6.20, -3.00, 3.00, -3.00, 3.00},
         Kind::Plain},
        {"k2730ModelMesh4",
         [](bool) { return k2730ModelMesh4(); },
         4219,
         8434,
         {-7.20, 7.20, -3.00, 3.00, -3.00, 3.00},
         Kind::Plain},
        {"k2730ModelMesh5",
         [](bool) { return k2730ModelMesh5(); },
         4486,
         8968,
         {-8.19, 8.21, -3.00, 3.00, -3.01, 3.00},
         Kind::Plain},
        {"k2730ConnectorsMesh0",
         [](bool) { return k2730ConnectorsMesh0(); },
         4560,
         9116,
         {-5.70, 5.70, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2730ConnectorsMesh1",
         [](bool) { return k2730ConnectorsMesh1(); },
         4301,
         8598,
         {-6.70, 6.70, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2730ConnectorsMesh2",
         [](bool) { return k2730ConnectorsMesh2(); },
         4610,
         9216,
         {-7.70, 7.70, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2730ConnectorsMesh3",
         [](bool) { return k2730ConnectorsMesh3(); },
         19128,
         38252,
         {-6.20, 6.20, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2730ConnectorsMesh4",
         [](bool) { return k2730ConnectorsMesh4(); },
         18360,
         36716,
         {-7.20, 7.20, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2730ConnectorsMesh5",
         [](bool) { return k2730ConnectorsMesh5(); },
         19219,
         38434,
         {-8.20, 8.20, -4.50, 3.60, -4.50, 4.50},
         Kind::Plain},
        {"k2711ModelMesh0",
         [](bool) { return k2711ModelMesh0(); },
         6313,
         12626,
         {-6.25, 6.25, -1.73, 2.71, -2.42, 2.93},
         Kind::Plain},
        {"k2711ModelMesh1",
         [](bool) { return k2711ModelMesh1(); },
         13963,
         27926,
         {-8.00, 8.00, -1.74, 2.71, -2.42, 2.93},
         Kind::Plain},
        {"k2711ConnectorsMesh",
         [](bool) { return k2711ConnectorsMesh(); },
         12916,
         25824,
         {-5.75, 5.75, 0.94, 3.28, -1.63, 1.73},
         Kind::Plain},
        {"k2713ModelMesh0",
         [](bool) { return k2713ModelMesh0(); },
         1405,
         2814,
         {-6.25, 6.25, -1.75, 1.75, -3.25, 4.25},
         Kind::Plain},
        {"k2713ModelMesh1",
         [](bool) { return k2713ModelMesh1(); },
         13801,
         27606,
         {-8.00, 8.00, -1.75, 1.75, -3.25, 4.25},
         Kind::Plain},
        {"k2713ConnectorsMesh",
         [](bool) { return k2713ConnectorsMesh(); },
         21790,
         43572,
         {-5.75, 5.75, -2.00, 1.99, -3.75, -1.26},
         Kind::Plain},
        {"k3811ModelMesh0",
         [](bool) { return k3811ModelMesh0(); },
         6249,
         12502,
         {-6.25, 6.25, -2.71, 1.74, -2.44, 2.91},
         Kind::Plain},
        {"k3811ModelMesh1",
         [](bool) { return k3811ModelMesh1(); },
         13939,
         27882,
         {-8.00, 8.00, -2.71, 1.74, -2.44, 2.91},
         Kind::Plain},
        {"k3811ModelMesh2",
         [](bool) { return k3811ModelMesh2(); },
         17923,
         35850,
         {-9.00, 9.00, -2.71, 1.74, -2.44, 2.91},
         Kind::Plain},
        {"k3811ConnectorsMesh",
         [](bool) { return k3811ConnectorsMesh(); },
         12916,
         25824,
         {-5.75, 5.75, -3.27, -0.94, -1.65, 1.72},
         Kind::Plain},
        {"corvidaModelMesh0",
         [](bool) { return corvidaModelMesh0(); },
         6002,
         12000,
         {-6.50, 6.50, -1.45, 3.05, -3.56, 3.56},
         Kind::Plain},
        {"corvidaModelMesh1",
         [](bool) { return corvidaModelMesh1(); },
         8435,
         16866,
         {-8.00, 8.00, -1.45, 3.05, -3.56, 3.56},
         Kind::Plain},
        {"corvidaConnectorsMesh0",
         [](bool) { return corvidaConnectorsMesh0(); },
         11560,
         23112,
         {-3.62, 3.63, 1.65, 3.05, -3.20, 3.20},
         Kind::Plain},
        {"corvidaConnectorsMesh1",
         [](bool) { return corvidaConnectorsMesh1(); },
         11560,
         23112,
         {-3.90, 3.90, 1.65, 3.05, -3.20, 3.20},
         Kind::Plain},
        {"miniQuillonModelMesh",
         [](bool on) { return miniQuillonModelMesh(on); },
         5309,
         10614,
         {-6.50, 6.50, -1.51, 1.49, -3.75, 3.75},
         Kind::Sided},
        {"miniQuillonConnectorsMesh",
         [](bool on) { return miniQuillonConnectorsMesh(on); },
         3004,
         6000,
         {-5.80, 5.80, -2.18, 2.20, -4.45, 4.45},
         Kind::Sided},
        {"miniQuillonSupportsMesh",
         [](bool on) { return miniQuillonSupportsMesh(on); },
         490,
         976,
         {-4.01, 3.77, 0.42, 1.49, -6.01, -4.00},
         Kind::Sided},
    };
    return all;
}

// Computes the axis-aligned bounds over the vertex list, not over the faces, so a vertex that no
// face uses counts too. The mesh must have at least one vertex, since the bounds start from the
// first one.
void box(const Mesh& m, dpoint& lo, dpoint& hi) {
    // Starting from a real vertex rather than from zero keeps the bounds right for a mesh lying
    // wholly on one side of an axis, such as k2720ConnectorLeft with x from 2.50 to 3.90.
    lo = hi = dpoint(m.vertices.front());
    for (const point& p : m.vertices)
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], double(p[k])), hi[k] = std::max(hi[k], double(p[k]));
}

// The stated ranges after the variant's transform: the turn takes x onto z and z onto -x, the mirror
// negates x.
std::array<double, 6> expectedExtents(const Model& model, bool flag) {
    // A copy that is returned unchanged for Plain rows, for the unturned variant and for the left
    // side.
    std::array<double, 6> e = model.extents;
    // Negating a range swaps its ends, hence -e[5] before -e[4]. For quillonModelMesh1, x from
    // -6.86 to 5.64 and z from -5.50 to 5.50 become x from -5.50 to 5.50 and z from -6.86 to 5.64.
    // The right-hand array is complete before it is assigned, so each element is read with its old
    // value.
    if (model.kind == Kind::Turned && flag) e = {-e[5], -e[4], e[2], e[3], e[0], e[1]};
    // The stored side is the left one, flag true, so the mirror applies when the flag is false.
    // For miniQuillonSupportsMesh, x from -4.01 to 3.77 becomes -3.77 to 4.01; y and z stay.
    if (model.kind == Kind::Sided && !flag) e = {-e[1], -e[0], e[2], e[3], e[4], e[5]};
    return e;
}

// Checks one built variant against its row. The ASSERT macros need a void function and leave just
// this function when they fail, so the calling test goes on with the next variant or table.
void checkSurface(const Mesh& m, const Model& model, bool flag) {
    // Fatal because the rest depends on it: the stated counts are all above zero, so passing here
    // also ensures that box() finds a first vertex to start from.
    ASSERT_EQ(int(m.vertices.size()), model.vertices);
    // When each edge is shared by two faces, vertices minus half the faces is the Euler
    // characteristic, a quick plausibility check for a new row. For k2720ConnectorRight it is 842
    // - 840 = 2, the value of a single sphere-like surface.
    ASSERT_EQ(int(m.faces.size()), model.faces);
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    // Comes before the volume because a signed volume says something about the winding just when
    // the surface has no open border.
    EXPECT_EQ(meshchecks::borderEdges(m), 0) << "not closed";
    // A mirror turns the surface inside out unless the corner order of the faces is reversed with
    // it. The volume would then come out negative, which is how a right-hand Mini Quillon part
    // with unreversed faces would show up here.
    EXPECT_GT(meshchecks::signedVolume(m), 0.0) << "not wound outward";
    // One mark per vertex, set by the faces below, so that the vertices left unmarked at the end
    // can be counted.
    std::vector<bool> used(m.vertices.size(), false);
    for (const Mesh::Face& f : m.faces) {
        // Compares indices, not positions: it finds a face naming the same vertex twice, while two
        // different vertices at the same place pass.
        EXPECT_TRUE(f[0] != f[1] && f[1] != f[2] && f[0] != f[2]) << "a face repeats a vertex";
        for (int k = 0; k < 3; ++k)
            used[std::size_t(f[k])] = true;
    }
    // This also gives the extents below their meaning. box() reads all vertices, so a stray one
    // could stretch the bounds to the stated size although the surface itself did not reach it.
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "unused vertices";
    dpoint lo, hi;
    box(m, lo, hi);
    const std::array<double, 6> e = expectedExtents(model, flag);
    // Two decimals stated; the turn moves the other axis in by up to 9 mm times 3.7e-6.
    for (int k = 0; k < 3; ++k) {
        // Rounding to two decimals accounts for up to 0.005. The remaining 0.0001 covers the trace
        // left by the turn, at most about 9 * 3.7e-6 = 3.3e-5, and the float storage.
        EXPECT_NEAR(lo[k], e[2 * k], 0.0051) << "axis " << k;
        EXPECT_NEAR(hi[k], e[2 * k + 1], 0.0051) << "axis " << k;
    }
}

// Takes every row through its variants and then checks the table itself: checkSurface ties each
// row to its mesh, and the sums at the end tie the rows to independently stated totals. A count
// changed in a row to suit a changed mesh therefore still fails at the totals.
TEST(ExpanderModels, EveryTableKeepsItsCountsExtentsAndClosureAfterEveryTurnAndMirror) {
    // Sums of the stated counts, one addition per table however many variants are built.
    long vertices = 0, faces = 0;
    for (const Model& model : models()) {
        // A Plain row gets a single pass, since its builder ignores the flag and a second pass
        // would repeat the first.
        const std::vector<bool> flags =
            model.kind == Kind::Plain ? std::vector<bool>{false} : std::vector<bool>{false, true};
        for (bool flag : flags) {
            // checkSurface reports only axes and conditions; the trace adds which table and which
            // variant a failure belongs to.
            SCOPED_TRACE(std::string(model.name) + (model.kind == Kind::Plain ? ""
                                                    : flag                    ? " (true)"
                                                                              : " (false)"));
            // The mesh is freed at the end of each pass, so the large tables are not all held in
            // memory together.
            MeshPtr m(model.build(flag));
            // Stands directly in the test body, so a null mesh ends the whole test and leaves the
            // remaining tables unchecked, unlike a failure inside checkSurface.
            ASSERT_TRUE(m);
            checkSurface(*m, model, flag);
        }
        vertices += model.vertices;
        faces += model.faces;
    }
    // Catches a row that was dropped or entered twice, which would otherwise merely shift the
    // amount of checking done.
    EXPECT_EQ(models().size(), 68u);
    EXPECT_EQ(vertices, 399006);
    EXPECT_EQ(faces, 797856);
    // The largest body.
    MeshPtr largest(k2710DModelMesh3());
    // Largest among the model meshes; some connector meshes have more vertices, for example
    // k2713ConnectorsMesh with 21790. The numbers are written out again so that they do not depend
    // on the row above.
    EXPECT_EQ(largest->vertices.size(), 19544u);
    EXPECT_EQ(largest->faces.size(), 39084u);
}

// The joined mesh must be the right piece followed by the left one: 842 + 754 = 1596 vertices and
// 1680 + 1504 = 3184 faces, with the left piece's face indices raised by 842. Code that relies on
// this layout can tell the pieces apart by index alone.
TEST(ExpanderModels, TheK2720ConnectorsOfVariantsZeroToTwoAreTheTwoPiecesJoined) {
    MeshPtr joined(k2720ConnectorsMesh0()), right(k2720ConnectorRight()), left(k2720ConnectorLeft());
    // The sizes are fatal checks because the loops below index the vertices and faces up to these
    // numbers without further tests.
    ASSERT_EQ(joined->vertices.size(), 1596u);
    ASSERT_EQ(joined->faces.size(), 3184u);
    EXPECT_EQ(joined->normals.size(), 1596u);
    for (std::size_t j = 0; j < joined->faces.size(); ++j)
        for (int k = 0; k < 3; ++k) {
            const int v = joined->faces[j][k];
            // Face 1679 is the last of the right piece and face 1680 the first of the left. The
            // bounds on v show that no face joins vertices of both pieces, so they stay two
            // separate surfaces within one mesh.
            if (j < 1680) {
                ASSERT_LT(v, 842) << "face " << j;
            } else {
                ASSERT_GE(v, 842) << "face " << j;
                ASSERT_LE(v, 1595) << "face " << j;
            }
        }
    // Compared without a tolerance: joining has to copy the positions as they are, not transform
    // or weld them.
    for (std::size_t i = 0; i < 842; ++i)
        ASSERT_EQ(joined->vertices[i], right->vertices[i]);
    for (std::size_t i = 0; i < 754; ++i)
        ASSERT_EQ(joined->vertices[842 + i], left->vertices[i]);
    // Order and winding must be kept as well as the offset. A left face (0, 1, 2) has to appear as
    // (842, 843, 844), in the same place within the second block.
    for (std::size_t j = 0; j < 1504; ++j)
        ASSERT_EQ(joined->faces[1680 + j],
                  Mesh::Face(left->faces[j][0] + 842, left->faces[j][1] + 842, left->faces[j][2] + 842));
    // This mesh has no row in models(), so checkSurface does not see it; closure and outward
    // winding are therefore checked here.
    EXPECT_EQ(meshchecks::borderEdges(*joined), 0);
    EXPECT_GT(meshchecks::signedVolume(*joined), 0.0);
}

// Both meshes must list the same faces in the same order while their vertices differ: the
// connectivity is shared and the shape is not. Without the second check, two builders returning
// the same mesh would pass. The stated extents show the difference, about 3.62 against 3.90 in x.
TEST(ExpanderModels, TheTwoCorvidaConnectorsShareOneFaceTable) {
    MeshPtr a(corvidaConnectorsMesh0()), b(corvidaConnectorsMesh1());
    EXPECT_EQ(a->faces, b->faces);
    EXPECT_NE(a->vertices, b->vertices);
}

// Builds every turned part both ways and compares them vertex by vertex, which is stricter than
// the extents: a wrong turn of a symmetric part could keep the same bounds. It also follows the
// normals and the mesh's own frame, since each of them has to turn with the positions.
TEST(ExpanderModels, TheDistalizerTurnMovesGeometryNormalsAndFrameAlike) {
    // The same sixteen builders as the Turned rows of models(); a new part of that kind needs an
    // entry in both places.
    Mesh* (*const parts[])(bool) = {
        quillonModelMesh0,          quillonModelMesh1,          quillonModelMesh2,
        quillonModelMesh3,          quillonConnectorsMesh0,     quillonConnectorsMesh1,
        quillonConnectorsMesh2,     quillonConnectorsMesh3,     quillonSelfModelMesh0,
        quillonSelfModelMesh1,      quillonSelfModelMesh2,      quillonSelfModelMesh3,
        quillonSelfConnectorsMesh0, quillonSelfConnectorsMesh1, quillonSelfConnectorsMesh2,
        quillonSelfConnectorsMesh3};
    for (std::size_t part = 0; part < std::size(parts); ++part) {
        Mesh* (*const build)(bool) = parts[part];
        // The trace gives the position in the list above, counted from zero: parts 0 to 3 are
        // quillonModelMesh, 4 to 7 quillonConnectorsMesh, 8 to 11 quillonSelfModelMesh and 12 to
        // 15 quillonSelfConnectorsMesh.
        SCOPED_TRACE("part " + std::to_string(part));
        MeshPtr stored(build(false)), turn(build(true));
        ASSERT_EQ(stored->vertices.size(), turn->vertices.size());
        // A rotation keeps the winding, so the faces must be identical, in contrast to the
        // mirrored parts, whose corner order is reversed.
        EXPECT_EQ(stored->faces, turn->faces);
        for (std::size_t i = 0; i < stored->vertices.size(); ++i) {
            const dpoint want = turned(dpoint(stored->vertices[i]));
            // Wide enough for float storage, whose spacing near 9 is about 1e-6, yet narrow enough
            // to tell the literal angle from an exact quarter turn: at x = -8.80 the two differ by
            // 8.8 * 3.67e-6, about 3.2e-5.
            ASSERT_LT(dist(dpoint(turn->vertices[i]), want), 1e-5) << "vertex " << i;
            // The normals get the same rotation with no renormalizing, because a rotation keeps
            // their length.
            ASSERT_LT(dist(dpoint(turn->normals[i]), turned(dpoint(stored->normals[i]))), 1e-5)
                << "normal " << i;
        }
        // The stored frame is the default one; the turn carries it along.
        EXPECT_EQ(stored->getFrameAxisX(), point(1, 0, 0));
        // The expected axis is (1, 0, 0) put through the turn. The limit of 1e-7 lies well below
        // kC, so a frame set to the exact axis (0, 0, 1) would miss it by 3.67e-6 and fail.
        EXPECT_LT(dist(dpoint(turn->getFrameAxisX()), dpoint(kC, 0, kS)), 1e-7);
        EXPECT_LT(dist(dpoint(turn->getFrameAxisZ()), dpoint(-kS, 0, kC)), 1e-7);
        EXPECT_LT(dist(dpoint(turn->getFrameAxisY()), dpoint(0, 1, 0)), 1e-7);
    }
    // c is not zero: the literal angle leaves a trace of x in x.
    EXPECT_NEAR(kC, -3.673205103346574e-6, 1e-18);
    // A worked case with plain numbers: the stored x range of this part, -6.86 to 5.64, has to
    // appear on z.
    MeshPtr q(quillonModelMesh1(true));
    dpoint lo, hi;
    box(*q, lo, hi);
    EXPECT_NEAR(lo[2], -6.86, 0.0051);
    EXPECT_NEAR(hi[2], 5.64, 0.0051);
    // The turn does not touch y, so the tolerance can be far smaller than the one used for ranges
    // rounded to two decimals.
    EXPECT_NEAR(lo[1], -2.0, 1e-6);
    EXPECT_NEAR(hi[1], 2.0, 1e-6);
}

// Mirroring needs two changes together: x is negated, and each face is reversed so that it still
// faces outward. Both are compared exactly, and the volumes then show that the result is a solid
// of the same size.
TEST(ExpanderModels, TheMiniQuillonRightSideIsTheLeftMirroredInX) {
    for (Mesh* (*build)(bool) : {miniQuillonModelMesh, miniQuillonConnectorsMesh, miniQuillonSupportsMesh}) {
        MeshPtr left(build(true)), right(build(false));
        ASSERT_EQ(left->vertices.size(), right->vertices.size());
        for (std::size_t i = 0; i < left->vertices.size(); ++i) {
            const point& p = left->vertices[i];
            // Exact equality is right here, because changing the sign of a float loses nothing.
            ASSERT_EQ(right->vertices[i], point(-p[0], p[1], p[2])) << "vertex " << i;
        }
        for (std::size_t j = 0; j < left->faces.size(); ++j) {
            const Mesh::Face& f = left->faces[j];
            // Swaps the first and third corners, so (10, 11, 12) becomes (12, 11, 10). Another
            // reversal, such as (10, 12, 11), would face the same way but fail, since the stored
            // order of corners is fixed too.
            ASSERT_EQ(right->faces[j], Mesh::Face(f[2], f[1], f[0])) << "face " << j;
        }
        // The tolerance is a share of the volume, so it works only for a positive v. If the right
        // side kept the left side's winding, its volume would be about -v and miss by 2 * v.
        const double v = meshchecks::signedVolume(*left);
        EXPECT_NEAR(meshchecks::signedVolume(*right), v, 1e-9 * v);
    }
}

// Whether p lies on one of the mesh's triangles: within the distance of its plane and with barycentric
// coordinates no more than a trace below 0.
bool onSurface(const Mesh& m, const dpoint& p, double distance) {
    // Scans every face and stops at the first that holds p. A mesh without faces gives false.
    for (const Mesh::Face& f : m.faces) {
        const dpoint a(m.vertices[f[0]]), b(m.vertices[f[1]]), c(m.vertices[f[2]]);
        // Left unnormalized, because its squared length is the divisor of the barycentric weights
        // below.
        const dpoint n = cross(b - a, c - a);
        const double n2 = dot(n, n);
        // The test for zero comes first, so a triangle without area is skipped before anything is
        // divided by its normal's length. The distance is measured to the infinite plane; the
        // weights decide whether p falls within the triangle.
        if (n2 == 0 || std::abs(dot(n, p - a)) / std::sqrt(n2) > distance) continue;
        // u, v and w are the weights of a, b and c; at p = a, for instance, u is 1 and the others
        // are 0. A small offset of p from the plane does not affect them, since the product with n
        // removes it.
        const double u = dot(cross(c - b, p - b), n) / n2, v = dot(cross(a - c, p - c), n) / n2,
                     w = dot(cross(b - a, p - a), n) / n2;
        // The slack accepts a point on an edge shared by two triangles, which rounding could
        // otherwise place just outside both.
        if (u >= -1e-6 && v >= -1e-6 && w >= -1e-6) return true;
    }
    return false;
}

// Two builders whose results belong together: the handler points and the connectors they have to
// lie on. Each call gives a new mesh that the caller owns.
struct PointsOnConnectors {
    const char* what;
    std::function<Mesh*()> points, connectors;
};

// Checks two things for each handler point: it lies on a triangle of its connectors, and it sits
// at the connectors' extreme along the axis of its direction. The second rules out a point that is
// on the surface but somewhere along the middle.
TEST(ExpanderPoints, EveryHandlerPointLiesOnItsConnectorsAtTheirEnds) {
    // Some point sets serve more than one connector mesh. Corvida 1 takes those of K2720 0-2, and
    // the single Mini Quillon set is checked against both the left and the right connectors, which
    // its points, mirror images of each other in x, must fit alike.
    std::vector<PointsOnConnectors> pairs = {
        {"K2720 0-2", k2720HandlerPoints0, k2720ConnectorsMesh0},
        {"K2720 3-5", k2720HandlerPoints3, k2720ConnectorsMesh3},
        {"K2721", k2721HandlerPoints, k2721ConnectorsMesh},
        {"K2710", k2710HandlerPoints, k2710ConnectorsMesh},
        {"K2710D", k2710DHandlerPoints, k2710DConnectorsMesh},
        {"K2711", k2711HandlerPoints, k2711ConnectorsMesh},
        {"K2713", k2713HandlerPoints, k2713ConnectorsMesh},
        {"K3811", k3811HandlerPoints, k3811ConnectorsMesh},
        {"Corvida 0", corvidaHandlerPoints0, corvidaConnectorsMesh0},
        {"Corvida 1", k2720HandlerPoints0, corvidaConnectorsMesh1},
        {"Mini Quillon left", miniQuillonHandlerPoints, [] { return miniQuillonConnectorsMesh(true); }},
        {"Mini Quillon right", miniQuillonHandlerPoints, [] { return miniQuillonConnectorsMesh(false); }},
    };
    // Paired by index with the connectors array below, so both must keep the same variant order.
    Mesh* (*k2730Points[6])() = {k2730HandlerPoints0, k2730HandlerPoints1, k2730HandlerPoints2,
                                 k2730HandlerPoints3, k2730HandlerPoints4, k2730HandlerPoints5};
    Mesh* (*k2730Connectors[6])() = {k2730ConnectorsMesh0, k2730ConnectorsMesh1, k2730ConnectorsMesh2,
                                     k2730ConnectorsMesh3, k2730ConnectorsMesh4, k2730ConnectorsMesh5};
    for (int v = 0; v < 6; ++v)
        pairs.push_back({"K2730", k2730Points[v], k2730Connectors[v]});
    Mesh* (*quillonPoints[8])(bool) = {quillonHandlerPoints0,     quillonHandlerPoints1,
                                       quillonHandlerPoints2,     quillonHandlerPoints3,
                                       quillonSelfHandlerPoints0, quillonSelfHandlerPoints1,
                                       quillonSelfHandlerPoints2, quillonSelfHandlerPoints3};
    Mesh* (*quillonConnectors[8])(bool) = {quillonConnectorsMesh0,     quillonConnectorsMesh1,
                                           quillonConnectorsMesh2,     quillonConnectorsMesh3,
                                           quillonSelfConnectorsMesh0, quillonSelfConnectorsMesh1,
                                           quillonSelfConnectorsMesh2, quillonSelfConnectorsMesh3};
    // The flag goes to both builders, so turned points are compared with turned connectors. The
    // lambdas capture by value because they run in the later loop, when v and d no longer exist.
    for (int v = 0; v < 8; ++v)
        for (bool d : {false, true})
            pairs.push_back({d ? "Quillon turned" : "Quillon", [=] { return quillonPoints[v](d); },
                             [=] { return quillonConnectors[v](d); }});
    for (const PointsOnConnectors& pair : pairs) {
        SCOPED_TRACE(pair.what);
        MeshPtr points(pair.points()), connectors(pair.connectors());
        dpoint lo, hi;
        box(*connectors, lo, hi);
        for (std::size_t i = 0; i < points->vertices.size(); ++i) {
            const dpoint p(points->vertices[i]);
            EXPECT_TRUE(onSurface(*connectors, p, 1e-5)) << "point " << i << " is off the surface";
            // At the end the direction runs along: the connectors' extent on that axis.
            const dpoint d(points->normals[i]);
            // Picks the axis the direction mainly follows. The limit of 0.5 ignores the trace left
            // by the turn: (-3.67e-6, 0, 1) gives axis 2.
            const int axis = std::abs(d[0]) > 0.5 ? 0 : std::abs(d[1]) > 0.5 ? 1 : 2;
            // The side comes from the point's own coordinate and not from the direction, because
            // some directions point inward. The first K2710 point has x = -4.95 and direction +x,
            // and it belongs to the low end.
            const double end = p[axis] < 0 ? lo[axis] : hi[axis];
            // The listed points may differ from the extents by a hundredth: the Mini Quillon
            // points are at 5.79 where its connectors reach 5.80.
            EXPECT_NEAR(p[axis], end, 0.011) << "point " << i << " is not at an end";
        }
    }
}

// Every point set as listed; the turned sets at the listed turned positions.
struct PointSet {
    const char* what;
    // The flag asks for the turned set; builders that have no turned form are wrapped in lambdas
    // that ignore it.
    std::function<Mesh*(bool)> build;
    std::vector<std::array<float, 6>> expected;  // point, then direction
    // False by default so that most rows can leave it out; the test then skips their turned pass.
    bool takesDistalizer = false;
};

// Spells out four records at (-w, z), (w, z), (-w, -z) and (w, -z), all at height y. The order is
// part of the expectation, since the test compares point by point.
std::vector<std::array<float, 6>> fourAlong(float w, float y, float z, bool alongZ) {
    // Along z each direction points away from the middle: fourAlong(3.2f, 2.35f, 3.2f, true)
    // starts with (-3.2, 2.35, 3.2) facing +z.
    if (alongZ) return {{-w, y, z, 0, 0, 1}, {w, y, z, 0, 0, 1}, {-w, y, -z, 0, 0, -1}, {w, y, -z, 0, 0, -1}};
    // Along x the signs depend on the z side: the two points at +z face each other and the two at
    // -z face apart. The second point, at x = w, therefore faces -x, and the fourth, also at x =
    // w, faces +x.
    return {{-w, y, z, 1, 0, 0}, {w, y, z, -1, 0, 0}, {-w, y, -z, -1, 0, 0}, {w, y, -z, 1, 0, 0}};
}

// Compares each set with the listed records, exactly when unturned and within a small tolerance
// when turned. The handler sets are meshes without faces whose normals hold the directions, so the
// test also makes sure that asking for normals does not replace them.
TEST(ExpanderPoints, EveryHandlerPointSetIsAsListedWithAndWithoutTheDistalizer) {
    std::vector<PointSet> sets = {
        {"k2720HandlerPoints0", [](bool) { return k2720HandlerPoints0(); },
         fourAlong(3.2f, 2.35f, 3.2f, true)},
        {"k2720HandlerPoints3", [](bool) { return k2720HandlerPoints3(); },
         fourAlong(3.6f, 2.35f, 3.2f, true)},
        {"k2721HandlerPoints", [](bool) { return k2721HandlerPoints(); }, fourAlong(3.2f, 2.35f, 3.5f, true)},
        {"corvidaHandlerPoints0", [](bool) { return corvidaHandlerPoints0(); },
         fourAlong(2.92f, 2.35f, 3.2f, true)},
        {"k2730HandlerPoints0", [](bool) { return k2730HandlerPoints0(); },
         fourAlong(4.1f, 0.7f, 4.5f, true)},
        {"k2730HandlerPoints1", [](bool) { return k2730HandlerPoints1(); },
         fourAlong(5.1f, 0.7f, 4.5f, true)},
        {"k2730HandlerPoints2", [](bool) { return k2730HandlerPoints2(); },
         fourAlong(6.1f, 0.7f, 4.5f, true)},
        {"k2730HandlerPoints3", [](bool) { return k2730HandlerPoints3(); },
         fourAlong(4.6f, 0.7f, 4.5f, true)},
        {"k2730HandlerPoints4", [](bool) { return k2730HandlerPoints4(); },
         fourAlong(5.6f, 0.7f, 4.5f, true)},
        {"k2730HandlerPoints5", [](bool) { return k2730HandlerPoints5(); },
         fourAlong(6.6f, 0.7f, 4.5f, true)},
        {"k2710HandlerPoints", [](bool) { return k2710HandlerPoints(); },
         fourAlong(4.95f, 0.3f, 4.3f, false)},
        {"k2710DHandlerPoints", [](bool) { return k2710DHandlerPoints(); },
         fourAlong(5.15f, 0.8f, 4.3f, false)},
        {"k2711HandlerPoints",
         [](bool) { return k2711HandlerPoints(); },
         {{-5.75f, 1.9f, 0.05f, 1, 0, 0}, {5.75f, 1.9f, 0.05f, -1, 0, 0}}},
        {"k2713HandlerPoints",
         [](bool) { return k2713HandlerPoints(); },
         {{-5.75f, 0, -2.65f, -1, 0, 0}, {5.75f, 0, -2.65f, 1, 0, 0}}},
        {"k3811HandlerPoints",
         [](bool) { return k3811HandlerPoints(); },
         {{-5.75f, -1.9f, 0.05f, 1, 0, 0}, {5.75f, -1.9f, 0.05f, -1, 0, 0}}},
        {"miniQuillonHandlerPoints",
         [](bool) { return miniQuillonHandlerPoints(); },
         {{-5.79f, 1.39f, 0.03f, 1, 0, 0}, {5.79f, 1.39f, 0.03f, -1, 0, 0}}},
    };
    // These sets share the height 0.8 and the z of 4.3 and differ just in w, so the table holds w
    // and fourAlong fills in the rest.
    const struct {
        const char* what;
        Mesh* (*build)(bool);
        float w;
    } quillons[] = {
        {"quillonHandlerPoints0", quillonHandlerPoints0, 5.65f},
        {"quillonHandlerPoints1", quillonHandlerPoints1, 5.69f},
        {"quillonHandlerPoints2", quillonHandlerPoints2, 5.7f},
        {"quillonHandlerPoints3", quillonHandlerPoints3, 5.85f},
        {"quillonSelfHandlerPoints0", quillonSelfHandlerPoints0, 5.15f},
        {"quillonSelfHandlerPoints1", quillonSelfHandlerPoints1, 5.33f},
        {"quillonSelfHandlerPoints2", quillonSelfHandlerPoints2, 5.38f},
        {"quillonSelfHandlerPoints3", quillonSelfHandlerPoints3, 5.68f},
    };
    for (const auto& q : quillons)
        sets.push_back({q.what, q.build, fourAlong(q.w, 0.8f, 4.3f, false), true});

    for (const PointSet& set : sets)
        for (bool distalizer : {false, true}) {
            if (distalizer && !set.takesDistalizer) continue;
            SCOPED_TRACE(std::string(set.what) + (distalizer ? " (distalizer)" : ""));
            MeshPtr m(set.build(distalizer));
            ASSERT_TRUE(m);
            EXPECT_TRUE(m->faces.empty());
            // Both sizes are fatal checks, because the loops below index vertices and normals by
            // the position in the expected list.
            ASSERT_EQ(m->vertices.size(), set.expected.size());
            ASSERT_EQ(m->normals.size(), set.expected.size());
            std::vector<std::array<float, 6>> want = set.expected;
            if (distalizer) {
                // The listed turned result: about (-4.30, 0.8, w) facing -z, (4.30, 0.8, w) facing +z,
                // (-4.30, 0.8, -w) facing +z and (4.30, 0.8, -w) facing -z.
                const float w = set.expected[1][0];
                // The order is not that of the stored set. Turning the stored second point, (w,
                // 0.8, 4.3) facing -x, gives (-4.3, 0.8, w) facing -z, which is listed first here.
                // In terms of stored positions counted from zero, the turned list runs 1, 3, 0, 2,
                // so a point keeps its place and direction but not its index.
                want = {{-4.3f, 0.8f, w, 0, 0, -1},
                        {4.3f, 0.8f, w, 0, 0, 1},
                        {-4.3f, 0.8f, -w, 0, 0, 1},
                        {4.3f, 0.8f, -w, 0, 0, -1}};
                EXPECT_LT(dist(dpoint(m->getFrameAxisX()), dpoint(kC, 0, kS)), 1e-7);
            } else {
                EXPECT_EQ(m->getFrameAxisX(), point(1, 0, 0));
            }
            // Zero demands the very float that is listed. For the turned sets the largest trace is
            // about 5.85 * 3.67e-6 = 2.1e-5, which stays within 1e-4.
            const double tolerance = distalizer ? 1e-4 : 0;  // components of order 1e-5 from the turn
            for (std::size_t i = 0; i < want.size(); ++i)
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(m->vertices[i][k], want[i][k], tolerance) << "point " << i << " axis " << k;
                    EXPECT_NEAR(m->normals[i][k], want[i][3 + k], tolerance)
                        << "direction " << i << " axis " << k;
                }
            // The stored directions survive a request for normals.
            const std::vector<point> stored = m->normals;
            // With no faces, the directions could not be worked out again from a surface, so any
            // replacement here would lose them.
            m->need_normals(false);
            EXPECT_EQ(m->normals, stored);
        }
}

using Record = std::array<float, 6>;

// Expectations for one builder of clearance boxes. A record holds the centre in its first three
// numbers and the half extents in the last three.
struct BoxList {
    const char* what;
    // Takes the arm radius and the distalizer flag; the adapters in the test bring builders with
    // fewer arguments to this form.
    std::function<std::vector<ClearanceBox>(float, bool)> build;
    std::function<std::vector<Record>(float)> expected;  // the listed records for an arm radius r
    bool takesDistalizer = false;
};

// Each family of parts has a lambda that takes the numbers in which its variants differ and
// returns the expected records as a function of the arm radius. Every list is then checked for two
// radii and, where it exists, for the turn. Box centres move with the turn while half extents do
// not.
TEST(ExpanderPoints, EveryClearanceBoxIsAsListedForBothArmRadiiAndTheTurn) {
    // The inner lambda copies a, b and c, as it is called long after this one has returned. Just
    // the third box grows with the radius, in y and z but not in x.
    const auto k2720 = [](float a, float b, float c) {
        return [=](float r) {
            return std::vector<Record>{
                {0, 0.725f, 0, a, 2.32f, 3}, {0, 0, 0, b, 1, 2.9f}, {0, 2.35f, 0, c, r + 0.7f, r + 3.2f}};
        };
    };
    const auto k2721 = [](float b) {
        return [=](float r) {
            return std::vector<Record>{{0, 0.725f, 0, 5.25f, 2.32f, 3.3f},
                                       {0, 0, 0, b, 1, 2.9f},
                                       {0, 2.35f, 0, 3.9f, r + 0.7f, r + 3.5f}};
        };
    };
    // Here the third box grows in x and y and keeps its z, unlike the K2720 boxes, which grow in y
    // and z.
    const auto k2710 = [](float b) {
        return [=](float r) {
            return std::vector<Record>{
                {0, 0, 0, 4.75f, 2, 5.5f}, {0, 0, 0, b, 1, 3.25f}, {0, 0.5f, 0, r + 4.95f, r + 0.91f, 5}};
        };
    };
    const auto k2710D = [](float b) {
        return [=](float r) {
            return std::vector<Record>{
                {0, 0, 0, 4.75f, 2, 5.5f}, {0, 0, 0, b, 1, 3.25f}, {0, 0.8f, 0, r + 5, r + 0.9f, 5.25f}};
        };
    };
    // e shifts the second box along x. It is the one centre the turn visibly moves, as the others
    // lie on the y axis; for the quillonSelf rows e is 0 and nothing moves.
    const auto quillon = [](float a, float e, float b, float c) {
        return [=](float r) {
            return std::vector<Record>{
                {0, 0, 0, a, 2, 5.5f}, {e, 0, 0, b, 1, 3.25f}, {0, 0.8f, 0, r + c, r + 0.75f, 5.225f}};
        };
    };
    const auto k2711 = [](float b, float c) {
        return [=](float r) {
            return std::vector<Record>{{0, 0, 1.23f, 1.1f, 1.75f, 1.75f},
                                       {0, -0.15f, 0.05f, 5.1f, 2, 2.5f},
                                       {0, 0, 0.05f, b, 1, 2.125f},
                                       {0, 1.71f, 0.05f, r + c, r + 1, 1}};
        };
    };
    // Differs from k2711 in the sign of the second box's y offset and in the last box, which lies
    // below the middle, at y = -2.10492, instead of above it.
    const auto k3811 = [](float b) {
        return [=](float r) {
            return std::vector<Record>{
                {0, 0, 1.23f, 1.1f, 1.75f, 1.75f},
                {0, 0.15f, 0.05f, 5.1f, 2, 2.5f},
                {0, 0, 0.05f, b, 1, 2.125f},
                {-3.50475e-5f, -2.10492f, 0.034065f, r + 5.65f, r + 1.16794f, 1.682495f}};
        };
    };
    // The radius is ignored. The third box sits on the +x side alone, and in each row u is w -
    // 0.75, so with its half extent of 0.75 it ends flush with the first box: 4.95 + 0.75 = 5.7.
    const auto k2730 = [](float w, float u) {
        return [=](float) {
            return std::vector<Record>{
                {0, 0, 0, w, 3, 3}, {0, -1.6f, 0, w, 2.95f, 4.5f}, {u, 2.5f, 0, 0.75f, 1.11f, 3.4f}};
        };
    };
    const auto corvida = [](float a, float b, float c) {
        return [=](float) {
            return std::vector<Record>{
                {0, 0, 0, a, 0.75f, 2}, {0, 0, 0, b, 1.4f, 3.56f}, {0, 0.8f, 0, c, 2.25f, 3}};
        };
    };
    using R = std::vector<ClearanceBox> (*)(float);
    using RD = std::vector<ClearanceBox> (*)(float, bool);
    using N = std::vector<ClearanceBox> (*)();
    // Drops the distalizer flag, so a row using it must leave takesDistalizer false; otherwise the
    // test would expect turned centres from an unturned result.
    const auto byRadius = [](R f) { return [f](float r, bool) { return f(r); }; };
    const auto fixed = [](N f) { return [f](float, bool) { return f(); }; };
    std::vector<BoxList> lists = {
        {"k2720ModelParams0", byRadius(k2720ModelParams0), k2720(5.25f, 6, 3.9f)},
        {"k2720ModelParams1", byRadius(k2720ModelParams1), k2720(5.25f, 7.25f, 3.9f)},
        {"k2720ModelParams2", byRadius(k2720ModelParams2), k2720(5.25f, 8.25f, 3.9f)},
        {"k2720ModelParams3", byRadius(k2720ModelParams3), k2720(5.65f, 6, 4.3f)},
        {"k2720ModelParams4", byRadius(k2720ModelParams4), k2720(5.65f, 7.25f, 4.3f)},
        {"k2720ModelParams5", byRadius(k2720ModelParams5), k2720(5.65f, 8.25f, 4.3f)},
        {"k2721ModelParams0", byRadius(k2721ModelParams0), k2721(6)},
        {"k2721ModelParams1", byRadius(k2721ModelParams1), k2721(7.25f)},
        {"k2721ModelParams2", byRadius(k2721ModelParams2), k2721(8.25f)},
        {"k2710ModelParams0", byRadius(k2710ModelParams0), k2710(6.25f)},
        {"k2710ModelParams1", byRadius(k2710ModelParams1), k2710(7)},
        {"k2710ModelParams2", byRadius(k2710ModelParams2), k2710(8)},
        {"k2710ModelParams3", byRadius(k2710ModelParams3), k2710(9)},
        {"k2710DModelParams0", byRadius(k2710DModelParams0), k2710D(6.25f)},
        {"k2710DModelParams1", byRadius(k2710DModelParams1), k2710D(7)},
        {"k2710DModelParams2", byRadius(k2710DModelParams2), k2710D(8)},
        {"k2710DModelParams3", byRadius(k2710DModelParams3), k2710D(9)},
        {"quillonModelParams0", RD(quillonModelParams0), quillon(5.25f, -0.5f, 6.25f, 5.65f), true},
        {"quillonModelParams1", RD(quillonModelParams1), quillon(5.3f, -0.615f, 6.25f, 5.7f), true},
        {"quillonModelParams2", RD(quillonModelParams2), quillon(5.3f, -0.65f, 8, 5.7f), true},
        {"quillonModelParams3", RD(quillonModelParams3), quillon(5.45f, -0.8f, 8, 5.85f), true},
        {"quillonSelfModelParams0", RD(quillonSelfModelParams0), quillon(4.75f, 0, 5.65f, 5.15f), true},
        {"quillonSelfModelParams1", RD(quillonSelfModelParams1), quillon(4.925f, 0, 5.65f, 5.325f), true},
        {"quillonSelfModelParams2", RD(quillonSelfModelParams2), quillon(4.975f, 0, 7.5f, 5.38f), true},
        {"quillonSelfModelParams3", RD(quillonSelfModelParams3), quillon(5.275f, 0, 7.5f, 5.675f), true},
        {"k2730ModelParams0", fixed(k2730ModelParams0), k2730(5.7f, 4.95f)},
        {"k2730ModelParams1", fixed(k2730ModelParams1), k2730(6.7f, 5.95f)},
        {"k2730ModelParams2", fixed(k2730ModelParams2), k2730(7.7f, 6.95f)},
        {"k2730ModelParams3", fixed(k2730ModelParams3), k2730(6.2f, 5.45f)},
        {"k2730ModelParams4", fixed(k2730ModelParams4), k2730(7.2f, 6.45f)},
        {"k2730ModelParams5", fixed(k2730ModelParams5), k2730(8.2f, 7.45f)},
        {"k2711ModelParams0", byRadius(k2711ModelParams0), k2711(5.1f, 5.35f)},
        {"k2711ModelParams1", byRadius(k2711ModelParams1), k2711(8, 5.3f)},
        {"k2713ModelParams", byRadius(k2713ModelParams),
         [](float r) {
             return std::vector<Record>{{0, 0, 0.5f, 5.2f, 1.5f, 3.5f},
                                        {0, 0, 2.34f, 1.1f, 1.75f, 1.75f},
                                        {0, 0, 1.13f, 6.25f, 1, 2.125f},
                                        {0, 0, -2.5f, r + 5.75f, r + 2, 1.27f}};
         }},
        {"k3811ModelParams0", byRadius(k3811ModelParams0), k3811(6.25f)},
        {"k3811ModelParams1", byRadius(k3811ModelParams1), k3811(8)},
        {"k3811ModelParams2", byRadius(k3811ModelParams2), k3811(9)},
        {"corvidaModelParams0", fixed(corvidaModelParams0), corvida(6.5f, 0.93f, 4.92f)},
        {"corvidaModelParams1", fixed(corvidaModelParams1), corvida(8, 1.2f, 5.2f)},
        {"miniQuillonModelParams", fixed(miniQuillonModelParams),
         [](float) {
             return std::vector<Record>{{0, 0, 0, 6.2f, 2.19f, 4.45f}};
         }},
    };
    // Guards against a row lost from the list, which the loop below could not notice.
    ASSERT_EQ(lists.size(), 40u);
    // Radius 0 checks the constant part of each extent and 1.5 checks which extents grow with the
    // radius and by how much.
    for (const BoxList& list : lists)
        for (float r : {0.0f, 1.5f})
            for (bool distalizer : {false, true}) {
                if (distalizer && !list.takesDistalizer) continue;
                SCOPED_TRACE(std::string(list.what) + " armRadius " + std::to_string(r) +
                             (distalizer ? " (distalizer)" : ""));
                const std::vector<ClearanceBox> boxes = list.build(r, distalizer);
                const std::vector<Record> want = list.expected(r);
                ASSERT_EQ(boxes.size(), want.size());
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    const ClearanceBox& b = boxes[i];
                    dpoint centre(want[i][0], want[i][1], want[i][2]);
                    // The expected records are written for the stored orientation, so the centre
                    // is turned here by the test's own rotation.
                    if (distalizer) centre = turned(centre);
                    // Tight enough to see the trace of the literal angle: a centre at x = -0.615
                    // turns to an x of about 2.26e-6, not 0, and the tolerance is 1e-7.
                    EXPECT_NEAR(b.centreX, centre[0], 1e-7) << "record " << i;
                    EXPECT_NEAR(b.centreY, centre[1], 1e-7) << "record " << i;
                    EXPECT_NEAR(b.centreZ, centre[2], 1e-7) << "record " << i;
                    // The half extents are measured along the body's axes: the turn leaves them.
                    EXPECT_EQ(b.halfX, want[i][3]) << "record " << i;
                    // Exact, since both the expected sums, such as r + 0.7f, and the stored
                    // extents are floats. A builder that adds the radius in another order or
                    // precision could fail here by one rounding step.
                    EXPECT_EQ(b.halfY, want[i][4]) << "record " << i;
                    EXPECT_EQ(b.halfZ, want[i][5]) << "record " << i;
                }
            }

    // The stated cases.
    const std::vector<ClearanceBox> thin = k2720ModelParams0(0), thick = k2720ModelParams0(1.5f);
    // The third box written out for both radii: 0.7 + 1.5 = 2.2 and 3.2 + 1.5 = 4.7, while x stays
    // at 3.9. These literals do not pass through the lambdas above, so they check those as well.
    const float thinHalf[3] = {3.9f, 0.7f, 3.2f}, thickHalf[3] = {3.9f, 2.2f, 4.7f};
    for (const auto& [boxes, half] : {std::pair{&thin, thinHalf}, std::pair{&thick, thickHalf}}) {
        EXPECT_NEAR((*boxes)[2].halfX, half[0], 1e-6);
        EXPECT_NEAR((*boxes)[2].halfY, half[1], 1e-6);
        EXPECT_NEAR((*boxes)[2].halfZ, half[2], 1e-6);
        // The first two boxes must not depend on the radius, so their x half extents are compared
        // with those of the thin case.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ((*boxes)[std::size_t(i)].halfX, thin[std::size_t(i)].halfX);
    }
    const std::vector<ClearanceBox> q = quillonModelParams1(1.5f, true);
    // kC * -0.615 is about 2.26e-6, so the shift along x leaves this trace in x and moves to z
    // almost whole.
    EXPECT_NEAR(q[1].centreX, 2.26e-6, 0.01e-6);
    EXPECT_EQ(q[1].centreY, 0.0f);
    EXPECT_NEAR(q[1].centreZ, -0.615, 1e-6);
    // A centre at the origin, or a height on the turn axis, comes through the turn without any
    // rounding, hence the exact comparisons.
    EXPECT_EQ(q[0].centreX, 0.0f);
    EXPECT_EQ(q[2].centreY, 0.8f);
}

// The box is open: a point counts as inside when its offset along each body axis is strictly
// smaller than the half extent. This box covers x from 0.5 to 1.5, y from 1 to 3 and z from 1 to
// 5, values a float holds exactly, so the points on its faces really test the limit.
TEST(ExpanderPoints, APointOnABoxFaceIsOutside) {
    const ClearanceBox box{1, 2, 3, 0.5f, 1, 2};
    const point x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const struct {
        point p;
        bool inside;
    } cases[] = {
        {{1, 2, 3}, true},  {{1.49f, 2.99f, 4.99f}, true}, {{1.5f, 2, 3}, false},  {{1, 3, 3}, false},
        {{1, 2, 1}, false}, {{0.5f, 2, 3}, false},         {{1, 2, 5.01f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insideClearanceBox(box, c.p, x, y, z), c.inside)
            << c.p[0] << " " << c.p[1] << " " << c.p[2];
    // With the body turned the box's half extents run along the turned axes.
    const point tx(0, 0, 1), tz(-1, 0, 0);
    // The offset (-1.9, 0, 0.4) measures 0.4 along tx and 1.9 along tz, within the half extents
    // 0.5 and 2.
    EXPECT_TRUE(insideClearanceBox(box, point(1 - 1.9f, 2, 3 + 0.4f), tx, y, tz));
    // The offset (0.4, 0, 1.9) would be inside the unturned box, but measured along tx it is 1.9,
    // beyond 0.5. This shows that the given axes are used and not the world's.
    EXPECT_FALSE(insideClearanceBox(box, point(1 + 0.4f, 2, 3 + 1.9f), tx, y, tz));
}

}  // namespace
