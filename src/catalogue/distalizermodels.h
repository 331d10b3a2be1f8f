// Bracket system 2, the digital distalizer: attachments, bases, jigs, cuts, the molar tube seat and the
// connectors, by FDI tooth number. Stored for the upper left quadrant; a mirrored model is the stored one
// with z negated (and its faces turned back outward).
//
//   ddAttachmentMesh(tooth, variant)      "11" .. "15" mirrored, "21" .. "25" as stored, by shape group
//                                         (1 for variants 1 and 4, 2 for 2 and 5, else 0); "16" mirrored,
//                                         "26" as stored: the tube for variants up to 2, another above 2
//   ddAttachmentBaseMesh(tooth, variant)  the same keys and mirroring; one base for both first molars
//   ddJigMesh(tooth, variant)             second character not '6': groups 0 and 1 share one model, group 2
//                                         has its own; mirrored when the first character is '1'
//   ddMolarJigMesh(tooth)                 "16" and "26" (never mirrored)
//   ddCutMesh(tooth, variant)             "16", "26": a 2 x 25 x 1.8 box per side; other second characters:
//                                         by group, mirrored when the first character is '1'
//   ddCutExtensionMesh(tooth, shape, side)  side 1 the piece on the -z side, any other the +z side, two
//                                         shape sets; mirrored when the first character is '1'
//   ddMolarTubeMesh(tooth)                "16" mirrored, "26" as stored, around (0, 1.8, +-0.8)
//   ddConnectorMesh(tooth, type)          types 2 and 5 small, others large; mirrored exactly for "16"
//   ddBaseReference(tooth)                (0, 1, 0)
//   ddGuidePointCount(variant)            37, 40, 4, 37, 40 for variants 0 .. 4, else 4
//
// Null for a key with no model; the functions that read single characters also for any key that is not
// two characters long. ddConnectorMesh is never null. An attachment's vertex table ends with points no
// face uses: its group's guide points (37, 40 or 4; none on the first molars), then four frame markers:
// the origin and one point at unit distance along each local x, y, z axis. The guide points lie across the
// markers' z, ahead of the origin along -z, where the arm leaves; as the arm reads them (stored order on
// the upper left, backwards on the mirrored upper right) their normal (P[2n/3] - P[0]) x (P[n/3] - P[0])
// is the markers' -z. For "16" and "26" the origin is where ddMolarTubeMesh of that tooth is centred.
// ddGuidePointCount(-1) is 4 although group 0 carries 37 points: callers that pass variants outside
// 0 .. 5 must guard.
//
// Each mesh is new and the caller's (see meshfactory.h; the tables are a generated approximation, not the
// maker's model); any thread may build models at any time.
#pragma once

#include <string>

#include "MeshKernel/Mesh.h"

meshkernel::Mesh* ddAttachmentMesh(std::string tooth, int variant);
meshkernel::Mesh* ddAttachmentBaseMesh(std::string tooth, int variant);
meshkernel::Mesh* ddJigMesh(std::string tooth, int variant);
meshkernel::Mesh* ddMolarJigMesh(std::string tooth);
meshkernel::Mesh* ddCutMesh(std::string tooth, int variant);
meshkernel::Mesh* ddCutExtensionMesh(std::string tooth, bool shapeFlag, int side);
meshkernel::Mesh* ddMolarTubeMesh(std::string tooth);
meshkernel::Mesh* ddConnectorMesh(std::string tooth, int type);
meshkernel::point ddBaseReference(std::string tooth);
int ddGuidePointCount(int variant);
