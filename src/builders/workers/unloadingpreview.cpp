/*
 * Builds one thickened shell per arch from the areas of a record, as a pool job. The upper and
 * lower builds run one after the other and share the record's stop flag and notes.
 */
#include "builders/workers/unloadingpreview.h"

#include "builders/unloadingshell.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/pooljob.h"

namespace {

std::unique_ptr<meshkernel::Mesh> archShell(WorkerMakeWexa& record, bool upper) {
    // These entries hold bare pointers to patches the record owns, so its areas must stay
    // untouched until thickenPatches returns.
    std::vector<unloading::ThickPatch> patches;
    for (WorkerMakeWexa::Area& a : record.areas)
        if (a.patch && unloading::isUpperArea(a.area) == upper)
            patches.push_back({a.patch.get(), a.thickness});
    if (patches.empty()) return nullptr;
    QString error;
    std::unique_ptr<meshkernel::Mesh> shell(
        unloading::thickenPatches(patches, record.cell, &error, &record.stop));
    if (!shell) record.notes.append(error);
    return shell;
}

}  // namespace

WorkerMakeWexa* runUnloadingPreview(WorkerMakeWexa* record) {
    if (!record) return nullptr;
    record->upperMesh = archShell(*record, true);
    record->lowerMesh = archShell(*record, false);
    // A stop may arrive when one shell is already finished, so both are dropped and the notes
    // replaced, not extended.
    if (isStopRequested(&record->stop)) {
        record->upperMesh.reset();
        record->lowerMesh.reset();
        record->notes = QStringList{kBuildStoppedText};
    }
    return record;
}

QFutureWatcher<WorkerMakeWexa*>* launchUnloadingPreview(
    std::unique_ptr<WorkerMakeWexa> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerMakeWexa>)> completion) {
    if (!record || !owner || !reads) return nullptr;
    // The registered address lies inside the record: moving the unique_ptr keeps it valid, and the
    // last launch argument unregisters it.
    addBuildStop(&record->stop);
    return launchPoolJob(
        std::move(record), runUnloadingPreview, owner, reads, std::move(completion),
        std::function<void(WorkerMakeWexa*)>([](WorkerMakeWexa* done) { removeBuildStop(&done->stop); }));
}
