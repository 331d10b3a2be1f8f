// The one thread of our own outside the pools: a device's blocking reads (the 3-D mouse's HID reports)
// would hold a pool thread for the device's whole life, so its reader gets a thread of its own, here.
//
//   ReaderThread reader;
//   reader.start([this] { readLoop(); });   // runs the loop on a new thread; false when it could not
//   ...                                      // the owner makes the loop return (a flag it polls)
//   reader.join();                           // waits until the loop has returned
//
// One loop per object: a second start() is refused (false), also after join(). join() only waits, it
// never interrupts the loop, so the owner tells its loop to end first; it returns at once when no loop
// was started or it was joined already. The destructor joins. start, join and destruction belong to one
// thread (the owner's) and never to the loop itself.
#pragma once

#include <functional>
#include <thread>

class ReaderThread {
public:
    ReaderThread() = default;
    ~ReaderThread();
    ReaderThread(const ReaderThread&) = delete;
    ReaderThread& operator=(const ReaderThread&) = delete;

    bool start(std::function<void()> loop);
    void join();
    // From a successful start() on, for the life of the object.
    bool isStarted() const { return started; }

private:
    bool started = false;
    std::thread thread;
};
