/*
 * Builds the expander parts from stored tables, one function for each part. Most parts are copied
 * as stored through plain(); the quillon parts can be given a quarter turn on request through
 * turned(), and the mini quillon parts are stored for the left and mirrored for the right through
 * sided(). Before any of that, a compile-time pass compares the tables with the expected sizes.
 * The functions share no changing state and need no order of calls, but parts meant to fit
 * together must be asked for with the same flag.
 */
#include "catalogue/expandermodels.h"

#include <cmath>

#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "catalogue/meshfactory.h"
#include "catalogue/tables.h"
#include "catalogue_tables.h"

using catalogue::TableRef;
using meshkernel::Mesh;
namespace tables = catalogue_tables;

namespace {

// The counts the positioner and the handler points are laid out for; the generator must have met them.
struct Counts {
    // Held by value, so a table must itself be a compile-time constant to stand in the list below.
    TableRef table;
    // The expected sizes, kept apart from the counts the table carries so that the two can
    // disagree and be caught.
    int vertices, faces;
};
// The order of the rows does not matter, but a table without a row is not checked. When a table is
// regenerated with another size, first see that the code which uses its vertex numbers still fits,
// and only then change the row.
constexpr Counts kCounts[] = {
    {tables::k2720ModelMesh0, 3861, 7734},
    {tables::k2720ModelMesh1, 6686, 13384},
    {tables::k2720ModelMesh2, 9098, 18208},
    {tables::k2720ModelMesh3, 1251, 2514},
    {tables::k2720ModelMesh4, 2378, 4768},
    {tables::k2720ModelMesh5, 3269, 6550},
    {tables::k2720ConnectorRight, 842, 1680},
    {tables::k2720ConnectorLeft, 754, 1504},
    {tables::k2720ConnectorsMesh3, 1596, 3184},
    {tables::k2721ModelMesh0, 1650, 3312},
    {tables::k2721ModelMesh1, 2555, 5122},
    {tables::k2721ModelMesh2, 3332, 6676},
    {tables::k2721ConnectorsMesh, 2232, 4456},
    {tables::k2710ModelMesh0, 2726, 5448},
    {tables::k2710ModelMesh1, 3486, 6968},
    {tables::k2710ModelMesh2, 4397, 8790},
    {tables::k2710ModelMesh3, 4793, 9582},
    {tables::k2710ConnectorsMesh, 1288, 2560},
    {tables::k2710DModelMesh0, 7991, 15978},
    {tables::k2710DModelMesh1, 5295, 10586},
    {tables::k2710DModelMesh2, 9020, 18036},
    {tables::k2710DModelMesh3, 19544, 39084},
    {tables::k2710DConnectorsMesh, 9681, 19346},
    {tables::quillonModelMesh0, 1615, 3230},
    {tables::quillonModelMesh1, 1615, 3230},
    {tables::quillonModelMesh2, 1348, 2696},
    {tables::quillonModelMesh3, 1348, 2696},
    {tables::quillonConnectorsMesh0, 2511, 5006},
    {tables::quillonConnectorsMesh1, 2511, 5006},
    {tables::quillonConnectorsMesh2, 2511, 5006},
    {tables::quillonConnectorsMesh3, 2511, 5006},
    {tables::quillonSelfModelMesh0, 2340, 4688},
    {tables::quillonSelfModelMesh1, 2610, 5232},
    {tables::quillonSelfModelMesh2, 2252, 4516},
    {tables::quillonSelfModelMesh3, 2252, 4516},
    {tables::quillonSelfConnectorsMesh0, 2511, 5006},
    {tables::quillonSelfConnectorsMesh1, 2511, 5006},
    {tables::quillonSelfConnectorsMesh2, 2511, 5006},
    {tables::quillonSelfConnectorsMesh3, 2511, 5006},
    {tables::k2730ModelMesh0, 1711, 3418},
    {tables::k2730ModelMesh1, 1584, 3164},
    {tables::k2730ModelMesh2, 1622, 3240},
    {tables::k2730ModelMesh3, 4438, 8872},
    {tables::k2730ModelMesh4, 4219, 8434},
    {tables::k2730ModelMesh5, 4486, 8968},
    {tables::k2730ConnectorsMesh0, 4560, 9116},
    {tables::k2730ConnectorsMesh1, 4301, 8598},
    {tables::k2730ConnectorsMesh2, 4610, 9216},
    {tables::k2730ConnectorsMesh3, 19128, 38252},
    {tables::k2730ConnectorsMesh4, 18360, 36716},
    {tables::k2730ConnectorsMesh5, 19219, 38434},
    {tables::k2711ModelMesh0, 6313, 12626},
    {tables::k2711ModelMesh1, 13963, 27926},
    {tables::k2711ConnectorsMesh, 12916, 25824},
    {tables::k2713ModelMesh0, 1405, 2814},
    {tables::k2713ModelMesh1, 13801, 27606},
    {tables::k2713ConnectorsMesh, 21790, 43572},
    {tables::k3811ModelMesh0, 6249, 12502},
    {tables::k3811ModelMesh1, 13939, 27882},
    {tables::k3811ModelMesh2, 17923, 35850},
    {tables::k3811ConnectorsMesh, 12916, 25824},
    {tables::corvidaModelMesh0, 6002, 12000},
    {tables::corvidaModelMesh1, 8435, 16866},
    {tables::corvidaConnectorsMesh0, 11560, 23112},
    {tables::corvidaConnectorsMesh1, 11560, 23112},
    {tables::miniQuillonModelMesh, 5309, 10614},
    {tables::miniQuillonConnectorsMesh, 3004, 6000},
    {tables::miniQuillonSupportsMesh, 490, 976},
};
// Compares row by row and stops at the first mismatch. It answers only yes or no, so a failed
// assert does not name the table; the rows have to be compared with the generated counts to find
// it.
constexpr bool allCounted() {
    for (const Counts& c : kCounts)
        if (c.table.vertexCount != c.vertices || c.table.faceCount != c.faces) return false;
    return true;
}
static_assert(allCounted());
// Equal offsets mean both connectors read the same stored faces, so an edit to the faces of one
// changes the other. Their vertices must therefore keep the same numbering, even where the
// positions differ.
static_assert(tables::corvidaConnectorsMesh0.faceOffset == tables::corvidaConnectorsMesh1.faceOffset,
              "the two Corvida connectors share one face table");

Mesh* plain(const TableRef& table) {
    return catalogue::meshFromTable(table, false);
}

// The turn is applied to the new mesh in place, after it is built, so the table keeps its frame
// and a later call with distalizer false still gets the part as stored.
Mesh* turned(const TableRef& table, bool distalizer) {
    Mesh* mesh = plain(table);
    if (distalizer) meshkernel::apply_xform(mesh, expanderQuarterTurn(), true, true);
    return mesh;
}

// Goes to the mesh factory directly because the mirror flag of meshFromTable() negates z, while
// these parts are mirrored in x. The table holds the left part, so left copies it plainly and
// right is the derived one.
Mesh* sided(const TableRef& table, bool left) {
    return meshFromTablesBy(left ? TableCopy::Plain : TableCopy::MirrorX, catalogue::tableVertices(table),
                            table.vertexCount, catalogue::tableFaces(table), table.faceCount);
}

}  // namespace

