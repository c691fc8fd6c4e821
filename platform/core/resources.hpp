#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SceneObject;
class World;

// Project data loaded by path: settings assets, clips, materials, templates.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

// An object template ("prefab"): a builder that fills a fresh root object. Instantiating runs
// the builder inside a construction scope, so run points see every value the builder set.
class Template final : public Asset {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  Template(std::string template_name, Builder build) : build_(std::move(build)) {
    name = std::move(template_name);
  }
  void Build(SceneObject& root) const {
    if (build_) build_(root);
  }

 private:
  Builder build_;
};

// The packed resource store. Registration is process-wide; content registers at start-up.
class Resources {
 public:
  static void Add(std::string path, std::shared_ptr<Asset> asset);
  // Registers a template whose name is the last segment of its path.
  static std::shared_ptr<Template> AddTemplate(std::string path, Template::Builder build);
  static void Remove(std::string_view path);
  static bool Contains(std::string_view path);
  static std::shared_ptr<Asset> LoadAsset(std::string_view path);
  // Empty when nothing is stored at `path` or it holds another type.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
};

// Scene builders by name. Loading a scene runs its builder in a construction scope.
class Scenes {
 public:
  using Builder = std::function<void(World&)>;
  static void Register(std::string name, Builder build);
  static bool Contains(std::string_view name);
  static const Builder* Find(std::string_view name);
};

// Static hooks that run once before the first scene loads.
class LoadHooks {
 public:
  static void Register(std::function<void(World&)> hook);
  // Runs every hook; a failure is logged and ends only its hook. False when one failed, so the
  // owner of the run can stop it rather than play a game its hooks did not set up.
  static bool RunAll(World& world);
};

}  // namespace platform
