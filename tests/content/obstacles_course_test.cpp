// The obstacle course played headless: the course pilot drives "Horizontal" and "Vertical"
// through the scripted input across to the goal; a run that stands on a trap door falls into the
// pit and comes back to the start.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/course_pilot.hpp"
#include "content/content.hpp"
#include "content/obstacles/obstacles.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace {

namespace obs = content::obstacles;
using platform::Vec3;

// The pilot is optional because it can only be made once the scene is loaded, in the constructor's
// body.
struct Course : ::testing::Test {
  platform::LogCapture log;
  platform::World world;
  platform::ScriptedInput& script = platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  std::optional<CoursePilot> pilot;

  Course() {
    // Seeded before the scene loads, so its random choices repeat from run to run.
    world.random().Seed(5);
    content::RegisterAll();
    world.LoadScene(obs::kScene);
    pilot.emplace(world);
  }

  Vec3 at() const { return pilot->character()->transform().position(); }
  // The pilot chooses its axes from the state the last step left, and they are scripted for the
  // frame about to run, hence frameCount() + 1.
  void Frame() {
    const platform::Vec2 axes = pilot->Axes();
    script.At(world.time().frameCount() + 1).Axis("Horizontal", axes.x).Axis("Vertical", axes.y);
    world.Step(0.02f);
  }
};

TEST_F(Course, AnAutomaticRunCrossesTheCourseToTheGoal) {
  ASSERT_TRUE(pilot->ready());
  bool reached = false;
  int respawns = 0;
  float last_z = 0.0f;
  while (!reached && world.time().time() < 90.0f) {
    Frame();
    // Dropping back more than 5 m in one 0.02 s frame would need 250 m/s, so it can only be a
    // respawn.
    if (at().z < last_z - 5.0f) ++respawns;
    last_z = at().z;
    reached = platform::math::Distance(at(), obs::kGoal) < 1.0f;
  }
  EXPECT_TRUE(reached) << "stopped at " << at().x << ", " << at().y << ", " << at().z << " in phase "
                       << static_cast<int>(pilot->phase()) << " at " << world.time().time();
  EXPECT_EQ(respawns, 0);
  for (const auto& e : log.Texts(platform::LogLevel::Error)) ADD_FAILURE() << e;
}

TEST_F(Course, OneThatStandsOnATrapDoorFallsIntoThePitAndComesBackToTheStart) {
  pilot->intoPit = true;
  bool on_door = false, back = false;
  while (!back && world.time().time() < 90.0f) {
    Frame();
    on_door = on_door || pilot->phase() == CoursePilot::Phase::OnDoor;
    // The character begins at the start, so being there counts only after it has stood on a door;
    // otherwise the loop would end at once.
    back = on_door && platform::math::Distance(at(), obs::kStart) < 0.3f;
  }
  EXPECT_TRUE(on_door);
  EXPECT_TRUE(back) << "stopped at " << at().x << ", " << at().y << ", " << at().z;
}

}  // namespace

namespace {

// These tests step the world directly instead of through Frame(), so no axes are scripted and the
// character just stands.
struct CoursePiece : Course {
  // Puts the character down at `at` and lets it stand there.
  void StandAt(Vec3 at) {
    Tinplate::Character& c = *pilot->character();
    c.transform().SetPosition(at);
    // Clears any speed it had, which would otherwise carry it off the spot.
    c.rigidbody->SetVelocity(Vec3(0.0f));
  }
};

TEST_F(CoursePiece, ATurntableCarriesAStandingCharacterRoundWithIt) {
  platform::SceneObject* disc = nullptr;
  for (auto* r : world.FindObjectsOfType<Tinplate::Rotator>())
    if (disc == nullptr) disc = &r->gameObject();
  ASSERT_NE(disc, nullptr);
  world.Step(0.02f);
  StandAt(disc->transform().position() + Vec3(1.2f, 0.1f, 0.0f));
  // Ten steps let it settle from the 0.1 m drop before its place on the disc is recorded.
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  const Vec3 local = disc->transform().InverseTransformPoint(at());
  const platform::Quat turn0 = disc->transform().rotation();
  for (int i = 0; i < 100; ++i) world.Step(0.02f);
  EXPECT_GT(platform::math::Angle(turn0, disc->transform().rotation()), 60.0f) << "it spins";
  // Measured in the disc's own space, a carried rider stays put. One left behind 1.2 m from the
  // centre would drift about 1.2 m over a 60 degree turn, far above the 0.1 m allowed.
  const Vec3 drift = disc->transform().InverseTransformPoint(at()) - local;
  EXPECT_LT(std::hypot(drift.x, drift.z), 0.1f) << "the rider turns with the disc";
}

TEST_F(CoursePiece, TheHammerStunsACharacterInItsPath) {
  world.Step(0.02f);
  StandAt({0.0f, 0.0f, obs::kHammerZ});
  bool stunned = false;
  // Checked after every step, so even a brief stun is caught; the limit of 4 s ends the loop if
  // the hammer never hits.
  while (!stunned && world.time().time() < 4.0f) {
    world.Step(0.02f);
    stunned = pilot->character()->IsStunned();
  }
  EXPECT_TRUE(stunned);
}

}  // namespace
