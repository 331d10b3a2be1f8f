#version 330 core
// The 16-bit pattern repeats every 16 / nPatterns model units; a clear bit is a gap.
uniform int pattern;
uniform int nPatterns;
uniform vec3 lineColor;
in float v_linecoord;
out vec4 fragColor;

void main() {
    int bit = int(round(v_linecoord * float(nPatterns))) % 16;
    if (((pattern >> bit) & 1) == 0) discard;
    fragColor = vec4(lineColor, 1.0);
}
