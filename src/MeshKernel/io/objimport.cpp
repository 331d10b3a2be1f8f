#include "MeshKernel/objimport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

ObjImportData& record(void* data) {
    return *static_cast<ObjImportData*>(data);
}

void fail(ObjImportData& d, std::string what) {
    if (d.error.empty()) d.error = std::move(what);
}

// OBJ indices are 1-based; a negative one counts back from the last element read so far, so it can
// only be resolved here, while `count` still is the number read up to this face. 0 names nothing.
// Positive indices may point ahead and are range-checked once the whole file is read.
int resolveIndex(int raw, std::size_t count) {
    if (raw > 0) return raw - 1;
    if (raw == 0) return -1;
    long long i = static_cast<long long>(count) + raw;
    return i >= 0 ? static_cast<int>(i) : -1;
}

void ignoreGroup(void*, const char**, int) {}
void ignoreObject(void*, const char*) {}

// Hands the text to the OBJ reader line by line and checks each face line on the way. The reader turns
// indices into ints with atoi, which gives any number at all for one that does not fit (4294967299
// reads as 3, a longer one as the last vertex), so such an index is refused here, with its line. Lines
// end at "\n", "\r\n" or "\r", as for the reader; each is passed on ending in "\n".
class CheckedLines : public std::streambuf {
public:
    CheckedLines(std::istream& in, ObjImportData& d) : in_(in), d_(d) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!nextLine()) return traits_type::eof();
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    // The file is read in blocks; a line may run across them.
    bool fill() {
        block_.resize(std::size_t(1) << 16);
        in_.read(block_.data(), std::streamsize(block_.size()));
        block_.resize(std::size_t(in_.gcount()));
        at_ = 0;
        return !block_.empty();
    }

    bool nextLine() {
        line_.clear();
        while (at_ < block_.size() || fill()) {
            std::size_t end = at_;
            while (end < block_.size() && block_[end] != '\n' && block_[end] != '\r')
                ++end;
            line_.append(block_, at_, end - at_);
            at_ = end;
            if (end == block_.size()) continue;
            const char ending = block_[at_++];
            if (ending == '\r' && (at_ < block_.size() || fill()) && block_[at_] == '\n') ++at_;
            line_ += '\n';
            break;
        }
        if (line_.empty()) return false;
        ++number_;
        checkFace();
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void checkFace() {
        const char* p = line_.c_str();
        p += std::strspn(p, " \t");
        if (p[0] != 'f' || (p[1] != ' ' && p[1] != '\t')) return;
        for (p += 2; *p;) {
            if (!isDigit(*p)) {
                ++p;
                continue;
            }
            const char* start = p;
            const bool negative = p[-1] == '-';
            const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
            long long value = 0;
            for (; isDigit(*p); ++p)
                if (value <= limit) value = value * 10 + (*p - '0');
            if (value > limit) {
                fail(d_, "line " + std::to_string(number_) + ": face index " + (negative ? "-" : "") +
                             std::string(start, p) + " does not fit in an int");
                return;
            }
        }
    }

    std::istream& in_;
    ObjImportData& d_;
    std::string block_;
    std::size_t at_ = 0;
    std::string line_;
    long long number_ = 0;
};

// Files the model names (material libraries, textures) are followed only to regular files of a bounded
// size inside the model's folder or a folder below it: a name may lead anywhere ("../../dev/zero", an
// absolute path joined to the folder, a link), and a device or a FIFO would read without end or block
// the import for good. A file swapped for something else between the check and the read is not guarded
// against.
constexpr std::uintmax_t kMaxMaterialLibraryBytes = std::uintmax_t(4) << 20;
constexpr std::uintmax_t kMaxTextureBytes = std::uintmax_t(64) << 20;

