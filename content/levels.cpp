#include "content/levels.hpp"

#include <string>

#include "content/course_pieces.hpp"
#include <cmath>

#include "content/sounds.hpp"
#include "game/economy/coin.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "game/level/level_triggers.hpp"
#include "game/state/level_detail.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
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

void Pickup(platform::SceneObject& root, platform::Vec3 at, bool key) {
  platform::SceneObject& o = root.world().CreateObject(key ? "Key" : "Coin", &root.transform());
  o.tag = key ? "Key" : "Coin";
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
  auto& look = o.AddComponent<platform::MeshRenderer>();
  look.sharedMesh = platform::Mesh::BuiltIn(key ? platform::PrimitiveType::Cube : platform::PrimitiveType::Sphere);
  look.sharedMaterial = platform::Material::Lit(key ? platform::Color{0.35f, 0.8f, 1.0f, 1.0f}
                                                    : platform::Color{1.0f, 0.8f, 0.2f, 1.0f});
  o.AddComponent<platform::SphereCollider>().SetIsTrigger(true);
  o.AddComponent<Coin>().isForKey = key;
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
    // Coins along the centre line and a key half way, so a run earns coins and the chest room
    // opens every third level.
    for (float z = 10.0f; z < length - 4.0f; z += 10.0f) Pickup(root, {0.0f, 0.8f, z}, false);
    Pickup(root, {0.0f, 0.8f, std::floor(length * 0.05f) * 10.0f + 5.0f}, true);
    // The finish line, so every course can be played to its end.
    platform::SceneObject& finish = root.world().CreateObject("Finish", &root.transform());
    finish.transform().SetLocalPosition({0.0f, 2.0f, length - 2.0f});
    auto& gate = finish.AddComponent<platform::BoxCollider>();
    gate.SetIsTrigger(true);
    gate.SetSize({6.0f, 4.0f, 1.0f});
    auto& line = finish.AddComponent<Finish>();
    auto& sound = finish.AddComponent<platform::AudioSource>();
    sound.SetClip(platform::Resources::Load<platform::AudioClip>(sounds::kFinish));
    line.finishSound = sound;
    platform::SceneObject& particles = root.world().CreateObject("FinishParticles", &finish.transform());
    particles.SetActive(false);
    line.Particles = particles;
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
