#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/shader.hpp"
#include "platform/render/texture.hpp"

namespace platform {

// Shader inputs shared by every renderer that uses the material: change the colour or the
// main texture once and all of them draw with it. Properties by id or name: vectors (colours
// are vectors) and textures. `_Color` and `_MainTex` are the colour and main texture.
class Material final : public Asset {
 public:
  explicit Material(std::shared_ptr<Shader> material_shader);
  // A copy with its own properties (what a renderer's own material starts as).
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::shared_ptr<Shader> shader;
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0.0f};
  Vec2 mainTextureScale{1.0f};

  MaterialKind kind() const { return shader ? shader->kind : MaterialKind::Unlit; }
  bool transparent() const { return kind() == MaterialKind::Transparent; }
  std::uint64_t id() const { return id_; }

  void SetVector(int id, Vec4 v);
  void SetVector(std::string_view property, Vec4 v) { SetVector(Shader::PropertyToID(property), v); }
  void SetColor(std::string_view property, Color c) { SetVector(property, Vec4(c.r, c.g, c.b, c.a)); }
  void SetFloat(std::string_view property, float f) { SetVector(property, Vec4(f, 0.0f, 0.0f, 0.0f)); }
  // Zero when unset.
  Vec4 GetVector(int id) const;
  Vec4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
  void SetTexture(int id, std::shared_ptr<Texture> texture);
  void SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
    SetTexture(Shader::PropertyToID(property), std::move(t));
  }
  std::shared_ptr<Texture> GetTexture(int id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view property) const {
    return GetTexture(Shader::PropertyToID(property));
  }
  bool HasProperty(int id) const;

  const std::vector<std::pair<int, Vec4>>& vectors() const { return vectors_; }
  const std::vector<std::pair<int, std::shared_ptr<Texture>>>& textures() const { return textures_; }

  // Builders: a material of a built-in shader with its colour (and main texture).
  static std::shared_ptr<Material> Lit(Color c, std::shared_ptr<Texture> texture = nullptr);
  static std::shared_ptr<Material> Unlit(Color c, std::shared_ptr<Texture> texture = nullptr);
  static std::shared_ptr<Material> Transparent(Color c, std::shared_ptr<Texture> texture = nullptr);
  // A sky fading from the horizon colour to the top and the ground colours.
  static std::shared_ptr<Material> GradientSky(Color top, Color horizon, Color ground);
  // A sky from six pictures: front (+z), back, left, right, up, down.
  static std::shared_ptr<Material> SixSidedSky(std::shared_ptr<Texture> front, std::shared_ptr<Texture> back,
                                               std::shared_ptr<Texture> left, std::shared_ptr<Texture> right,
                                               std::shared_ptr<Texture> up, std::shared_ptr<Texture> down);

 private:
  std::vector<std::pair<int, Vec4>> vectors_;
  std::vector<std::pair<int, std::shared_ptr<Texture>>> textures_;
  std::uint64_t id_;
};

}  // namespace platform
