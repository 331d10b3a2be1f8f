/*
 * Copies raw vertex and index tables into newly allocated meshes that the caller owns. The
 * builders share one table check, so a refused table costs an error line and no allocation. The
 * two builders with a mirror flag only choose a copy rule and hand over to the rule-driven one,
 * which changes the vertices, corrects the winding and computes normals last. The point-set
 * builders skip faces and that computation; the quarter turn changes a finished mesh in place.
 */
#include "catalogue/meshfactory.h"

#include <bit>

#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/filter.h"

// The tables are read in place as floats and ints: their little-endian layout is the host's.
static_assert(std::endian::native == std::endian::little, "the model tables are little-endian");

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// Counts come from constants, but the routines are public: a count that no table could have, or an index
// that would send the normal computation outside the vertices, is refused before anything is allocated.
bool usableTables(const char* who, const float* vertices, int vertexCount, const std::int32_t* faces,
                  int faceCount) {
    if (vertexCount < 0 || faceCount < 0) {
        meshkernel::error_printf("%s: negative count (%d vertices, %d faces)\n", who, vertexCount, faceCount);
        return false;
    }
    // A null table passes when its count is 0; the point-set builders rely on this, handing over
    // no face table with a face count of 0.
    if ((vertexCount > 0 && !vertices) || (faceCount > 0 && !faces)) {
        meshkernel::error_printf("%s: no table for %d vertices and %d faces\n", who, vertexCount, faceCount);
        return false;
    }
    // The index has 64 bits because three times a face count above 715,827,882 no longer fits in a
    // 32-bit int. Entry 7 belongs to face 7 / 3 = 2, the number the message gives.
    for (std::int64_t i = 0; i < std::int64_t(faceCount) * 3; ++i)
        if (faces[i] < 0 || faces[i] >= vertexCount) {
            meshkernel::error_printf("%s: face %lld names vertex %d of %d\n", who, (long long)(i / 3),
                                     int(faces[i]), vertexCount);
            return false;
        }
    return true;
}

}  // namespace

Mesh* meshFromTablesBy(TableCopy rule, const float* vertices, int vertexCount, const std::int32_t* faces,
                       int faceCount) {
    if (!usableTables("meshFromTables", vertices, vertexCount, faces, faceCount)) return nullptr;
    auto* mesh = new Mesh;
    mesh->vertices.resize(std::size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        // p is a copy, so the rules below leave the table untouched. Vertex 2 starts at float 6.
        point p(vertices + 3 * std::size_t(i));
        switch (rule) {
            case TableCopy::Plain:
                break;
            case TableCopy::MirrorZ:
                p[2] = -p[2];
                break;
            case TableCopy::MirrorY:
                p[1] = -p[1];
                break;
            case TableCopy::MirrorX:
                p[0] = -p[0];
                break;
            case TableCopy::ShiftedZ:
                p[2] += 5.0f;
                break;
            case TableCopy::FlattenedZ:
                p[2] = -6.0f;
                break;
        }
        mesh->vertices[std::size_t(i)] = p;
    }
    // A reflection turns the winding over; swapping two indices turns it back, so normals stay outward.
    int swapA = 0, swapB = 0;
    // Face (0, 1, 2) becomes (2, 1, 0) here and (0, 2, 1) under MirrorY. The other rules leave
    // both positions at 0, so the swap in the loop exchanges an entry with itself.
    if (rule == TableCopy::MirrorZ || rule == TableCopy::MirrorX) swapA = 0, swapB = 2;
    if (rule == TableCopy::MirrorY) swapA = 1, swapB = 2;
    mesh->faces.resize(std::size_t(faceCount));
    for (int j = 0; j < faceCount; ++j) {
        const std::int32_t* f = faces + 3 * std::size_t(j);
        Mesh::Face face(f[0], f[1], f[2]);
        std::swap(face[swapA], face[swapB]);
        mesh->faces[std::size_t(j)] = face;
    }
    // Must follow both loops: the normals depend on the final positions and winding.
    mesh->need_normals(false);
    return mesh;
}

Mesh* meshFromTables(const float* vertices, int vertexCount, const std::int32_t* faces, int faceCount,
                     bool mirror) {
    return meshFromTablesBy(mirror ? TableCopy::MirrorZ : TableCopy::Plain, vertices, vertexCount, faces,
                            faceCount);
}

Mesh* templateMeshFromTables(const float* vertices, int vertexCount, const std::int32_t* faces, int faceCount,
                             bool mirror) {
    return meshFromTablesBy(mirror ? TableCopy::MirrorY : TableCopy::Plain, vertices, vertexCount, faces,
                            faceCount);
}

Mesh* pointSetFromTable(const float* vertices, int count) {
    if (!usableTables("pointSetFromTable", vertices, count, nullptr, 0)) return nullptr;
    auto* mesh = new Mesh;
    mesh->vertices.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        mesh->vertices[std::size_t(i)] = point(vertices + 3 * std::size_t(i));
    return mesh;
}

Mesh* pointSetWithDirections(const float* points, const float* directions, int count) {
    if (!usableTables("pointSetWithDirections", points, count, nullptr, 0) ||
        !usableTables("pointSetWithDirections", directions, count, nullptr, 0))
        return nullptr;
    // Both tables have passed the check by now, so this cannot return null, and a bad direction
    // table is refused before there is a mesh to leak.
    Mesh* mesh = pointSetFromTable(points, count);
    mesh->normals.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        mesh->normals[std::size_t(i)] = point(directions + 3 * std::size_t(i));
    return mesh;
}

void quarterTurnAboutZ(Mesh* mesh) {
    if (!mesh) return;
    meshkernel::xform turn;
    // The entries not set here keep their identity values, so z is unchanged: (2, 5, 1) goes to
    // (-5, 2, 1).
    turn(0, 0) = 0, turn(0, 1) = -1;
    turn(1, 0) = 1, turn(1, 1) = 0;
    meshkernel::apply_xform(mesh, turn, false, true);
}
