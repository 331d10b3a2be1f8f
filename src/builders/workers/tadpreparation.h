// The TAD step's arch preparation, run on the pool when the workflow leaves the step forward: the working
// arch joined with what the step placed on it (the TAD models, or in manual schemes the custom rings), so
// that the models later steps build from the arch (refined, undercut, framework) take the TADs in.
// CmdTADS::postProcessCompleted swaps the prepared arch in and keeps the unprepared one hidden.
//
//   workerPrepare(record)   prepared := arch with every part appended (normals for all); null without an
//                           arch or with an arch of no faces. The inputs are copies made on the GUI thread:
//                           the body touches no scene element.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

struct WorkerPrepare {
    std::unique_ptr<meshkernel::Mesh> arch;                // in: the working arch
    std::vector<std::unique_ptr<meshkernel::Mesh>> parts;  // in: the placed parts, freed with the record
    std::unique_ptr<meshkernel::Mesh> prepared;            // out
};

WorkerPrepare* workerPrepare(WorkerPrepare* record);
