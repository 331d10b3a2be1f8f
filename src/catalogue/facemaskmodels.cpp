/*
 * Makes the face mask meshes from the stored tables: each public function names its table, and
 * build() passes it on with a copy rule. The rule is Plain except for the front support and the
 * front shape, whose z values are changed while copying.
 */
#include "catalogue/facemaskmodels.h"

#include "catalogue/tables.h"
#include "catalogue_tables.h"

using catalogue::hasCounts;
using catalogue::TableRef;
using meshkernel::Mesh;
namespace tables = catalogue_tables;

namespace {

// Vertex and face counts are checked at compile time, so a regenerated table of another size stops
// the build. A closed surface without through holes has 2 V - 4 faces: 400 vertices give 796.
static_assert(hasCounts(tables::faceMaskBar, 400, 796));
static_assert(hasCounts(tables::faceMaskBarOuter, 3509, 7010));
static_assert(hasCounts(tables::faceMaskFrontConnector, 1782, 3568));
static_assert(hasCounts(tables::faceMaskFrontSupport, 632, 1236));
static_assert(hasCounts(tables::faceMaskFrontShape, 2620, 5000));
static_assert(hasCounts(tables::faceMaskChinConnector, 1467, 2934));
static_assert(hasCounts(tables::faceMaskChinSupport, 896, 1729));
static_assert(hasCounts(tables::faceMaskChinShape, 2598, 4971));
static_assert(hasCounts(tables::faceMaskChinHolder, 3278, 6470));
static_assert(hasCounts(tables::faceMaskFrontSensor, 5243, 10482));
static_assert(hasCounts(tables::faceMaskFrontHolder, 894, 1784));

Mesh* build(const TableRef& table, TableCopy rule = TableCopy::Plain) {
    return catalogue::meshFromTableBy(rule, table);
}

}  // namespace

Mesh* faceMaskBarMesh() {
    return build(tables::faceMaskBar);
}

Mesh* faceMaskBarOuterMesh() {
    return build(tables::faceMaskBarOuter);
}

Mesh* faceMaskFrontConnectorMesh() {
    return build(tables::faceMaskFrontConnector);
}

Mesh* faceMaskFrontSupportMesh() {
    // The shift of 5 takes the stored z range -10.9 .. 7.3 to -5.9 .. 12.3.
    return build(tables::faceMaskFrontSupport, TableCopy::ShiftedZ);
}

Mesh* faceMaskFrontShapeMesh() {
    return build(tables::faceMaskFrontShape, TableCopy::FlattenedZ);
}

Mesh* faceMaskChinConnectorMesh() {
    return build(tables::faceMaskChinConnector);
}

Mesh* faceMaskChinSupportMesh() {
    return build(tables::faceMaskChinSupport);
}

Mesh* faceMaskChinShapeMesh() {
    // Plain is enough here because this table already stores z = -6, unlike the front shape's.
    return build(tables::faceMaskChinShape);
}

Mesh* faceMaskChinHolderMesh() {
    return build(tables::faceMaskChinHolder);
}

Mesh* faceMaskFrontSensorMesh() {
    return build(tables::faceMaskFrontSensor);
}

Mesh* faceMaskFrontHolderMesh() {
    return build(tables::faceMaskFrontHolder);
}
