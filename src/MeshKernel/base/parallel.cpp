/*
 * Asks the scheduler, then the system, for a core count, and returns 1 when neither gives a
 * positive number.
 */
#include "MeshKernel/base/parallel.h"

#include <sched.h>
#include <unistd.h>

namespace meshkernel {

int parallel_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

}  // namespace meshkernel
