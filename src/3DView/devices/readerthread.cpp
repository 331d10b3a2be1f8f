/*
 * Runs one loop on a std::thread and turns a failed thread creation into a logged warning and
 * false.
 */
#include "3DView/devices/readerthread.h"

#include <easylogging++.h>

#include <system_error>
#include <utility>

ReaderThread::~ReaderThread() {
    join();
}

bool ReaderThread::start(std::function<void()> loop) {
    if (started) return false;
    try {
        thread = std::thread(std::move(loop));
    } catch (const std::system_error& e) {
        LOG(WARNING) << "Reader thread: could not start: " << e.what();
        return false;
    }
    // Set only once the thread exists, so a failed start can be repeated.
    started = true;
    return true;
}

void ReaderThread::join() {
    if (thread.joinable()) thread.join();
}
