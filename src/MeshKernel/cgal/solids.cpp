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
    SurfaceMesh a, b, out;
    if (!loadOperands(first, Operand::Volume, second, Operand::Volume, a, b)) return false;
    bool manifold = false;
    switch (op) {
        case Solid::Union:
            manifold = PMP::corefine_and_compute_union(a, b, out);
            break;
        case Solid::Intersection:
            manifold = PMP::corefine_and_compute_intersection(a, b, out);
            break;
        case Solid::Difference:
            manifold = PMP::corefine_and_compute_difference(a, b, out);
            break;
    }
    if (!manifold) {
        error_printf("Mesh boolean: the result would not be a manifold surface\n");
        return false;
    }
    appendFaces(out, everyFace, result);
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
