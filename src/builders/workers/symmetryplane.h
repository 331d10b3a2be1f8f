// The mid-sagittal plane of an arch model: a first guess from five picked points, the expander reference
// point placed from it, and the refinement of the guess on the pool against the model's own mirror image.
//
//   guessArchPlane(points, view, lowerArch)
//       points: the interincisal point P0, then the four posterior points in picking order; view: the
//       negated, averaged viewing direction of the picks. Each posterior point goes to the side of P0's
//       line towards the posterior centre that the first one starts; each side is ordered farther point
//       first, and the sides are exchanged when the plane through P0 and the two farther points faces
//       away from the viewer. Gives the occlusal normal o, the antero-posterior direction w (towards P0)
//       and the guessed mid-sagittal normal G' = o x w; the lower arch negates o. Not valid when the
//       posterior points do not split two and two.
//   expanderReferencePoint(guess, points, scheme, screws)
//       the hidden "expRefPts" of the scheme: the posterior centre; behind and above the screws in the TAD
//       schemes (7 behind the nearer screw along w, 20 along -o); between the farther posterior points in
//       schemes 13 and 27; the interincisal point in 15 and 28. Empty in a four-TAD-arm scheme without
//       screw 2 or 3, which the caller refuses.
//   fillSymmetryGuess(record, guess, points)   the record's guessed plane
//   prepareSymmetryPlane(record)   on the GUI thread before the launch: the caches of the model's mesh
//                                  that the refinement reads, so that the pool thread only reads them
//   symmetryPlaneWorker(record)    on the pool: refines the plane, fills `frame` and `result` (the model's
//                                  copy moved into the standard frame: normal along X, occlusal direction
//                                  along Y, antero-posterior along Z, the frame origin at the world
//                                  origin); the model's mesh is only read. A missing model or one of
//                                  fewer than 30 vertices leaves result null. A refinement that cannot
//                                  align the mirror image keeps the guess (refined false).
//   applySymmetryFrame(record)     on the GUI thread in the completion: the frame into the model's mesh
//
// Frame axes are unit vectors (the refined in-plane axes are normalised, so that the map into the standard
// frame stays rigid). The record owns its result until the completion takes it.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "3DObjects/Plane3D.h"
#include "MeshKernel/Mesh.h"

class Object3D;

struct ArchPlaneGuess {
    bool valid = false;  // false: the posterior points do not split two and two
    bool exchanged = false;
    // Indices into the five points: each side farther point first.
    int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    meshkernel::point posteriorCentre;
    meshkernel::point occlusalNormal;   // o
    meshkernel::point anteroPosterior;  // w
    meshkernel::point sagittalNormal;   // G'
};

struct SymmetryFrame {
    meshkernel::point origin;
    meshkernel::point axisX{1, 0, 0};
    meshkernel::point axisY{0, 1, 0};
    meshkernel::point axisZ{0, 0, 1};
};

struct WorkerSymmetryPlane {
    Object3D* model = nullptr;
    std::unique_ptr<meshkernel::Mesh> result;
    // In: the guess (centre, normal o, axisX w, axisY G', size the half size); out: the refined plane
    // (normal n', axisX n' x o, axisY (n' x o) x n').
    PlaneData plane;
    double smallestEigenvalue = 0.0;
    std::array<meshkernel::point, 3> facePoints{};
    // The face's view vector of the picks (unit): the face worker's crop direction and its frame's X.
    meshkernel::point viewVector;
    SymmetryFrame frame;
    bool refined = false;
};

inline constexpr std::size_t kMinSymmetryVertices = 30;

ArchPlaneGuess guessArchPlane(const std::array<meshkernel::point, 5>& points, const meshkernel::point& view,
                              bool lowerArch);
std::optional<meshkernel::point> expanderReferencePoint(
    const ArchPlaneGuess& guess, const std::array<meshkernel::point, 5>& points, int scheme,
    const std::array<std::optional<meshkernel::point>, 4>& screws);
void fillSymmetryGuess(WorkerSymmetryPlane& record, const ArchPlaneGuess& guess,
                       const std::array<meshkernel::point, 5>& points);
void prepareSymmetryPlane(WorkerSymmetryPlane* record);
WorkerSymmetryPlane* symmetryPlaneWorker(WorkerSymmetryPlane* record);
void applySymmetryFrame(const WorkerSymmetryPlane& record);
