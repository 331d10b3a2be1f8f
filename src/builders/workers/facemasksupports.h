// The face mask's printable parts, built on the application pool from the templates the face-mask editor
// placed on the face: a front and a chin support that follow the skin at an offset with a thickness and
// carry their support parts, and the face-support model (the face under the mask closed into a solid).
//
//   missingFaceMaskElements(e)     the names of the required elements that are null ("FM_FrontHoler" is
//                                  optional); the launcher refuses to start while any is missing
//   fillFaceMaskRecord(r, e)       on the GUI thread, before launch: copies of every element's mesh (with
//                                  vertex normals) and a KD-tree over the copy of the face, so the job
//                                  reads nothing the scene owns; false, filling nothing, when an element
//                                  is missing
//   workerFaceMaskSupports(r)      the pool body: the offset face and one ray caster over it, then the
//                                  front support, the chin support and the face support; returns r
//
// The stages, for the job and the benchmark:
//   makeOffsetFace(face, offset)   a copy moved along its vertex normals, cleaned of self-intersections in
//                                  at most six runs (holes refilled between runs while it has two or more)
//   innerFace(shape, rays, missed) a copy of the shape template laid along -d onto the offset face
//   raiseChinOuterFace(outer, o, d)
//                                  the chin's outer face raised under the support's origin o: the vertices
//                                  within 6.25 mm of where o's axis meets it go onto the plane through o
//                                  normal to d, the border stays, the rest follows biharmonically; false,
//                                  with a log line and the face unshaped, when the axis misses it or no
//                                  vertex is near enough (or none is free)
//   smoothFrontOuterFace(outer)    the front's five umbrella passes of step 1.0, border held, on a team of
//                                  threads sized to the face (a plate of a few thousand faces runs on one:
//                                  a larger team only waits for itself)
//   buildSupports(...)             one support: the shape template laid onto the offset face (inner face),
//                                  the outer face `thickness` further out, shaped (front: five umbrella
//                                  passes; chin: raised into a flat patch under the support's origin),
//                                  joined by a side wall, then cut by the holder and joined to the support
//                                  part (the chin's part and holder closed first, so that its booleans are
//                                  exact). Null, with a note, when a boolean fails; an empty mesh for a
//                                  chin without a holder
//   buildFaceSupport(...)          the face inside the box of the bar and both supports, extruded down to
//                                  10 mm below that box and capped there, the cap's faces over straight
//                                  runs of its outline fanned out to every skirt point on them (ear
//                                  clipping leaves those points out, which would leave slits open); null,
//                                  with a note, when the patch cannot be made
//
// A ray that misses the offset face leaves its vertex where it was and is counted in `missedRays` (the
// far limit would otherwise throw it about 1e30 away); the job writes the count to the log. Only the
// record's own meshes are read and written.
#pragma once

#include <QStringList>
#include <memory>

#include "MeshKernel/Mesh.h"

class Object3D;
namespace meshkernel {
class KDtree;
class rtCore;
}  // namespace meshkernel

// The scene elements a build reads; frontHolder is null while the sensor slot is off.
struct FaceMaskElements {
    Object3D* face = nullptr;
    Object3D* bar = nullptr;
    Object3D* frontShape = nullptr;
    Object3D* frontSupport = nullptr;
    Object3D* frontHolder = nullptr;
    Object3D* chinShape = nullptr;
    Object3D* chinSupport = nullptr;
    Object3D* chinHolder = nullptr;
};

struct WorkerFaceMask {
    using MeshPtr = std::unique_ptr<meshkernel::Mesh>;

    WorkerFaceMask();
    ~WorkerFaceMask();
    WorkerFaceMask(const WorkerFaceMask&) = delete;
    WorkerFaceMask& operator=(const WorkerFaceMask&) = delete;

    // Inputs: copies of the elements' meshes (frontHolder null without the sensor slot), the KD-tree over
    // `face`, and the parameters in millimetres.
    MeshPtr face, bar, frontShape, frontSupport, frontHolder, chinShape, chinSupport, chinHolder;
    std::unique_ptr<meshkernel::KDtree> faceTree;
    float faceOffset = 0.5f;
    float frontThickness = 4.5f;
    float chinThickness = 4.5f;

    // Results, null when not built, and what went wrong.
    MeshPtr frontResult, chinResult, faceSupport;
    int missedRays = 0;
    QStringList notes;
};

QStringList missingFaceMaskElements(const FaceMaskElements& elements);
bool fillFaceMaskRecord(WorkerFaceMask& record, const FaceMaskElements& elements);
WorkerFaceMask* workerFaceMaskSupports(WorkerFaceMask* record);

std::unique_ptr<meshkernel::Mesh> makeOffsetFace(const meshkernel::Mesh* face, float offset);
std::unique_ptr<meshkernel::Mesh> innerFace(const meshkernel::Mesh* shape,
                                            const meshkernel::rtCore* offsetFaceRays, int& missedRays);
bool raiseChinOuterFace(meshkernel::Mesh& outer, const meshkernel::point& origin, const meshkernel::point& d);
void smoothFrontOuterFace(meshkernel::Mesh& outer);
std::unique_ptr<meshkernel::Mesh> buildSupports(bool front, const meshkernel::Mesh* shape,
                                                const meshkernel::Mesh* support, float thickness,
                                                const meshkernel::Mesh* offsetFace,
                                                const meshkernel::rtCore* offsetFaceRays,
                                                const meshkernel::Mesh* holder, int& missedRays,
                                                QStringList& notes);
std::unique_ptr<meshkernel::Mesh> buildFaceSupport(const meshkernel::Mesh* face,
                                                   const meshkernel::KDtree* faceTree,
                                                   const meshkernel::Mesh* bar, const meshkernel::Mesh* front,
                                                   const meshkernel::Mesh* chin, QStringList& notes);
