// The catalogue's 3-D font: a stroke font of its own, drawn here in code. Every glyph is a set of strokes
// of one width on a grid (baseline 0, capitals 0 .. 8, lower case 0 .. 5.5, descenders to -2.4) with dots
// as regular polygons, thickened into planar regions and placed in the model frame: the x-z plane,
// centred on x = 0, capitals from z = -1.24 to 1.24, extruded 0.75 along -y.
//
//   glyphCodes()        the 95 character codes with a glyph, "!" (33) to "}" (125), U+2122 and U+26A0
//   glyphRegions(code)  the glyph's regions in the x-z plane (x, z), empty for a code without a glyph
//   glyphMesh(code)     the closed prism over them, y from -0.75 to 0, before any count is reached
#pragma once

#include <vector>

#include "catalogue/generator/outlines.h"

namespace catalogue_generator {

std::vector<int> glyphCodes();
std::vector<Region> glyphRegions(int code);
meshkernel::Mesh glyphMesh(int code);

}  // namespace catalogue_generator
