// Smooth bending of a mesh by k-harmonic interpolation, and biharmonic fairing of selected vertices.
//
// BiharmonicDeformer(mesh)              keeps the mesh's positions (the rest shape) and faces; the mesh stays
//                                       the caller's and must outlive the deformer
//   setHandles(roles)                   one role per vertex: > 0 handle of that group, 0 fixed, < 0 free.
//                                       True, with every target reset to its rest position, when the list
//                                       has one entry per vertex and all three kinds; false otherwise, and
//                                       run refuses until a list is accepted
//   setHandlePoint(v, p)                target of constrained vertex v; free vertices are ignored, an index
//                                       outside the last accepted list prints "Out of range! v n"
//   updateHandlerPointsByXform(g, xf)   applies xf to the current targets of the vertices of role g
//   run(k, absolute, writeBack)         k-harmonic (k = 1 or 2) positions for the free vertices with the
//                                       constrained ones at their targets; absolute solves for positions,
//                                       otherwise for displacements added to the rest shape (keeping its
//                                       detail). Every run starts from the rest shape. With writeBack the
//                                       mesh takes the result, its normals are recomputed, valid bounds too,
//                                       and curvatures, areas and the edge list dropped. False, with the
//                                       mesh unchanged, when not ready, when the solve fails ("Failed
//                                       deformation evaluation!"), when the result holds non-numbers
//                                       ("Failed deformation for NAN!"), or when the mesh no longer has the
//                                       vertex count it had at construction
//
// smoothBiHarmonic_byVertices(m, rings) fairs the vertices selected in vertex_selection: the selection and a
//                                       band of max(1, rings - 1) neighbour rings around it, held fixed,
//                                       form a local patch whose free vertices take the biharmonic surface
//                                       through the band. Rebuilds vertex_neighbors
//   smoothBiHarmonicAfterHoleFilling(m, first, rings)
//                                       fairs the vertices from index `first` on plus `rings` rings of older
//                                       vertices around them (the old selection when rings <= 0) with two
//                                       fixed rings; both selections are cleared afterwards, whatever the
//                                       result
//   smoothBiHarmonic_byFaces(m, rings)  selects the vertices of the selected faces, then fairs as above
// Each returns true when it moved the vertices; then normals that were there are recomputed, bounds that
// were valid too, and curvatures, areas and the edge list are dropped. False, with every vertex where it
// was, for a null mesh, no vertices, no faces, an empty selection, a selection that leaves part of the
// patch without a fixed vertex (a whole closed component), a failed solve or a non-number in the result.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

namespace meshkernel {

class BiharmonicDeformerImpl;

class BiharmonicDeformer {
public:
    explicit BiharmonicDeformer(Mesh* mesh);
    ~BiharmonicDeformer();
    BiharmonicDeformer(const BiharmonicDeformer&) = delete;
    BiharmonicDeformer& operator=(const BiharmonicDeformer&) = delete;

    bool setHandles(const std::vector<int>& roles);
    void setHandlePoint(int vertex, const point& target);
    void updateHandlerPointsByXform(int group, const xform& xf);
    bool run(int k, bool absolute, bool writeBack);

private:
    std::unique_ptr<BiharmonicDeformerImpl> impl_;
};

bool smoothBiHarmonic_byVertices(Mesh* mesh, unsigned rings);
bool smoothBiHarmonicAfterHoleFilling(Mesh* mesh, int firstNewVertex, int rings);
bool smoothBiHarmonic_byFaces(Mesh* mesh, int rings);

}  // namespace meshkernel
