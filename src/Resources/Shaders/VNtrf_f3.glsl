#version 330 core
// Glyphs: one-sided diffuse shading with the light at the viewer; no clipping, no selection.
uniform vec3 frontColor;
uniform float alpha;
in vec3 v_normal;
out vec4 fragColor;

void main() {
    float nl = max(dot(normalize(v_normal), vec3(0.0, 0.0, 1.0)), 0.0);
    fragColor = vec4(clamp(0.2 * frontColor + 0.8 * frontColor * nl, 0.0, 1.0), alpha);
}
