// Matrices the glyph elements share: the rotation that stands a glyph modelled along +z on a direction,
// and the hand-over of a kernel transform to Qt's matrix type for the shader uniforms.
#pragma once

#include <QMatrix4x4>

#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

namespace glyph {

// The rotation by angle about the axis z x (ux, uy, uz), which carries +z onto that unit direction when
// angle = acos(uz); callers pick the precision of the angle. The identity when (ux, uy) is zero.
meshkernel::xform rotationFromZ(double ux, double uy, double angle);

// The rotation carrying +z onto the direction of d (any length), all in double precision. The identity
// when d has no direction (zero or not finite) or lies along +z or -z.
meshkernel::xform rotationFromZ(const meshkernel::point& d);

// The same matrix as floats, element for element.
QMatrix4x4 toQMatrix(const meshkernel::xform& m);

}  // namespace glyph
