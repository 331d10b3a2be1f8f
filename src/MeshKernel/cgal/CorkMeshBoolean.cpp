/*
 * Holds two operand meshes as flat float and index arrays, hands them to a corkkit operation and
 * converts the outcome to points and triangles. An operand is sized by allocateMesh before its
 * vertices and triangles are set, since the setters check against those counts. Each operation
 * goes through run, which turns exceptions from the kit into an error line and false, and tidies
 * the result with collapseRoundedEdges before copying it out.
 */
#include "MeshKernel/cgal/CorkMeshBoolean.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cgal/cork_kit.h"

using corkkit::operandName;
using meshkernel::error_printf;

void CorkMeshBoolean::allocateMesh(bool first, unsigned vertexCount, unsigned triangleCount) {
    CorkMeshRecord& r = record(first);
    r.vertexCount = vertexCount;
    r.triangleCount = triangleCount;
    // Zero filling discards an operand loaded earlier; a triangle that is not set afterwards stays
    // (0, 0, 0).
    r.vertices.assign(3 * std::size_t(vertexCount), 0.0f);
    r.triangles.assign(3 * std::size_t(triangleCount), 0u);
}

void CorkMeshBoolean::setVertex(bool first, int i, float x, float y, float z) {
    CorkMeshRecord& r = record(first);
    if (i < 0 || std::uint32_t(i) >= r.vertexCount) {
        error_printf("Mesh boolean: vertex %d is outside the %s operand\n", i, operandName(first));
        return;
    }
    float* p = &r.vertices[3 * std::size_t(i)];
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void CorkMeshBoolean::setTriangle(bool first, int i, int a, int b, int c) {
    CorkMeshRecord& r = record(first);
    if (i < 0 || std::uint32_t(i) >= r.triangleCount) {
        error_printf("Mesh boolean: triangle %d is outside the %s operand\n", i, operandName(first));
        return;
    }
    // A negative index becomes a huge one, which the operations refuse.
    std::uint32_t* t = &r.triangles[3 * std::size_t(i)];
    t[0] = std::uint32_t(a);
    t[1] = std::uint32_t(b);
    t[2] = std::uint32_t(c);
}

// Merges the two ends of every triangle edge whose float coordinates are identical, using a
// union-find over the vertices, then compacts both arrays. Triangle indices must be below
// vertexCount, because they index root and vertices unchecked.
void collapseRoundedEdges(CorkMeshRecord& record) {
    const std::size_t n = record.vertexCount;
    std::vector<std::uint32_t> root(n);
    std::iota(root.begin(), root.end(), 0u);
    const auto find = [&](std::uint32_t v) {
        // Each step points v at its grandparent, which halves the path and keeps later lookups
        // short.
        while (root[v] != v)
            v = root[v] = root[root[v]];
        return v;
    };
    const auto same = [&](std::uint32_t a, std::uint32_t b) {
        // The comparison is bitwise: 0.0 and -0.0 count as different positions.
        return std::memcmp(&record.vertices[3 * std::size_t(a)], &record.vertices[3 * std::size_t(b)],
                           3 * sizeof(float)) == 0;
    };
    bool collapsed = false;
    for (std::size_t t = 0; t < record.triangleCount; ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = record.triangles[3 * t + k], b = record.triangles[3 * t + (k + 1) % 3];
            // Only vertices joined by an edge are candidates. Two coincident vertices without a
            // common edge stay separate, so surfaces that merely touch at a point are not welded.
            if (a == b || !same(a, b)) continue;
            const std::uint32_t ra = find(a), rb = find(b);
            if (ra == rb) continue;
            // The smaller index becomes the root, so a group is represented by its lowest vertex
            // whatever the order of merging: edges 7-9 and 4-9 leave 4 as root of all three.
            root[std::max(ra, rb)] = std::min(ra, rb);
            collapsed = true;
        }
    // Without a merge the record stays exactly as it came, including any unused vertices.
    if (!collapsed) return;
    // The first vertex of each collapsed edge stands for it; triangles left with a repeated corner go,
    // and so do the vertices no triangle uses any more. Both keep their order.
    std::vector<std::uint32_t> triangles;
    triangles.reserve(record.triangles.size());
    std::vector<bool> used(n, false);
    for (std::size_t t = 0; t < record.triangleCount; ++t) {
        std::uint32_t c[3];
        for (std::size_t k = 0; k < 3; ++k)
            c[k] = find(record.triangles[3 * t + k]);
        // After 5 is merged into 2, triangle (2, 5, 8) reads (2, 2, 8) and is dropped.
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;
        for (const std::uint32_t v : c) {
            used[v] = true;
            triangles.push_back(v);
        }
    }
    std::vector<std::uint32_t> slot(n, 0);
    std::vector<float> vertices;
    vertices.reserve(record.vertices.size());
    std::uint32_t count = 0;
    for (std::size_t v = 0; v < n; ++v) {
        if (!used[v]) continue;
        // Slots close the gaps: with vertices 0, 2 and 3 in use they become 0, 1 and 2. An unused
        // vertex keeps slot 0, which is never looked up because the remaining triangles name used
        // vertices only.
        slot[v] = count++;
        vertices.insert(vertices.end(), record.vertices.begin() + std::ptrdiff_t(3 * v),
                        record.vertices.begin() + std::ptrdiff_t(3 * v + 3));
    }
    for (std::uint32_t& v : triangles)
        v = slot[v];
    record.vertices.swap(vertices);
    record.triangles.swap(triangles);
    record.vertexCount = count;
    record.triangleCount = std::uint32_t(record.triangles.size() / 3);
}

bool CorkMeshBoolean::run(Entry entry, std::vector<meshkernel::point>& vertices,
                          std::vector<Triangle>& triangles) const {
    // Clearing first means a failed operation leaves both outputs empty rather than holding an
    // earlier result.
    vertices.clear();
    triangles.clear();
    CorkMeshRecord result;
    bool ok = false;
    try {
        ok = entry(first_, second_, result);
    } catch (const std::exception& e) {
        error_printf("Mesh boolean: CGAL failed: %s\n", e.what());
    } catch (...) {
        error_printf("Mesh boolean: CGAL failed\n");
    }
    // A result is taken only on success; whatever a failing entry had written to it is discarded.
    // Success may still give no triangles, so callers must go by the return value, not by empty
    // outputs.
    if (ok) {
        collapseRoundedEdges(result);
        copyResult(result, vertices, triangles);
    }
    return ok;
}

void CorkMeshBoolean::copyResult(const CorkMeshRecord& result, std::vector<meshkernel::point>& vertices,
                                 std::vector<Triangle>& triangles) {
    // The counts, not the array lengths, govern the copy, so collapseRoundedEdges has to update
    // them along with the arrays.
    vertices.resize(result.vertexCount);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] =
            meshkernel::point(result.vertices[3 * i], result.vertices[3 * i + 1], result.vertices[3 * i + 2]);
    triangles.resize(result.triangleCount);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        triangles[t] = Triangle(int(result.triangles[3 * t]), int(result.triangles[3 * t + 1]),
                                int(result.triangles[3 * t + 2]));
}

bool CorkMeshBoolean::computeUnion(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::kitUnion, v, t);
}
bool CorkMeshBoolean::computeIntersection(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::kitIntersection, v, t);
}
bool CorkMeshBoolean::computeDifference(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::kitDifference, v, t);
}
bool CorkMeshBoolean::computeCutIntersection(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::corkCutIntersection, v, t);
}
bool CorkMeshBoolean::computeCutDifference(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::corkCutDifference, v, t);
}
// Takes the same path through run as the booleans, so the split surfaces get their collapsed edges
// removed too.
bool CorkMeshBoolean::resolveIntersections(std::vector<meshkernel::point>& v, std::vector<Triangle>& t) {
    return run(corkkit::kitResolveIntersections, v, t);
}
