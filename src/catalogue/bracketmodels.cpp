/*
 * Turns a tooth key into a slot number and builds the mesh stored at that slot of one table list.
 * The public functions differ only in the list or the system index they hand to the two shared
 * helpers, so key handling and the answer for an unknown key live in one place.
 */
#include "catalogue/bracketmodels.h"

#include <cmath>
#include <numbers>

#include "catalogue/tables.h"
#include "catalogue/toothkeys.h"
#include "catalogue_tables.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

using TableList = catalogue::TableRef[catalogue::kToothSlots];

Mesh* byTooth(const TableList& tables, const std::string& tooth) {
    // A negative slot marks an unknown key and must be caught here, before it is used as an index.
    const int slot = catalogue::toothSlot(tooth);
    return slot < 0 ? nullptr : catalogue::meshFromTable(tables[slot], false);
}

point baseReference(int system, const std::string& tooth) {
    const int slot = catalogue::toothSlot(tooth);
    if (slot < 0) return point(0, 0, 0);
    // The angle runs from +y towards +x: 0 degrees gives (0, 1, 0), 90 degrees gives (1, 0, 0) up
    // to rounding.
    const double a = catalogue::kBaseAngleDegrees[system][slot] * std::numbers::pi / 180.0;
    return point(float(std::sin(a)), float(std::cos(a)), 0.0f);
}

}  // namespace

Mesh* bracketMeshSystem0(std::string tooth) {
    return byTooth(catalogue_tables::kBracketSystem0, tooth);
}

Mesh* bracketMeshSystem1(std::string tooth) {
    return byTooth(catalogue_tables::kBracketSystem1, tooth);
}

Mesh* bracketBaseMeshSystem0(std::string tooth) {
    return byTooth(catalogue_tables::kBracketBaseSystem0, tooth);
}

Mesh* bracketBaseMeshSystem1(std::string tooth) {
    return byTooth(catalogue_tables::kBracketBaseSystem1, tooth);
}

Mesh* jigMeshSystem0(std::string tooth) {
    return byTooth(catalogue_tables::kJigSystem0, tooth);
}

Mesh* jigMeshSystem1(std::string tooth) {
    return byTooth(catalogue_tables::kJigSystem1, tooth);
}

Mesh* cutMeshSystem0(std::string tooth, bool full) {
    return byTooth(full ? catalogue_tables::kCutSystem0 : catalogue_tables::kBlockSystem0, tooth);
}

Mesh* cutMeshSystem1(std::string tooth, bool full) {
    return byTooth(full ? catalogue_tables::kCutSystem1 : catalogue_tables::kBlockSystem1, tooth);
}

point bracketBaseReferenceSystem0(std::string tooth) {
    return baseReference(0, tooth);
}

point bracketBaseReferenceSystem1(std::string tooth) {
    return baseReference(1, tooth);
}
