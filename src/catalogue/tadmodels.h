// The parts that go with temporary anchorage devices: the screw, the templates that find a screw head or
// a scan body on a scan, the holders, the fastener, the laboratory analog and the hole and channel cut
// around it.
//
// One frame for all: y is the device axis, every part centred on it (x and z across it); the screw's
// head lies between y = -0.5 and 2.0 with its socket open towards -y, its thread runs to y = 11.
//
//   tadScrewMesh()                           closed, 29,438 vertices, 58,872 faces, diameter 3.24,
//                                            y -0.5 .. 11.0
//   tadHeadTemplateMesh(point, normal)       open, 8,535 / 16,932, the head alone, y -0.5 .. 2.0
//   tadHolderMesh()                          open, 13,751 / 27,325, diameter 4.4, y -5.8 .. 2.0
//   scanBodyTemplateMesh(point, normal)      open, 8,958 / 17,552, diameter 4.4, y -5.8 .. -2.1
//   tadHolderMeshPsm()                       open, 10,502 / 20,917, diameter 5.0, y -6.03 .. 1.95
//   scanBodyTemplateMeshPsm(point, normal)   open, 5,331 / 10,546, x -1.5 .. 2.0, z -2 .. 2,
//                                            y -6.03 .. -1.59
//   tadFastenerMesh()                        closed, 3,171 / 6,338, diameter 3.5, y -1.7 .. 1.5
//   tadAnalogMesh()                          closed, 1,673 / 3,342, diameter 3.3, y -0.5 .. 11.0
//   tadAnalogHoleMesh()                      closed, 790 / 1,576, diameter 3.0, y 1.8 .. 11.0
//   tadAnalogChannelMesh()                   closed, 840 / 1,676, diameter 1.1, y 8.8 .. 49.0
//
// The three templates also give their reference: a vertex on the axis and its computed normal, which is
// (0, -1, 0): vertex 4271 at y = 1.597 (the socket's floor), vertex 8139 at y = -5.8 and vertex 2485 at
// y = -6.03 (the scan bodies' ends). The TAD identification puts the template there and turns the normal
// onto the picked direction before it registers.
//
// Each mesh is new and the caller's, with vertex normals (see meshfactory.h; the tables are a generated
// approximation, not the maker's model); any thread may build models at any time.
#pragma once

#include "MeshKernel/Mesh.h"

meshkernel::Mesh* tadScrewMesh();
meshkernel::Mesh* tadHeadTemplateMesh(meshkernel::point& referencePoint, meshkernel::point& referenceNormal);
meshkernel::Mesh* tadHolderMesh();
meshkernel::Mesh* scanBodyTemplateMesh(meshkernel::point& referencePoint, meshkernel::point& referenceNormal);
meshkernel::Mesh* tadHolderMeshPsm();
meshkernel::Mesh* scanBodyTemplateMeshPsm(meshkernel::point& referencePoint,
                                          meshkernel::point& referenceNormal);
meshkernel::Mesh* tadFastenerMesh();
meshkernel::Mesh* tadAnalogMesh();
meshkernel::Mesh* tadAnalogHoleMesh();
meshkernel::Mesh* tadAnalogChannelMesh();
