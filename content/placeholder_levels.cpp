// Placeholder levels until the level objects and the thirty courses land: four short roads
// with coins, a key each and a finish trigger, behind the same names the real list will have.
#include <string>

#include "content/levels.hpp"
#include "content/scene_parts.hpp"
#include "game/economy/coin.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_detail.hpp"
#include "platform/core/instance.hpp"
#include "platform/physics/collider.hpp"

namespace content {
namespace {

using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

// Stands in for the level objects' finish until they land: the first entry of the ball ends
// the level.
class PlaceholderFinish : public platform::Behaviour {
 public:
  // The flag goes up before LevelComplete runs, so a second entry, even one raised while the level
  // is ending, returns at the first test. Objects without the Player tag leave the flag down.
  void OnTriggerEntered(platform::Collider& other) override {
    if (done || other.gameObject().tag != "Player") return;
    done = true;
    platform::Require(GameController::Instance).LevelComplete();
    GameManager& hub = GameManager::Instance();
    // Listeners hear of the finish only after LevelComplete has returned.
    if (!hub.OnGameFinish.empty()) hub.OnGameFinish.Invoke();
  }

 private:
  bool done = false;
};

constexpr float kRoadWidth = 5.0f;

// One list of corner points per level, built on the first call and kept, so references to it stay
// valid. A path needs at least two points, and neighbours must differ, because BuildLevel takes
// directions between them and divides by their distance.
const std::vector<std::vector<Vec3>>& Paths() {
  static const std::vector<std::vector<Vec3>> paths{
      {{0, 0, 0}, {0, 0, 40}},
      {{0, 0, 0}, {0, 0, 20}, {6, 0, 34}, {6, 0, 50}},
      {{0, 0, 0}, {0, 0, 16}, {-6, 0, 30}, {0, 0, 44}, {0, 0, 56}},
      {{0, 0, 0}, {0, 0, 12}, {5, 0, 24}, {5, 0, 36}, {-3, 0, 50}, {-3, 0, 60}},
  };
  return paths;
}

void Road(SceneObject& root, Vec3 a, Vec3 b) {
  platform::World& world = root.world();
  const Vec3 along = b - a;
  const float length = platform::math::Magnitude(along);
  SceneObject& piece = Shape(world, &root.transform(), PrimitiveType::Cube, Paint("Road", {0.36f, 0.38f, 0.45f, 1}),
                             "Road", (a + b) * 0.5f + Vec3(0, -0.25f, 0), {kRoadWidth, 0.5f, length + kRoadWidth * 0.5f});
  piece.transform().SetLocalRotation(platform::math::LookRotation(along));
  piece.AddComponent<platform::BoxCollider>();
}

SceneObject& Point(SceneObject& root, const char* name, Vec3 at, Vec3 facing) {
  SceneObject& o = root.world().CreateObject(name, &root.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalRotation(platform::math::LookRotation(facing));
  return o;
}

// Coins and keys are the same object with a Coin component; isForKey alone tells them apart in
// play. The flat cylinder is tipped by 90 degrees to stand on its edge.
void Pickup(SceneObject& root, Vec3 at, bool key) {
  SceneObject& o = Shape(root.world(), &root.transform(), PrimitiveType::Cylinder,
                         key ? Paint("Key", {0.3f, 0.8f, 1.0f, 1}) : Paint("Coin", {1.0f, 0.8f, 0.15f, 1}),
                         key ? "Key" : "Coin", at + Vec3(0, 0.7f, 0), {0.7f, 0.08f, 0.7f});
  o.transform().SetLocalEulerAngles({90, 0, 0});
  o.AddComponent<platform::SphereCollider>().SetIsTrigger(true);
  o.AddComponent<Coin>().isForKey = key;
}

void BuildLevel(SceneObject& root, const std::vector<Vec3>& path) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) Road(root, path[i], path[i + 1]);
  const Vec3 start = path.front(), end = path.back();
  const Vec3 first = path[1] - start, last = end - path[path.size() - 2];
  auto& detail = root.AddComponent<LevelDetail>();
  // The step of 1 is along z, not along the path, and stays on the road because each path sets out
  // along z.
  detail.SpawnPoint = Point(root, "SpawnPoint", start + Vec3(0, 0.5f, 1), first).transform();
  detail.FinishPoint = Point(root, "FinishPoint", end + Vec3(0, 0.6f, 0), last).transform();
  // Six units back from the end along the last leg: on the first path, z = 34 of 40.
  detail.skipPosition = Point(root, "SkipPoint", end - platform::math::Normalize(last) * 6.0f + Vec3(0, 0.6f, 0), last).transform();
  // The strip is not rotated, so it lies square across the road only while the last leg of a path
  // runs along z, as it does in all four.
  SceneObject& finish = Shape(root.world(), &root.transform(), PrimitiveType::Cube, Paint("Finish", {0.95f, 0.95f, 0.95f, 1}),
                              "Finish", end + Vec3(0, 0.02f, -1.5f), {kRoadWidth, 0.05f, 1.0f});
  auto& trigger = finish.AddComponent<platform::BoxCollider>();
  trigger.SetIsTrigger(true);
  trigger.SetSize({1, 60, 2});
  finish.AddComponent<PlaceholderFinish>();
  // Coins every 4 m after the start, the key half way.
  float walked = 0;
  // walked carries the distance since the last 4 m mark into the next leg. On the second path the
  // 15.23 long middle leg leaves 3.23, so the next leg starts its coins at 0.77. The last 2 units
  // of a leg get no coin.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Vec3 along = path[i + 1] - path[i];
    const float length = platform::math::Magnitude(along);
    for (float s = 4.0f - walked; s < length - 2.0f; s += 4.0f)
      Pickup(root, path[i] + along * (s / length), false);
    walked = std::fmod(walked + length, 4.0f);
  }
  Pickup(root, path[path.size() / 2], true);
}

}  // namespace

const std::vector<std::shared_ptr<platform::Template>>& LevelTemplates() {
  // The templates are registered once, on the first call, under names counted from 1.
  static const std::vector<std::shared_ptr<platform::Template>> templates = [] {
    std::vector<std::shared_ptr<platform::Template>> made;
    for (std::size_t i = 0; i < Paths().size(); ++i) {
      // The index is captured by value, since the builder can run after the loop has ended.
      made.push_back(platform::Resources::AddTemplate("Levels/Level" + std::to_string(i + 1),
                                                      [i](SceneObject& root) { BuildLevel(root, Paths()[i]); }));
    }
    return made;
  }();
  return templates;
}

// The index counts from 0, so 0 is the path of Levels/Level1. An index out of range gives a shared
// empty list, so callers must check for empty before taking a first or last point.
const std::vector<Vec3>& LevelPath(int index) {
  static const std::vector<Vec3> none;
  if (index < 0 || index >= static_cast<int>(Paths().size())) return none;
  return Paths()[static_cast<std::size_t>(index)];
}

}  // namespace content
