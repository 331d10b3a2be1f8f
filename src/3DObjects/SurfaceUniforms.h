// The mesh programs' uniforms for a flat-coloured surface of the scene's own (a disc, a plane): no x-ray,
// no physically based shading, the material constants the mesh programs expect, and the centre the
// shading takes as the object's. Programs without these uniforms (the line programs) ignore them.
#pragma once

#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;

void setPlainSurfaceUniforms(QOpenGLShaderProgram* program, const meshkernel::point& centre);
