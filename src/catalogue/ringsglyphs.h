// The small fixed parts of appliance design: the framework's tube and the block cut around it, the tag
// block the exporter places, the hook outline, the ring about a TAD, and the glyphs of embossed text.
//
//   tubeMeshRight()          "tube_right": closed with one through-hole, 7,352 vertices, 14,704 faces;
//                            the stored tube turned a quarter turn about z, (x, y, z) -> (-y, x, z):
//                            x -2.13 .. 0.72, y -0.95 .. 2.63, z +-2.75 (its length along z)
//   tubeMeshLeft()           "tube_left": the stored tube with y negated (faces turned back outward),
//                            then turned alike: the mirror image of tubeMeshRight across x = 0
//   tubeCutMesh()            the tube's cut block, closed, 249 / 494, turned alike: x -2.13 .. 0.98,
//                            y +-1.05, z +-2.85
//   tubeCutMeshMirrored()    the cut block mirrored like tubeMeshLeft, then turned
//   barTagBaseMesh()         two closed pieces, 24 / 40, x -1.07 .. 1.60, y +-0.75, z -1.31 .. 1.30
//   hookTemplatePoints()     12 points in the plane y = 0, an open hook from (-1.67, 0, -0.67) over the
//                            top (z up to 2.36) down to (1.12, 0, -2.65), x -2.07 .. 2.01; no faces, no
//                            normals
//   makeRingMesh(a, b, n)    a ring of height 1 (z -0.5 .. 0.5) about the z axis between radii a and b,
//                            revolved in n steps from a nine-point profile, normals computed; either
//                            order of the radii gives the same outward ring
//   characterMesh(code)      the glyph of one UTF-16 character, a closed prism: its outline in the x-z
//                            plane extruded along -y (y -0.75 .. 0), centred on x = 0, capitals
//                            z -1.24 .. 1.24, descenders to about -1.89, at most 3.2 wide; for "!" (33)
//                            to "}" (125), U+2122 and U+26A0, null for any other code (the space, "~")
//
// The glyphs are drawn by this program's own stroke font. "]" and "}" are one glyph; "{" keeps the
// vertices of "[" with caps cut another way. Each mesh is new and the caller's (see meshfactory.h; the
// tables are a generated approximation, not the maker's model); any thread may build models at any time.
#pragma once

#include "MeshKernel/Mesh.h"

meshkernel::Mesh* tubeMeshRight();
meshkernel::Mesh* tubeMeshLeft();
meshkernel::Mesh* tubeCutMesh();
meshkernel::Mesh* tubeCutMeshMirrored();
meshkernel::Mesh* barTagBaseMesh();
meshkernel::Mesh* hookTemplatePoints();
meshkernel::Mesh* makeRingMesh(float radiusA, float radiusB, int segments);
meshkernel::Mesh* characterMesh(char16_t code);
