// The frozen areas of the local changes: not built yet, so nothing is frozen.
#include <easylogging++.h>

#include "Commands/editing/cmdlocalchanges.h"

void CmdLocalChanges::markFrozenAreas() {
    LOG(WARNING) << "Local changes frozen areas: not built yet, nothing frozen";
}

void CmdLocalChanges::freezeNearBody(const meshkernel::Mesh&, const meshkernel::KDtree&, float, float) {
    LOG(WARNING) << "Local changes frozen areas: not built yet, nothing frozen";
}
