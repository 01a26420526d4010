#pragma once

namespace engine::GlShaderSources {

// Flat-shaded meshes, one instance per drawn part. The instance matrix comes
// as four columns; normals are divided by the squared column lengths, which
// is the inverse transpose for any rotation-and-scale matrix.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 i_column0;
layout(location = 4) in vec3 i_column1;
layout(location = 5) in vec3 i_column2;
layout(location = 6) in vec3 i_column3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in float i_flash;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_color;
out float v_flash;
void main() {
    v_flash = i_flash;
    mat3 turn = mat3(i_column0, i_column1, i_column2);
    vec3 squaredScale = vec3(dot(i_column0, i_column0), dot(i_column1, i_column1), dot(i_column2, i_column2));
    v_normal = turn * (a_normal / squaredScale);
    v_color = a_color * i_color;
    gl_Position = u_viewProjection * vec4(turn * a_position + i_column3, 1.0);
}
)";

// Lambert from one light, a sky-to-ground ambient so that tops read brighter
// than undersides, and a thin rim that separates figures from the floor.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec4 v_color;
in float v_flash;
uniform vec3 u_towardLight;
uniform vec3 u_towardCamera;
uniform float u_lit;
out vec4 o_color;
const vec3 kLightColor = vec3(0.62, 0.60, 0.56);
const vec3 kSkyAmbient = vec3(0.50, 0.52, 0.58);
const vec3 kGroundAmbient = vec3(0.30, 0.28, 0.27);
const float kRim = 0.18;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_towardLight), 0.0);
    vec3 ambient = mix(kGroundAmbient, kSkyAmbient, 0.5 + 0.5 * n.y);
    float rim = pow(1.0 - max(dot(n, u_towardCamera), 0.0), 3.0) * kRim;
    vec3 lit = v_color.rgb * (ambient + kLightColor * diffuse) + vec3(rim);
    o_color = vec4(mix(mix(v_color.rgb, lit, u_lit), vec3(1.0), v_flash), v_color.a);
}
)";

// A unit square laid flat on the floor under each caster, faded to a soft disc.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_placeAndRadius;
layout(location = 2) in float i_alpha;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out float v_alpha;
void main() {
    v_corner = a_corner;
    v_alpha = i_alpha;
    vec3 place = i_placeAndRadius.xyz + vec3(a_corner.x, 0.0, a_corner.y) * i_placeAndRadius.w;
    gl_Position = u_viewProjection * vec4(place, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in float v_alpha;
out vec4 o_color;
void main() {
    float fade = 1.0 - smoothstep(0.35, 1.0, length(v_corner));
    o_color = vec4(0.0, 0.0, 0.0, v_alpha * fade);
}
)";

// Screen pixels, origin bottom-left, onto premultiplied textures.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace engine::GlShaderSources
