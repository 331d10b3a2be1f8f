#version 330 core
// Vertical gradient from the bottom colour to the top colour.
uniform vec4 top_color;
uniform vec4 bot_color;
in vec2 v_gradient;
out vec4 frag_color;

void main() {
    frag_color = bot_color * (1.0 - v_gradient.y) + top_color * v_gradient.y;
}
