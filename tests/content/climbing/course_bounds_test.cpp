// The climbing yard's edges: the ground ends over the void, so a player who runs away from the
// course must be held in the yard, not fall for good. The mover stops at any deep edge by
// itself; the drop control jumps down from any edge, so the cases hold it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using platform::KeyCode;
using platform::Vec3;

struct Edge {
  const char* name;
  Vec3 from;    // open ground 5 m inside the edge
  KeyCode key;  // the camera looks along +z, so this key runs toward the edge
};
void PrintTo(const Edge& e, std::ostream* os) { *os << e.name; }

class YardEdges : public ::testing::TestWithParam<Edge> {};

TEST_P(YardEdges, RunningAtAnEdgeWithDropHeldKeepsTheCharacterInTheYard) {
  const Edge& e = GetParam();
  platform::World world;
  auto& script = platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  content::RegisterAll();
  world.LoadScene(content::climbing::kScene);
  platform::SceneObject* character = world.Find("Climbing Character");
  ASSERT_NE(character, nullptr);
  auto* rb = character->GetComponent<platform::Rigidbody>();
  world.StepFor(0.5f, 0.02f);
  rb->SetPosition(e.from);
  character->transform().SetPosition(e.from);
  world.StepFor(0.5f, 0.02f);
  script.At(world.time().frameCount() + 1).KeyDown(KeyCode::LeftShift).KeyDown(KeyCode::C).KeyDown(e.key);
  world.StepFor(6.0f, 0.02f);
  EXPECT_GT(rb->position().y, -0.2f) << "fell off the yard at " << rb->position().x << ", " << rb->position().z;
}

INSTANTIATE_TEST_SUITE_P(Cases, YardEdges,
                         ::testing::Values(Edge{"North", {-20.0f, 0.0f, 17.0f}, KeyCode::W},
                                           Edge{"South", {0.0f, 0.0f, -21.0f}, KeyCode::S},
                                           Edge{"West", {-24.0f, 0.0f, 0.0f}, KeyCode::A},
                                           Edge{"East", {26.0f, 0.0f, -20.0f}, KeyCode::D}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
