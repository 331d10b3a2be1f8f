// Biharmonic fairing of selected vertices.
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

#include "Mesh.h"

namespace meshkernel {

bool smoothBiHarmonic_byVertices(Mesh* mesh, unsigned rings);
bool smoothBiHarmonicAfterHoleFilling(Mesh* mesh, int firstNewVertex, int rings);
bool smoothBiHarmonic_byFaces(Mesh* mesh, int rings);

}  // namespace meshkernel
