#version 120
// Surfaces (VNC): clipping, x-ray, selection and back-face colours, then shiny or plain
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
varying vec3 v_color;
varying vec3 v_position;
varying vec3 v_normal;
varying vec3 v_xray;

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
    vec3 base = v_color;
    if (xray) {
        float c = abs(dot(normalize(-facetNormal()), normalize(-v_xray)));
        float o = xray_params.z + xray_params.y * pow(1.0 - c, xray_params.x);
        gl_FragColor = o * vec4(base, 1.0);
        return;
    }
    vec3 N;
    if (flatmode)
        N = facetNormal();
    else
        N = gl_FrontFacing ? normalize(v_normal) : -normalize(v_normal);
    vec3 C;
    if (gl_FrontFacing)
        C = selection ? clamp(selFrontColor * dot(base, vec3(0.3, 0.59, 0.11)), 0.0, 1.0) : base;
    else if (selection)
        C = selBackColor;
    else
        C = alpha == 1.0 ? backColor : base;
    float nl = max(dot(N, L), 0.0);
    if (shinmode) {
        float s = nl > 0.0 ? pow(nl, Shininess) : 0.0;
        gl_FragColor = vec4(ambientColor + nl * C + s * specColor, alpha);
    } else {
        gl_FragColor = vec4(clamp(0.2 * C + 0.8 * C * nl, 0.0, 1.0), alpha);
    }
}
