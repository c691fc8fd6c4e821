// Ledge climbing with the character from its template and the real figure, through the physics
// world, on the yard's ledge section (its origin at the world's), driven by the character's own
// action list. At each arrival the hands rest on the held ledge's top and, braced, the
// feet stand 0.15 off its wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "climbing/climb_controller.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/climbing/grab_graph.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "tests/content/climbing/figure_world.hpp"

namespace {

namespace math = platform::math;
using Climbing::ClimbState;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

constexpr float kNear = 0.05f;
constexpr float kFootOffWall = 0.15f;
constexpr float kStandZ = 1.2f;  // in front of the section's faces, within the ledge probe's reach
constexpr int kMoveFrames = 200;

struct Ledges : ::testing::Test, content::climbing::test::FigureWorld {
  Climbing::ClimbController* climb = nullptr;
  Climbing::VaultingController* vaulting = nullptr;

  // The character at `at` on the ground (or a top), turned `yaw` degrees.
  void Build(Vec3 at, float yaw = 0.0f) {
    {
      platform::World::ConstructionScope scope(world);
      Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
      content::climbing::BuildLedgeSection(world, Vec3(0.0f));
      SpawnCharacter(at, math::Euler(0.0f, yaw, 0.0f));
      climb = character->GetComponent<Climbing::ClimbController>();
      vaulting = character->GetComponent<Climbing::VaultingController>();
    }
    content::BuildGrabGraphs(world);
    Step(20);  // settles
    ASSERT_TRUE(hub->isGrounded);
  }
  SceneObject& Named(const char* name) const { return *world.Find(name); }
  // The climb-ledge action runs.
  bool ClimbRuns() const {
    return hub->isVaulting && dynamic_cast<Climbing::VaultClimbLedge*>(vaulting->CurAction()) != nullptr;
  }

  // Holds the buttons and the stick until the move under way arrives (at most kMoveFrames).
  bool Move(Vec2 stick, bool jump, bool drop) {
    input->movement = stick;
    input->jump = jump;
    input->drop = drop;
    bool started = false;
    for (int i = 0; i < kMoveFrames; ++i) {
      Step();
      if (climb->toLedge) {
        started = true;
        input->movement = {0.0f, 0.0f};
        input->jump = input->drop = false;
      }
      if (started && climb->onLedge) return true;
    }
    input->movement = {0.0f, 0.0f};
    input->jump = input->drop = false;
    return false;
  }
  bool Grab() { return Move({0.0f, 0.0f}, true, false); }

  // How far `p` is from the top face of the ledge's box.
  static float FromTop(const SceneObject& ledge, Vec3 p) {
    const auto& box = *ledge.GetComponent<platform::BoxCollider>();
    const Vec3 local = ledge.transform().InverseTransformPoint(p);
    const Vec3 lo = box.center() - box.size() * 0.5f;
    const Vec3 hi = box.center() + box.size() * 0.5f;
    const Vec3 onTop{std::clamp(local.x, lo.x, hi.x), hi.y, std::clamp(local.z, lo.z, hi.z)};
    return glm::length(local - onTop);
  }
  // How far the foot stands off the wall ahead of it; a wall it does not see is far.
  float OffWall(Vec3 foot) {
    const Vec3 forward = character->transform().forward();
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(world, foot - forward * 0.5f, forward, hit, 2.0f,
                                    platform::LayerMask::Layer(content::climbing::kClimbLayer)))
      return 1e3f;
    return glm::dot(hit.point - foot, forward);
  }
  // The hands on the held ledge's top and, braced, the feet off its wall (from the first hanging
  // frame on: the arrival takes the feet's contacts from the animation, the hang's probes then
  // find the wall).
  void ExpectHeld(const SceneObject& ledge, const char* when, bool feet = true) {
    SCOPED_TRACE(when);
    ASSERT_EQ(climb->curLedge, &ledge) << (climb->curLedge ? climb->curLedge->name : "no ledge");
    EXPECT_LT(FromTop(ledge, climb->LHand->position()), kNear);
    EXPECT_LT(FromTop(ledge, climb->RHand->position()), kNear);
    if (!feet || climb->curClimbState != ClimbState::BHanging) return;
    EXPECT_NEAR(OffWall(climb->LFoot->position()), kFootOffWall, kNear);
    EXPECT_NEAR(OffWall(climb->RFoot->position()), kFootOffWall, kNear);
  }
  // At the arrival, in the first hanging frame and once the hang has settled.
  void ExpectHanging(const char* ledge, ClimbState state) {
    EXPECT_EQ(climb->curClimbState, state);
    ExpectHeld(Named(ledge), "arrival", false);
    Step();
    ExpectHeld(Named(ledge), "first hanging frame");
    Step(30);
    EXPECT_TRUE(climb->onLedge);
    EXPECT_EQ(climb->curClimbState, state);
    ExpectHeld(Named(ledge), "settled");
  }
  // The stick held sideways until the hang stops at a ledge's end.
  void ShimmyToTheEnd(float x) {
    input->movement = {x, 0.0f};
    for (int i = 0; i < 1500 && !(climb->reachedEnd && facade()->animState.IsName("Hanging Movement")); ++i) Step();
    ASSERT_TRUE(climb->reachedEnd);
    Step(60);  // the blend eases to rest
    input->movement = {0.0f, 0.0f};
  }
  Climbing::AnimationCharacterController* facade() const {
    return character->GetComponent<Climbing::AnimationCharacterController>();
  }
  // The hub has the body again: enabled, dynamic, and the climb has ended.
  void ExpectHubInControl() {
    EXPECT_FALSE(ClimbRuns());
    EXPECT_FALSE(hub->dummy);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(climb->onLedge);
    EXPECT_FALSE(climb->toLedge);
  }
};

