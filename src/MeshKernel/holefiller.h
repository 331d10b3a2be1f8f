// Finding and filling the holes of a triangle mesh.
//
//   HoleFiller(mesh)            finds every boundary loop (hole) of the mesh at once, computing vertex
//                               normals when they are missing; the mesh is not owned and must outlive the
//                               object, unchanged by others. A boundary the walk cannot follow (faces of
//                               inconsistent orientation) gives no holes at all, with a progress message.
//   holeCount()                 number of holes
//   holeSize(i)                 vertex count of hole i; -1 for an index out of range
//   holeVertices(i, out)        hole i's vertex indices in walking order into out (replaced); false, out
//   holePoints(i, out)          untouched, for an index out of range; holePoints gives the positions
//   holes()                     every hole's vertex list; a loop runs the way the faces bordering it do
//   largestHoleSize()           vertex count of the largest hole; -1 when there is none
//
//   fillHolesUpTo(maxSize, coarse, flat)   fills every hole of at most maxSize vertices (0: every hole)
//   fillHoles(selection, coarse, flat)     fills every hole whose bit is set (bits beyond the size: clear)
//   fillSingleHole(index, coarse, flat)    fills one hole; false, and nothing changed, for an index out of
//                                          range
//
// Each fill closes a hole with a patch cut from the rim (hole size - 2 triangles), then, by mode, refined
// towards the mesh's median edge length by midpoint splits, improved by random edge flips and faired
// into the surrounding surface:
//   fillHolesUpTo, fillSingleHole: (false, false) full with bending, (false, true) full without bending
//                                  (umbrella smoothing), (true, either) triangles between rim vertices only
//   fillHoles:                     the same, except (true, false): refinement and flips without fairing,
//                                  (true, true): triangles between rim vertices only
// The edge-length sample and the flips draw from generators of the call's own (random.h), started alike on
// every call: a mesh fills the same whatever else draws, on any thread.
// New faces and vertices are appended at the end of the call (new vertices black when the mesh has
// colours, confidence 0); the normals are recomputed, and the connectivity, curvatures, areas, strips and
// bounds that described the old faces are emptied or marked invalid. fillHolesUpTo (when it filled
// anything) and fillHoles end the hole list: afterwards the queries report no holes and fills do nothing.
// fillSingleHole keeps it, so holes can be filled one at a time by their index; a filled hole stays
// listed. Nothing here reports an error; the progress messages are silent while messages are off.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/Mesh.h"

namespace meshkernel {

struct HoleFillerImpl;

class HoleFiller {
public:
    explicit HoleFiller(Mesh* mesh);
    ~HoleFiller();
    HoleFiller(const HoleFiller&) = delete;
    HoleFiller& operator=(const HoleFiller&) = delete;

    int holeCount() const;
    int holeSize(int i) const;
    bool holeVertices(int i, std::vector<int>& vertices) const;
    bool holePoints(int i, std::vector<point>& points) const;
    const std::vector<std::vector<int>>& holes() const;
    int largestHoleSize() const;

    void fillHolesUpTo(int maxSize, bool coarse, bool flat);
    void fillHoles(const BitList& selection, bool coarse, bool flat);
    bool fillSingleHole(int index, bool coarse, bool flat);

private:
    std::unique_ptr<HoleFillerImpl> impl_;
};

}  // namespace meshkernel
