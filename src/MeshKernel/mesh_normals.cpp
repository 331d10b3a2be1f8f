#include "Mesh.h"

namespace meshkernel {

point Mesh::faceNormal(int f) const {
    const Face& t = faces[f];
    point n = cross(vertices[t[1]] - vertices[t[0]], vertices[t[2]] - vertices[t[0]]);
    float l = len(n);
    return l > 0.0f ? n * (1.0f / l) : point(1, 0, 0);
}

}  // namespace meshkernel
