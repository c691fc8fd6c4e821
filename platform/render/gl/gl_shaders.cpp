/*
 * Holds the GLSL text of the built-in programs, cut into pieces that are joined before compiling.
 * The mesh and full-screen vertex bodies need kVertexOutputs in front, and the lit, unlit, sky,
 * blit and depth bodies need kFragmentPrelude, since none of them has a #version line. The UI and
 * debug sources are complete as they stand. Varyings link by name and type, so a change to one in
 * kVertexOutputs must be made in kFragmentPrelude as well.
 */
#include "platform/render/gl/gl_shaders.hpp"

namespace platform::gl_shaders {

const char* const kVertexOutputs = R"(#version 330 core
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
out vec4 v_shadow;
out float v_depth;
)";

// The model matrix arrives per instance as four columns. Normals use its inverse transpose so that
// uneven scale keeps them perpendicular, which needs a matrix that can be inverted. View space
// looks down -z, so v_depth is positive in front of the eye.
const char* const kMeshVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_lightViewProj;
uniform vec4 _MainTex_ST;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = transpose(inverse(mat3(model))) * a_normal;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_tint = a_tint;
  v_shadow = u_lightViewProj * world;
  vec4 eye = u_view * world;
  v_depth = -eye.z;
  gl_Position = u_projection * eye;
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the screen, with v_uv running 0 to 1 over the visible part. The other varyings get constants so
// that fragment bodies reading them see defined values.
const char* const kFullScreenVertex = R"(void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  v_world = vec3(0.0);
  v_normal = vec3(0.0, 0.0, 1.0);
  v_tint = vec4(1.0);
  v_shadow = vec4(0.0);
  v_depth = 0.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Positions are in the units of u_screen with y up: on an 800 by 600 screen, (400, 0) lands at the
// middle of the bottom edge.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In ApplyFog, f is the share of the surface colour that is kept. Linear fog from 10 to 50 at
// depth 20 gives (50 - 20) / 40 = 0.75. The 1e-4 floor avoids dividing by zero when start equals
// end.
const char* const kFragmentPrelude = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
in vec4 v_shadow;
in float v_depth;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
vec3 ApplyFog(vec3 c) {
  int mode = int(u_fogParams.x + 0.5);
  if (mode == 0) return c;
  float f;
  if (mode == 1) f = clamp((u_fogParams.w - v_depth) / max(u_fogParams.w - u_fogParams.z, 1e-4), 0.0, 1.0);
  else if (mode == 2) f = exp(-u_fogParams.y * v_depth);
  else f = exp(-pow(u_fogParams.y * v_depth, 2.0));
  return mix(u_fogColor.rgb, c, f);
}
)";

// u_lightDir is the unit direction the light travels, hence the minus signs. Shadow averages nine
// depth comparisons: at strength 0.8 with three of nine lit, it returns 0.2 + 0.8 / 3, about 0.47.
// Points outside the map count as lit. The bias grows as the surface turns from the light, to keep
// it from shadowing itself.
const char* const kLitFragment = R"(
uniform vec3 u_eye;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform int u_useShadows;
float Shadow(vec3 n) {
  if (u_useShadows == 0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.004 * (1.0 - dot(n, -u_lightDir)), 0.001);
  vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
  return mix(1.0 - u_shadowStrength, 1.0, sum / 9.0);
}
void main() {
  vec4 albedo = _Color * texture(_MainTex, v_uv) * v_tint;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -u_lightDir), 0.0);
  float shadow = Shadow(n);
  vec3 v = normalize(u_eye - v_world);
  vec3 h = normalize(v - u_lightDir);
  float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.12 * ndl * shadow;
  vec3 c = albedo.rgb * (u_ambient + u_lightColor * ndl * shadow) + u_lightColor * specular;
  o_color = vec4(ApplyFog(c), albedo.a);
}
)";

const char* const kUnlitFragment = R"(
void main() {
  vec4 albedo = _Color * texture(_MainTex, v_uv) * v_tint;
  o_color = vec4(ApplyFog(albedo.rgb), albedo.a);
}
)";

// Unprojects a far-plane point and subtracts the eye to get the view ray. Both branches give the
// horizon colour at d.y = 0, so there is no seam; d.y = 0.25 is halfway to the sky colour.
const char* const kGradientSkyFragment = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_eye;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
void main() {
  vec4 far = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - u_eye);
  vec3 c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(d.y, 0.5))
                      : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-d.y, 0.4));
  o_color = vec4(c, 1.0);
}
)";

// The ray's largest component picks the face, and dividing by it brings the other two into -1 to
// 1. A ray along (0.5, 0, 1) reads the front texture at (0.75, 0.5). Ties go to z, then x.
const char* const kSixSidedSkyFragment = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_eye;
uniform sampler2D _FrontTex;
uniform sampler2D _BackTex;
uniform sampler2D _LeftTex;
uniform sampler2D _RightTex;
uniform sampler2D _UpTex;
uniform sampler2D _DownTex;
void main() {
  vec4 far = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - u_eye);
  vec3 a = abs(d);
  vec4 c;
  if (a.z >= a.x && a.z >= a.y) {
    c = d.z > 0.0 ? texture(_FrontTex, vec2(d.x, d.y) / a.z * 0.5 + 0.5)
                  : texture(_BackTex, vec2(-d.x, d.y) / a.z * 0.5 + 0.5);
  } else if (a.x >= a.y) {
    c = d.x > 0.0 ? texture(_RightTex, vec2(-d.z, d.y) / a.x * 0.5 + 0.5)
                  : texture(_LeftTex, vec2(d.z, d.y) / a.x * 0.5 + 0.5);
  } else {
    c = d.y > 0.0 ? texture(_UpTex, vec2(d.x, -d.z) / a.y * 0.5 + 0.5)
                  : texture(_DownTex, vec2(d.x, d.z) / a.y * 0.5 + 0.5);
  }
  o_color = vec4(c.rgb, 1.0);
}
)";

// _Color must be set even for a plain copy: a uniform never set is zero, which would turn the
// result to transparent black.
const char* const kBlitFragment = R"(
void main() { o_color = texture(_MainTex, v_uv) * _Color; }
)";

const char* const kDepthFragment = R"(
void main() { o_color = vec4(1.0); }
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

const char* const kDebugVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec4 v_color;
void main() {
  v_color = a_color;
  // A centimetre toward the eye, along the view ray: lines on a surface, such as a ledge's
  // edge, stay in front of it and keep their place on screen.
  vec4 eye = u_view * vec4(a_position, 1.0);
  float dist = length(eye.xyz);
  if (dist > 0.02) eye.xyz -= eye.xyz / dist * 0.01;
  gl_Position = u_projection * eye;
}
)";

const char* const kDebugFragment = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace platform::gl_shaders
