// parallel_cores() is the number of cores the process may run on (its affinity mask, else the online
// processors): what a load program or a team size is measured against.
#pragma once

namespace meshkernel {

int parallel_cores();

}  // namespace meshkernel
