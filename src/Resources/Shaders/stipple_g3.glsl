#version 330 core
// Each line becomes a two-vertex strip whose line coordinate runs from 0 to the segment's object-space
// length, so that the dashes keep their length in model units whatever the zoom.
layout(lines) in;
layout(line_strip, max_vertices = 2) out;
uniform mat4 mvp_matrix;
out float v_linecoord;

void main() {
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    gl_Position = mvp_matrix * a;
    v_linecoord = 0.0;
    EmitVertex();
    gl_Position = mvp_matrix * b;
    v_linecoord = length(b.xyz - a.xyz);
    EmitVertex();
    EndPrimitive();
}
