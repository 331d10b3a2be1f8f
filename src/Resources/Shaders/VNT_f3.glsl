#version 330 core
// Surfaces (VNT): clipping, x-ray, selection and back-face colours, then shiny or plain
// diffuse shading with the light at the viewer.
uniform vec3 backColor;
uniform vec3 selFrontColor;
uniform vec3 selBackColor;
uniform bool selection;
uniform float alpha;
uniform bool flatmode;
uniform bool xray;
uniform vec3 xray_params;
uniform mat3 normalMatrix;
uniform int clipping;
uniform vec4 clipPlanes[6];
uniform int clipActives[6];
uniform bool shinmode;
uniform vec3 ambientColor;
uniform vec3 specColor;
uniform float Shininess;
uniform sampler2D texture_sample;
in vec2 v_texcoord;
in vec3 v_position;
in vec3 v_normal;
in vec3 v_xray;
out vec4 fragColor;

const vec3 L = vec3(0.0, 0.0, 1.0);

// The facet normal from the screen derivatives of the position always faces the viewer.
vec3 facetNormal() {
    return normalize(normalMatrix * normalize(cross(dFdx(v_position), dFdy(v_position))));
}

void main() {
    vec4 P = vec4(v_position, 1.0);
    if (clipping != 0) {
        for (int i = 0; i < 6; ++i)
            if (clipActives[i] == 1 && dot(P, clipPlanes[i]) > 0.0) discard;
    }
    vec3 base = texture(texture_sample, v_texcoord).rgb;
    if (xray) {
        float c = abs(dot(normalize(-facetNormal()), normalize(-v_xray)));
        float o = xray_params.z + xray_params.y * pow(1.0 - c, xray_params.x);
        fragColor = o * vec4(base, 1.0);
        return;
    }
    vec3 N;
    if (flatmode)
        N = facetNormal();
    else
        N = gl_FrontFacing ? normalize(v_normal) : -normalize(v_normal);
    vec3 C;
    if (gl_FrontFacing)
        C = selection ? 0.8 * selFrontColor + 0.2 * base : base;
    else if (selection)
        C = selBackColor;
    else
        C = alpha == 1.0 ? backColor : base;
    float nl = max(dot(N, L), 0.0);
    if (shinmode) {
        float s = nl > 0.0 ? pow(nl, Shininess) : 0.0;
        fragColor = vec4(ambientColor + nl * C + s * specColor, alpha);
    } else {
        fragColor = vec4(clamp(0.2 * C + 0.8 * C * nl, 0.0, 1.0), alpha);
    }
}