struct GrabCase {
  const char* name;
  float x;
  const char* ledge;
  ClimbState state;
};
std::ostream& operator<<(std::ostream& os, const GrabCase& c) { return os << c.name; }

struct Grabs : Ledges, ::testing::WithParamInterface<GrabCase> {};

TEST_P(Grabs, FromBelowPutTheHandsOnTheTop) {
  const GrabCase& c = GetParam();
  Build({c.x, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  ExpectHanging(c.ledge, c.state);
}

INSTANTIATE_TEST_SUITE_P(Ledge, Grabs,
                         ::testing::Values(GrabCase{"Braced", -1.0f, "Ledge Inner", ClimbState::BHanging},
                                           GrabCase{"Free", 5.5f, "Overhang Ledge", ClimbState::FHanging}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Ledges, AShimmyPassesOntoTheJoinedLedgeAndStopsAtItsEnd) {
  Build({-1.7f, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  ASSERT_EQ(climb->curLedge, &Named("Ledge Inner"));
  ShimmyToTheEnd(-1.0f);
  const float end = character->transform().position().x;
  EXPECT_LT(end, -3.3f);
  ExpectHeld(Named("Ledge Outer"), "at the left end");
  // Still pushed left: the hang stays put.
  input->movement = {-1.0f, 0.0f};
  Step(50);
  EXPECT_NEAR(character->transform().position().x, end, 0.02f);
  ExpectHeld(Named("Ledge Outer"), "held at the end");
}

TEST_F(Ledges, HopsUpAndDownBetweenStackedLedges) {
  Build({-3.0f, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  ASSERT_EQ(climb->curLedge, &Named("Ledge Outer"));
  Step(20);
  ASSERT_TRUE(Move({0.0f, 1.0f}, true, false));  // no room above: a hop
  ExpectHanging("Ledge Upper", ClimbState::BHanging);
  ASSERT_TRUE(Move({0.0f, -1.0f}, false, true));
  ExpectHanging("Ledge Outer", ClimbState::BHanging);
}

TEST_F(Ledges, HopsRightAndLeftAcrossTheGap) {
  Build({-0.6f, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  ShimmyToTheEnd(1.0f);
  ASSERT_TRUE(Move({1.0f, 0.0f}, true, false));
  ExpectHanging("Ledge Side", ClimbState::BHanging);
  ShimmyToTheEnd(-1.0f);
  ASSERT_TRUE(Move({-1.0f, 0.0f}, true, false));
  ExpectHanging("Ledge Inner", ClimbState::BHanging);
}

TEST_F(Ledges, AClimbUpEndsStandingOnTheTopWithTheHubInControl) {
  Build({-1.0f, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  Step(20);
  input->movement = {0.0f, 1.0f};
  input->jump = true;
  Step();
  input->movement = {0.0f, 0.0f};
  input->jump = false;
  ASSERT_TRUE(climb->toLedge);
  for (int i = 0; i < 300 && (ClimbRuns() || hub->dummy); ++i) Step();
  Step(30);
  ExpectHubInControl();
  const Vec3 p = rb->position();
  EXPECT_NEAR(p.y, content::climbing::kLedgeSectionLow, kNear);
  EXPECT_GT(p.z, 2.0f);
  EXPECT_TRUE(hub->isGrounded);
}

TEST_F(Ledges, LettingGoFallsToTheGroundWithTheHubInControl) {
  Build({-1.0f, 0.0f, kStandZ});
  ASSERT_TRUE(Grab());
  Step(20);
  input->drop = true;
  Step(2);
  input->drop = false;
  EXPECT_EQ(climb->curLedge, nullptr);
  for (int i = 0; i < 300 && (ClimbRuns() || hub->dummy); ++i) Step();
  Step(60);
  ExpectHubInControl();
  EXPECT_NEAR(rb->position().y, 0.0f, kNear);
  EXPECT_TRUE(hub->isGrounded);
  EXPECT_FALSE(hub->isJumping);
}

TEST_F(Ledges, ADropFromTheTopHangsOnTheLedgeBelowItsEdge) {
  Build({-1.0f, content::climbing::kLedgeSectionLow, 2.45f}, 180.0f);
  ASSERT_TRUE(Move({0.0f, 0.0f}, false, true));
  ExpectHanging("Ledge Inner", ClimbState::BHanging);
}

}  // namespace
