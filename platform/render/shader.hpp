#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/resources.hpp"

namespace platform {

// How a material takes part in drawing. Lit and Unlit are opaque; Transparent blends and
// draws back to front after them; Sky fills the background of a camera that clears to sky.
enum class MaterialKind { Lit, Unlit, Transparent, Sky };

// A shader program, found by its packed name. The built-in ones are "Standard" (lit),
// "Unlit/Color", "Unlit/Texture", "Transparent", "Particles", "Skybox/Gradient",
// "Skybox/6 Sided" and "Hidden/Blit". Others are registered by content with a GLSL fragment
// body (see docs/ARCHITECTURE.md, rendering), which reads the material's properties by name.
class Shader final : public Asset {
 public:
  Shader(std::string shader_name, MaterialKind shader_kind, std::string fragment = {})
      : kind(shader_kind), fragmentSource(std::move(fragment)) {
    name = std::move(shader_name);
  }
  MaterialKind kind;
  std::string fragmentSource;  // empty for the built-in shaders

  // Null (and an error logged) for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Replaces a shader of the same name.
  static std::shared_ptr<Shader> Register(std::string shader_name, MaterialKind kind, std::string fragment);
  // The process-wide id of a property name; the same name always gives the same id.
  static int PropertyToID(std::string_view property);
  static const std::string& PropertyName(int id);
};

}  // namespace platform
