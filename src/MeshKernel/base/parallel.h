// The OpenMP settings of every program that links the kernel, applied before any library starts, since
// the OpenMP runtime reads them only once, when it is loaded:
//
//   OMP_WAIT_POLICY=passive   a thread that waits for work or at a barrier sleeps at once instead of
//                             spinning. On a desktop where other programs hold some cores, spinning
//                             threads take the time the descheduled members of their own team need to
//                             finish, and a parallel loop ran slower than on one thread.
//   OMP_NUM_THREADS=cores-1   a team leaves one core (of those the process may run on) to the thread that
//                             draws the window, so that the window answers while a loop runs.
//
// A value already in the environment is kept. Nothing needs to be called: every program linking the
// kernel's base gets them. parallel_cores() is the number of cores the process may run on.
#pragma once

namespace meshkernel {

int parallel_cores();

}  // namespace meshkernel
