// The digital distalizer's bonded parts on the segmented teeth, and the readers of the arm inputs those
// parts carry. Everything works on the scene by name, on the GUI thread: "tooth_N" (mesh with the tooth's
// local frame), "marginLine_N" (closed curve) and the parts "bracket_N", "jig_N", "cut_N" (N an FDI number).
// A seating replaces the part's three elements by new ones made by a bracket system 2 placer; each new mesh
// carries the seating frame (origin and reference point at the seating point) so later readers find it.
//
//   toothAxisEnds(tooth, scene, crownEnd, marginEnd)
//       the crown end and the margin end of the tooth's long axis Z: the tooth vertex farthest along Z and
//       the margin line's crossing of the plane through the frame origin with normal Y on the +X side (the
//       first crossing when it lies on +X, else the second), both projected onto the axis. False, outputs
//       untouched, without tooth or margin line or with fewer than two crossings (log line each).
//   placeTubeOnTooth(tooth, scene, direction, type, toothOffset)
//       seats the tube "bracket_N" on the molar (or on its copy offset by toothOffset > 0) under its old
//       origin, X across its base normal and the direction along the arch; replaces tube, jig (red and
//       shown when a molar vertex lies inside it, else blue and hidden, opacity 0.4) and, only when one
//       existed, the cut (hidden). False, scene unchanged, without tooth or tube, when the ray misses, the
//       base does not seat, the catalogue has no tube or an input is not finite.
//   placeAttachmentAtHeight(tooth, scene, point, tubeX, type, opaque)
//       moves the attachment "bracket_N" across the height plane through point with normal tubeX onto the
//       tooth and replaces attachment, jig and cut (opaque, or a molar: opacity 1.0, else 0.5). Nothing
//       changes without tooth or attachment, when the ray misses, the base does not seat, the catalogue has
//       no attachment or an input is not finite.
//
//   ddArmProfile(tooth, type, scene, reverse)
//       the arm profile stored in "bracket_N" just before its four frame markers, from the last stored
//       point to the first; reversed when asked (the left side). Empty without the element, for a type
//       outside 0..5 or a mesh too short to hold profile and markers.
//   ddAttachmentFrame(tooth, scene, fromMarkerVertices, origin, x, y, z)
//       the frame of "bracket_N": from its four marker vertices (a zero axis reads (1, 0, 0)) or its mesh
//       frame. False, outputs untouched, without the element or, from markers, with fewer than four
//       vertices.
//   ddBendFromMarker(scene, side, bend)
//       the bend parameter of the side (0 right: "cHand_1" y, 1 left: "cHand_2" z); false, bend untouched,
//       without the marker or when the value is not finite (a damaged project reads as unset).
//   ddArmInputs(attachmentTooth, tubeTooth, type, scene, side, bend, inputs)
//       the profile (reversed on the left), both frames from their markers, the bend point
//       Q = Oa - bend * Za and the direction u = normalise(Q - Ot). False when the profile or a frame is
//       missing or bend is not finite; inputs are then partly filled and must not be used.
#pragma once

#include <QString>
#include <vector>

#include "MeshKernel/Mesh.h"

class CustomOpenGLScene;

bool toothAxisEnds(const QString& tooth, CustomOpenGLScene* scene, meshkernel::point& crownEnd,
                   meshkernel::point& marginEnd);

bool placeTubeOnTooth(const QString& tooth, CustomOpenGLScene* scene, meshkernel::point direction, int type,
                      float toothOffset);

void placeAttachmentAtHeight(const QString& tooth, CustomOpenGLScene* scene, meshkernel::point point,
                             meshkernel::point tubeX, int type, bool opaque);

std::vector<meshkernel::point> ddArmProfile(const QString& tooth, int type, CustomOpenGLScene* scene,
                                            bool reverse);

bool ddAttachmentFrame(const QString& tooth, CustomOpenGLScene* scene, bool fromMarkerVertices,
                       meshkernel::point& origin, meshkernel::point& x, meshkernel::point& y,
                       meshkernel::point& z);

bool ddBendFromMarker(CustomOpenGLScene* scene, int side, float& bend);

// What a side's arm is built from; frames are read from the parts' marker vertices.
struct DDArmInputs {
    std::vector<meshkernel::point> profile;
    meshkernel::point tubeOrigin, tubeX, tubeY, tubeZ;
    meshkernel::point attachmentOrigin, attachmentX, attachmentY, attachmentZ;
    float bend = 0.0f;
    meshkernel::point bendPoint;  // Q
    meshkernel::point direction;  // u, from the tube origin towards Q
};

bool ddArmInputs(const QString& attachmentTooth, const QString& tubeTooth, int type, CustomOpenGLScene* scene,
                 int side, float bend, DDArmInputs& inputs);
