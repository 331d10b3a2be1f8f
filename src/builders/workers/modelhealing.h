// Healing of a scanned model for the model editor, run on the application pool.
//
//   Modes: 0 healing (degenerate and self-intersecting faces out), 4 automatic healing (also only the
//   largest part kept and every hole but the largest filled), 6 smooth boundaries (automatic healing, then
//   the model closed along the normal of its largest remaining hole).
//
//   healModel(record)              the pool body of modes 0 and 4: heals the record's model's mesh in place
//   smoothModelBoundaries(record)  the pool body of mode 6, likewise
//   runHealing(record, mesh)       the same on a mesh of the caller's, by the record's mode (any other
//                                  mode changes nothing); both bodies end here
//   removeSelfIntersections(mesh, keepLargest)
//       erases the faces the face octree finds intersecting others, then the vertices left unused, cleans
//       the mesh and, with keepLargest, keeps its largest part; true when it found any
//   fillSmallHoles(mesh, limit)
//       limit > 0: fills with flat patches every hole of at most max(largest - 1, limit) boundary vertices
//       (so the holes of the largest size stay open unless none exceeds the limit) and gives largest - 1;
//       limit <= 0: fills every hole and gives largest. 0, nothing changed, when there is no hole.
//   healingHoleLimit(kind)         10 boundary vertices for the face (kind 2), 300 for any other model
//
// The record's counts are before minus after (negative when filling added more than was removed);
// boundaryPoints holds, in mode 6, the boundary of the hole the model was closed along. `stop` may be set
// from any thread (at quit): it is read between the passes, and a run that saw it returns with `stopped`
// set and the mesh as far as it got (the editor's undo record holds the mesh from before). No mesh, or one
// without faces, is left alone with counts 0. Only the mesh given is touched, so one run at a time per
// mesh; the scene's objects are neither added nor removed.
#pragma once

#include <atomic>
#include <vector>

#include "MeshKernel/Mesh.h"

class Object3D;

struct WorkerEditorDataDef {
    Object3D* model = nullptr;
    int kind = 0;
    int mode = 0;
    int removedFaces = 0;
    int removedVertices = 0;
    std::vector<meshkernel::point> boundaryPoints;
    std::atomic<bool> stop{false};
    bool stopped = false;
};

WorkerEditorDataDef* healModel(WorkerEditorDataDef* record);
WorkerEditorDataDef* smoothModelBoundaries(WorkerEditorDataDef* record);
void runHealing(WorkerEditorDataDef& record, meshkernel::Mesh* mesh);

bool removeSelfIntersections(meshkernel::Mesh* mesh, bool keepLargest);
int fillSmallHoles(meshkernel::Mesh* mesh, int limit);
int healingHoleLimit(int kind);
