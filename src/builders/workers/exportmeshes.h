// Mesh steps shared by the pool-thread export bodies (framework, compaction, bracket tray).
//
//   MeshPtr                    an owned mesh; null stands for a result that could not be built
//   copyOfElement(object)      a deep copy of a scene element's mesh (positions, normals, colours, faces,
//                              frame); null for a null element. The bodies never hand a scene mesh to a
//                              boolean or a tool: those fill caches the GUI thread reads while it draws.
//   standardFrameOnto(o, u0, v0, u, v)
//                              the rigid transform taking the frame at the origin with axes u0, v0 onto
//                              the frame (o; u, v)
//   moveMesh(m, xf)            applies xf to the vertices, normals and local frame
//   collectInto(sources)       a new mesh with a copy of every non-null source appended (sources untouched)
//   textAfter(name, prefix)    what follows the first occurrence of prefix in name ("" when absent)
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Object3D;

namespace exportmeshes {

using MeshPtr = std::unique_ptr<meshkernel::Mesh>;

MeshPtr copyOfElement(const Object3D* object);
meshkernel::xform standardFrameOnto(const meshkernel::point& origin, const meshkernel::point& u0,
                                    const meshkernel::point& v0, const meshkernel::point& u,
                                    const meshkernel::point& v);
void moveMesh(meshkernel::Mesh* mesh, const meshkernel::xform& xf);
MeshPtr collectInto(const std::vector<const meshkernel::Mesh*>& sources);
QString textAfter(const QString& name, const QString& prefix);

}  // namespace exportmeshes
