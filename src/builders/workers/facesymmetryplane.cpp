// The face scan's guessed mid-sagittal plane, its visible crop and the pool body that refines the plane on
// the crop and moves a copy of the face into the frame of the face-mask design.
#include "builders/workers/facesymmetryplane.h"

#include <easylogging++.h>

#include <algorithm>

#include "3DObjects/Object3D.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/specialtools.h"

using meshkernel::cross;
using meshkernel::point;

namespace {

// Below this length of e x v (the sine of the angle between the two) the picks give no plane.
constexpr float kMinGuessNormal = 1e-3f;
// The factor multiplies a full span but gives a half size, so the drawn plane reaches well past
// the face: spans of 140 and 180 give a half size of 216, which is 432 from edge to edge.
constexpr float kHalfSizeFactor = 1.2f;

// A zero vector yields the X axis instead of a division by zero, so callers always go on with a
// usable direction and test for degenerate input later, on a cross product.
point normalisedOrX(const point& p) {
    const float l = meshkernel::len(p);
    return l > 0.0f ? p / l : point(1, 0, 0);
}

}  // namespace

// With view (0, 0, 1) and F0 - F2 = (0, 50, 0), e is (0, 1, 0), the normal e x v is (1, 0, 0) and
// the in-plane axis v x n is (0, 1, 0). F[1] plays no part here; it only enters the centre in
// fillFaceSymmetryGuess.
FacePlaneGuess guessFacePlane(const std::array<point, 3>& F, const point& view) {
    FacePlaneGuess g;
    g.view = normalisedOrX(view);
    g.vertical = normalisedOrX(F[0] - F[2]);
    g.normal = cross(g.vertical, g.view);
    g.inPlane = cross(g.view, g.normal);
    g.valid = meshkernel::len(g.normal) >= kMinGuessNormal;
    return g;
}

void fillFaceSymmetryGuess(WorkerSymmetryPlane& record, const FacePlaneGuess& g,
                           const std::array<point, 3>& F) {
    PlaneData& plane = record.plane;
    // Starting from a fresh PlaneData drops whatever an earlier run refined, so the worker begins
    // from this guess alone.
    plane = PlaneData();
    plane.name = QStringLiteral("SymmPlane");
    plane.alpha = 0.1f;
    plane.centre = (F[0] + F[1] + F[2]) * (1.0f / 3.0f);
    plane.normal = g.normal;
    plane.axisX = g.view;
    plane.axisY = g.inPlane;
    // Without a model that has vertices both spans stay 0, and so does the plane's size.
    float spanN = 0.0f, spanM = 0.0f;
    if (record.model && record.model->mesh && !record.model->mesh->vertices.empty()) {
        float lo = 0, hi = 0;
        point a, b;
        record.model->getExtentAlongDirection(g.normal, lo, hi, a, b);
        spanN = hi - lo;
        record.model->getExtentAlongDirection(g.inPlane, lo, hi, a, b);
        spanM = hi - lo;
    }
    plane.size = kHalfSizeFactor * std::max(spanN, spanM);
    record.facePoints = F;
    record.viewVector = g.view;
}

std::unique_ptr<meshkernel::Mesh> visibleSurfaceCopy(const meshkernel::Mesh* mesh, const point& direction) {
    if (!mesh) return nullptr;
    // Positions, normals and faces only: the removal drops the connectivity anyway.
    auto crop = std::make_unique<meshkernel::Mesh>(mesh, false, false);
    meshkernel::keepVisibleFaces(crop.get(), mesh, direction);
    // Cutting away hidden faces can leave separate islands; only the largest patch goes on to the
    // refinement.
    meshkernel::keepLargestComponent(crop.get());
    return crop;
}

WorkerSymmetryPlane* faceSymmetryPlaneWorker(WorkerSymmetryPlane* record) {
    if (!record) return nullptr;
    // Clearing both outputs first means that an early return cannot leave the result of a previous
    // run in the record.
    record->result.reset();
    record->refined = false;
    const meshkernel::Mesh* mesh = record->model ? record->model->mesh : nullptr;
    if (!mesh || mesh->vertices.size() < kMinSymmetryVertices) {
        LOG(WARNING) << "Face symmetry plane: no model of at least " << kMinSymmetryVertices << " vertices";
        return record;
    }
    const point v = normalisedOrX(record->viewVector);
    PlaneData& plane = record->plane;

    const std::unique_ptr<meshkernel::Mesh> crop = visibleSurfaceCopy(mesh, v);
    if (crop->vertices.size() < kMinSymmetryVertices) {
        LOG(WARNING) << "Face symmetry plane: too little of the face is seen along the view; the guess stays";
    } else {
        // The refinement writes to local copies, and the plane takes them over only on success, so
        // a failed alignment cannot leave the guess half overwritten.
        point centre = plane.centre, normal = plane.normal, axisU = plane.axisX, axisV = plane.axisY;
        float halfSize = plane.size;
        record->refined =
            meshkernel::findSymmetryPlane(crop.get(), plane.centre, plane.normal, centre, normal, axisU,
                                          axisV, halfSize, record->smallestEigenvalue);
        if (record->refined) {
            plane.centre = centre;
            plane.normal = normal;
            plane.axisX = axisU;
            plane.axisY = axisV;
            plane.size = halfSize;
        } else {
            LOG(WARNING) << "Face symmetry plane: the mirror image could not be aligned; the guess stays";
        }
    }

    // The guessed normal is e x v and shorter than 1 unless the two are perpendicular, so it is
    // brought to unit length before the projection.
    const point n = normalisedOrX(plane.normal);
    std::array<point, 3> q;
    for (std::size_t i = 0; i < 3; ++i)
        q[i] = meshkernel::projectPointOnPlane(plane.centre, n, record->facePoints[i]);
    const point c = (q[0] + q[1] + q[2]) * (1.0f / 3.0f);
    const point e = normalisedOrX(q[0] - q[2]);
    // This vanishes when the projected vertical runs along the view. The worker then returns with
    // the plane kept, but with no result and the frame not filled.
    const point a = cross(e, v);
    // Unit axes keep the map into the face's frame rigid.
    if (meshkernel::len(a) < kMinGuessNormal) {
        LOG(WARNING) << "Face symmetry plane: the projected points give no vertical across the view";
        return record;
    }
    const point y = meshkernel::normalized(a), z = meshkernel::normalized(cross(v, y));
    record->frame = {c, v, y, z};

    auto copy = std::make_unique<meshkernel::Mesh>(mesh, false, false);
    copy->setFrame(c, c, v, y, z);
    // The pairs are v to +Z and z to +Y, which leaves y on +X. For v = (0, 0, 1) and e = (0, 1,
    // 0), y is (1, 0, 0) and z is (0, 1, 0), so the map only shifts c to the origin.
    const meshkernel::xform toFace =
        meshkernel::frameToFrameXform(c, v, z, point(0, 0, 0), point(0, 0, 1), point(0, 1, 0));
    meshkernel::apply_xform(copy.get(), toFace, true, true);
    copy->need_bounding_sphere();
    record->result = std::move(copy);
    return record;
}
