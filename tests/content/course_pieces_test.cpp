/*
 * Builds course pieces in a bare world and checks the parts that gameplay relies on: collider
 * tags, layers and trigger flags, the shared road material, and the components with their sounds
 * and values. Each piece is parented to one root object, and colliders are flattened into strings
 * so that a whole piece can be compared or counted at once. Most checks read a piece just as its
 * builder returns it; only the flag test steps the world, because its result depends on animation
 * over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/course_pieces.hpp"
#include "content/sounds.hpp"
#include "game/economy/coin.hpp"
#include "game/level/level_triggers.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;
namespace course = content::course;

// GoogleTest constructs a new fixture for each test, so every test gets its own world and root,
// and pieces from one test cannot show up in another's searches.
class CoursePiecesTest : public ::testing::Test {
 protected:
  CoursePiecesTest() {
    // Content is registered before any piece is built or any resource is loaded by path.
    content::RegisterAll();
    root = &world.CreateObject("Level");
  }

  // Every object under `piece` with a collider, as "tag/layer/solid|trigger".
  static std::vector<std::string> Colliders(SceneObject& piece) {
    std::vector<std::string> out;
    for (auto* c : piece.GetComponentsInChildren<platform::Collider>()) {
      const SceneObject& o = c->gameObject();
      out.push_back(o.tag + "/" + std::to_string(o.layer) + (c->isTrigger() ? "/trigger" : "/solid"));
    }
    return out;
  }
  // Matches the whole string, so "CheckPoint/0/trigger" does not count towards
  // "CheckPoint/0/solid".
  static int Count(const std::vector<std::string>& all, const std::string& what) {
    int n = 0;
    for (const auto& s : all) n += s == what ? 1 : 0;
    return n;
  }

  platform::World world;
  SceneObject* root = nullptr;
  // The layer as text, in the same form that Colliders writes it, so expected strings follow the
  // constant if its number changes.
  const std::string ground = std::to_string(course::kGroundLayer);
};

TEST_F(CoursePiecesTest, SurfacesCarryTheTagsAndLayerTheBallReactsTo) {
  const auto road = Colliders(course::BuildRoad(root->transform(), Vec3(0.0f), 0.0f, 10.0f, 6.0f, 0.0f, true));
  // Exactly one solid ground collider is required; colliders with other tags may be present and do
  // not affect the count.
  EXPECT_EQ(Count(road, "Ground/" + ground + "/solid"), 1);
  EXPECT_EQ(platform::Layers::LayerToName(course::kGroundLayer), "Ground");

  const auto pipe = Colliders(course::BuildPipe(root->transform(), {20, 0, 0}, 0.0f, 10.0f, 3.0f));
  EXPECT_GE(Count(pipe, "Pipe/" + ground + "/solid"), 1);
  EXPECT_GE(Count(pipe, "pipeSound/" + ground + "/solid"), 2);
  // The two counts must add up to the full list, so a collider with any other tag or layer, or one
  // that is a trigger, fails here.
  EXPECT_EQ(Count(pipe, "Pipe/" + ground + "/solid") + Count(pipe, "pipeSound/" + ground + "/solid"),
            static_cast<int>(pipe.size()));

  SceneObject& box = course::BuildBox(root->transform(), {0, 0, 20}, 0.8f);
  // Comparing the whole list also proves there is no second collider, which a count of one entry
  // would not.
  EXPECT_EQ(Colliders(box), (std::vector<std::string>{"BoxSound/0/solid"}));
  ASSERT_NE(box.GetComponent<platform::Rigidbody>(), nullptr);

  SceneObject& coin = course::BuildCoin(root->transform(), {0, 0, 30});
  EXPECT_EQ(Colliders(coin), (std::vector<std::string>{"Coin/0/trigger"}));
  ASSERT_NE(coin.GetComponent<Coin>(), nullptr);
  EXPECT_FALSE(coin.GetComponent<Coin>()->isForKey);
  SceneObject& key = course::BuildKey(root->transform(), {0, 0, 32});
  ASSERT_NE(key.GetComponent<Coin>(), nullptr);
  EXPECT_TRUE(key.GetComponent<Coin>()->isForKey);
}

// The road tops all draw with the one shared material, whose texture the shop swaps.
TEST_F(CoursePiecesTest, RoadTopsShareTheRoadMaterial) {
  SceneObject& a = course::BuildRoad(root->transform(), Vec3(0.0f), 0.0f, 10.0f, 6.0f);
  SceneObject& b = course::BuildRoad(root->transform(), {0, 0, 10}, 30.0f, 4.0f, 2.6f, 10.0f);
  int tops = 0;
  // Each comparison adds 1 when the renderer holds the very same material object; an
  // identical-looking copy adds 0. One matching top per road gives 2.
  for (SceneObject* road : {&a, &b})
    for (auto* r : road->GetComponentsInChildren<platform::MeshRenderer>()) tops += r->sharedMaterial == course::RoadMaterial();
  EXPECT_EQ(tops, 2);
  EXPECT_EQ(platform::Resources::Load<platform::Material>("Materials/Road"), course::RoadMaterial());
}

TEST_F(CoursePiecesTest, TriggersAreWiredToTheirSoundsParticlesAndValues) {
  SceneObject& gate = course::BuildCheckPoint(root->transform(), Vec3(0.0f), 0.0f, 6.0f);
  auto* cp = gate.GetComponent<CheckPoint>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->collider.get(), gate.GetComponent<platform::Collider>());
  EXPECT_TRUE(cp->collider->isTrigger());
  EXPECT_EQ(cp->audioSource->clip(), platform::Resources::Load<platform::AudioClip>(content::sounds::kCheckpoint));
  EXPECT_TRUE(cp->particles && cp->particles->activeSelf());
  // The gate's own trigger is listed with a "/trigger" ending, so these two are separate solid
  // colliders.
  EXPECT_EQ(Count(Colliders(gate), "CheckPoint/0/solid"), 2);
  // The gate was built at height 0, so the 0.5 comes from the builder.
  EXPECT_NEAR(gate.transform().position().y, 0.5f, 1e-5f);  // the respawn point holds a ball clear of the road

  SceneObject& end = course::BuildFinish(root->transform(), {0, 0, 40}, 0.0f, 6.0f);
  auto* finish = end.GetComponent<Finish>();
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->finishSound->clip(), platform::Resources::Load<platform::AudioClip>(content::sounds::kFinish));
  // Unlike the checkpoint's particles, which start active, the finish's must start switched off.
  EXPECT_FALSE(finish->Particles->activeSelf());

  EXPECT_NE(course::BuildHazard(root->transform(), {0, 0, 10}, 0.0f, 1.6f).GetComponent<FailTrigger>(), nullptr);
  EXPECT_NE(course::BuildFailZone(root->transform(), {0, -10, 0}, {50, 4, 50}).GetComponent<FailTrigger>(), nullptr);
  EXPECT_EQ(course::BuildJumpPad(root->transform(), {0, 0, 20}, 0.0f, 6.0f, 9.0f).GetComponent<JumpPad>()->jumpPower, 9.0f);
  EXPECT_TRUE(course::BuildBalancerSwitch(root->transform(), {0, 0, 30}, 0.0f, 6.0f, true)
                  .GetComponent<EnableDisableGroundBalancer>()
                  ->enableBalanceBehaviour);
}

TEST_F(CoursePiecesTest, TheCheckPointFlagClimbsItsPoleWhenAnimIsSet) {
  SceneObject& gate = course::BuildCheckPoint(root->transform(), Vec3(0.0f), 0.0f, 6.0f);
  auto* cp = gate.GetComponent<CheckPoint>();
  SceneObject* cloth = nullptr;
  // The cloth is found through its renderer by object name; without a match the pointer stays null
  // and the assertion stops the test before it is used.
  for (auto* r : gate.GetComponentsInChildren<platform::MeshRenderer>())
    if (r->gameObject().name == "Cloth") cloth = &r->gameObject();
  ASSERT_NE(cloth, nullptr);
  // Half a second passes before the flag's height is read, giving a baseline from the running
  // animator rather than from the freshly built pose.
  world.StepFor(0.5f);
  const float low = cloth->transform().position().y;
  cp->animator->SetBool("Anim", true);
  world.StepFor(1.0f);
  // The climb is measured against that baseline: starting at 1.0, for example, the cloth must be
  // above 2.5 one second after the flag is set.
  EXPECT_GT(cloth->transform().position().y, low + 1.5f);
}

}  // namespace
