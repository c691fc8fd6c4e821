#include <gtest/gtest.h>

#include <string>

#include "content/levels.hpp"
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
  EXPECT_LT(platform::math::Distance(path.front(), detail->SpawnPoint->localPosition()), 0.5f);
  EXPECT_LT(platform::math::Distance(path.back(), detail->FinishPoint->localPosition()), 0.5f);

  auto& physics = world.Service<platform::PhysicsWorld>();
  physics.SyncTransforms();
  for (std::size_t i = 0; i < path.size(); ++i) {
    platform::RaycastHit hit;
    const platform::Vec3 from = root.transform().TransformPoint(path[i]) + platform::Vec3(0, 1, 0);
    ASSERT_TRUE(platform::Physics::Raycast(world, from, {0, -1, 0}, hit, 4.0f, platform::LayerMask::DefaultRaycast(),
                                           platform::QueryTriggerInteraction::Ignore))
        << "no road under path point " << i;
    EXPECT_EQ(hit.collider->gameObject().tag, "Ground") << "path point " << i;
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
