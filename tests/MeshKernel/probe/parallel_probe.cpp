// Prints what the OpenMP runtime of a program linking the kernel's base starts with: the team size and
// the wait policy in its environment.
#include <omp.h>

#include <cstdio>
#include <cstdlib>

int main() {
    const char* policy = std::getenv("OMP_WAIT_POLICY");
    std::printf("%d %s\n", omp_get_max_threads(), policy ? policy : "unset");
    return 0;
}
