// The OpenMP settings every program linking the kernel starts with: waiting threads sleep, a team leaves
// one core free, and what the environment names is kept. Checked on a probe program started with a
// cleared environment, so that neither the test runner's settings nor those of this process count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MeshKernel/base/parallel.h"

namespace {

std::string probe(const std::string& environment) {
    const std::string command = "env -i " + environment + " " TAVRO_PARALLEL_PROBE_PATH;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return "not started";
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    const int status = pclose(out);
    if (!read || status != 0) return "failed";
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(ParallelDefaults, WaitPolicyAndTeamUnlessTheEnvironmentNamesThem) {
    const int cores = meshkernel::parallel_cores();
    ASSERT_GE(cores, 1);
    const std::string team = std::to_string(cores > 1 ? cores - 1 : 1);
    struct Case {
        std::string environment, expected;
    } cases[] = {
        {"", team + " passive"},
        {"OMP_NUM_THREADS=3", "3 passive"},
        {"OMP_WAIT_POLICY=active OMP_NUM_THREADS=2", "2 active"},
        {"OMP_WAIT_POLICY=passive OMP_NUM_THREADS=5", "5 passive"},
        // A spin count of its own is a wait policy too: the runtime's choice is left alone.
        {"GOMP_SPINCOUNT=1000 OMP_NUM_THREADS=2", "2 unset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe(c.environment), c.expected) << "environment: " << c.environment;
}

}  // namespace
