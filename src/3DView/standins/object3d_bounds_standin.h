// Stand-in for Object3D's bounds queries (getBoundingSphere, expandBoundingBox, expandBoundingRadius)
// until the element's queries land: the same sphere-based rules, as free functions.
#pragma once

#include <algorithm>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"

namespace standin {

// The mesh's bounding sphere as stored.
inline void getBoundingSphere(const Object3D* o, meshkernel::point& centre, float& radius) {
    centre = o->mesh->bounding_sphere.center;
    radius = o->mesh->bounding_sphere.r;
}

// A visible object grows the box by its bounding sphere moved by its transform.
inline void expandBoundingBox(const Object3D* o, meshkernel::point& min, meshkernel::point& max) {
    if (!o->isVisible()) return;
    const meshkernel::point c = o->transform * o->mesh->bounding_sphere.center;
    const float r = o->mesh->bounding_sphere.r;
    for (int i = 0; i < 3; ++i) {
        if (c[i] - r < min[i]) min[i] = c[i] - r;
        if (c[i] + r > max[i]) max[i] = c[i] + r;
    }
}

// A visible object grows the radius about centre to cover its moved bounding sphere.
inline void expandBoundingRadius(Object3D* o, const meshkernel::point& centre, float& radius) {
    if (!o->isVisible()) return;
    o->mesh->need_bounding_sphere();
    const meshkernel::point c = o->transform * o->mesh->bounding_sphere.center;
    radius = std::max(radius, meshkernel::dist(centre, c) + o->mesh->bounding_sphere.r);
}

}  // namespace standin
