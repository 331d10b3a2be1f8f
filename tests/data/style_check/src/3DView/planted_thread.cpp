// Planted: a bare thread in the library code.
#include <thread>

void runAside() {
    std::thread worker([] {});
    worker.join();
}
