// Choosing the worker body of a framework job and running it on the application pool.
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>
#include <memory>

#include "builders/schemetraits.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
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
    if (!owner || !reads) return nullptr;
    // The worker reads scene meshes: no document may replace them until the completion has run, and a
    // quit stops it before they go.
    reads->holdSceneRead(true);
    WorkerMakeFramework* running = record.release();
    addBuildStop(&running->stop);
    auto* watcher = new QFutureWatcher<WorkerMakeFramework*>(owner);
    auto delivered = std::make_shared<bool>(false);
    QObject::connect(watcher, &QFutureWatcher<WorkerMakeFramework*>::finished, owner,
                     [watcher, reads, delivered, completion = std::move(completion)] {
                         std::unique_ptr<WorkerMakeFramework> done(watcher->result());
                         *delivered = true;
                         removeBuildStop(&done->stop);
                         watcher->deleteLater();
                         reads->holdSceneRead(false);
                         if (completion) completion(std::move(done));
                     });
    const QFuture<WorkerMakeFramework*> future =
        QtConcurrent::run(QThreadPool::globalInstance(), runFrameworkWorker, running);
    // The owner went before the completion could run (a quit mid-build, once the pool has been waited
    // for): nobody else frees the record. One still running after the bounded wait is left to it.
    QObject::connect(watcher, &QObject::destroyed, [future, delivered, running] {
        if (*delivered) return;
        removeBuildStop(&running->stop);
        if (future.isFinished()) delete running;
    });
    watcher->setFuture(future);
    return watcher;
}
