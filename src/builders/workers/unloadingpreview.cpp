#include "builders/workers/unloadingpreview.h"

#include "builders/unloadingshell.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/pooljob.h"

namespace {

std::unique_ptr<meshkernel::Mesh> archShell(UnloadingPreviewJob& record, bool upper) {
    std::vector<unloading::ThickPatch> patches;
    for (UnloadingPreviewJob::Area& a : record.areas)
        if (a.patch && unloading::isUpperArea(a.area) == upper)
            patches.push_back({a.patch.get(), a.thickness});
    if (patches.empty()) return nullptr;
    QString error;
    std::unique_ptr<meshkernel::Mesh> shell(
        unloading::thickenPatches(patches, record.cell, &error, &record.stop));
    if (!shell) appendErrorNote(record.error, error);
    return shell;
}

}  // namespace

UnloadingPreviewJob* runUnloadingPreview(UnloadingPreviewJob* record) {
    if (!record) return nullptr;
    record->upperMesh = archShell(*record, true);
    record->lowerMesh = archShell(*record, false);
    if (isStopRequested(&record->stop)) {
        record->upperMesh.reset();
        record->lowerMesh.reset();
        record->error = kBuildStoppedText;
    }
    return record;
}

QFutureWatcher<UnloadingPreviewJob*>* launchUnloadingPreview(
    std::unique_ptr<UnloadingPreviewJob> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<UnloadingPreviewJob>)> completion) {
    if (!record || !owner || !reads) return nullptr;
    addBuildStop(&record->stop);
    return launchPoolJob(std::move(record), runUnloadingPreview, owner, reads, std::move(completion),
                         std::function<void(UnloadingPreviewJob*)>(
                             [](UnloadingPreviewJob* done) { removeBuildStop(&done->stop); }));
}
