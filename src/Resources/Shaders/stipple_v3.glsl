#version 330 core
// Dashed lines: the object-space position goes to the geometry stage, which measures each segment.
in vec3 a_position;

void main() {
    gl_Position = vec4(a_position, 1.0);
}
