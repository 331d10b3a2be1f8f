/*
 * Interleaves a mesh's positions and normals into one float array, flattens its faces into an
 * index array and hands both to buffers the caller owns. Both arrays are temporary: allocate()
 * copies them into the buffers before the function returns.
 */
#include "3DObjects/MeshUpload.h"

#include <easylogging++.h>

#include <QOpenGLBuffer>
#include <cstdint>
#include <vector>

#include "MeshKernel/Mesh.h"

int uploadTriangleMesh(const meshkernel::Mesh& mesh, QOpenGLBuffer& vertexBuffer,
                       QOpenGLBuffer& indexBuffer) {
    // Record i reads normals[i], so a shorter list would be read past its end. Returning here
    // leaves both buffers' earlier contents alone.
    if (mesh.normals.size() != mesh.vertices.size()) {
        LOG(WARNING) << "Mesh upload: " << mesh.normals.size() << " normals for " << mesh.vertices.size()
                     << " vertices, nothing uploaded";
        return -1;
    }
    std::vector<float> records;
    records.reserve(mesh.vertices.size() * 6);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const meshkernel::point &p = mesh.vertices[i], &n = mesh.normals[i];
        records.insert(records.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.faces.size() * 3);
    for (const auto& f : mesh.faces)
        indices.insert(indices.end(), {std::uint32_t(f[0]), std::uint32_t(f[1]), std::uint32_t(f[2])});

    vertexBuffer.bind();
    vertexBuffer.allocate(records.data(), int(records.size() * sizeof(float)));
    vertexBuffer.release();
    indexBuffer.bind();
    indexBuffer.allocate(indices.data(), int(indices.size() * sizeof(std::uint32_t)));
    indexBuffer.release();
    // Two triangles give 6; a mesh without faces gives 0, distinct from the refusal's -1.
    return int(indices.size());
}
