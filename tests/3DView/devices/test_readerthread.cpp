// The reader thread wrapper: its loop runs on a thread of its own, join and destruction wait for the loop
// to return, and one object runs one loop only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "3DView/devices/readerthread.h"

TEST(ReaderThread, RunsTheLoopOnItsOwnThreadAndJoinWaitsForItsEnd) {
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    std::thread::id loopThread;
    ReaderThread reader;
    EXPECT_FALSE(reader.isStarted());
    ASSERT_TRUE(reader.start([&] {
        loopThread = std::this_thread::get_id();
        // Keeps the loop from returning until the test lets it go, so isStarted() is checked below
        // while the loop is still running.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        returned = true;
    }));
    EXPECT_TRUE(reader.isStarted());
    release = true;
    reader.join();
    EXPECT_TRUE(returned);
    // loopThread is not atomic, so it is read only after join().
    EXPECT_NE(loopThread, std::this_thread::get_id());
    // A second join returns as well. isStarted() stays true: it tells that a loop was started, not
    // that one is running.
    reader.join();
    EXPECT_TRUE(reader.isStarted());
}

TEST(ReaderThread, DestructionJoinsTheLoop) {
    std::atomic<bool> returned{false};
    {
        ReaderThread reader;
        ASSERT_TRUE(reader.start([&] {
            // The delay gives the scope time to end while the loop still runs, so without a join
            // returned would most likely still be false.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            returned = true;
        }));
    }
    EXPECT_TRUE(returned);
}

TEST(ReaderThread, RunsOneLoopOnlyAndJoinsAtOnceWithoutOne) {
    ReaderThread idle;
    idle.join();
    EXPECT_FALSE(idle.isStarted());

    std::atomic<int> runs{0};
    ReaderThread reader;
    ASSERT_TRUE(reader.start([&] { ++runs; }));
    EXPECT_FALSE(reader.start([&] { ++runs; }));
    reader.join();
    // A loop that has ended does not free the object for another one.
    EXPECT_FALSE(reader.start([&] { ++runs; }));
    reader.join();
    EXPECT_EQ(runs, 1);
}
