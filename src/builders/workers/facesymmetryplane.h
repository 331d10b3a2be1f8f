// The mid-sagittal plane of a face scan: a first guess from three picked points and the view vector of the
// picks, and the refinement on the pool on the part of the face seen along that vector.
//
//   guessFacePlane(points, view)
//       points: F0 the frontal point, F1 the nasal tip, F2 the cutaneous pogonion; view: the negated,
//       averaged viewing direction of the picks. v is the view normalised and e the unit direction from
//       F2 up to F0 (both (1, 0, 0) when of no length); the guessed mid-sagittal normal is n = e x v and
//       the in-plane axis m = v x n. Not valid when n has (almost) no length: a view along the line from
//       the pogonion to the frontal point gives no plane, and the caller refuses the picks.
//   fillFaceSymmetryGuess(record, guess, points)
//       the record's guess for the model it names: centre the mean of the points, normal n, axes v and m,
//       half size 1.2 x the larger span of the model along n and m; the face points and the view vector.
//       Reads the model's bounding sphere: GUI thread, before the launch (with prepareSymmetryPlane).
//   visibleSurfaceCopy(mesh, direction)
//       a new mesh: the faces of the mesh turned towards direction none of whose corners is hidden along it
//       by the mesh itself (keepVisibleFaces), cleaned and reduced to its largest component. The mesh is
//       only read. Null for a null mesh.
//   faceSymmetryPlaneWorker(record)      on the pool
//       refines the guessed plane on the visible crop along the record's view vector v (findSymmetryPlane;
//       a crop too small for it, or a refinement that fails, keeps the guess: refined false), projects the
//       three points onto the plane and fills `frame`: origin c (their mean), X = v, Y = e' x v, Z = v x Y
//       (e' the projected pogonion-to-frontal direction; unit axes), and `result`: the model's copy moved so
//       that v lies along +Z, the face's vertical along +Y and the plane's normal along +X, c at the origin.
//       The model's mesh is only read; the completion writes the frame into it (applySymmetryFrame). A
//       missing model, one of fewer than kMinSymmetryVertices vertices, or points that give no vertical
//       across v leave result null.
#pragma once

#include <array>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "builders/workers/symmetryplane.h"

struct FacePlaneGuess {
    bool valid = false;
    meshkernel::point view;      // v
    meshkernel::point vertical;  // e, from the pogonion up to the frontal point
    meshkernel::point normal;    // n = e x v, not normalised
    meshkernel::point inPlane;   // m = v x n
};

FacePlaneGuess guessFacePlane(const std::array<meshkernel::point, 3>& points, const meshkernel::point& view);
void fillFaceSymmetryGuess(WorkerSymmetryPlane& record, const FacePlaneGuess& guess,
                           const std::array<meshkernel::point, 3>& points);
std::unique_ptr<meshkernel::Mesh> visibleSurfaceCopy(const meshkernel::Mesh* mesh,
                                                     const meshkernel::point& direction);
WorkerSymmetryPlane* faceSymmetryPlaneWorker(WorkerSymmetryPlane* record);
