// Stopping the pool builds that read scene objects, so that nothing runs on them once they are freed.
//
//   addBuildStop(flag) / removeBuildStop(flag)
//       a build registers its record's stop flag when it starts and removes it when its record goes.
//   stopBuilds(waitMs)
//       sets every registered flag and waits, at most waitMs, for the application pool to run dry (builds
//       without a flag are waited for too). False when the wait ran out: a build is still running then,
//       and what it reads must not be freed.
//   stopBuildsAndWait(logEveryMs)
//       at quit, before the scene is freed: stopBuilds until the pool has run dry, however long that
//       takes, with a log line each time logEveryMs pass while a build still runs. A build that is slow
//       to see its flag keeps the quit waiting rather than reading a freed scene.
//   isStopRequested(flag)   a null flag is never set
//
// A stopped build returns no result, with kBuildStoppedText as its reason. Registration and stopping
// belong to the GUI thread; the flags are read from any thread.
#pragma once

#include <QString>
#include <atomic>

inline const QString kBuildStoppedText = QStringLiteral("The build was stopped.");

// Long enough for any stage between two stop tests; a build still running then is worth a log line.
inline constexpr int kBuildStopWaitMs = 60000;

void addBuildStop(std::atomic<bool>* stop);
void removeBuildStop(std::atomic<bool>* stop);
bool stopBuilds(int waitMs = kBuildStopWaitMs);
void stopBuildsAndWait(int logEveryMs = kBuildStopWaitMs);

inline bool isStopRequested(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}
