/*
 * Builds the small fixed meshes from linked tables and revolves the ring from a computed profile.
 * The tube and its cut block pass through one helper that copies the table by a rule and then
 * turns the result; the tag block and the glyphs are copied as stored. Compile-time checks tie the
 * tables to the counts expected here, so a generator change that alters one of those counts stops
 * the build.
 */
#include "catalogue/ringsglyphs.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "catalogue/tables.h"
#include "catalogue_tables.h"

using catalogue::hasCounts;
using catalogue::TableRef;
using meshkernel::Mesh;
using meshkernel::point;
namespace tables = catalogue_tables;

namespace {

// For a closed triangle mesh, vertices minus half the faces gives 2 per piece, less 2 per
// through-hole: 7352 - 7352 = 0 for the tube with its hole, 249 - 247 = 2 for the cut block, 24 -
// 20 = 4 for the two-piece tag block.
static_assert(hasCounts(tables::tube, 7352, 14704));
static_assert(hasCounts(tables::tubeCut, 249, 494));
static_assert(hasCounts(tables::barTagBase, 24, 40));
static_assert(hasCounts(tables::hookTemplate, 12, 0));

// Glyphs by character: 33 .. 125 in order, then U+2122 and U+26A0.
constexpr char16_t kFirstGlyph = 33, kLastGlyph = 125;
// 125 - 33 + 1 + 2 = 95 entries: 0 to 92 for the consecutive codes, 93 for U+2122 and 94 for
// U+26A0.
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1 + 2;
static_assert(std::size(tables::kGlyphTables) == kGlyphCount);
static_assert(hasCounts(tables::kGlyphTables['.' - kFirstGlyph], 32, 60));
static_assert(hasCounts(tables::kGlyphTables['!' - kFirstGlyph], 40, 72));
static_assert(hasCounts(tables::kGlyphTables['0' - kFirstGlyph], 66, 132));
static_assert(hasCounts(tables::kGlyphTables['A' - kFirstGlyph], 22, 44));
static_assert(hasCounts(tables::kGlyphTables['g' - kFirstGlyph], 92, 184));
static_assert(hasCounts(tables::kGlyphTables['@' - kFirstGlyph], 168, 336));
static_assert(hasCounts(tables::kGlyphTables[kGlyphCount - 2], 96, 192));
static_assert(hasCounts(tables::kGlyphTables[kGlyphCount - 1], 46, 84));
static_assert(hasCounts(tables::kGlyphTables['{' - kFirstGlyph], 16, 28));

// The rule acts before the turn. A stored (1, 2, 3) becomes (-2, 1, 3) when plain, but (2, 1, 3)
// with MirrorY, which is why the left tube mirrors the right one across x = 0.
Mesh* turned(TableCopy rule, const TableRef& table) {
    Mesh* mesh = catalogue::meshFromTableBy(rule, table);
    quarterTurnAboutZ(mesh);
    return mesh;
}

}  // namespace

Mesh* tubeMeshRight() {
    return turned(TableCopy::Plain, tables::tube);
}

Mesh* tubeMeshLeft() {
    return turned(TableCopy::MirrorY, tables::tube);
}

Mesh* tubeCutMesh() {
    return turned(TableCopy::Plain, tables::tubeCut);
}

Mesh* tubeCutMeshMirrored() {
    return turned(TableCopy::MirrorY, tables::tubeCut);
}

Mesh* barTagBaseMesh() {
    return catalogue::meshFromTableBy(TableCopy::Plain, tables::barTagBase);
}

Mesh* hookTemplatePoints() {
    return pointSetFromTable(catalogue::tableVertices(tables::hookTemplate),
                             tables::hookTemplate.vertexCount);
}

Mesh* makeRingMesh(float radiusA, float radiusB, int segments) {
    // The profile runs counter-clockwise in the x-z plane only with A inside B; the other order would
    // come out inside-out, so the radii are taken in order.
    const float a = std::min(radiusA, radiusB), b = std::max(radiusA, radiusB), m = (a + b) / 2;
    // The first point is repeated last to close the profile. Radii 3 and 2 give a = 2, b = 3 and m
    // = 2.5.
    const std::vector<point> profile = {{b, 0, -0.5f}, {b, 0, 0},     {b, 0, 0.5f},
                                        {m, 0, 0.5f},  {a, 0, 0.5f},  {a, 0, 0},
                                        {a, 0, -0.5f}, {m, 0, -0.5f}, {b, 0, -0.5f}};
    Mesh* ring = meshkernel::MeshGenerator().revolve(segments, profile);
    if (ring) ring->need_normals(false);
    return ring;
}

Mesh* characterMesh(char16_t code) {
    int index = -1;
    // "A" is code 65 and so takes entry 32.
    if (code >= kFirstGlyph && code <= kLastGlyph) index = code - kFirstGlyph;
    if (code == u'\u2122') index = kGlyphCount - 2;
    if (code == u'\u26A0') index = kGlyphCount - 1;
    if (index < 0) return nullptr;
    // A copy, so the offset can be replaced without touching the shared table; the counts and
    // faces remain those of "{".
    TableRef table = tables::kGlyphTables[index];
    // "{" is drawn on the vertices of "[".
    if (code == u'{') table.vertexOffset = tables::kGlyphTables['[' - kFirstGlyph].vertexOffset;
    return catalogue::meshFromTableBy(TableCopy::Plain, table);
}
