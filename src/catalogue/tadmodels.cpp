/*
 * Builds each device part unmirrored from its linked table. The three templates also report a
 * reference point and normal, read from a fixed vertex of the finished mesh. Those vertex numbers
 * hold only for the tables they were chosen on, so the compile-time count checks and the builder's
 * habit of keeping table order both matter.
 */
#include "catalogue/tadmodels.h"

#include "catalogue/tables.h"
#include "catalogue_tables.h"

using catalogue::hasCounts;
using catalogue::TableRef;
using meshkernel::Mesh;
using meshkernel::point;
namespace tables = catalogue_tables;

namespace {

// The counts also bound the reference vertices used below: 4271 of 8535, 8139 of 8958 and 2485 of
// 5331. A regenerated table with equal counts but another vertex order would pass here and still
// move the references.
static_assert(hasCounts(tables::tadScrew, 29438, 58872));
static_assert(hasCounts(tables::tadHeadTemplate, 8535, 16932));
static_assert(hasCounts(tables::tadHolder, 13751, 27325));
static_assert(hasCounts(tables::scanBodyTemplate, 8958, 17552));
static_assert(hasCounts(tables::tadHolderPsm, 10502, 20917));
static_assert(hasCounts(tables::scanBodyTemplatePsm, 5331, 10546));
static_assert(hasCounts(tables::tadFastener, 3171, 6338));
static_assert(hasCounts(tables::tadAnalog, 1673, 3342));
static_assert(hasCounts(tables::tadAnalogHole, 790, 1576));
static_assert(hasCounts(tables::tadAnalogChannel, 840, 1676));

Mesh* build(const TableRef& table) {
    return catalogue::meshFromTable(table, false);
}

// The reference is read from the built mesh, its normal as computed from the faces.
Mesh* withReference(const TableRef& table, int vertex, point& referencePoint, point& referenceNormal) {
    Mesh* mesh = build(table);
    // Both outputs are copies, so they keep their values when the caller later moves or deletes
    // the mesh. The normal exists because the table builder computes normals before it returns.
    referencePoint = mesh->vertices[std::size_t(vertex)];
    referenceNormal = mesh->normals[std::size_t(vertex)];
    return mesh;
}

}  // namespace

Mesh* tadScrewMesh() {
    return build(tables::tadScrew);
}

Mesh* tadHeadTemplateMesh(point& referencePoint, point& referenceNormal) {
    return withReference(tables::tadHeadTemplate, 4271, referencePoint, referenceNormal);
}

Mesh* tadHolderMesh() {
    return build(tables::tadHolder);
}

Mesh* scanBodyTemplateMesh(point& referencePoint, point& referenceNormal) {
    return withReference(tables::scanBodyTemplate, 8139, referencePoint, referenceNormal);
}

Mesh* tadHolderMeshPsm() {
    return build(tables::tadHolderPsm);
}

Mesh* scanBodyTemplateMeshPsm(point& referencePoint, point& referenceNormal) {
    return withReference(tables::scanBodyTemplatePsm, 2485, referencePoint, referenceNormal);
}

Mesh* tadFastenerMesh() {
    return build(tables::tadFastener);
}

Mesh* tadAnalogMesh() {
    return build(tables::tadAnalog);
}

Mesh* tadAnalogHoleMesh() {
    return build(tables::tadAnalogHole);
}

Mesh* tadAnalogChannelMesh() {
    return build(tables::tadAnalogChannel);
}
