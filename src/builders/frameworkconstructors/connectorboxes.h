// The boxes that key the expander connectors into the framework body: one closed box mesh (8 vertices,
// 12 triangles) per connectors object, all in one new mesh, which the post-processing subtracts from the
// polygonised body.
//
//   makeConnectorCutBoxes(connectorObjects, expanderCodes, expanderFlags, keyInset, sideInset)
//       per connector, in the frame of the minimum-volume box of its mesh's vertices, the tight box of
//       those vertices, moved in on both sides of each axis by an inset (a negative inset grows it):
//       keyInset on the key axis; on the others -c on the first axis (c = 1.35 for codes 62 and 0, else
//       0.65) and sideInset on the second and third. The key axis is, with a false flag, the one whose
//       extent lies strictly between the other two (none when two are equal: the box stays tight), with a
//       true flag the longest (the last of equal ones). A key extent below 2 keyInset swaps its faces.
//
// Entry i of the codes and flags belongs to connector i; a connector without its code and flag, without a
// mesh or without vertices gives no box. When the minimum-volume box fails (under four points, all on
// one line) the world axes stand in for the box's. Both cases are logged. No connectors give an empty mesh.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

class Object3D;

namespace frameworkconstructors {

std::unique_ptr<meshkernel::Mesh> makeConnectorCutBoxes(const std::vector<Object3D*>& connectorObjects,
                                                        const std::vector<int>& expanderCodes,
                                                        const std::vector<bool>& expanderFlags,
                                                        float keyInset, float sideInset);

}  // namespace frameworkconstructors
