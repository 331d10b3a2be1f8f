// The binary STL path that Mesh::read_file takes for names ending ".stl": counts, welding, the checks.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::readAndCheck(data, size, true);
    return 0;
}
