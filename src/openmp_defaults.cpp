// The OpenMP defaults of the application, the benchmark programs and the test programs, compiled into each
// executable (never into a library, whose other users would inherit them):
//
//   OMP_WAIT_POLICY=passive   a thread that waits for work or at a barrier sleeps at once, instead of
//                             spinning for milliseconds first. On a desktop where other programs hold some
//                             cores, spinning threads take the time that the descheduled members of their
//                             own team need, and a parallel loop ran slower than on one thread.
//   OMP_NUM_THREADS=cores-1   built with TAVRO_OPENMP_LEAVE_A_CORE (the application): a team leaves one of
//                             the cores the process may run on to the thread that draws the window.
//
// A value the environment holds is kept, and a GOMP_SPINCOUNT of its own is a wait policy too.
//
// GNU OpenMP reads its settings through getenv from its constructor, once, before main and before any
// constructor of the executable. Nothing the program sets can come first: even a function in the
// executable's pre-initialisation array runs before the C library's own start, which then sets the
// environment back to the array the process was started with, an array without room for another entry
// (and starting the program again with the settings added rules out valgrind and debuggers). A getenv
// defined in the executable, though, is the one every library's call finds first; it answers as the C
// library does and gives the defaults only for names the environment does not hold.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char* lookup(const char* name) {
    if (!environ || name[0] == '\0') return nullptr;
    const std::size_t length = std::strlen(name);
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    return nullptr;
}

#ifdef TAVRO_OPENMP_LEAVE_A_CORE
// The cores the process may run on, as the runtime counts them, less one; empty on a single core.
struct Team {
    char text[24] = {};
    Team() {
        cpu_set_t set;
        CPU_ZERO(&set);
        long cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
        if (cores <= 0) cores = sysconf(_SC_NPROCESSORS_ONLN);
        if (cores > 1) std::snprintf(text, sizeof text, "%ld", cores - 1);
    }
};
#endif

}  // namespace

extern "C" char* getenv(const char* name) noexcept {
    if (char* value = lookup(name)) return value;
    static char passive[] = "passive";
    if (std::strcmp(name, "OMP_WAIT_POLICY") == 0 && !lookup("GOMP_SPINCOUNT")) return passive;
#ifdef TAVRO_OPENMP_LEAVE_A_CORE
    if (std::strcmp(name, "OMP_NUM_THREADS") == 0) {
        static Team team;
        return team.text[0] ? team.text : nullptr;
    }
#endif
    return nullptr;
}
