#include "MeshKernel/base/parallel.h"

#include <sched.h>
#include <unistd.h>

#include <alloca.h>

#include <cstdio>
#include <cstring>

namespace meshkernel {

int parallel_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

}  // namespace meshkernel

namespace {

bool named(char** env, const char* prefix) {
    for (char** e = env; *e; ++e)
        if (std::strncmp(*e, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// Runs from the executable's pre-initialisation array, before the constructors of any shared library.
// GNU OpenMP reads its settings in its constructor, yet the C library's own start-up, which runs before
// it, sets the environment back to the one the process was started with (and has not published it yet:
// only the array handed in here is valid). A variable set here would be lost, so the program starts itself
// once more with the settings added to its environment. That happens before any library has done
// anything, and only when the environment names no wait policy yet, so it cannot repeat. Should the new
// start fail, the program runs on with the runtime's defaults.
void applyParallelDefaults(int, char** argv, char** env) {
    if (!argv || !env || named(env, "OMP_WAIT_POLICY=") || named(env, "GOMP_SPINCOUNT=")) return;
    std::size_t count = 0;
    while (env[count])
        ++count;
    char** extended = static_cast<char**>(alloca((count + 3) * sizeof(char*)));
    std::memcpy(extended, env, count * sizeof(char*));
    static char policy[] = "OMP_WAIT_POLICY=passive";
    extended[count++] = policy;
    static char team[40];
    const int cores = meshkernel::parallel_cores();
    if (cores > 1 && !named(env, "OMP_NUM_THREADS=")) {
        std::snprintf(team, sizeof team, "OMP_NUM_THREADS=%d", cores - 1);
        extended[count++] = team;
    }
    extended[count] = nullptr;
    execve("/proc/self/exe", argv, extended);
}

}  // namespace

// The base library's link interface names this symbol as undefined, so that every executable linking it
// takes this entry in, although no code calls it.
extern "C" {
__attribute__((used,
               section(".preinit_array"))) void (*tavro_parallel_defaults)(int, char**,
                                                                           char**) = applyParallelDefaults;
}