// The folder joined to the name as the OBJ reader joins them (an absolute name stays below the folder).
std::string joinName(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Empty when `folder` + `name` is a regular file of at most maxBytes inside the folder; else the reason.
std::string refusalOf(const std::string& folder, const std::string& name, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::canonical(folder.empty() ? "." : folder, ec);
    if (ec) return "cannot be looked up: the model's folder is not there";
    const fs::path file = fs::canonical(joinName(folder, name), ec);
    if (ec) return "is not there";
    if (std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end())
        return "lies outside the model's folder";
    if (!fs::is_regular_file(fs::status(file, ec))) return "is not a regular file";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot be read";
    if (size > maxBytes) return "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return {};
}

// The material libraries, each read through refusalOf; a refused one is noted in the record and its
// materials are left out, as the reader does for one that is missing.
class FolderMaterialReader : public tinyobj::MaterialReader {
public:
    FolderMaterialReader(std::string folder, ObjImportData& d) : folder_(std::move(folder)), d_(d) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialMap, std::string* warn, std::string* err) override {
        std::string why = refusalOf(folder_, name, kMaxMaterialLibraryBytes);
        std::string text;
        if (why.empty() && !readAtMost(joinName(folder_, name), kMaxMaterialLibraryBytes, text))
            why = "cannot be read";
        if (!why.empty()) {
            d_.warnings.push_back("the material library \"" + name + "\" " + why +
                                  ": its materials are left out");
            return false;
        }
        std::istringstream in(text);
        tinyobj::LoadMtl(materialMap, materials, &in, warn, err);
        return true;
    }

private:
    // Still bounded: the file may have grown since it was looked at.
    static bool readAtMost(const std::string& path, std::uintmax_t maxBytes, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        text.resize(std::size_t(maxBytes) + 1);
        in.read(text.data(), std::streamsize(text.size()));
        text.resize(std::size_t(in.gcount()));
        return !in.bad() && text.size() <= maxBytes;
    }

    std::string folder_;
    ObjImportData& d_;
};

}  // namespace

void objVertexCallback(void* data, float x, float y, float z, float) {
    ObjImportData& d = record(data);
    if (!meshkernel::isFinite(point(x, y, z)))
        fail(d, "vertex " + std::to_string(d.vertices.size() + 1) + " is not finite");
    d.vertices.emplace_back(x, y, z);
}

void objNormalCallback(void* data, float x, float y, float z) {
    ObjImportData& d = record(data);
    if (!meshkernel::isFinite(point(x, y, z)))
        fail(d, "normal " + std::to_string(d.normals.size() + 1) + " is not finite");
    d.normals.emplace_back(x, y, z);
}

void objTexcoordCallback(void* data, float u, float v, float) {
    ObjImportData& d = record(data);
    if (!meshkernel::isFinite(Mesh::TexCoord(u, v)))
        fail(d, "texture coordinate " + std::to_string(d.texcoords.size() + 1) + " is not finite");
    d.texcoords.emplace_back(u, v);
}

void objIndexCallback(void* data, tinyobj::index_t* corners, int count) {
    ObjImportData& d = record(data);
    if (count < 3) return;  // points and segments carry no surface
    for (int i = 0; i < count; ++i) {
        if (resolveIndex(corners[i].vertex_index, d.vertices.size()) < 0) {
            fail(d, "face corner with vertex index " + std::to_string(corners[i].vertex_index) +
                        " names no vertex");
            return;
        }
    }
    // Polygons become a fan from their first corner, so quads and n-gons keep their surface.
    auto corner = [&](int i) {
        const tinyobj::index_t& c = corners[i];
        d.vertexIndices.push_back(resolveIndex(c.vertex_index, d.vertices.size()));
        d.normalIndices.push_back(resolveIndex(c.normal_index, d.normals.size()));
        d.texcoordIndices.push_back(resolveIndex(c.texcoord_index, d.texcoords.size()));
    };
    for (int i = 2; i < count; ++i) {
        corner(0);
        corner(i - 1);
        corner(i);
    }
}

void objUseMaterialCallback(void* data, const char*, int materialIndex) {
    ObjImportData& d = record(data);
    d.currentMaterial = materialIndex >= 0 && materialIndex < int(d.materials.size()) ? materialIndex : -1;
}

