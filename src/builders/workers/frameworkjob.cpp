// Choosing the worker body of a framework job and running it on the application pool.
#include <memory>

#include "builders/schemetraits.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/scenereadlock.h"

FrameworkWorker frameworkWorkerFor(int scheme) {
    if (schemetraits::isMirvoTad(scheme)) return workerFrameWorkBandsAddArmsTads;
    if (schemetraits::isPellam(scheme)) return workerRetainerFull;
    if (schemetraits::isMirvoWithoutTads(scheme)) return workerFrameWorkBandsAddArms;
    return workerFrameWorkFull;
}

bool endIfStopped(WorkerMakeFramework& record) {
    if (!isStopRequested(&record.stop)) return false;
    record.frameworkMesh.reset();
    record.supportsMesh.reset();
    record.error = kBuildStoppedText;
    return true;
}

void appendErrorNote(QString& error, const QString& note) {
    if (note.isEmpty()) return;
    if (!error.isEmpty()) error += QLatin1Char(' ');
    error += note;
}

WorkerMakeFramework* runFrameworkWorker(WorkerMakeFramework* record) {
    if (!record) return nullptr;
    if (!isStopRequested(&record->stop)) frameworkWorkerFor(record->scheme)(record);
    // A build stopped at any point gives nothing, whatever stage it had reached.
    endIfStopped(*record);
    return record;
}

QFutureWatcher<WorkerMakeFramework*>* launchFrameworkJob(
    std::unique_ptr<WorkerMakeFramework> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion) {
    if (!record || !owner || !reads) return nullptr;
    // A quit stops the build before the scene meshes it reads go.
    addBuildStop(&record->stop);
    return launchPoolJob(std::move(record), runFrameworkWorker, owner, reads, std::move(completion),
                         std::function<void(WorkerMakeFramework*)>(
                             [](WorkerMakeFramework* done) { removeBuildStop(&done->stop); }));
}
