#version 330 core
// One triangle generated from the vertex index covers the viewport: (-1, -1), (3, -1), (-1, 3) at
// depth -1; the gradient coordinate runs from 0 at the bottom edge to 1 at the top edge.
out vec2 v_gradient;

void main() {
    vec4 p = vec4(float(gl_VertexID & 1), float(gl_VertexID >> 1), 0.0, 0.5) * 4.0 - 1.0;
    gl_Position = p;
    v_gradient = p.xy * 0.5 + 0.5;
}
