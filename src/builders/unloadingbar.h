// The unloading bars of the Wexa design: swept bars on the arch models, kept as 7n-point definitions in
// the layout of builders/sweptbody.h (centres, unit tangents, +W b, +H n, -W b, -H n, (r, 0, 0)).
//
//   barIndex(upperArch, leftSide)    0 upper right, 1 upper left, 2 lower left, 3 lower right
//   isUpperBar(index)                indices 0 and 1 lie on the upper arch
//   initialBarDefinition(p0, p1, upperArch, halfWidth, halfHeight, radius)
//       the straight bar from p0 to p1: 3 sections over 5 mm and less (2 segments), 4 beyond (3 segments),
//       evenly spaced; tangents along the bar ((1, 0, 0) for coincident ends); across it b = a x t and
//       n = t x b, a the up axis (0, -1, 0) on the upper arch and (0, 1, 0) on the lower one, each
//       (1, 0, 0) where it degenerates; every section's radius as given, unclamped
//   isBarDefinition(points)          seven rows of at least three sections: the only definitions the bar
//                                    editor is opened on
//
// Pure functions, safe on any thread.
#pragma once

#include <vector>

#include "MeshKernel/Vec.h"

namespace unloadingbar {

// Half sizes of a new bar's cross-section. Not clinical values: chosen so that the page's default corner
// radius of 2.0 mm lies within the editor's limit (half the smaller side minus 0.1) and is not clamped.
constexpr float kHalfWidth = 2.1f;
constexpr float kHalfHeight = 2.1f;
constexpr int kMinSections = 3;
constexpr int kBarCount = 4;

int barIndex(bool upperArch, bool leftSide);
bool isUpperBar(int index);
std::vector<meshkernel::point> initialBarDefinition(const meshkernel::point& p0, const meshkernel::point& p1,
                                                    bool upperArch, float halfWidth, float halfHeight,
                                                    float radius);
bool isBarDefinition(const std::vector<meshkernel::point>& points);

}  // namespace unloadingbar
