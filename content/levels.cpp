#include "content/levels.hpp"

#include <string>

#include "content/course_pieces.hpp"
#include "game/state/level_detail.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

constexpr int kLevelCount = 30;
constexpr float kBallHeight = 0.5f;  // a resting ball's centre above the road

struct Level {
  std::shared_ptr<platform::Template> tmpl;
  std::vector<platform::Vec3> path;
};

platform::Ref<platform::Transform> Point(platform::SceneObject& root, const char* name, platform::Vec3 position) {
  platform::SceneObject& o = root.world().CreateObject(name, &root.transform());
  o.transform().SetLocalPosition(position);
  return platform::Ref<platform::Transform>(o.transform());
}

Level MakeLevel(int index) {
  Level level;
  const float length = 80.0f + 10.0f * static_cast<float>(index);
  for (float z = 0.0f; z <= length; z += 2.0f) level.path.push_back({0.0f, kBallHeight, z});
  level.tmpl = std::make_shared<platform::Template>("Level" + std::to_string(index + 1),
                                                    [length](platform::SceneObject& root) {
    course::BuildRoad(root.transform(), {0.0f, 0.0f, length * 0.5f}, 0.0f, length + 6.0f, 6.0f);
    LevelDetail& detail = root.AddComponent<LevelDetail>();
    detail.SpawnPoint = Point(root, "Start", {0.0f, kBallHeight, 0.0f});
    detail.FinishPoint = Point(root, "FinishPoint", {0.0f, kBallHeight, length});
    detail.skipPosition = Point(root, "Skip", {0.0f, kBallHeight, length - 6.0f});
  });
  return level;
}

const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> out;
    for (int i = 0; i < kLevelCount; ++i) out.push_back(MakeLevel(i));
    return out;
  }();
  return levels;
}

}  // namespace

const std::vector<std::shared_ptr<platform::Template>>& LevelTemplates() {
  static const std::vector<std::shared_ptr<platform::Template>> templates = [] {
    std::vector<std::shared_ptr<platform::Template>> out;
    for (const Level& l : Levels()) out.push_back(l.tmpl);
    return out;
  }();
  return templates;
}

const std::vector<platform::Vec3>& LevelPath(int index) {
  static const std::vector<platform::Vec3> none;
  if (index < 0 || index >= static_cast<int>(Levels().size())) return none;
  return Levels()[static_cast<std::size_t>(index)].path;
}

}  // namespace content
