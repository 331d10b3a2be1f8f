// Union, intersection and difference of two closed solids: CGAL's corefinement booleans.
#include <CGAL/Polygon_mesh_processing/corefinement.h>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cgal/surface_mesh.h"

namespace corkkit {

using meshkernel::error_printf;
namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

enum class Solid { Union, Intersection, Difference };

bool solidBoolean(Solid op, const CorkMeshRecord& first, const CorkMeshRecord& second,
                  CorkMeshRecord& result) {
    SurfaceMesh a, b;
    if (!loadOperands(first, Operand::Volume, second, Operand::Volume, a, b)) return false;
    // The result is written into the first operand, which spares copying the faces of it that stay
    // (most of a large body cut by small pieces). Only the numbering of the result differs from a fresh
    // mesh's, and the sort below removes that.
    bool manifold = false;
    switch (op) {
        case Solid::Union:
            manifold = PMP::corefine_and_compute_union(a, b, a);
            break;
        case Solid::Intersection:
            manifold = PMP::corefine_and_compute_intersection(a, b, a);
            break;
        case Solid::Difference:
            manifold = PMP::corefine_and_compute_difference(a, b, a);
            break;
    }
    if (!manifold) {
        error_printf("Mesh boolean: the result would not be a manifold surface\n");
        return false;
    }
    appendFaces(a, everyFace, result);
    sortRecord(result, result.triangleCount, {});
    return true;
}

}  // namespace

bool kitUnion(const CorkMeshRecord& a, const CorkMeshRecord& b, CorkMeshRecord& r) {
    return solidBoolean(Solid::Union, a, b, r);
}
bool kitIntersection(const CorkMeshRecord& a, const CorkMeshRecord& b, CorkMeshRecord& r) {
    return solidBoolean(Solid::Intersection, a, b, r);
}
bool kitDifference(const CorkMeshRecord& a, const CorkMeshRecord& b, CorkMeshRecord& r) {
    return solidBoolean(Solid::Difference, a, b, r);
}

}  // namespace corkkit
