// Boxes for the transfer-bite tests: cut volumes and bite blocks. A bite block is turned a little about z
// and x around its centre: faces on grid planes would put samples on the surface, which the polygoniser
// cannot weld into a closed operand for the booleans.
#pragma once

#include <cmath>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"

namespace bitetest {

inline meshkernel::Mesh* box(const meshkernel::point& centre, const meshkernel::point& half, int n = 4) {
    meshkernel::Mesh* m = meshkernel::MeshGenerator().cube(n);
    meshkernel::apply_xform(m,
                            meshkernel::xform::trans(centre[0], centre[1], centre[2]) *
                                meshkernel::xform::scale(half[0], half[1], half[2]),
                            false, true);
    return m;
}

inline meshkernel::Mesh* block(const meshkernel::point& centre, const meshkernel::point& half, float degreesZ,
                               float degreesX) {
    using meshkernel::point;
    meshkernel::Mesh* m = box(point(0, 0, 0), half, 8);
    const float cz = std::cos(degreesZ * float(M_PI) / 180), sz = std::sin(degreesZ * float(M_PI) / 180);
    const float cx = std::cos(degreesX * float(M_PI) / 180), sx = std::sin(degreesX * float(M_PI) / 180);
    for (point& p : m->vertices) {
        const point q(cz * p[0] - sz * p[1], sz * p[0] + cz * p[1], p[2]);
        p = point(q[0], cx * q[1] - sx * q[2], sx * q[1] + cx * q[2]) + centre;
    }
    m->normals.clear();
    return m;
}

}  // namespace bitetest
