#pragma once

// GLSL sources of the built-in programs.
namespace platform::gl_shaders {

// The version line and the varyings both mesh vertex stages write; they start kMeshVertex and
// kFullScreenVertex.
extern const char* const kVertexOutputs;
extern const char* const kMeshVertex;
extern const char* const kFullScreenVertex;
extern const char* const kUiVertex;
// Declarations every fragment shader starts with (custom ones too): the varyings, the output
// o_color, _MainTex, _Color, _MainTex_ST and ApplyFog(colour).
extern const char* const kFragmentPrelude;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kGradientSkyFragment;
extern const char* const kSixSidedSkyFragment;
extern const char* const kBlitFragment;
extern const char* const kDepthFragment;
extern const char* const kUiFragment;
// The debug view: world-space vertices with a colour each, no lighting.
extern const char* const kDebugVertex;
extern const char* const kDebugFragment;

}  // namespace platform::gl_shaders
