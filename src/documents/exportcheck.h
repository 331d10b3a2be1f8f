// What every export writer asks of a mesh before it writes a byte.
//
//   exportFault(mesh)   null when every position is finite and every face names an existing vertex;
//                       otherwise the reason, as a phrase ("a vertex has a coordinate that is not a
//                       finite number", "a face names a vertex the mesh does not have")
//
// A NaN or an infinity would go out as a file that opens nowhere or opens as garbage (and makes draco's
// quantisation undefined); a face past the vertices would be read past the array while writing.
#pragma once

#include "MeshKernel/Mesh.h"
#include "MeshKernel/index_checks.h"

inline const char* exportFault(const meshkernel::Mesh& mesh) {
    for (const meshkernel::point& v : mesh.vertices)
        if (!meshkernel::isFinite(v)) return "a vertex has a coordinate that is not a finite number";
    for (const meshkernel::Mesh::Face& face : mesh.faces)
        if (!meshkernel::faceInRange(mesh, face)) return "a face names a vertex the mesh does not have";
    return nullptr;
}
