// The cartoon water's packed shaders: GLSL fragment bodies after the backend's prelude (v_uv,
// v_world, o_color, _MainTex, _Color, ApplyFog).
#include "content/obstacles/water.hpp"
#include "platform/render/shader.hpp"

namespace content::obstacles {
namespace {

// What stands in the water, as white on the black clear.
constexpr const char* kMask = R"(
void main() { o_color = vec4(1.0); }
)";

// One pass of a 9-tap binomial blur along _Direction ((1, 0) across, (0, 1) up), taps 2.5 texels
// apart (sigma 3.5 texels): the ten passes along each axis spread an edge with a sigma of about
// 11 texels.
constexpr const char* kBlur = R"(
uniform vec4 _Direction;
const float kWeights[5] = float[](0.2734375, 0.21875, 0.109375, 0.03125, 0.00390625);
void main() {
  vec2 stride = _Direction.xy * 2.5 / vec2(textureSize(_MainTex, 0));
  vec3 sum = texture(_MainTex, v_uv).rgb * kWeights[0];
  for (int i = 1; i < 5; ++i) {
    vec2 d = stride * float(i);
    sum += (texture(_MainTex, v_uv + d).rgb + texture(_MainTex, v_uv - d).rgb) * kWeights[i];
  }
  o_color = vec4(sum, 1.0);
}
)";

// The blurred silhouettes are near 1 on what stands in the water and fall off around it: a band
// of foam hugs each object, a thinner ring swells and shrinks further out, the water lightens
// close to the objects and deepens toward the middle of the pond, and faint glints drift on open
// water.
constexpr const char* kSurface = R"(
uniform vec4 _Time;  // (seconds, sine, cosine, 0)
uniform vec4 _ShallowColor;
uniform vec4 _DeepColor;
uniform vec4 _FoamColor;
void main() {
  float t = _Time.x;
  vec2 uv = v_uv + 0.0012 * vec2(sin(v_uv.y * 53.0 + t * 1.1), cos(v_uv.x * 47.0 + t * 0.9));
  float m = texture(_MainTex, uv).r;
  float centre = clamp(length(v_uv - 0.5) * 2.0, 0.0, 1.0);
  vec3 water = mix(_DeepColor.rgb, _ShallowColor.rgb, 0.45 * centre * centre);
  water = mix(water, _ShallowColor.rgb, smoothstep(0.0, 0.25, m));
  float inner = 0.16 + 0.025 * sin(t * 1.6 + (v_world.x - v_world.z) * 2.0);
  float band = smoothstep(inner - 0.02, inner + 0.01, m);
  float ring = 0.055 + 0.012 * sin(t * 1.2 + (v_world.x + v_world.z) * 1.5);
  float outer = smoothstep(ring - 0.012, ring, m) * (1.0 - smoothstep(ring + 0.01, ring + 0.025, m));
  float glint = smoothstep(0.93, 1.0, sin(v_world.x * 1.7 + v_world.z * 0.6 + t * 0.7) *
                                      sin(v_world.z * 1.9 - v_world.x * 0.4 - t * 0.5));
  vec3 c = mix(water, _FoamColor.rgb, max(band, 0.8 * outer));
  c = mix(c, _FoamColor.rgb, 0.35 * glint * (1.0 - band));
  o_color = vec4(ApplyFog(c * _Color.rgb), 1.0);
}
)";

}  // namespace

void RegisterWaterShaders() {
  platform::Shader::Register(kMaskShader, platform::MaterialKind::Unlit, kMask);
  platform::Shader::Register(kBlurShader, platform::MaterialKind::Unlit, kBlur);
  platform::Shader::Register(kSurfaceShader, platform::MaterialKind::Unlit, kSurface);
}

}  // namespace content::obstacles
