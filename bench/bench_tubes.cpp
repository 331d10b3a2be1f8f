// The generic tube build of the support page (makeTubeMesh for a generic upper right tube: the rounded
// box, the hole cut by the mesh boolean, the rest pose) at the sizes of a new installation (width 2.0,
// height 2.35, length 3.65, fillet 0.3), with a rectangular 0.8 x 0.8 hole, a round one of 0.8 and none.
// Every size change rebuilds both tubes on the GUI thread, so one build should stay under one 60 Hz
// frame (16.7 ms); the last lines give the least time per build of each kind over the repetitions
// against that frame. A build that gives no tube reports an error.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <map>
#include <string>

#include "MeshKernel/base/messages.h"
#include "builders/tubemesh.h"

namespace {

using meshkernel::point;

constexpr double kFrameMs = 1000.0 / 60.0;

struct Kind {
    const char* label;
    point hole;
};
const Kind kKinds[] = {
    {"rectangular hole", {0.8f, 0.8f, 4.0f}},
    {"round hole", {0.8f, 0.0f, 4.0f}},
    {"no hole", {0.0f, 0.0f, 4.0f}},
};

void BM_GenericTube(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.label);
    const point size(2.0f, 2.35f, 3.65f);
    for (auto _ : state) {
        QString name;
        auto tube = tubemesh::makeTubeMesh(true, true, false, size, kind.hole, 0.3f, name);
        if (!tube || tube->faces.empty()) {
            state.SkipWithError("the generic tube was not built");
            return;
        }
        benchmark::DoNotOptimize(tube->faces.data());
    }
}
BENCHMARK(BM_GenericTube)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The console report, keeping the least time per build of each kind over its repetitions.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const double ms = run.real_accumulated_time * 1e3 / double(run.iterations);
            auto [it, fresh] = least.emplace(run.report_label, ms);
            if (!fresh && ms < it->second) it->second = ms;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [label, ms] : least)
            std::printf("generic tube, %s: %.2f ms, %.2f of a 60 Hz frame (least of the repetitions)\n",
                        label.c_str(), ms, ms / kFrameMs);
    }

private:
    std::map<std::string, double> least;
};

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
