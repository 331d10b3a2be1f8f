// libFuzzer target for the application's OBJ import. The importer reads paths, so each input goes to a
// file of its own in a private folder; that folder is also the material directory, so "mtllib" lines
// find only what the fuzzer wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "messages.h"
#include "objimport.h"

namespace {

const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("fuzz_objimport_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        meshkernel::enable_messages(false);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = (workDir() / "input.obj").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    const std::string materialDir = workDir().string() + "/";
    delete readObjFile(path.c_str(), materialDir.c_str(), false);
    return 0;
}
