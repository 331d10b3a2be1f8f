/*
 * Turns a table reference into pointers within the two linked data arrays and passes them, with
 * the reference's counts, to the mesh builders. Nothing is copied until a builder runs.
 */
#include "catalogue/tables.h"

#include "catalogue/meshfactory.h"

// Defined by the generated catalogue_blob.cpp: the generator's two table files, linked in as they are.
extern "C" {
__attribute__((visibility("hidden"))) extern const float tavro_catalogue_vertex_data[];
__attribute__((visibility("hidden"))) extern const std::int32_t tavro_catalogue_face_data[];
}

namespace catalogue {

// The offset counts floats, not bytes or vertices: offset 300 skips 100 vertices. No range check
// is made here.
const float* tableVertices(const TableRef& table) {
    return tavro_catalogue_vertex_data + table.vertexOffset;
}

const std::int32_t* tableFaces(const TableRef& table) {
    return tavro_catalogue_face_data + table.faceOffset;
}

meshkernel::Mesh* meshFromTable(const TableRef& table, bool mirror) {
    return meshFromTables(tableVertices(table), table.vertexCount, tableFaces(table), table.faceCount,
                          mirror);
}

meshkernel::Mesh* meshFromTableBy(TableCopy rule, const TableRef& table) {
    return meshFromTablesBy(rule, tableVertices(table), table.vertexCount, tableFaces(table),
                            table.faceCount);
}

}  // namespace catalogue
