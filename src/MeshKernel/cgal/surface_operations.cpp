// The operations on the corefined surfaces themselves rather than on solids: the first operand's
// surface cut by the second operand's volume, and both surfaces split along their intersection curves
// and joined there.
#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Side_of_triangle_mesh.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "MeshKernel/cgal/surface_mesh.h"

namespace corkkit {

namespace PMP = CGAL::Polygon_mesh_processing;
namespace params = CGAL::parameters;
using SideOfMesh = CGAL::Side_of_triangle_mesh<SurfaceMesh, Kernel>;
using FaceTree = SideOfMesh::AABB_tree;

namespace {

// The first operand's surface split along the second's and sorted into the pieces inside and outside
// the second's volume. A piece never crosses the intersection curves, so one point of it decides its
// side; the point is the centroid of a face clearly away from the second surface, because a rounded
// centroid next to that surface may land on the wrong side of it. A piece with no such face lies on
// the second surface (coplanar faces) and counts as inside, as for a closed clipping volume.
bool cutByVolume(bool keepInside, const CorkMeshRecord& first, const CorkMeshRecord& second,
                 CorkMeshRecord& result) {
    SurfaceMesh a, b;
    if (!loadOperands(first, Operand::Surface, second, Operand::Volume, a, b)) return false;
    if (b.number_of_faces() == 0) {
        // Nothing lies inside an empty volume.
        if (!keepInside) appendFaces(a, everyFace, result);
        return true;
    }
    auto onCurve = a.add_property_map<EdgeIndex, bool>("e:on_curve", false).first;
    PMP::corefine(a, b, params::edge_is_constrained_map(onCurve), params::do_not_modify(true));
    auto pieceOf = a.add_property_map<FaceIndex, std::size_t>("f:piece", 0).first;
    const std::size_t pieces =
        PMP::connected_components(a, pieceOf, params::edge_is_constrained_map(onCurve));

    FaceTree tree(faces(b).first, faces(b).second, b);
    tree.accelerate_distance_queries();
    const SideOfMesh sideOf(tree);
    const CGAL::Bbox_3 box = PMP::bbox(b);
    const double diagonal =
        std::sqrt(CGAL::square(box.xmax() - box.xmin()) + CGAL::square(box.ymax() - box.ymin()) +
                  CGAL::square(box.zmax() - box.zmin()));
    const double clear2 = CGAL::square(1e-9 * diagonal);
    enum : signed char { Unknown = -1, Outside = 0, Inside = 1 };
    std::vector<signed char> side(pieces, Unknown);
    for (FaceIndex f : a.faces()) {
        signed char& s = side[pieceOf[f]];
        if (s != Unknown) continue;
        const auto c = corners(a, f);
        const Point centroid = CGAL::centroid(a.point(c[0]), a.point(c[1]), a.point(c[2]));
        if (!(tree.squared_distance(centroid) > clear2)) continue;
        s = sideOf(centroid) == CGAL::ON_UNBOUNDED_SIDE ? Outside : Inside;
    }
    const signed char keep = keepInside ? Inside : Outside;
    const auto kept = [&](FaceIndex f) { return (side[pieceOf[f]] == Outside ? Outside : Inside) == keep; };
    appendFaces(a, kept, result);
    sortRecord(result, result.triangleCount, {});
    return true;
}

// One flag per vertex: whether an edge of an intersection curve ends there.
std::vector<bool> curveVertices(const SurfaceMesh& mesh,
                                const SurfaceMesh::Property_map<EdgeIndex, bool>& onCurve) {
    std::vector<bool> flag(mesh.num_vertices(), false);
    for (EdgeIndex e : mesh.edges())
        if (onCurve[e]) {
            flag[mesh.vertex(e, 0).idx()] = true;
            flag[mesh.vertex(e, 1).idx()] = true;
        }
    return flag;
}

// Appends every face of one operand: first those with a corner off the curves, turned to start at
// it, then those lying wholly on curve vertices.
void appendResolved(const SurfaceMesh& mesh, const std::vector<bool>& onCurve,
                    std::vector<std::uint32_t>& slot, CorkMeshRecord& record) {
    for (int pass = 0; pass < 2; ++pass)
        for (FaceIndex f : mesh.faces()) {
            auto c = corners(mesh, f);
            std::size_t k = 0;
            while (k < 3 && onCurve[c[k].idx()])
                ++k;
            if ((k < 3) != (pass == 0)) continue;
            std::rotate(c.begin(), c.begin() + std::ptrdiff_t(k % 3), c.end());
            appendTriangle(mesh, c, slot, record);
        }
}

}  // namespace

bool corkCutIntersection(const CorkMeshRecord& a, const CorkMeshRecord& b, CorkMeshRecord& r) {
    return cutByVolume(true, a, b, r);
}
bool corkCutDifference(const CorkMeshRecord& a, const CorkMeshRecord& b, CorkMeshRecord& r) {
    return cutByVolume(false, a, b, r);
}

bool kitResolveIntersections(const CorkMeshRecord& first, const CorkMeshRecord& second,
                             CorkMeshRecord& result) {
    SurfaceMesh a, b;
    if (!loadOperands(first, Operand::Surface, second, Operand::Surface, a, b)) return false;
    auto curveA = a.add_property_map<EdgeIndex, bool>("e:on_curve", false).first;
    auto curveB = b.add_property_map<EdgeIndex, bool>("e:on_curve", false).first;
    PMP::corefine(a, b, params::edge_is_constrained_map(curveA), params::edge_is_constrained_map(curveB));
    const std::vector<bool> onCurveA = curveVertices(a, curveA), onCurveB = curveVertices(b, curveB);

    std::vector<std::uint32_t> slotA(a.num_vertices(), kNoSlot), slotB(b.num_vertices(), kNoSlot);
    appendResolved(a, onCurveA, slotA, result);
    const std::uint32_t facesOfA = result.triangleCount;
    // Corefinement puts the very same point into both meshes wherever their surfaces meet, so B's curve
    // vertices find A's by exact position: each curve edge then joins both operands' faces.
    std::map<Point, std::uint32_t> curvePoint;
    for (VertexIndex v : a.vertices())
        if (onCurveA[v.idx()] && slotA[v.idx()] != kNoSlot) curvePoint.emplace(a.point(v), slotA[v.idx()]);
    for (VertexIndex v : b.vertices()) {
        if (!onCurveB[v.idx()]) continue;
        const auto it = curvePoint.find(b.point(v));
        if (it != curvePoint.end()) slotB[v.idx()] = it->second;
    }
    appendResolved(b, onCurveB, slotB, result);
    // The sorted record keeps what the fallback reads from this order: A's faces before B's, and a face
    // with a corner off the curves starting at one.
    std::vector<bool> offCurve(result.vertexCount, false);
    for (VertexIndex v : a.vertices())
        if (slotA[v.idx()] != kNoSlot) offCurve[slotA[v.idx()]] = !onCurveA[v.idx()];
    for (VertexIndex v : b.vertices())
        if (slotB[v.idx()] != kNoSlot && !onCurveB[v.idx()]) offCurve[slotB[v.idx()]] = true;
    sortRecord(result, facesOfA, offCurve);
    return true;
}

}  // namespace corkkit
