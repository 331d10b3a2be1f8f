// Stopping the pool builds that read scene objects, so that nothing runs on them once they are freed.
//
//   addBuildStop(flag) / removeBuildStop(flag)
//       a build registers its record's stop flag when it starts and removes it when its record goes.
//   stopBuilds(waitMs)
//       at quit, before the scene is freed: sets every registered flag and waits, at most waitMs, for the
//       application pool to run dry (builds without a flag are waited for too). False when the wait
//       ran out: a build is still running then, and its record must not be freed.
//   isStopRequested(flag)   a null flag is never set
//
// A stopped build returns no result, with kBuildStoppedText as its reason. Registration and stopBuilds
// belong to the GUI thread; the flags are read from any thread.
#pragma once

#include <QString>
#include <atomic>

inline const QString kBuildStoppedText = QStringLiteral("The build was stopped.");

// Long enough for any stage between two stop tests; a build that does not end by then is left running.
inline constexpr int kBuildStopWaitMs = 60000;

void addBuildStop(std::atomic<bool>* stop);
void removeBuildStop(std::atomic<bool>* stop);
bool stopBuilds(int waitMs = kBuildStopWaitMs);

inline bool isStopRequested(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}
