#version 330 core
// Glyphs placed by their own transform; normals go through ntrf, then into eye space.
uniform mat4 mvp_matrix;
uniform mat4 trf;
uniform mat4 ntrf;
uniform mat3 normalMatrix;
in vec3 a_position;
in vec3 a_normal;
out vec3 v_normal;

void main() {
    gl_Position = mvp_matrix * trf * vec4(a_position, 1.0);
    v_normal = normalMatrix * (ntrf * vec4(a_normal, 1.0)).xyz;
}
