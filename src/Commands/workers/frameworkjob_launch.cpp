// Choosing the worker body of a framework job and running it on the application pool.
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>

#include "Commands/workers/frameworkjob.h"
#include "app/mainwindow.h"

// Several ids share one body, and an id without a case, -1 included, gets the full worker. Scheme
// 14, for example, runs workerRetainerFull.
FrameworkWorker frameworkWorkerFor(int scheme) {
    switch (scheme) {
        case 29:
        case 30:
        case 31:
            return workerFrameWorkBandsAddArmsTads;
        case 10:
        case 14:
            return workerRetainerFull;
        case 21:
        case 22:
            return workerFrameWorkBandsAddArms;
        default:
            return workerFrameWorkFull;
    }
}

// Takes the body from the record's own scheme field, so that must be filled before the launch; a
// null record comes back as null.
WorkerMakeFramework* runFrameworkWorker(WorkerMakeFramework* record) {
    if (!record) return nullptr;
    return frameworkWorkerFor(record->scheme)(record);
}

QFutureWatcher<WorkerMakeFramework*>* launchFrameworkJob(
    std::unique_ptr<WorkerMakeFramework> record, MainWindow* window,
    std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion) {
    // Returning here frees the record through its unique_ptr, and the completion is never called.
    if (!window) return nullptr;
    // The worker reads scene meshes: no document may replace them until the completion has run.
    window->setSceneReadBusy(true);
    auto* watcher = new QFutureWatcher<WorkerMakeFramework*>(window);
    QObject::connect(watcher, &QFutureWatcher<WorkerMakeFramework*>::finished, window,
                     [watcher, window, completion = std::move(completion)] {
                         // Ownership, given up by release() at the launch, is taken back first, so
                         // an empty completion still frees the record.
                         std::unique_ptr<WorkerMakeFramework> done(watcher->result());
                         watcher->deleteLater();
                         window->setSceneReadBusy(false);
                         if (completion) completion(std::move(done));
                     });
    // Set only after the connection, so that even a build ending at once reaches the handler.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), runFrameworkWorker, record.release()));
    return watcher;
}
