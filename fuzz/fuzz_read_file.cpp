// Mesh::read_file's choice of format by the first bytes, and every reader behind it (PLY, OFF, OBJ text,
// ray, 3DS, VIVID, number lists). The application's OBJ importer is not reached from here.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::readAndCheck(data, size, false);
    return 0;
}
