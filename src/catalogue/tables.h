// Where a built-in model's table pair lies in the tables the build links into the program.
//
//   TableRef               offsets (in floats and in 32-bit ints) of one vertex table and one face table
//                          inside the linked data, with the counts the generator made them to
//   tableVertices(t)       the first float of t's vertex table (x, y, z per vertex)
//   tableFaces(t)          the first int of t's face table (three zero-based indices per face)
//   meshFromTable(t, m)    meshFromTables over t's pair and counts, mirroring z when m is set
//   meshFromTableBy(r, t)  meshFromTablesBy over t's pair and counts with the copy rule r
//   hasCounts(t, v, f)     whether the generator made t with v vertices and f faces (for static_assert)
//
// The data are generated approximations, not the maker's models: the generated header
// catalogue_tables.h (catalogue_generator) defines one TableRef per model and its manifest lists them.
// The data are read-only for the whole run, so any thread may read them at any time.
#pragma once

#include <cstdint>

#include "MeshKernel/Mesh.h"
#include "catalogue/meshfactory.h"

namespace catalogue {

struct TableRef {
    std::uint32_t vertexOffset;
    std::int32_t vertexCount;
    std::uint32_t faceOffset;
    std::int32_t faceCount;
};

constexpr bool hasCounts(const TableRef& table, int vertices, int faces) {
    return table.vertexCount == vertices && table.faceCount == faces;
}

const float* tableVertices(const TableRef& table);
const std::int32_t* tableFaces(const TableRef& table);
meshkernel::Mesh* meshFromTable(const TableRef& table, bool mirror);
meshkernel::Mesh* meshFromTableBy(TableCopy rule, const TableRef& table);

}  // namespace catalogue
