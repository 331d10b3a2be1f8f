// Clean: the named wrapper may hold the thread.
#include <thread>

std::thread start() {
    return std::thread([] {});
}
