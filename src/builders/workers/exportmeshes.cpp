/*
 * Small mesh and name helpers that work on copies of scene meshes, except that moveMesh changes
 * the mesh it is given in place.
 */
#include "builders/workers/exportmeshes.h"

#include "3DObjects/Object3D.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"

using meshkernel::Mesh;

namespace exportmeshes {

MeshPtr copyOfElement(const Object3D* object) {
    // An element that exists but holds no mesh also gives null, so test the result before use.
    if (!object || !object->mesh) return nullptr;
    return std::make_unique<Mesh>(object->mesh, false, false);
}

meshkernel::xform standardFrameOnto(const meshkernel::point& origin, const meshkernel::point& u0,
                                    const meshkernel::point& v0, const meshkernel::point& u,
                                    const meshkernel::point& v) {
    // The source frame goes first and the target second; swapped, the transform would run the
    // opposite way.
    return meshkernel::frameToFrameXform(meshkernel::point(0, 0, 0), u0, v0, origin, u, v);
}

void moveMesh(Mesh* mesh, const meshkernel::xform& xf) {
    meshkernel::apply_xform(mesh, xf, true, true);
}

MeshPtr collectInto(const std::vector<const Mesh*>& sources) {
    auto result = std::make_unique<Mesh>();
    for (const Mesh* source : sources) {
        if (!source) continue;
        // Appending computes missing normals on the source too: append a copy, never the scene's mesh.
        Mesh copy(source, false, false);
        meshkernel::appendMesh(result.get(), &copy, false);
    }
    // With no sources, or only null ones, this is an empty mesh and not null.
    return result;
}

QString textAfter(const QString& name, const QString& prefix) {
    const qsizetype at = name.indexOf(prefix);
    // For "bracket_16" and "bracket_", at is 0 and the text from index 8 is "16"; a name ending in
    // the prefix gives an empty string, just like an absent prefix.
    return at < 0 ? QString() : name.mid(at + prefix.size());
}

}  // namespace exportmeshes
