/*
 * Keeps three process-wide registries: assets by path, scene builders by name, and load hooks in
 * registration order. Each sits in a function-local static built on first use, so static
 * initialisers in other source files can register without depending on initialisation order.
 * Nothing here takes a lock.
 */
#include "platform/core/resources.hpp"

#include <map>
#include <vector>

#include "platform/core/guard.hpp"

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<Asset>, std::less<>>& Store() {
  static std::map<std::string, std::shared_ptr<Asset>, std::less<>> store;
  return store;
}

std::map<std::string, Scenes::Builder, std::less<>>& SceneStore() {
  static std::map<std::string, Scenes::Builder, std::less<>> scenes;
  return scenes;
}

std::vector<std::function<void(World&)>>& Hooks() {
  static std::vector<std::function<void(World&)>> hooks;
  return hooks;
}

}  // namespace

void Resources::Add(std::string path, std::shared_ptr<Asset> asset) {
  // A path already in use gets the new asset; holders of the old shared_ptr keep theirs alive.
  Store()[std::move(path)] = std::move(asset);
}

std::shared_ptr<Template> Resources::AddTemplate(std::string path, Template::Builder build) {
  const std::size_t slash = path.rfind('/');
  // For "levels/props/Crate" the last slash is at 12, so the name is "Crate"; a path with no slash
  // is its own name. It is copied out before the path is moved away below.
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto tmpl = std::make_shared<Template>(std::move(name), std::move(build));
  Add(std::move(path), tmpl);
  return tmpl;
}

void Resources::Remove(std::string_view path) {
  auto& store = Store();
  if (auto it = store.find(path); it != store.end()) store.erase(it);
}

bool Resources::Contains(std::string_view path) { return Store().find(path) != Store().end(); }

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path) {
  auto& store = Store();
  auto it = store.find(path);
  return it == store.end() ? nullptr : it->second;
}

void Scenes::Register(std::string name, Builder build) { SceneStore()[std::move(name)] = std::move(build); }

bool Scenes::Contains(std::string_view name) { return Find(name) != nullptr; }

// The pointer refers into the map: other registrations leave it valid, while registering the same
// name again replaces the builder behind it.
const Scenes::Builder* Scenes::Find(std::string_view name) {
  auto& scenes = SceneStore();
  auto it = scenes.find(name);
  return it == scenes.end() ? nullptr : &it->second;
}

void LoadHooks::Register(std::function<void(World&)> hook) { Hooks().push_back(std::move(hook)); }

bool LoadHooks::RunAll(World& world) {
  bool all = true;
  for (std::size_t i = 0; i < Hooks().size(); ++i) {
    // Guard stands left of &&, so an earlier failure cannot short-circuit the remaining hooks.
    all = Guard(nullptr, "load hook", [&] { Hooks()[i](world); }) && all;
  }
  return all;
}

}  // namespace platform