void objMaterialLibraryCallback(void* data, const tinyobj::material_t* materials, int count) {
    // The reader hands over every material loaded so far, earlier libraries included, and material
    // indices point into that whole list: keep it as given rather than appending to what we hold.
    ObjImportData& d = record(data);
    d.materials.assign(materials, materials + std::max(count, 0));
}

Mesh* readObjFile(const char* path, const char* materialDirectory, bool ignoreTextureCoordinates) {
    if (!path || !*path) {
        meshkernel::error_printf("Can't read from empty filename.\n");
        return nullptr;
    }
    if (meshkernel::namesNonRegularFile(path)) {
        meshkernel::error_printf("Error opening [%s] for reading: it is not a regular file.\n", path);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        meshkernel::error_printf("Error opening [%s] for reading: %s.\n", path, std::strerror(errno));
        return nullptr;
    }
    // The folder the model's files are looked up in: the one given, else the model's own.
    std::string directory = materialDirectory ? materialDirectory : "";
    if (directory.empty()) directory = std::filesystem::path(path).parent_path().string();
    if (!directory.empty() && directory.back() != '/') directory += '/';

    tinyobj::callback_t callbacks;
    callbacks.vertex_cb = objVertexCallback;
    callbacks.normal_cb = objNormalCallback;
    callbacks.texcoord_cb = objTexcoordCallback;
    callbacks.index_cb = objIndexCallback;
    callbacks.usemtl_cb = objUseMaterialCallback;
    callbacks.mtllib_cb = objMaterialLibraryCallback;
    callbacks.group_cb = ignoreGroup;
    callbacks.object_cb = ignoreObject;

    ObjImportData d;
    bool ok = false;
    try {
        CheckedLines lines(in, d);
        std::istream checked(&lines);
        FolderMaterialReader materialReader(directory, d);
        std::string warnings, errors;  // the reader's own chatter is not ours to show
        ok = tinyobj::LoadObjWithCallback(checked, callbacks, &d, &materialReader, &warnings, &errors);
    } catch (const std::exception& e) {
        fail(d, std::string("the OBJ reader gave up: ") + e.what());
    }
    if (!ok) fail(d, "the OBJ reader rejected it");
    if (d.vertices.empty()) fail(d, "it holds no vertex");
    for (int v : d.vertexIndices) {
        if (v >= int(d.vertices.size())) {
            fail(d,
                 "a face names vertex " + std::to_string(v + 1) + " of " + std::to_string(d.vertices.size()));
            break;
        }
    }
    if (!d.error.empty()) {
        meshkernel::error_printf("Error reading OBJ file [%s]: %s.\n", path, d.error.c_str());
        return nullptr;
    }

    auto mesh = std::make_unique<Mesh>();
    mesh->vertices = std::move(d.vertices);
    mesh->normals = std::move(d.normals);
    // Texture coordinates are per vertex in the mesh; a list of another length cannot be indexed by
    // vertex and is left out.
    if (!ignoreTextureCoordinates && d.currentMaterial >= 0 && d.texcoords.size() == mesh->vertices.size())
        mesh->texture_coords = std::move(d.texcoords);
    mesh->texture_path.clear();
    if (d.currentMaterial >= 0 && d.currentMaterial < int(d.materials.size()) &&
        !d.materials[d.currentMaterial].diffuse_texname.empty()) {
        const std::string& texture = d.materials[d.currentMaterial].diffuse_texname;
        const std::string why = refusalOf(directory, texture, kMaxTextureBytes);
        if (why.empty())
            mesh->texture_path = directory + texture;
        else
            d.warnings.push_back("the texture \"" + texture + "\" " + why + ": the model has none");
    }
    for (const std::string& warning : d.warnings)
        meshkernel::error_printf("Warning reading OBJ file [%s]: %s.\n", path, warning.c_str());
    mesh->faces.reserve(d.vertexIndices.size() / 3);
    for (std::size_t i = 0; i + 2 < d.vertexIndices.size(); i += 3)
        mesh->faces.emplace_back(d.vertexIndices[i], d.vertexIndices[i + 1], d.vertexIndices[i + 2]);
    return mesh.release();
}
