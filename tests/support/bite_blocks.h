// Boxes for the transfer-bite tests: cut volumes and bite blocks. A bite block is turned a little about z
// and x around its centre: faces on grid planes would put samples on the surface, which the polygoniser
// cannot weld into a closed operand for the booleans.
#pragma once

#include <QString>
#include <cmath>
#include <memory>

#include "3DObjects/Object3D.h"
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

inline std::unique_ptr<Object3D> object(meshkernel::Mesh* m, const char* name) {
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

// A cube of half edge 1, and a block of half edge 3 whose centre is 2.5 above it, turned by degreesZ about
// z (and 2 about x): a bite built in a moment.
inline meshkernel::Mesh* smallModel() {
    return box(meshkernel::point(0, 0, 0), meshkernel::point(1, 1, 1));
}
inline meshkernel::Mesh* smallBlock(float degreesZ) {
    return block(meshkernel::point(0, 2.5f, 0), meshkernel::point(3, 3, 3), degreesZ, 2);
}

// The small model under a block turned one way for each side.
struct SmallBite {
    std::unique_ptr<Object3D> undercut = object(smallModel(), "upper_undercut");
    std::unique_ptr<Object3D> left = object(smallBlock(3), "bite_upp_left");
    std::unique_ptr<Object3D> right = object(smallBlock(-3), "bite_upp_right");
};

// The bite block over an upper arch's crowns (they point to -y): it covers the crown tips by 4, reaches 4
// beyond them and 3 past the arch on the other sides. `bottom` is the level of its face beyond the tips.
struct ArchBlock {
    meshkernel::point centre, half;
    float bottom = 0;
};

inline ArchBlock archBlock(const meshkernel::Mesh& arch) {
    using meshkernel::point;
    point lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const point& p : arch.vertices) {
        lo = lo.min(p);
        hi = hi.max(p);
    }
    ArchBlock b;
    b.bottom = lo[1] - 4;
    const float top = lo[1] + 4;
    b.centre = point((lo[0] + hi[0]) / 2, (b.bottom + top) / 2, (lo[2] + hi[2]) / 2);
    b.half = point((hi[0] - lo[0]) / 2 + 3, (top - b.bottom) / 2, (hi[2] - lo[2]) / 2 + 3);
    return b;
}

}  // namespace bitetest
