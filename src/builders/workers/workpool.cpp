/*
 * Hands every caller the same pool, constructed on the first call.
 */
#include "builders/workers/workpool.h"

#include <QThreadPool>

QThreadPool* workPool() {
    static QThreadPool pool;
    return &pool;
}
