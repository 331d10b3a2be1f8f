#version 120
// Surfaces (VN): clip position, object-space position for clipping, eye-space normal and the
// x-ray vector from the centre point.
uniform mat4 mvp_matrix;
uniform mat4 modelMatrix;
uniform mat3 normalMatrix;
uniform vec3 bcenter;
attribute vec3 a_position;
attribute vec3 a_normal;
varying vec3 v_position;
varying vec3 v_normal;
varying vec3 v_xray;

void main() {
    gl_Position = mvp_matrix * vec4(a_position, 1.0);
    v_position = a_position;
    v_normal = normalMatrix * a_normal;
    v_xray = (modelMatrix * vec4(a_position, 1.0)).xyz - bcenter;
}
