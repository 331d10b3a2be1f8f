/*
 * Picks one stored table for a tooth key and a variant, decides whether it is mirrored, and has
 * build() make the mesh. The key is checked before its single characters are read, and the variant
 * is reduced to a shape group that indexes a short list of tables or chooses between two. The
 * asserts at the top tie the tables to the counts other code relies on, so a regenerated table of
 * another size stops the build instead of shifting vertex numbers at run time.
 */
#include "catalogue/distalizermodels.h"

#include "catalogue/tables.h"
#include "catalogue_tables.h"

using catalogue::hasCounts;
using catalogue::TableRef;
using meshkernel::Mesh;
using meshkernel::point;
namespace tables = catalogue_tables;

namespace {

// The counts the distalizer and the project reader rely on; the generator must have met them.
static_assert(hasCounts(tables::ddAttachmentGroup0, 1364, 2607));
static_assert(hasCounts(tables::ddAttachmentGroup1, 799, 1468));
static_assert(hasCounts(tables::ddAttachmentGroup2, 2101, 4178));
static_assert(hasCounts(tables::ddAttachmentMolar, 1500, 2992));
static_assert(hasCounts(tables::ddAttachmentMolarOffset, 1148, 2288));
static_assert(hasCounts(tables::ddAttachmentBaseGroup0, 85, 121));
static_assert(hasCounts(tables::ddAttachmentBaseGroup1, 52, 70));
static_assert(hasCounts(tables::ddAttachmentBaseGroup2, 143, 214));
static_assert(hasCounts(tables::ddAttachmentBaseMolar, 181, 259));
static_assert(hasCounts(tables::ddJigGroups01, 585, 1166) && hasCounts(tables::ddJigGroup2, 585, 1166));
static_assert(hasCounts(tables::jigMolar16, 695, 1386) && hasCounts(tables::jigMolar26, 825, 1646));
static_assert(hasCounts(tables::ddCutMolar16, 8, 12) && hasCounts(tables::ddCutMolar26, 8, 12));
static_assert(hasCounts(tables::ddCutGroups01, 389, 746) && hasCounts(tables::ddCutGroup2, 389, 746));
// Only the vertex counts are pinned for these four; a change in their face counts would pass.
static_assert(tables::ddCutExtensionShapeSide1.vertexCount == 895 &&
              tables::ddCutExtensionShapeOther.vertexCount == 859 &&
              tables::ddCutExtensionPlainSide1.vertexCount == 760 &&
              tables::ddCutExtensionPlainOther.vertexCount == 771);
static_assert(hasCounts(tables::ddMolarTube, 249, 494));
static_assert(hasCounts(tables::ddConnectorSmall, 942, 1878) &&
              hasCounts(tables::ddConnectorLarge, 1122, 2240));

// Variants three apart share a group: 1 and 4 give 1, 2 and 5 give 2. Everything else, negative
// variants included, falls to 0, so the result can index a list of three without a further check.
int shapeGroup(int variant) {
    if (variant == 1 || variant == 4) return 1;
    if (variant == 2 || variant == 5) return 2;
    return 0;
}

// Must come before a read of tooth[1], which is out of bounds for an empty key; the callers rely
// on && or an early return for that order.
bool twoCharacters(const std::string& tooth) {
    return tooth.size() == 2;
}

// "11" .. "15" and "21" .. "25": the teeth with front attachments; mirrored on the upper right.
bool frontTooth(const std::string& tooth) {
    return twoCharacters(tooth) && (tooth[0] == '1' || tooth[0] == '2') && tooth[1] >= '1' && tooth[1] <= '5';
}

bool firstMolar(const std::string& tooth) {
    return tooth == "16" || tooth == "26";
}

Mesh* build(const TableRef& table, bool mirror) {
    return catalogue::meshFromTable(table, mirror);
}

}  // namespace

Mesh* ddAttachmentMesh(std::string tooth, int variant) {
    // The molars are taken out first because frontTooth() refuses a 6 in second place and would
    // end in null.
    if (firstMolar(tooth))
        return build(variant <= 2 ? tables::ddAttachmentMolar : tables::ddAttachmentMolarOffset,
                     tooth == "16");
    if (!frontTooth(tooth)) return nullptr;
    static constexpr const TableRef* byGroup[3] = {&tables::ddAttachmentGroup0, &tables::ddAttachmentGroup1,
                                                   &tables::ddAttachmentGroup2};
    return build(*byGroup[shapeGroup(variant)], tooth[0] == '1');
}

Mesh* ddAttachmentBaseMesh(std::string tooth, int variant) {
    if (firstMolar(tooth)) return build(tables::ddAttachmentBaseMolar, tooth == "16");
    if (!frontTooth(tooth)) return nullptr;
    static constexpr const TableRef* byGroup[3] = {
        &tables::ddAttachmentBaseGroup0, &tables::ddAttachmentBaseGroup1, &tables::ddAttachmentBaseGroup2};
    return build(*byGroup[shapeGroup(variant)], tooth[0] == '1');
}

Mesh* ddJigMesh(std::string tooth, int variant) {
    if (!twoCharacters(tooth) || tooth[1] == '6') return nullptr;
    // Only the length and the 6 are tested, so a key such as "35" also gets a model, unmirrored.
    return build(shapeGroup(variant) == 2 ? tables::ddJigGroup2 : tables::ddJigGroups01, tooth[0] == '1');
}

Mesh* ddMolarJigMesh(std::string tooth) {
    if (!twoCharacters(tooth) || tooth[1] != '6') return nullptr;
    // Each side has a table of its own, already in place, hence no mirroring even for "16".
    if (tooth[0] == '1') return build(tables::jigMolar16, false);
    if (tooth[0] == '2') return build(tables::jigMolar26, false);
    return nullptr;
}

Mesh* ddCutMesh(std::string tooth, int variant) {
    if (!twoCharacters(tooth)) return nullptr;
    if (tooth[1] == '6') {
        if (tooth[0] == '1') return build(tables::ddCutMolar16, false);
        if (tooth[0] == '2') return build(tables::ddCutMolar26, false);
        return nullptr;
    }
    return build(shapeGroup(variant) == 2 ? tables::ddCutGroup2 : tables::ddCutGroups01, tooth[0] == '1');
}

Mesh* ddCutExtensionMesh(std::string tooth, bool shapeFlag, int side) {
    if (!twoCharacters(tooth)) return nullptr;
    const TableRef& table =
        shapeFlag ? (side == 1 ? tables::ddCutExtensionShapeSide1 : tables::ddCutExtensionShapeOther)
                  : (side == 1 ? tables::ddCutExtensionPlainSide1 : tables::ddCutExtensionPlainOther);
    return build(table, tooth[0] == '1');
}

Mesh* ddMolarTubeMesh(std::string tooth) {
    if (!firstMolar(tooth)) return nullptr;
    return build(tables::ddMolarTube, tooth == "16");
}

// The key only decides the mirroring: any string but "16", even an empty one, gives the stored
// connector.
Mesh* ddConnectorMesh(std::string tooth, int type) {
    const bool small = type == 2 || type == 5;
    return build(small ? tables::ddConnectorSmall : tables::ddConnectorLarge, tooth == "16");
}

point ddBaseReference(std::string) {
    return point(0, 1, 0);
}

// Variant 5 lies past the array, but the fallback of 4 is also the entry of variant 2, which
// shares its group. Variants 3 and 4 repeat 0 and 1 for the same reason.
int ddGuidePointCount(int variant) {
    static constexpr int byVariant[5] = {37, 40, 4, 37, 40};
    return variant >= 0 && variant < 5 ? byVariant[variant] : 4;
}
