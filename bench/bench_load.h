// A kernel benchmark runs twice: on a quiet machine, and again while half the cores (one in the small CI
// run) are kept busy by spinning child processes of its own, as on a technician's desktop where other
// programs run beside ours. The second pass reports each benchmark under its name followed by "/loaded".
//
//   TAVRO_BENCHMARK_MAIN()            in place of BENCHMARK_MAIN()
//   benchload::runQuietAndLoaded()    in place of benchmark::RunSpecifiedBenchmarks() in a main of its own
//   benchload::BackgroundLoad load(n) n spinning processes for as long as it lives
//
// The figures of both passes mean most on an otherwise idle machine: other builds add to the load.
#pragma once

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchload {

class BackgroundLoad {
public:
    explicit BackgroundLoad(int processes) {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid == 0) spin();
            if (pid > 0) children_.push_back(pid);
        }
    }
    ~BackgroundLoad() {
        for (const pid_t pid : children_)
            kill(pid, SIGKILL);
        for (const pid_t pid : children_)
            waitpid(pid, nullptr, 0);
    }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    int size() const { return int(children_.size()); }

private:
    // Only what is safe after a fork of a threaded process: the child dies with its parent.
    [[noreturn]] static void spin() {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        volatile unsigned long x = 0;
        for (;;)
            x = x + 1;
    }
    std::vector<pid_t> children_;
};

// The console report with "/loaded" after each name, coloured only on a terminal.
class LoadedReporter : public benchmark::ConsoleReporter {
public:
    LoadedReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> renamed = runs;
        for (Run& r : renamed)
            r.run_name.function_name += "/loaded";
        ConsoleReporter::ReportRuns(renamed);
    }
};

// Whether the program was asked only to list its benchmarks: then there is nothing to load. Read from the
// command line the process was started with, which the library's own flag parsing has left alone.
inline bool onlyListing() {
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    if (!f) return false;
    std::string all;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        all.append(buffer, n);
    std::fclose(f);
    bool listing = false;
    for (std::size_t at = 0; at < all.size();) {
        const std::string argument(all.c_str() + at);
        if (argument.rfind("--benchmark_list_tests", 0) == 0)
            listing = argument != "--benchmark_list_tests=false" && argument != "--benchmark_list_tests=0";
        at += argument.size() + 1;
    }
    return listing;
}

// The cores the process may run on: its affinity mask, else the online processors.
inline int processCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

inline int runQuietAndLoaded() {
    benchmark::RunSpecifiedBenchmarks();
    if (onlyListing()) return 0;
    const int cores = processCores();
    BackgroundLoad load(std::getenv("TAVRO_BENCH_SMALL") ? 1 : cores / 2);
    std::printf("\nWith %d of %d cores kept busy by spinning processes:\n", load.size(), cores);
    std::fflush(stdout);
    LoadedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}

}  // namespace benchload

#define TAVRO_BENCHMARK_MAIN()                                            \
    int main(int argc, char** argv) {                                     \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchload::runQuietAndLoaded();                                   \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }                                                                     \
    int main(int, char**)
