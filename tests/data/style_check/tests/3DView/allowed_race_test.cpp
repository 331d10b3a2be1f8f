// Clean: a test may start a thread to provoke a race.
#include <thread>

void race() {
    std::thread other([] {});
    other.join();
}
