// The thread pool our long work runs on: saves, imports, builds and exports, with their inner pieces.
//
//   workPool()   the application's pool, as many threads as QThreadPool's default (the ideal count).
//
// It is kept apart from QThreadPool::globalInstance() on purpose: Qt's raster engine splits large fills,
// image draws and conversions over the global pool and waits for the pieces on the painting thread, so a
// long job on that pool would freeze every repaint until it ended. Nothing of ours goes to the global
// pool. The pool lives until the program ends; whoever frees what the jobs read waits for it first
// (buildstop.h).
#pragma once

class QThreadPool;

QThreadPool* workPool();
