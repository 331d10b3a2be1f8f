#include "MeshKernel/objimport.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>

#include "MeshKernel/base/messages.h"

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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        meshkernel::error_printf("Error opening [%s] for reading: %s.\n", path, std::strerror(errno));
        return nullptr;
    }
    const std::string directory = materialDirectory ? materialDirectory : "";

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
        tinyobj::MaterialFileReader materialReader(directory);
        std::string warnings, errors;  // the reader's own chatter is not ours to show
        ok = tinyobj::LoadObjWithCallback(in, callbacks, &d, &materialReader, &warnings, &errors);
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
        !d.materials[d.currentMaterial].diffuse_texname.empty())
        mesh->texture_path = directory + d.materials[d.currentMaterial].diffuse_texname;
    mesh->faces.reserve(d.vertexIndices.size() / 3);
    for (std::size_t i = 0; i + 2 < d.vertexIndices.size(); i += 3)
        mesh->faces.emplace_back(d.vertexIndices[i], d.vertexIndices[i + 1], d.vertexIndices[i + 2]);
    return mesh.release();
}
