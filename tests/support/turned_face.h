// The synthetic face with its nose (synthetic_face.h; synthetic, not clinical) as a scan would come in:
// turned and shifted by the known motion of the turned arches, with the three reference points a user
// would double-click (the frontal point, the nasal tip and the cutaneous pogonion, the first and last a
// little off the midline, so that the guess they give is a few degrees off the true plane) and the view
// vector of the picks: from in front, in the face's mid-sagittal plane.
#pragma once

#include <array>
#include <cmath>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/filter.h"
#include "synthetic_face.h"
#include "turned_arch.h"

namespace turnedface {

using meshkernel::point;
using meshkernel::xform;

// The view vector in the face's own frame (looking along +y, vertical +z): straight from the front. From
// above, the crown of this closed head comes into the crop, and its dome lets the mirror image turn about
// the vertical.
inline point ownView() {
    return point(0, 1, 0);
}

struct Face {
    xform turn;
    std::unique_ptr<meshkernel::Mesh> turned;
    std::array<point, 3> picks;  // on the turned face
    point view;                  // towards the viewer: the negated viewing direction
    point trueNormal;            // the turned mid-sagittal normal, (1, 0, 0) in the face's frame
};

inline Face makeFace(int around = 96, int rings = 120, const xform& turn = turnedarch::knownTurn(),
                     const syntheticface::Profile& profile = {}) {
    Face f;
    f.turn = turn;
    f.turned.reset(syntheticface::faceMesh(around, rings, point(), true, profile));
    meshkernel::apply_xform(f.turned.get(), turn, false, true);
    f.turned->need_normals(true);
    f.picks = {turn * (syntheticface::browPoint(profile) + point(2.5f, 0, 0)),
               turn * syntheticface::noseTip(profile),
               turn * (syntheticface::chinPoint(profile) + point(-2.0f, 0, 0))};
    f.view = turnedarch::turnDirection(turn, ownView());
    f.trueNormal = turnedarch::turnDirection(turn, point(1, 0, 0));
    return f;
}

}  // namespace turnedface
