#version 330 core
// Lines of one colour, cut by the active clip planes.
uniform int clipping;
uniform vec4 clipPlanes[6];
uniform int clipActives[6];
uniform vec3 lineColor;
in vec3 v_position;
out vec4 fragColor;

void main() {
    if (clipping != 0) {
        for (int i = 0; i < 6; ++i)
            if (clipActives[i] == 1 && dot(vec4(v_position, 1.0), clipPlanes[i]) > 0.0) discard;
    }
    fragColor = vec4(lineColor, 1.0);
}
