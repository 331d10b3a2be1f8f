#version 330 core
// Lines with vertex colours; the object-space position goes on for clipping.
uniform mat4 mvp_matrix;
in vec3 a_position;
in vec3 a_color;
out vec3 v_color;
out vec3 v_position;

void main() {
    gl_Position = mvp_matrix * vec4(a_position, 1.0);
    v_position = a_position;
    v_color = a_color;
}
