#version 120
// Billboard labels: the quad is laid out in normalised device units around the projected anchor.
uniform mat4 mvp_matrix;
uniform vec3 label_pos;
uniform vec2 label_size;
attribute vec3 a_position;
varying vec2 v_texcoord;

void main() {
    vec4 anchor = mvp_matrix * vec4(label_pos, 1.0);
    anchor /= anchor.w;
    anchor.xy += a_position.xy * label_size;
    gl_Position = anchor;
    v_texcoord = a_position.xy + vec2(0.5, 0.0);
}
