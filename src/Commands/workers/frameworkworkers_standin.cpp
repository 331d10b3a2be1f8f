// Stand-in bodies of the framework workers until the body builders land: each leaves the result
// meshes empty and says so in the record's error text, so a completion reports the build as not done
// rather than as an empty success.
#include "Commands/workers/frameworkjob.h"

namespace {

WorkerMakeFramework* notBuiltYet(WorkerMakeFramework* record) {
    if (record) record->error = QStringLiteral("not built yet");
    return record;
}

}  // namespace

WorkerMakeFramework* workerFrameWorkBandsAddArmsTads(WorkerMakeFramework* record) {
    return notBuiltYet(record);
}
