// The mesh steps that finish the polygonised body of the full framework worker, after its distance tree.
//
//   postProcessModels(mesh, record)
//       with connectors in the record:
//       1. outside schemes 43 to 49 and without framework TAD arm definitions, the connector cut boxes
//          (key inset 0.02, growth 1.0) are subtracted from the body;
//       2. copies of the connector meshes are joined to the body;
//       3. in schemes 11, 12, 16 to 18 and 24 to 26 the faces next to the first handle mesh's first four
//          points are faired: per point the body vertices within 1.0 of it and within 0.2 of the plane
//          through it across the handle direction (H0 - H1 in schemes 11 and 12, else H0 - H2; (1, 0, 0)
//          when zero) mark their faces. Without a first handle mesh of four points nothing is faired.
//       Always, the 200 largest components are kept. Null in gives null out.
//
//   finishFrameworkBody(mesh, record)
//       postProcessModels, then the tube holes (frameworkconstructors::cutTubeHoles, whose failure is
//       noted in record.error as there). The holes are cut into a copy of the polygonised body on a pool
//       thread beside the post-processing and the two joined (joinSeparateEdits, with the cutters' box
//       grown by 0.01 as the zone); where they cannot be joined the holes are cut into the post-processed
//       body. Either way the result is the one of the two steps in turn, up to the order of its faces.
//   joinSeparateEdits(base, edited, cut, zone)
//       base with the changes of both edited and cut, when edited changed base only away from the zone,
//       a list of closed boxes (no face it removed or added meets one), and cut only inside it (every
//       such face meets one): edited's faces in order, less those cut removed, then cut's new faces in order,
//       sharing the vertices at the corners of the removed faces, which are found by their coordinates;
//       unused vertices go. Faces are matched by their corners' coordinates. Null where the changes are not
//       so apart, a mesh has two faces on the same corners or a face naming a missing vertex, two corners of
//       removed faces share a point, or the edges next to the joined faces do not pair up.
//
// A boolean that fails leaves the body as it was and appends a note to record.error; the build goes on.
// The input is consumed; the result may be another mesh. The scene's connector and handle meshes are only
// read. The parallel loops mark one byte per vertex and face, so the result is the same on any number of
// threads.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "builders/workers/frameworkjob.h"

inline const QString kConnectorCutFailedText =
    QStringLiteral("The connector cut boxes could not be subtracted; the body is kept without them.");
inline const QString kConnectorUnionFailedText =
    QStringLiteral("The connectors could not be joined to the body; the body is kept without them.");

std::unique_ptr<meshkernel::Mesh> postProcessModels(std::unique_ptr<meshkernel::Mesh> mesh,
                                                    WorkerMakeFramework& record);

std::unique_ptr<meshkernel::Mesh> finishFrameworkBody(std::unique_ptr<meshkernel::Mesh> mesh,
                                                      WorkerMakeFramework& record);
std::unique_ptr<meshkernel::Mesh> joinSeparateEdits(const meshkernel::Mesh& base,
                                                    const meshkernel::Mesh& edited,
                                                    const meshkernel::Mesh& cut,
                                                    const std::vector<meshkernel::BoundingBox>& zone);
