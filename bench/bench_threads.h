// The OpenMP team size for the scope of one benchmark: set on construction, the previous one back at the
// end.
#pragma once

#include <omp.h>

namespace benchdata {

class Threads {
public:
    explicit Threads(int n) : before(omp_get_max_threads()) { omp_set_num_threads(n); }
    ~Threads() { omp_set_num_threads(before); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

private:
    int before;
};

}  // namespace benchdata
