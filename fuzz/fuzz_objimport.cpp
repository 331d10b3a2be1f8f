// The application's OBJ importer (readObjFile over tinyobjloader). It reads paths, so each input goes to
// a file in a private folder, which is also the material directory: "mtllib" lines find only what lies
// there. A mesh it returns must have finite positions and faces that name its vertices.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/objimport.h"

namespace {

// Removed at a normal exit; a crash leaves the input there for a look.
struct WorkDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_objimport_" + std::to_string(::getpid()));
    WorkDir() { std::filesystem::create_directories(path); }
    ~WorkDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& workDir() {
    static const WorkDir dir;
    return dir.path;
}

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meshkernel::enable_messages(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = (workDir() / "input.obj").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    const std::string materialDir = workDir().string() + "/";
    std::unique_ptr<meshkernel::Mesh> m(readObjFile(path.c_str(), materialDir.c_str(), false));
    if (!m) return 0;
    const std::size_t nv = m->vertices.size();
    require(nv > 0);
    for (const meshkernel::point& p : m->vertices)
        require(meshkernel::isFinite(p));
    for (const meshkernel::Mesh::Face& face : m->faces)
        for (int k = 0; k < 3; ++k)
            require(face[k] >= 0 && std::size_t(face[k]) < nv);
    require(m->texture_coords.empty() || m->texture_coords.size() == nv);
    return 0;
}
