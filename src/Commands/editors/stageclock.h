// The stage timer of the editors' rebuilds: each lap adds the milliseconds since the previous one to a
// stage's total, so a rebuild can be split into its stages for the benchmarks.
#pragma once

#include <chrono>

class StageClock {
public:
    void lap(double& total) {
        const auto now = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};
