// Bracket systems 0 and 1: the bracket, pad, jig and cut of each tooth, by FDI number.
//
//   bracketMeshSystem0(tooth), bracketMeshSystem1(tooth)          part 0, the bracket: closed
//   bracketBaseMeshSystem0(tooth), bracketBaseMeshSystem1(tooth)  part 1, the bonding pad: an open patch
//   jigMeshSystem0(tooth), jigMeshSystem1(tooth)                  part 2, the jig: closed (the first
//                                                                 molars' jigs are the same in both)
//   cutMeshSystem0(tooth, full), cutMeshSystem1(tooth, full)      part 3: the full cut (open) or, with
//                                                                 full false, the tooth's block (closed)
//   bracketBaseReferenceSystem0(tooth), ...System1(tooth)         the pad's facing direction, the unit
//                                                                 vector (sin a, cos a, 0) of the tooth
//
// Keys are the 24 tooth numbers "11" .. "16", "21" .. "26", "31" .. "36", "41" .. "46"; any other string
// gives null, and (0, 0, 0) as reference. Model frame: the pad lies about y = 0 (y -1.2 .. 0.75), the
// bracket rises from it along +y to 3.4 over x -3.2 .. 1.9 and z up to +-2.75 (+-4.1 in system 0), the jig
// runs along +x to 9.5 and down to y = -7, the blocks are slabs 1 to 1.8 thick in z from y = 2.4 down to
// y = -25.8. Nothing is mirrored: every tooth has tables of its own.
//
// Each mesh is new and the caller's (see meshfactory.h; the tables are a generated approximation, not the
// maker's model); any thread may build models at any time.
#pragma once

#include <string>

#include "MeshKernel/Mesh.h"

meshkernel::Mesh* bracketMeshSystem0(std::string tooth);
meshkernel::Mesh* bracketMeshSystem1(std::string tooth);
meshkernel::Mesh* bracketBaseMeshSystem0(std::string tooth);
meshkernel::Mesh* bracketBaseMeshSystem1(std::string tooth);
meshkernel::Mesh* jigMeshSystem0(std::string tooth);
meshkernel::Mesh* jigMeshSystem1(std::string tooth);
meshkernel::Mesh* cutMeshSystem0(std::string tooth, bool full);
meshkernel::Mesh* cutMeshSystem1(std::string tooth, bool full);
meshkernel::point bracketBaseReferenceSystem0(std::string tooth);
meshkernel::point bracketBaseReferenceSystem1(std::string tooth);
