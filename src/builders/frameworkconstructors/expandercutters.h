// The clearance an expander needs in the framework body, cut from the body's distance tree before it is
// polygonised. The full framework worker calls one of the two when the job has connectors and framework
// TAD arm definitions; each returns the new root.
//
// Each expander entry k pairs expanderCodes[k] with handlerMeshes[k]; of a handle mesh only its first four
// vertices are read: P0, P1 (the first pair of handle points) and P2, P3 (the second pair). An entry
// without a handle mesh, with fewer than four vertices, or beyond the end of either list adds nothing.
//
//   cutExpanderSeats(record, body, nodes)
//       body minus (rounded, blend 0.1) the seats of the expanders whose code is 0, 2 to 9, 19, 62 or 63:
//       per seat two arm cylinders of radius 1.1 along the pairs, pushed 2.1 outward along their pair,
//       1.2 towards the other pair and 0.3 along the handle plane's normal n = (P2 - P0) x (P1 - P0), and
//       a box resting on the handle plane, 2.75 high along n. Reversing a pair or the pairs flips n and
//       with it the side of the seat.
//   cutExpanderBore(record, body, nodes)
//       body minus (plain) one cylinder of radius 4 per expander, from the middle of P0 and P2 to the
//       middle of P1 and P3, 1.5 longer at both ends. Bores are made in schemes 43 to 49 only.
//
// Vectors of zero length normalise to (1, 0, 0). Every node goes to the collector. A null body gives null.
#pragma once

#include "MeshKernel/SDF/sdf_entities.h"
#include "builders/workers/frameworkrecord.h"

namespace frameworkconstructors {

meshkernel::SDF_Base* cutExpanderSeats(const WorkerMakeFramework& record, meshkernel::SDF_Base* body,
                                       meshkernel::SDFGarbageCollector& nodes);
meshkernel::SDF_Base* cutExpanderBore(const WorkerMakeFramework& record, meshkernel::SDF_Base* body,
                                      meshkernel::SDFGarbageCollector& nodes);

}  // namespace frameworkconstructors
