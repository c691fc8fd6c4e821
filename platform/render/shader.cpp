/*
 * Keeps two process-wide tables: shaders by name, filled with the built-in set on first use, and
 * property names with their integer ids. Find and Register share the first, PropertyToID and
 * PropertyName the second; entries are never removed.
 */
#include "platform/render/shader.hpp"

#include <map>
#include <vector>

#include "platform/core/log.hpp"

namespace platform {
namespace {

using Registry = std::map<std::string, std::shared_ptr<Shader>, std::less<>>;

Registry& Shaders() {
  static Registry shaders = [] {
    Registry r;
    auto add = [&](const char* name, MaterialKind kind) { r.emplace(name, std::make_shared<Shader>(name, kind)); };
    add("Standard", MaterialKind::Lit);
    add("Unlit/Color", MaterialKind::Unlit);
    add("Unlit/Texture", MaterialKind::Unlit);
    add("Transparent", MaterialKind::Transparent);
    add("Particles", MaterialKind::Transparent);
    add("Skybox/Gradient", MaterialKind::Sky);
    add("Skybox/6 Sided", MaterialKind::Sky);
    add("Hidden/Blit", MaterialKind::Unlit);
    return r;
  }();
  return shaders;
}

struct PropertyIds {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};
PropertyIds& Properties() {
  static PropertyIds p;
  return p;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  Registry& r = Shaders();
  if (auto it = r.find(name); it != r.end()) return it->second;
  Log::Error("Shader '" + std::string(name) + "' not found");
  return nullptr;
}

std::shared_ptr<Shader> Shader::Register(std::string shader_name, MaterialKind kind, std::string fragment) {
  auto s = std::make_shared<Shader>(shader_name, kind, std::move(fragment));
  // Registering a name again, even a built-in one, replaces the entry for later lookups; materials
  // holding the earlier shader keep it.
  Shaders()[std::move(shader_name)] = s;
  return s;
}

int Shader::PropertyToID(std::string_view property) {
  PropertyIds& p = Properties();
  if (auto it = p.ids.find(property); it != p.ids.end()) return it->second;
  // The id is the name's index, so the first property gets 0 and the next 1. Both containers must
  // grow together.
  const int id = static_cast<int>(p.names.size());
  p.names.emplace_back(property);
  p.ids.emplace(std::string(property), id);
  return id;
}

// An unknown id yields an empty string. Copy the result before registering further properties,
// since growing the vector can move its strings.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  const PropertyIds& p = Properties();
  return id >= 0 && static_cast<std::size_t>(id) < p.names.size() ? p.names[static_cast<std::size_t>(id)] : none;
}

}  // namespace platform
