/*
 * Writes the flat-surface material constants and the given centre into the program;
 * setUniformValue acts on the currently bound program, so the caller must bind it before calling.
 */
#include "3DObjects/SurfaceUniforms.h"

#include <QOpenGLShaderProgram>
#include <QVector3D>

void setPlainSurfaceUniforms(QOpenGLShaderProgram* program, const meshkernel::point& centre) {
    program->setUniformValue("bcenter", QVector3D(centre[0], centre[1], centre[2]));
    program->setUniformValue("xray", 0);
    program->setUniformValue("xray_params", QVector3D(0, 0, 0));
    program->setUniformValue("pbr", 0);
    program->setUniformValue("F0", 0.8f);
    program->setUniformValue("roughness", 0.1f);
    program->setUniformValue("k", 0.2f);
    program->setUniformValue("metallic", 0.0f);
}
