/*
 * Stores a material's extra shader inputs as two flat lists of id and value pairs, one for vectors
 * and one for textures, and builds ready-made materials. Setters overwrite an existing entry or
 * append a new one, so an id occurs at most once per list and the getters can stop at the first
 * match. Each material, copies included, takes a fresh id from one counter.
 */
#include "platform/render/material.hpp"

#include <algorithm>

namespace platform {
namespace {

// The first id is 1, so 0 is not handed out.
std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

// A linear search. Being a template, it serves both lists and yields a const iterator when called
// from the const getters.
template <class V>
auto FindId(V& list, int id) {
  return std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; });
}

// Colour and main texture go into the plain fields, not into the property lists.
std::shared_ptr<Material> Make(const char* shader, Color c, std::shared_ptr<Texture> texture) {
  auto m = std::make_shared<Material>(Shader::Find(shader));
  m->color = c;
  m->mainTexture = std::move(texture);
  return m;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> material_shader) : shader(std::move(material_shader)), id_(NextId()) {}

// The property lists are copied, so later Set calls on one material don't reach the other. The
// shader and textures are still shared through their pointers. The id is new, so anything keyed by
// id tells the two apart.
Material::Material(const Material& other)
    : Asset(other),
      shader(other.shader),
      color(other.color),
      mainTexture(other.mainTexture),
      mainTextureOffset(other.mainTextureOffset),
      mainTextureScale(other.mainTextureScale),
      vectors_(other.vectors_),
      textures_(other.textures_),
      id_(NextId()) {}

void Material::SetVector(int id, Vec4 v) {
  if (auto it = FindId(vectors_, id); it != vectors_.end())
    it->second = v;
  else
    vectors_.emplace_back(id, v);
}

// A stored zero vector and a missing one look the same here; HasProperty tells them apart.
Vec4 Material::GetVector(int id) const {
  auto it = FindId(vectors_, id);
  return it != vectors_.end() ? it->second : Vec4(0.0f);
}

// A null texture is stored like any other: HasProperty is then true for the id while GetTexture
// returns null.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
  if (auto it = FindId(textures_, id); it != textures_.end())
    it->second = std::move(texture);
  else
    textures_.emplace_back(id, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
  auto it = FindId(textures_, id);
  return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(int id) const {
  return FindId(vectors_, id) != vectors_.end() || FindId(textures_, id) != textures_.end();
}

std::shared_ptr<Material> Material::Lit(Color c, std::shared_ptr<Texture> texture) {
  return Make("Standard", c, std::move(texture));
}
std::shared_ptr<Material> Material::Unlit(Color c, std::shared_ptr<Texture> texture) {
  return Make(texture ? "Unlit/Texture" : "Unlit/Color", c, std::move(texture));
}
std::shared_ptr<Material> Material::Transparent(Color c, std::shared_ptr<Texture> texture) {
  return Make("Transparent", c, std::move(texture));
}

// The three colours are kept as vectors under their names, and the material's own color stays
// white.
std::shared_ptr<Material> Material::GradientSky(Color top, Color horizon, Color ground) {
  auto m = std::make_shared<Material>(Shader::Find("Skybox/Gradient"));
  m->SetColor("_SkyColor", top);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_GroundColor", ground);
  return m;
}

std::shared_ptr<Material> Material::SixSidedSky(std::shared_ptr<Texture> front, std::shared_ptr<Texture> back,
                                                std::shared_ptr<Texture> left, std::shared_ptr<Texture> right,
                                                std::shared_ptr<Texture> up, std::shared_ptr<Texture> down) {
  auto m = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"));
  m->SetTexture("_FrontTex", std::move(front));
  m->SetTexture("_BackTex", std::move(back));
  m->SetTexture("_LeftTex", std::move(left));
  m->SetTexture("_RightTex", std::move(right));
  m->SetTexture("_UpTex", std::move(up));
  m->SetTexture("_DownTex", std::move(down));
  return m;
}

}  // namespace platform
