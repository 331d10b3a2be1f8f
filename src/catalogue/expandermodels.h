// The palatal expanders' parts: bodies (the screws), connectors (where the arms attach) and the Mini
// Quillon supports, one factory per part of each family's variants.
//
//   k2720ModelMesh0() .. k3811ConnectorsMesh(), corvida...()  the stored table with normals (plain copy)
//   k2720ConnectorsMesh0()             the two pieces k2720ConnectorRight (vertices 0 .. 841) and
//                                      k2720ConnectorLeft joined: 1,596 vertices, 3,184 faces
//   quillon...(distalizer), quillonSelf...(distalizer)  with distalizer set, turned by
//                                      expanderQuarterTurn() on vertices, normals and the local frame
//   miniQuillon...(left)               stored for the left side; with left false x is negated and the
//                                      first and third index of every face swapped
//   expanderQuarterTurn()              the turn about y by the literal 1.5708 rad, not pi/2: (x, y, z) ->
//                                      (c x - s z, y, s x + c z), c = cos 1.5708 (not 0), s = sin 1.5708
//
// Frame: x the expansion axis, y the height, z the third axis, millimetres. Every part is closed,
// edge-manifold and wound outward, mirrored or turned or not, with no unused vertex; the handler points
// of expanderpoints.h lie on the connectors' surfaces. Each mesh is new and the caller's with the default
// local frame (but for the turn); nothing is cached, so any thread may build models at any time. The
// tables are a generated approximation, not the maker's model (see meshfactory.h).
#pragma once

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

meshkernel::xform expanderQuarterTurn();

meshkernel::Mesh* k2720ModelMesh0();
meshkernel::Mesh* k2720ModelMesh1();
meshkernel::Mesh* k2720ModelMesh2();
meshkernel::Mesh* k2720ModelMesh3();
meshkernel::Mesh* k2720ModelMesh4();
meshkernel::Mesh* k2720ModelMesh5();
meshkernel::Mesh* k2720ConnectorRight();
meshkernel::Mesh* k2720ConnectorLeft();
meshkernel::Mesh* k2720ConnectorsMesh0();
meshkernel::Mesh* k2720ConnectorsMesh3();
meshkernel::Mesh* k2721ModelMesh0();
meshkernel::Mesh* k2721ModelMesh1();
meshkernel::Mesh* k2721ModelMesh2();
meshkernel::Mesh* k2721ConnectorsMesh();
meshkernel::Mesh* k2710ModelMesh0();
meshkernel::Mesh* k2710ModelMesh1();
meshkernel::Mesh* k2710ModelMesh2();
meshkernel::Mesh* k2710ModelMesh3();
meshkernel::Mesh* k2710ConnectorsMesh();
meshkernel::Mesh* k2710DModelMesh0();
meshkernel::Mesh* k2710DModelMesh1();
meshkernel::Mesh* k2710DModelMesh2();
meshkernel::Mesh* k2710DModelMesh3();
meshkernel::Mesh* k2710DConnectorsMesh();
meshkernel::Mesh* k2730ModelMesh0();
meshkernel::Mesh* k2730ModelMesh1();
meshkernel::Mesh* k2730ModelMesh2();
meshkernel::Mesh* k2730ModelMesh3();
meshkernel::Mesh* k2730ModelMesh4();
meshkernel::Mesh* k2730ModelMesh5();
meshkernel::Mesh* k2730ConnectorsMesh0();
meshkernel::Mesh* k2730ConnectorsMesh1();
meshkernel::Mesh* k2730ConnectorsMesh2();
meshkernel::Mesh* k2730ConnectorsMesh3();
meshkernel::Mesh* k2730ConnectorsMesh4();
meshkernel::Mesh* k2730ConnectorsMesh5();
meshkernel::Mesh* k2711ModelMesh0();
meshkernel::Mesh* k2711ModelMesh1();
meshkernel::Mesh* k2711ConnectorsMesh();
meshkernel::Mesh* k2713ModelMesh0();
meshkernel::Mesh* k2713ModelMesh1();
meshkernel::Mesh* k2713ConnectorsMesh();
meshkernel::Mesh* k3811ModelMesh0();
meshkernel::Mesh* k3811ModelMesh1();
meshkernel::Mesh* k3811ModelMesh2();
meshkernel::Mesh* k3811ConnectorsMesh();
meshkernel::Mesh* corvidaModelMesh0();
meshkernel::Mesh* corvidaModelMesh1();
meshkernel::Mesh* corvidaConnectorsMesh0();
meshkernel::Mesh* corvidaConnectorsMesh1();
meshkernel::Mesh* quillonModelMesh0(bool distalizer);
meshkernel::Mesh* quillonModelMesh1(bool distalizer);
meshkernel::Mesh* quillonModelMesh2(bool distalizer);
meshkernel::Mesh* quillonModelMesh3(bool distalizer);
meshkernel::Mesh* quillonConnectorsMesh0(bool distalizer);
meshkernel::Mesh* quillonConnectorsMesh1(bool distalizer);
meshkernel::Mesh* quillonConnectorsMesh2(bool distalizer);
meshkernel::Mesh* quillonConnectorsMesh3(bool distalizer);
meshkernel::Mesh* quillonSelfModelMesh0(bool distalizer);
meshkernel::Mesh* quillonSelfModelMesh1(bool distalizer);
meshkernel::Mesh* quillonSelfModelMesh2(bool distalizer);
meshkernel::Mesh* quillonSelfModelMesh3(bool distalizer);
meshkernel::Mesh* quillonSelfConnectorsMesh0(bool distalizer);
meshkernel::Mesh* quillonSelfConnectorsMesh1(bool distalizer);
meshkernel::Mesh* quillonSelfConnectorsMesh2(bool distalizer);
meshkernel::Mesh* quillonSelfConnectorsMesh3(bool distalizer);
meshkernel::Mesh* miniQuillonModelMesh(bool left);
meshkernel::Mesh* miniQuillonConnectorsMesh(bool left);
meshkernel::Mesh* miniQuillonSupportsMesh(bool left);
