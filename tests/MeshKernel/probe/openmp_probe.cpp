// Prints the settings the OpenMP runtime took when it loaded, its own report of them, to the error stream.
#include <omp.h>

int main() {
    omp_display_env(1);
    return 0;
}
