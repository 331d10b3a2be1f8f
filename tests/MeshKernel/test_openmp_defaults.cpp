// The OpenMP settings the runtime takes in programs built with the defaults of src/openmp_defaults.cpp,
// as the benchmarks and the application are: waiting threads sleep at once (a spin count of 0), the
// application's team leaves one core free, and whatever the environment names is kept. Read from the
// runtime's own report in probe programs started with a cleared environment, so that neither the test
// runner's settings nor those of this process count.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <string>

namespace {

// The value of one setting in the runtime's report, e.g. "GOMP_SPINCOUNT = '0'".
std::string setting(const std::string& report, const std::string& name) {
    const std::string key = "  " + name + " = '";
    const std::size_t at = report.find(key);
    if (at == std::string::npos) return "missing";
    const std::size_t from = at + key.size();
    return report.substr(from, report.find('\'', from) - from);
}

// "threads spin" as the probe's runtime took them.
std::string probe(const char* program, const std::string& environment) {
    const std::string command = "env -i " + environment + " " + program + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return "not started";
    std::string report;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        report.append(buffer, n);
    if (pclose(out) != 0) return "failed";
    return setting(report, "OMP_NUM_THREADS") + " " + setting(report, "GOMP_SPINCOUNT");
}

TEST(OpenMPDefaults, WaitsSleepAndTheApplicationLeavesACoreUnlessTheEnvironmentSaysOtherwise) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    const int cores = CPU_COUNT(&set);
    const std::string all = std::to_string(cores), team = std::to_string(cores > 1 ? cores - 1 : 1);
    const char* const benchmark = TAVRO_OPENMP_PROBE_PATH;
    const char* const application = TAVRO_OPENMP_APP_PROBE_PATH;
    struct Case {
        const char* program;
        std::string environment, expected;
    } cases[] = {
        {benchmark, "", all + " 0"},
        {application, "", team + " 0"},
        {application, "OMP_NUM_THREADS=3", "3 0"},
        {application, "OMP_WAIT_POLICY=active", team + " 30000000000"},
        {benchmark, "OMP_WAIT_POLICY=passive OMP_NUM_THREADS=5", "5 0"},
        // A spin count of its own is a wait policy too.
        {benchmark, "GOMP_SPINCOUNT=1000", all + " 1000"},
        {application, "GOMP_SPINCOUNT=2000 OMP_NUM_THREADS=2", "2 2000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe(c.program, c.environment), c.expected)
            << (c.program == application ? "application" : "benchmark") << ", environment: " << c.environment;
}

}  // namespace
