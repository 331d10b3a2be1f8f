// The scene elements of a painted band or extension area, built from the face selection of the working
// arch's mesh, and the way back from a stored element to the marks on that mesh.
//
//   selectedAreaBySide(working)
//       the selected faces of `working` (a face counts when its face bit is set) as two new meshes: the
//       edge-connected components whose barycentre has x <= 0 merged into `left`, the others into
//       `right`; a side without components stays null. Inside each component every hole of at most
//       kMaxFilledHole border vertices is closed; the component's own outer border (its longest border
//       loop) never is, so that a tiny patch does not become a closed shell. Each mesh has its
//       vertex-to-face map. `working` is only read.
//   selectedArea(working)
//       the same faces, holes closed alike, as one mesh whatever the side (an unloading area); null when no
//       face is selected.
//   smoothedBandCopy(area)   (MeshKernel/lmsmooth.h) the band body shown for an area
//   markNearestVertices(working, tree, area, mark)
//       sets (mark) or clears the vertex bit of the working vertex nearest to each vertex of `area`,
//       taken only strictly within 0.1 of it (kMatchDistance2 squared); `tree` indexes working.vertices.
//       Returns how many area vertices found one. The face bits are left to the caller's face pass.
//
// Pure geometry, no scene: any thread, one mesh per thread.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

namespace meshkernel {
class KDtree;
}

namespace bands {

inline constexpr int kMaxFilledHole = 10;
// Stored areas are patches cut from the working mesh: their vertices lie on its vertices.
inline constexpr float kMatchDistance2 = 0.01f;

struct AreaSides {
    std::unique_ptr<meshkernel::Mesh> left;   // barycentre x <= 0
    std::unique_ptr<meshkernel::Mesh> right;  // barycentre x > 0
};

AreaSides selectedAreaBySide(const meshkernel::Mesh& working);
std::unique_ptr<meshkernel::Mesh> selectedArea(const meshkernel::Mesh& working);
int markNearestVertices(meshkernel::Mesh& working, const meshkernel::KDtree& tree,
                        const meshkernel::Mesh& area, bool mark);

}  // namespace bands
