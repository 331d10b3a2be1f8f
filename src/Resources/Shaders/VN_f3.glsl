#version 330 core
// Surfaces (VN): clipping, cross-section lines, x-ray, selection and back-face colours, then
// physically based, shiny or plain diffuse shading with the light at the viewer.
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
uniform vec3 frontColor;
uniform int crossing;
uniform vec4 crossPlanes[3];
uniform vec4 crossColors[3];
uniform int crossActives[3];
uniform bool pbr;
uniform float F0;
uniform float roughness;
uniform float k;
uniform float metallic;
in vec3 v_position;
in vec3 v_normal;
in vec3 v_xray;
out vec4 fragColor;

const vec3 L = vec3(0.0, 0.0, 1.0);

// The facet normal from the screen derivatives of the position always faces the viewer.
vec3 facetNormal() {
    return normalize(normalMatrix * normalize(cross(dFdx(v_position), dFdy(v_position))));
}

const float PI = 3.14159265;

// Cook-Torrance with the GGX distribution, the Smith geometry term of Schlick-GGX and Schlick's Fresnel;
// light and view both along L, white light of radiance 1 + k.
vec3 physicallyBased(vec3 N, vec3 C) {
    vec3 V = L;
    vec3 H = normalize(V + L);
    float NdotL = max(dot(N, L), 0.0);
    float NdotV = max(dot(N, V), 0.0);
    float NdotH = max(dot(N, H), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * d * d);
    float kg = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float G = (NdotV / (NdotV * (1.0 - kg) + kg)) * (NdotL / (NdotL * (1.0 - kg) + kg));
    vec3 F0m = mix(vec3(F0), C, metallic);
    vec3 F = F0m + (vec3(1.0) - F0m) * pow(clamp(1.0 - max(dot(H, V), 0.0), 0.0, 1.0), 5.0);
    vec3 specular = D * G * F / (4.0 * NdotV * NdotL + 0.001);
    vec3 kD = (vec3(1.0) - F) * (1.0 - metallic);
    vec3 Lo = (kD * C + specular) * vec3(1.0 + k) * NdotL;
    vec3 color = 0.03 * C + Lo;
    color = color / (color + vec3(1.0));
    return pow(color, vec3(1.0 / 2.2));
}

void main() {
    vec4 P = vec4(v_position, 1.0);
    if (clipping != 0) {
        for (int i = 0; i < 6; ++i)
            if (clipActives[i] == 1 && dot(P, clipPlanes[i]) > 0.0) discard;
    }
    if (crossing != 0) {
        for (int i = 0; i < 3; ++i) {
            if (crossActives[i] == 1 && abs(dot(P, crossPlanes[i])) < 0.1) {
                fragColor = crossColors[i];
                return;
            }
        }
    }
    vec3 base = frontColor;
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
        C = selection ? selFrontColor : base;
    else if (selection)
        C = selBackColor;
    else
        C = alpha == 1.0 ? backColor : base;
    // A band reaching 0.01 into the kept side outlines the cut.
    if (clipping != 0) {
        for (int i = 0; i < 6; ++i)
            if (clipActives[i] == 1 && dot(P, clipPlanes[i]) > -0.01) C = vec3(0.0);
    }
    if (pbr) {
        fragColor = vec4(physicallyBased(N, C), alpha);
        return;
    }
    float nl = max(dot(N, L), 0.0);
    if (shinmode) {
        float s = nl > 0.0 ? pow(nl, Shininess) : 0.0;
        fragColor = vec4(ambientColor + nl * C + s * specColor, alpha);
    } else {
        fragColor = vec4(clamp(0.2 * C + 0.8 * C * nl, 0.0, 1.0), alpha);
    }
}
