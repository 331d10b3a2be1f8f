// The wait cursor over synchronous work on the GUI thread that can outlast a moment (a placement on a
// scan-sized arch): shown for the guard's lifetime, the caller's cursor back after it.
#pragma once

#include <QGuiApplication>

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
