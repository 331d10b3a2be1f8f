#version 330 core
// Billboard labels: the label's image.
uniform sampler2D texture_sample;
in vec2 v_texcoord;
out vec4 fragColor;

void main() {
    fragColor = texture(texture_sample, v_texcoord);
}
