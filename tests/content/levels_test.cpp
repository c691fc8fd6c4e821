#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/levels.hpp"
#include "game/level/level_triggers.hpp"
#include "game/state/level_detail.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace {

class LevelTemplateTest : public ::testing::TestWithParam<int> {};

// The three points are set, the path runs from the start to the finish, and every point of the
// path has road right under it.
TEST_P(LevelTemplateTest, InstantiatesWithItsPointsAndAPathOverRoad) {
  const int index = GetParam();
  ASSERT_EQ(content::LevelTemplates().size(), 30u);
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(index)]);
  auto* detail = root.GetComponent<LevelDetail>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->SpawnPoint);
  ASSERT_TRUE(detail->FinishPoint);
  ASSERT_TRUE(detail->skipPosition);

  const auto& path = content::LevelPath(index);
  ASSERT_GE(path.size(), 2u);
  const platform::Transform& space = root.transform();
  EXPECT_LT(platform::math::Distance(path.front(), space.InverseTransformPoint(detail->SpawnPoint->position())), 0.5f);
  EXPECT_LT(platform::math::Distance(path.back(), space.InverseTransformPoint(detail->FinishPoint->position())), 0.5f);

  auto& physics = world.Service<platform::PhysicsWorld>();
  physics.SyncTransforms();
  for (std::size_t i = 0; i < path.size(); ++i) {
    platform::RaycastHit hit;
    const platform::Vec3 from = root.transform().TransformPoint(path[i]) + platform::Vec3(0, 1, 0);
    ASSERT_TRUE(platform::Physics::Raycast(world, from, {0, -1, 0}, hit, 4.0f, platform::LayerMask::DefaultRaycast(),
                                           platform::QueryTriggerInteraction::Ignore))
        << "no road under path point " << i;
    const std::string& tag = hit.collider->gameObject().tag;
    EXPECT_TRUE(tag == "Ground" || tag == "Pipe") << "path point " << i << " over " << tag << " at " << path[i].x << "," << path[i].y << "," << path[i].z;
  }
}

// A ball falling off anywhere lands in the fail zone, and no stretch of the course runs into
// another.
TEST_P(LevelTemplateTest, OneFailZoneLiesUnderTheWholeCourseWhichNeverCrossesItself) {
  const int index = GetParam();
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(index)]);
  std::vector<FailTrigger*> zones;  // the saws are fail triggers too
  for (FailTrigger* f : root.GetComponentsInChildren<FailTrigger>())
    if (f->gameObject().name == "FailZone") zones.push_back(f);
  ASSERT_EQ(zones.size(), 1u);
  const auto* box = zones[0]->GetComponent<platform::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const platform::Vec3 centre = zones[0]->transform().position();
  const platform::Vec3 half = box->size() * 0.5f;

  const auto& path = content::LevelPath(index);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const platform::Vec3 p = path[i];
    EXPECT_LT(centre.y + half.y, p.y - 5.0f) << "path point " << i;
    EXPECT_LT(std::abs(p.x - centre.x), half.x - 10.0f) << "path point " << i;
    EXPECT_LT(std::abs(p.z - centre.z), half.z - 10.0f) << "path point " << i;
    // Points more than 30 m apart along the path stay clear of each other.
    for (std::size_t j = i + 15; j < path.size(); ++j) {
      const platform::Vec3 d = path[j] - p;
      ASSERT_TRUE(d.x * d.x + d.z * d.z > 100.0f || std::abs(d.y) > 6.0f)
          << "path points " << i << " and " << j << " of level " << index + 1 << " overlap";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTemplateTest, ::testing::Range(0, 30),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param + 1);
                         });

TEST(LevelPathTest, OutOfRangeIsEmpty) {
  EXPECT_TRUE(content::LevelPath(-1).empty());
  EXPECT_TRUE(content::LevelPath(30).empty());
}

}  // namespace
