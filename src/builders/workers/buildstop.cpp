/*
 * Keeps the stop flags of running builds in one process-wide list, raises them together and waits
 * for the pool. The list has no lock, so adding, removing and stopping must stay on one thread;
 * only the flags themselves are atomic.
 */
#include "builders/workers/buildstop.h"
#include "builders/workers/workpool.h"

#include <easylogging++.h>

#include <QThreadPool>
#include <algorithm>
#include <vector>

namespace {

std::vector<std::atomic<bool>*>& registeredStops() {
    static std::vector<std::atomic<bool>*> stops;
    return stops;
}

}  // namespace

void addBuildStop(std::atomic<bool>* stop) {
    if (stop) registeredStops().push_back(stop);
}

void removeBuildStop(std::atomic<bool>* stop) {
    auto& stops = registeredStops();
    // Takes out every entry equal to the pointer, so a flag added twice goes with one call and an
    // unknown one changes nothing.
    stops.erase(std::remove(stops.begin(), stops.end(), stop), stops.end());
}

bool stopBuilds(int waitMs) {
    for (std::atomic<bool>* stop : registeredStops())
        stop->store(true);
    return workPool()->waitForDone(waitMs);
}

void stopBuildsAndWait(int logEveryMs) {
    for (int waited = 1; !stopBuilds(logEveryMs); ++waited)
        LOG(WARNING) << "A build is still running; waiting for it before its scene goes (" << waited << " x "
                     << logEveryMs << " ms).";
}
