#version 330 core
// Surfaces (VNCT): clip position, object-space position for clipping, eye-space normal and the
// x-ray vector from the centre point.
uniform mat4 mvp_matrix;
uniform mat4 modelMatrix;
uniform mat3 normalMatrix;
uniform vec3 bcenter;
in vec3 a_position;
in vec3 a_normal;
in vec4 a_data;
out vec3 v_color;
out vec2 v_texcoord;
uniform vec3 frontColor;
uniform vec3 selColor;
uniform bool selection;
// 1: a_data is a colour, 2: its first two components are texture coordinates.
uniform int datatype;
out vec3 v_position;
out vec3 v_normal;
out vec3 v_xray;

void main() {
    gl_Position = mvp_matrix * vec4(a_position, 1.0);
    v_position = a_position;
    v_normal = normalMatrix * a_normal;
    v_xray = (modelMatrix * vec4(a_position, 1.0)).xyz - bcenter;
    if (selection)
        v_color = selColor;
    else if (datatype == 1)
        v_color = a_data.rgb;
    else
        v_color = frontColor;
    v_texcoord = datatype == 2 ? a_data.xy : vec2(0.0);
}
