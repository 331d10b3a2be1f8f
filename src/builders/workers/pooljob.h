// Launching a job record on the application pool for a completion on the GUI thread.
//
//   launchPoolJob(record, body, owner, reads, completion, release)
//       runs body(record) on the application pool while `reads` holds the scene (scenereadlock.h: no
//       open, import or drop meanwhile). When it ends, `release` (when given) sees the record, the hold is
//       released and `completion` gets the record on the GUI thread, owning it from then on. The watcher,
//       a child of `owner`, frees itself. When the owner goes before the completion has run, `release`
//       still sees the record and a finished record is freed with the watcher; one still running is left
//       to it. Null, starting nothing, without a record, an owner or a lock. The body's OpenMP loops run
//       on as many threads as those of the launching thread.
#pragma once

#include <omp.h>

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>
#include <functional>
#include <memory>

#include "builders/workers/scenereadlock.h"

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
    const QFuture<Record*> future =
        QtConcurrent::run(QThreadPool::globalInstance(), [body, running, threads] {
            const int before = omp_get_max_threads();
            omp_set_num_threads(threads);
            Record* done = body(running);
            omp_set_num_threads(before);
            return done;
        });
    // The owner went before the completion could run (a quit mid-job, once the pool has been waited
    // for): nobody else frees the record.
    QObject::connect(watcher, &QObject::destroyed, [future, delivered, running, release] {
        if (*delivered) return;
        if (release) release(running);
        if (future.isFinished()) delete running;
    });
    watcher->setFuture(future);
    return watcher;
}
