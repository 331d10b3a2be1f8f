// The undercut colouring of an arch and its launch on the application pool.
#include "builders/workers/undercuts.h"

#include <easylogging++.h>

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>

#include "MeshKernel/specialtools.h"
#include "builders/workers/refinedmodels.h"
#include "builders/workers/scenereadlock.h"

std::unique_ptr<WorkerUndercuts> undercutsRecord(const meshkernel::Mesh* mesh, bool upperArch) {
    if (!mesh) return nullptr;
    auto record = std::make_unique<WorkerUndercuts>();
    record->mesh = mesh;
    record->direction = undercutDirection(upperArch);
    record->colors = mesh->colors;
    return record;
}

WorkerUndercuts* undercutsWorker(WorkerUndercuts* record) {
    if (!record || !record->mesh) return record;
    record->colors.resize(record->mesh->vertices.size(), meshkernel::Color(1.0f, 1.0f, 1.0f));
    meshkernel::mapUndercuts(*record->mesh, record->direction, record->undercutColor, record->colors);
    return record;
}

QFutureWatcher<WorkerUndercuts*>* launchUndercutsJob(
    std::unique_ptr<WorkerUndercuts> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerUndercuts>)> completion) {
    if (!record || !record->mesh || !owner || !reads) {
        LOG(WARNING) << "The undercut evaluation was not started: no mesh, owner or scene lock";
        return nullptr;
    }
    // The body reads the arch's mesh: no document may replace it until the completion has run.
    reads->holdSceneRead(true);
    WorkerUndercuts* running = record.release();
    auto* watcher = new QFutureWatcher<WorkerUndercuts*>(owner);
    auto delivered = std::make_shared<bool>(false);
    QObject::connect(watcher, &QFutureWatcher<WorkerUndercuts*>::finished, owner,
                     [watcher, reads, delivered, completion = std::move(completion)] {
                         std::unique_ptr<WorkerUndercuts> done(watcher->result());
                         *delivered = true;
                         watcher->deleteLater();
                         reads->holdSceneRead(false);
                         if (completion) completion(std::move(done));
                     });
    const QFuture<WorkerUndercuts*> future =
        QtConcurrent::run(QThreadPool::globalInstance(), undercutsWorker, running);
    // The owner went first: nobody else frees the record. One still running is left to it.
    QObject::connect(watcher, &QObject::destroyed, [future, delivered, running] {
        if (!*delivered && future.isFinished()) delete running;
    });
    watcher->setFuture(future);
    return watcher;
}
