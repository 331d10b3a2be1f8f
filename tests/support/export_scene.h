// Scenes for the export bodies: a scene without a visible view to hold the elements, boxes and open
// boxes as element meshes, and the checks the results are held to (closed, components, volume, which
// side of the surface a point lies on).
#pragma once

#include <QString>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "mesh_checks.h"

namespace exportscene {

using meshkernel::Mesh;
using meshkernel::point;

inline Mesh* box(point lo, point hi) {
    const float b[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    return meshkernel::MeshGenerator().box(b);
}

// The same box with an n x n grid on each side (12 n^2 faces).
inline Mesh* gridBox(point lo, point hi, int n) {
    Mesh* m = meshkernel::MeshGenerator().cube(n);
    for (point& v : m->vertices)
        for (int i = 0; i < 3; ++i)
            v[i] = lo[i] + (v[i] + 1) / 2 * (hi[i] - lo[i]);
    return m;
}

// A box without the two faces of its side towards `open` (a unit axis): an open shell, its rim the
// four corners of that side.
inline Mesh* openBox(point lo, point hi, point open) {
    Mesh* m = box(lo, hi);
    std::vector<Mesh::Face> kept;
    for (const auto& f : m->faces) {
        const point n =
            meshkernel::cross(m->vertices[f[1]] - m->vertices[f[0]], m->vertices[f[2]] - m->vertices[f[0]]);
        if (meshkernel::dot(n, open) <= 0.5f * meshkernel::len(n)) kept.push_back(f);
    }
    m->faces = kept;
    return m;
}

// The arch sheet turned upside down, as an upper arch lies: teeth towards -y, base along +y.
inline Mesh upperSheet(Mesh sheet) {
    for (auto& v : sheet.vertices)
        v[1] = -v[1];
    for (auto& f : sheet.faces)
        std::swap(f[1], f[2]);
    return sheet;
}

inline int components(const Mesh& m) {
    Mesh copy(&m, false, false);
    std::vector<int> comps, sizes;
    meshkernel::findComponents(&copy, comps, sizes, 0);
    return int(sizes.size());
}

inline bool closed(const Mesh& m) {
    return !m.faces.empty() && meshchecks::borderEdges(m) == 0;
}

// The winding number of a closed outward surface around p: about 1 inside, 0 outside.
inline double winding(const Mesh& m, point p) {
    double total = 0;
    for (const auto& f : m.faces) {
        const meshkernel::dpoint a = meshkernel::dpoint(m.vertices[f[0]] - p),
                                 b = meshkernel::dpoint(m.vertices[f[1]] - p),
                                 c = meshkernel::dpoint(m.vertices[f[2]] - p);
        const double la = len(a), lb = len(b), lc = len(c);
        const double num = dot(a, cross(b, c));
        const double den = la * lb * lc + dot(a, b) * lc + dot(b, c) * la + dot(c, a) * lb;
        total += 2 * std::atan2(num, den);
    }
    return total / (4 * 3.14159265358979323846);
}
inline bool inside(const Mesh& m, point p) {
    return winding(m, p) > 0.5;
}

// A scene to put elements in; nothing is drawn.
struct SceneHolder {
    glWidget view;
    CustomOpenGLScene scene{&view};
    void add(Mesh* mesh, const QString& name) { scene.addObject3D(mesh, name, false, false); }
    void addAt(Mesh* mesh, const QString& name, point origin, point x, point y, point z) {
        mesh->frame_origin = origin;
        mesh->frame_axis_x = x;
        mesh->frame_axis_y = y;
        mesh->frame_axis_z = z;
        add(mesh, name);
    }
};

}  // namespace exportscene
