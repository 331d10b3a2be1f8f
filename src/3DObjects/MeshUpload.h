// The upload that the glyphs and the disc share: a mesh with vertex normals into a vertex buffer of
// 24-byte records (position, then normal, 3 floats each) and an index buffer of 32-bit triangle indices,
// in the mesh's own vertex and face order.
//
//   const int count = uploadTriangleMesh(mesh, vertexBuffer, indexBuffer);   // 3 per triangle
//
// Both buffers must be created, in the OpenGL context that is current. Each is bound, allocated with
// its data and released. A mesh whose normals do not match its vertices uploads nothing and gives -1.
#pragma once

class QOpenGLBuffer;

namespace meshkernel {
class Mesh;
}

int uploadTriangleMesh(const meshkernel::Mesh& mesh, QOpenGLBuffer& vertexBuffer, QOpenGLBuffer& indexBuffer);
