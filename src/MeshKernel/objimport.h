// Wavefront OBJ import for the application's model import (the kernel's own OBJ text reader is separate).
//
//   readObjFile(path, materialDir, ignoreTexCoords)  a new mesh owned by the caller, or null
//
// tinyobjloader's callback reader parses the file; the callbacks below collect what it reports in an
// ObjImportData record, from which the mesh is built: positions, normals as read (callers recompute
// them when their count does not match), triangles, and the diffuse texture of the current material
// as materialDir + its map_Kd name. Faces of more than three corners are split into a fan from their
// first corner; relative (negative) indices count back from the last element read so far.
//
// Material libraries and the texture are followed only to regular files inside materialDir (the model's
// folder; the folder of `path` when empty) or a folder below it, a library of at most 4 MiB, a texture of
// at most 64 MiB. Any other is left out, the model imported without it, with a warning line
// ("Warning reading OBJ file [path]: ...") that names it and says why.
//
// A missing file, a file without positions, a non-finite number, a face corner that names no vertex, or
// a face index too large for an int (the line and the index said) gives null and an error line. Runs on
// the calling thread.
#pragma once

#include <tiny_obj_loader.h>

#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"

// What the callbacks collect during one import.
struct ObjImportData {
    std::vector<meshkernel::point> vertices;
    std::vector<meshkernel::point> normals;
    std::vector<meshkernel::Mesh::TexCoord> texcoords;
    std::vector<int> vertexIndices;    // three 0-based entries per accepted triangle
    std::vector<int> normalIndices;    // collected, not used; -1 where a corner has none
    std::vector<int> texcoordIndices;  // likewise
    std::vector<tinyobj::material_t> materials;
    int currentMaterial = 0;
    std::string error;                  // the first fault found; the import fails when it is set
    std::vector<std::string> warnings;  // what was left out (refused libraries and textures)
};

void objVertexCallback(void* data, float x, float y, float z, float w);
void objNormalCallback(void* data, float x, float y, float z);
void objTexcoordCallback(void* data, float u, float v, float w);
void objIndexCallback(void* data, tinyobj::index_t* corners, int count);
void objUseMaterialCallback(void* data, const char* name, int materialIndex);
void objMaterialLibraryCallback(void* data, const tinyobj::material_t* materials, int count);

meshkernel::Mesh* readObjFile(const char* path, const char* materialDirectory, bool ignoreTextureCoordinates);
