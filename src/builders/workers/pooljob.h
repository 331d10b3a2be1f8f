// Launching a job record on the application pool for a completion on the GUI thread.
//
//   launchPoolJob(record, body, owner, reads, completion, release)
//       runs body(record) on the application pool while `reads` holds the scene (scenereadlock.h: no
//       open, import or drop meanwhile). When it ends, `release` (when given) sees the record, the hold is
//       released and `completion` gets the record on the GUI thread, owning it from then on. The watcher,
//       a child of `owner`, frees itself. When the owner goes before the completion has run, nothing
//       calls the completion: the body is waited for (it reads the scene), `release` sees the record,
//       the record is freed and the hold released. A lock that is itself a QObject going down with the
//       owner (the window as both) is not called. Null, starting nothing, without a record, an owner or
//       a lock. The body's OpenMP loops run on as many threads as those of the launching thread.
#pragma once

#include <omp.h>

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>
#include <functional>
#include <memory>

#include "builders/workers/scenereadlock.h"
#include "builders/workers/workpool.h"

template <class Record>
QFutureWatcher<Record*>* launchPoolJob(std::unique_ptr<Record> record, Record* (*body)(Record*),
                                       QObject* owner, SceneReadLock* reads,
                                       std::function<void(std::unique_ptr<Record>)> completion,
                                       std::function<void(Record*)> release = nullptr) {
    if (!record || !owner || !reads) return nullptr;
    // The body reads scene meshes: no document may replace them until the completion has run.
    reads->holdSceneRead(true);
    Record* running = record.release();
    auto* watcher = new QFutureWatcher<Record*>(owner);
    auto delivered = std::make_shared<bool>(false);
    QObject::connect(watcher, &QFutureWatcher<Record*>::finished, owner,
                     [watcher, reads, delivered, release, completion = std::move(completion)] {
                         std::unique_ptr<Record> done(watcher->result());
                         *delivered = true;
                         if (release && done) release(done.get());
                         watcher->deleteLater();
                         reads->holdSceneRead(false);
                         if (completion) completion(std::move(done));
                     });
    // As onPool (pooltask.h): the body's OpenMP loops take the launching thread's count, where a pool
    // thread would keep a count of its own that no setting reaches.
    const int threads = omp_get_max_threads();
    QFuture<Record*> future = QtConcurrent::run(workPool(), [body, running, threads] {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        Record* done = body(running);
        omp_set_num_threads(before);
        return done;
    });
    // Seen through a guard: when the window is both lock and owner, the watcher goes in the window's
    // QObject teardown, after the lock part is gone.
    const QPointer<QObject> lockObject(dynamic_cast<QObject*>(reads));
    const bool lockIsObject = !lockObject.isNull();
    // The owner went before the completion could run (a new scheme, or a quit once the pool has been
    // waited for): nobody else frees the record or releases the hold.
    QObject::connect(watcher, &QObject::destroyed,
                     [future, delivered, running, release, reads, lockObject, lockIsObject]() mutable {
                         if (*delivered) return;
                         // Until the body has ended it reads the scene: the documents stay held.
                         future.waitForFinished();
                         if (release) release(running);
                         delete running;
                         if (!lockIsObject || lockObject) reads->holdSceneRead(false);
                     });
    watcher->setFuture(future);
    return watcher;
}
