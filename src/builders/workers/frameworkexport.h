// The pool-thread body of the framework export and its helpers.
//
//   exporter(record)         fills the record's results from the scene it names, reading the elements
//                            only: the framework body (supports united, tube seats cut, bar tag, model tag
//                            and label merged; for a compacted Mirvo framework its two halves joined by a
//                            bar) under `fileName`; when `exportArches`, the working arch (based when asked
//                            or when its scheme carries screws, united with TAD heads or cut with analog
//                            holes, engraved) under "_upper"/"_lower"; and the opposing arch, based and
//                            engraved on its own base. A result that cannot be built stays null with the
//                            step in `notes`. Returns the record. Any thread, while the GUI keeps the scene
//                            still (busy page).
//   tidyExportMesh(mesh)     cleans, keeps the components of at least the 400th size, fills every hole
//   fillEveryHole(mesh)      fills every hole with refined patches, not faired
//   screwHoleExtreme(i, direction, hole, scene, out)
//                            the vertex of `hole`, placed at the frame of "screw_<i>", farthest along the
//                            direction; false, out untouched, when the screw is missing
//
// The caller launches `exporter` with QtConcurrent on the application pool, watched by a
// QFutureWatcher<WorkerExporter*>; its completion calls writeExportResults (mesh files) or
// WorkerExporter::writeCaseFile (".3dk"), tells the user the report and frees the record.
#pragma once

#include "MeshKernel/Mesh.h"

class CustomOpenGLScene;
struct WorkerExporter;

WorkerExporter* exporter(WorkerExporter* record);
void tidyExportMesh(meshkernel::Mesh* mesh);
void fillEveryHole(meshkernel::Mesh* mesh);
bool screwHoleExtreme(int index, const meshkernel::point& direction, const meshkernel::Mesh* hole,
                      const CustomOpenGLScene* scene, meshkernel::point& out);
