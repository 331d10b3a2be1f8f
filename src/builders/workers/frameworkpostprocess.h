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
// A boolean that fails leaves the body as it was and appends a note to record.error; the build goes on.
// The input is consumed; the result may be another mesh. The scene's connector and handle meshes are only
// read. The parallel loops mark one byte per vertex and face, so the result is the same on any number of
// threads.
#pragma once

#include <QString>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "builders/workers/frameworkjob.h"

inline const QString kConnectorCutFailedText =
    QStringLiteral("The connector cut boxes could not be subtracted; the body is kept without them.");
inline const QString kConnectorUnionFailedText =
    QStringLiteral("The connectors could not be joined to the body; the body is kept without them.");

std::unique_ptr<meshkernel::Mesh> postProcessModels(std::unique_ptr<meshkernel::Mesh> mesh,
                                                    WorkerMakeFramework& record);