// A quarter turn about the y axis that takes +x to +z and +z to -x: the point (10, 0, 0) lands at
// about (-0.00004, 0, 10). turned() uses this same matrix, so code that must follow a turned part
// should take it from here rather than build an exact one.
meshkernel::xform expanderQuarterTurn() {
    // The literal angle, so that c is -3.67e-6 and not 0: placed parts must land where they always did.
    const double c = std::cos(1.5708), s = std::sin(1.5708);
    meshkernel::xform q;
    // Only the x and z entries are written; the y axis and the translation stay as a new xform has
    // them.
    q(0, 0) = c, q(0, 2) = -s;
    q(2, 0) = s, q(2, 2) = c;
    return q;
}

// Joins the right and the left connector into one mesh, the right one first. The tables add up to
// 842 + 754 = 1596 vertices and 1680 + 1504 = 3184 faces, the very counts of the ready-made
// k2720ConnectorsMesh3 table, so size alone does not tell the two meshes apart.
Mesh* k2720ConnectorsMesh0() {
    Mesh* joined = plain(tables::k2720ConnectorRight);
    meshkernel::appendMesh(joined, plain(tables::k2720ConnectorLeft), true);
    return joined;
}

// From here to corvidaConnectorsMesh1 each function returns the table of its own name, unturned
// and unmirrored. The tables:: prefix is needed, since the bare name would mean the function
// itself.
Mesh* k2720ModelMesh0() {
    return plain(tables::k2720ModelMesh0);
}
Mesh* k2720ModelMesh1() {
    return plain(tables::k2720ModelMesh1);
}
Mesh* k2720ModelMesh2() {
    return plain(tables::k2720ModelMesh2);
}
Mesh* k2720ModelMesh3() {
    return plain(tables::k2720ModelMesh3);
}
Mesh* k2720ModelMesh4() {
    return plain(tables::k2720ModelMesh4);
}
Mesh* k2720ModelMesh5() {
    return plain(tables::k2720ModelMesh5);
}
// This and the next function give singly the two halves that k2720ConnectorsMesh0 joins, for use
// where the sides are handled apart.
Mesh* k2720ConnectorRight() {
    return plain(tables::k2720ConnectorRight);
}
Mesh* k2720ConnectorLeft() {
    return plain(tables::k2720ConnectorLeft);
}
Mesh* k2720ConnectorsMesh3() {
    return plain(tables::k2720ConnectorsMesh3);
}
Mesh* k2721ModelMesh0() {
    return plain(tables::k2721ModelMesh0);
}
Mesh* k2721ModelMesh1() {
    return plain(tables::k2721ModelMesh1);
}
Mesh* k2721ModelMesh2() {
    return plain(tables::k2721ModelMesh2);
}
Mesh* k2721ConnectorsMesh() {
    return plain(tables::k2721ConnectorsMesh);
}
Mesh* k2710ModelMesh0() {
    return plain(tables::k2710ModelMesh0);
}
Mesh* k2710ModelMesh1() {
    return plain(tables::k2710ModelMesh1);
}
Mesh* k2710ModelMesh2() {
    return plain(tables::k2710ModelMesh2);
}
Mesh* k2710ModelMesh3() {
    return plain(tables::k2710ModelMesh3);
}
Mesh* k2710ConnectorsMesh() {
    return plain(tables::k2710ConnectorsMesh);
}
Mesh* k2710DModelMesh0() {
    return plain(tables::k2710DModelMesh0);
}
Mesh* k2710DModelMesh1() {
    return plain(tables::k2710DModelMesh1);
}
Mesh* k2710DModelMesh2() {
    return plain(tables::k2710DModelMesh2);
}
Mesh* k2710DModelMesh3() {
    return plain(tables::k2710DModelMesh3);
}
Mesh* k2710DConnectorsMesh() {
    return plain(tables::k2710DConnectorsMesh);
}
Mesh* k2730ModelMesh0() {
    return plain(tables::k2730ModelMesh0);
}
Mesh* k2730ModelMesh1() {
    return plain(tables::k2730ModelMesh1);
}
Mesh* k2730ModelMesh2() {
    return plain(tables::k2730ModelMesh2);
}
Mesh* k2730ModelMesh3() {
    return plain(tables::k2730ModelMesh3);
}
Mesh* k2730ModelMesh4() {
    return plain(tables::k2730ModelMesh4);
}
Mesh* k2730ModelMesh5() {
    return plain(tables::k2730ModelMesh5);
}
Mesh* k2730ConnectorsMesh0() {
    return plain(tables::k2730ConnectorsMesh0);
}
Mesh* k2730ConnectorsMesh1() {
    return plain(tables::k2730ConnectorsMesh1);
}
Mesh* k2730ConnectorsMesh2() {
    return plain(tables::k2730ConnectorsMesh2);
}
Mesh* k2730ConnectorsMesh3() {
    return plain(tables::k2730ConnectorsMesh3);
}
Mesh* k2730ConnectorsMesh4() {
    return plain(tables::k2730ConnectorsMesh4);
}
Mesh* k2730ConnectorsMesh5() {
    return plain(tables::k2730ConnectorsMesh5);
}
Mesh* k2711ModelMesh0() {
    return plain(tables::k2711ModelMesh0);
}
Mesh* k2711ModelMesh1() {
    return plain(tables::k2711ModelMesh1);
}
Mesh* k2711ConnectorsMesh() {
    return plain(tables::k2711ConnectorsMesh);
}
Mesh* k2713ModelMesh0() {
    return plain(tables::k2713ModelMesh0);
}
Mesh* k2713ModelMesh1() {
    return plain(tables::k2713ModelMesh1);
}
Mesh* k2713ConnectorsMesh() {
    return plain(tables::k2713ConnectorsMesh);
}
Mesh* k3811ModelMesh0() {
    return plain(tables::k3811ModelMesh0);
}
Mesh* k3811ModelMesh1() {
    return plain(tables::k3811ModelMesh1);
}
Mesh* k3811ModelMesh2() {
    return plain(tables::k3811ModelMesh2);
}
// This table has the same counts as that of k2711ConnectorsMesh, 12916 and 25824, so the size
// check would not notice if the two were exchanged.
Mesh* k3811ConnectorsMesh() {
    return plain(tables::k3811ConnectorsMesh);
}
Mesh* corvidaModelMesh0() {
    return plain(tables::corvidaModelMesh0);
}
Mesh* corvidaModelMesh1() {
    return plain(tables::corvidaModelMesh1);
}
Mesh* corvidaConnectorsMesh0() {
    return plain(tables::corvidaConnectorsMesh0);
}
Mesh* corvidaConnectorsMesh1() {
    return plain(tables::corvidaConnectorsMesh1);
}
// The models and connectors of this family are turned one by one, so a caller passes the same
// distalizer value for each part of an appliance; otherwise some parts stand a quarter turn away
// from the rest.
Mesh* quillonModelMesh0(bool distalizer) {
    return turned(tables::quillonModelMesh0, distalizer);
}
Mesh* quillonModelMesh1(bool distalizer) {
    return turned(tables::quillonModelMesh1, distalizer);
}
Mesh* quillonModelMesh2(bool distalizer) {
    return turned(tables::quillonModelMesh2, distalizer);
}
Mesh* quillonModelMesh3(bool distalizer) {
    return turned(tables::quillonModelMesh3, distalizer);
}
// The four connectors here and the four of the self family all have 2511 vertices and 5006 faces.
// The size check cannot tell them apart, so the name and number in each call must be matched by
// eye.
Mesh* quillonConnectorsMesh0(bool distalizer) {
    return turned(tables::quillonConnectorsMesh0, distalizer);
}
Mesh* quillonConnectorsMesh1(bool distalizer) {
    return turned(tables::quillonConnectorsMesh1, distalizer);
}
Mesh* quillonConnectorsMesh2(bool distalizer) {
    return turned(tables::quillonConnectorsMesh2, distalizer);
}
Mesh* quillonConnectorsMesh3(bool distalizer) {
    return turned(tables::quillonConnectorsMesh3, distalizer);
}
Mesh* quillonSelfModelMesh0(bool distalizer) {
    return turned(tables::quillonSelfModelMesh0, distalizer);
}
Mesh* quillonSelfModelMesh1(bool distalizer) {
    return turned(tables::quillonSelfModelMesh1, distalizer);
}
Mesh* quillonSelfModelMesh2(bool distalizer) {
    return turned(tables::quillonSelfModelMesh2, distalizer);
}
Mesh* quillonSelfModelMesh3(bool distalizer) {
    return turned(tables::quillonSelfModelMesh3, distalizer);
}
Mesh* quillonSelfConnectorsMesh0(bool distalizer) {
    return turned(tables::quillonSelfConnectorsMesh0, distalizer);
}
Mesh* quillonSelfConnectorsMesh1(bool distalizer) {
    return turned(tables::quillonSelfConnectorsMesh1, distalizer);
}
Mesh* quillonSelfConnectorsMesh2(bool distalizer) {
    return turned(tables::quillonSelfConnectorsMesh2, distalizer);
}
Mesh* quillonSelfConnectorsMesh3(bool distalizer) {
    return turned(tables::quillonSelfConnectorsMesh3, distalizer);
}
// Model, connectors and supports are mirrored separately, so all three need the same left value,
// or mirrored and unmirrored pieces are mixed in one appliance.
Mesh* miniQuillonModelMesh(bool left) {
    return sided(tables::miniQuillonModelMesh, left);
}
Mesh* miniQuillonConnectorsMesh(bool left) {
    return sided(tables::miniQuillonConnectorsMesh, left);
}
Mesh* miniQuillonSupportsMesh(bool left) {
    return sided(tables::miniQuillonSupportsMesh, left);
}
