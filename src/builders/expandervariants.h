// The expander model variants a workflow scheme offers: the catalogue family that serves an expander
// position, its model names, and the catalogue parts of one variant (body, clearance boxes, connectors,
// arm exit points, supports).
//
//   expanderFamily(scheme, position)       the family of the position's model list
//   expanderModelNames(scheme, position)   the position's list: "expander_" + model code, in catalogue
//                                          variant order; a code ending in "p" marks a preactivated variant
//   ExpanderVariant v{scheme, position, armRadius, lowerArch}
//   expanderBody(v, index), expanderBoxes(v, index), expanderConnectors(v, index),
//   expanderHandlerPoints(v, index), expanderSupports(v)
//                                          new parts, or null (no boxes) where the family has none for the
//                                          index; a family with a single part serves every index
//   expanderActivationsPerMm(scheme, index)  4 or 5 for a preactivated variant, 0 for none
//   schemeExpanderPositions(scheme)        the positions the scheme's expanders stand at, the one the
//                                          positioner starts with first; empty for a scheme without one
//
// The variant index is the position in the family's list. Positions: 0 the single expander, 1 and 5
// anterior, 2 posterior, 3 and 6 left, 4 and 7 right; schemes 39-41 take the K2720 at 5 and the K3811
// elsewhere. Ids outside 0 to 64 read as no scheme, which takes the K2720. The arm radius enters the boxes
// of the families whose boxes leave room for the arms (not in 39-41, nor for the K3811, nor for the K2711
// on the lower arch). On the lower arch the K2711's parts and box centres are turned by half a turn about z.
//
// The parts carry the catalogue's frame (expandermodels.h); pure functions, any thread.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "catalogue/expanderpoints.h"

enum class ExpanderFamily {
    K2720,
    K2710,
    K2710D,
    Quillon,
    QuillonSelf,
    K2711,
    K3811,
    K2713,
    K2730D,
    K2730FourArms,
    Corvida,
    MiniQuillon,
    K2721,
};

struct ExpanderVariant {
    int scheme = -1;
    int position = 0;
    float armRadius = 0.0f;
    bool lowerArch = false;
};

ExpanderFamily expanderFamily(int scheme, int position);
QStringList expanderModelNames(int scheme, int position);

std::unique_ptr<meshkernel::Mesh> expanderBody(const ExpanderVariant& v, int index);
std::vector<ClearanceBox> expanderBoxes(const ExpanderVariant& v, int index);
std::unique_ptr<meshkernel::Mesh> expanderConnectors(const ExpanderVariant& v, int index);
std::unique_ptr<meshkernel::Mesh> expanderHandlerPoints(const ExpanderVariant& v, int index);
std::unique_ptr<meshkernel::Mesh> expanderSupports(const ExpanderVariant& v);

int expanderActivationsPerMm(int scheme, int index);

// The single expander at 0, but the Mini Quillon Self Expander of the left (3) or right (4) mini schemes,
// whose arms and placement read the side; the Zevo pair anterior (1) and posterior (2); the distalizer
// pairs right (4) and left (3); schemes 39-41 anterior (5), left (6) and right (7).
std::vector<int> schemeExpanderPositions(int scheme);
