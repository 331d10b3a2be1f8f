// The record of the TAD step's arch preparation, as far as its completion (CmdTADS::postProcessCompleted)
// reads it: the prepared working arch, null when the preparation made none. Nothing in this program
// starts a preparation yet; the completion also serves records made by hand.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

struct WorkerPrepare {
    std::unique_ptr<meshkernel::Mesh> prepared;
};
