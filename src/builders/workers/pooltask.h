// Independent pieces of one build started on the application pool while the build goes on:
//
//   onPool(f)   runs f() on the application pool and gives its future; f's OpenMP loops run on as many
//               threads as those of the thread that started it (a pool thread keeps a count of its own,
//               which is left as it was afterwards).
//
// The caller takes the result (QFuture::result) before anything f reads goes away; a task not yet started
// then runs on the caller's thread, so a full pool never leaves the build waiting. f must not throw.
#pragma once

#include <omp.h>

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "builders/workers/workpool.h"

template <class F>
auto onPool(F&& f) -> QFuture<decltype(f())> {
    const int threads = omp_get_max_threads();
    return QtConcurrent::run(workPool(), [threads, f = std::forward<F>(f)]() mutable {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        auto result = f();
        omp_set_num_threads(before);
        return result;
    });
}
