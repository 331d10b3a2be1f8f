// Planar regions from thick strokes, the prisms over them, and fitting a model into its stated box.
//
//   StrokeGraph                    nodes in the plane and straight edges between them; edges meet only at
//                                  nodes (a crossing or a T-junction is a node of every stroke through it)
//   thickenStrokes(graph, h)       the regions covered by every edge widened by h to each side: one region
//                                  per connected part, its outline counter-clockwise, one clockwise hole per
//                                  bounded face of the graph. Corners are mitred (bevelled where a mitre
//                                  would reach beyond 2.5 h), free ends squared off h beyond the node, and
//                                  a node where a stroke runs straight on adds no corner; where strokes
//                                  meet in a narrow wedge, the small loop the offsets make is cut off
//   polygonRegion(cx, cy, r, n)    the regular n-gon of circumradius r, its first corner on +x
//   capTriangles(rings)            ear clipping of ring 0 less the holes after it, indexed as
//                                  triangulatePolygon indexes; a flat triangle, its corners on one line
//                                  (a stroke that joins a straight side leaves points of that side that are
//                                  not neighbours), is mended by swapping the diagonal under it
//   extrudeRegions(regions, z0, z1)  closed prisms between z0 and z1 over the regions, caps by capTriangles:
//                                  2N vertices and 4N + 4H - 4 faces per region of N points and H holes;
//                                  capRotation > 0 ear-clips the caps from that outline point on (another
//                                  triangulation of the same vertices)
//   fitToBox(mesh, lo, hi)         scales and shifts each axis so that the vertices' box is [lo, hi]; a flat
//   axis
//                                  is set to lo
//   moveVertex(mesh, from, to)     swaps two vertices and renames them in the faces
//
// Strokes that come closer than 2 h apart, or bends tighter than h, give overlapping outlines: the caller
// draws them apart.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/earclip.h"

namespace catalogue_generator {

struct StrokeGraph {
    std::vector<std::pair<double, double>> nodes;
    std::vector<std::pair<int, int>> edges;
};

struct Region {
    meshkernel::PolygonRing outline;
    std::vector<meshkernel::PolygonRing> holes;
};

std::vector<Region> thickenStrokes(const StrokeGraph& graph, double halfWidth);
Region polygonRegion(double cx, double cy, double radius, int corners);
std::vector<std::uint32_t> capTriangles(const std::vector<meshkernel::PolygonRing>& rings);
meshkernel::Mesh extrudeRegions(const std::vector<Region>& regions, float z0, float z1, int capRotation = 0);
void fitToBox(meshkernel::Mesh& mesh, const meshkernel::point& lo, const meshkernel::point& hi);
void moveVertex(meshkernel::Mesh& mesh, int from, int to);

}  // namespace catalogue_generator
