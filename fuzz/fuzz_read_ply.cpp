// PLY through Mesh::read_file. Inputs that do not begin with "ply" belong to fuzz_read_file; returning
// at once keeps this target's time on the PLY header and data.
#include <cstring>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || std::memcmp(data, "ply", 3) != 0) return 0;
    fuzzcheck::readAndCheck(data, size, false);
    return 0;
}
