/*
 * Pushes the real ball through trigger volumes and checks what each does to lives, respawn point,
 * level completion and ground balancer. The fixture steps the world until the ball is released;
 * each test then adds its triggers, steps briefly so that they start, and moves the ball in and
 * out to cause entries. Sounds are counted from the audio output's event log. The jump pad and
 * missing part tests build smaller worlds of their own, because they need an airborne ball or an
 * incomplete player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/fixtures.hpp"
#include "game/ball/ball_ground_balancing.hpp"
#include "game/level/level_triggers.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

// A level rig with the play display's lives, and trigger volumes to push the real ball through.
class LevelTriggersTest : public ::testing::Test {
 protected:
  LevelTriggersTest() {
    {
      // The panels, lives and label are assigned while the scope holds back the controller's first
      // run points, so it starts with its references filled.
      platform::World::ConstructionScope scope(world);
      SceneObject& root = world.CreateObject("UI");
      ui = &root.AddComponent<UIController>();
      auto panel = [&](const char* name) { return platform::Ref<SceneObject>(world.CreateObject(name)); };
      ui->gamePlayPanel = panel("Play");
      ui->revivePanel = panel("Revive");
      ui->skipButton = panel("Skip");
      for (int i = 0; i < 5; ++i) ui->healthBar.push_back(panel("Life"));
      ui->levelNumberTxt = &world.CreateObject("LevelLabel").AddComponent<platform::Text>();
    }
    world.StepFor(1.1f);  // level 0 spawned, the ball released at its start
    // Has to follow the step above, which spawns the level that the start point comes from. The
    // copy serves as the expected respawn position later.
    start = GameController::Instance->startPoint->position();
  }

  // A trigger box at `at`; builds the component T on it before its first run points.
  template <class T>
  T& MakeTrigger(Vec3 at) {
    platform::World::ConstructionScope scope(world);
    SceneObject& o = world.CreateObject("Trigger");
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    // The boxes in these tests stand at least 10 units apart, so at a width of 2 one pass touches
    // a single trigger.
    box.SetSize(Vec3(2.0f));
    return o.AddComponent<T>();
  }

  // Puts the ball inside `at` for a few steps, then far away for a few more.
  void PassThrough(Vec3 at) {
    // Setting the position jumps straight to the target without crossing the space between, so
    // triggers on the way are not entered. The far point lies outside all the volumes, and the
    // steps spent there end the contact, which makes the next pass a new entry.
    rig.ball->transform().SetPosition(at);
    world.StepFor(0.06f);
    rig.ball->transform().SetPosition(Vec3(0.0f, 200.0f, -200.0f));
    world.StepFor(0.06f);
  }

  int Plays(const std::string& clip) {
    int n = 0;
    // Other kinds of audio events for the same clip are skipped; two plays of one clip give 2.
    for (const auto& e : world.Service<platform::AudioService>().output()->events())
      n += (e.kind == platform::AudioEvent::Kind::Play && e.clip == clip) ? 1 : 0;
    return n;
  }

  platform::AudioSource& Sound(SceneObject& on, const char* clip) {
    auto& source = on.AddComponent<platform::AudioSource>();
    source.SetClip(platform::AudioClip::Make(clip, 2.0f));
    return source;
  }

  CheckPoint& MakeCheckPoint(Vec3 at) {
    // MakeTrigger's scope has closed by now, so the fields below are filled after the component's
    // earliest run point. They must be set before the world steps again and the ball can enter.
    auto& cp = MakeTrigger<CheckPoint>(at);
    SceneObject& o = cp.gameObject();
    cp.collider = o.GetComponent<platform::Collider>();
    cp.audioSource = Sound(o, "checkpoint");
    cp.particles = world.CreateObject("Particles", &o.transform());
    cp.animator = world.CreateObject("Flag", &o.transform()).AddComponent<platform::Animator>();
    // One state and one bool are enough: the tests read the parameter back and never look at a
    // transition.
    cp.animator->SetController(platform::AnimatorController::Make("Flag", [](platform::AnimatorController& c) {
      c.AddBool("Anim");
      c.AddLayer("Base").states.push_back({.name = "Down"});
    }));
    return cp;
  }

  platform::World world;
  game_testing::LevelRig rig{world, 1};
  UIController* ui = nullptr;
  Vec3 start{0.0f};
};

TEST_F(LevelTriggersTest, CheckPointGivesOneLifeAndOneSoundAndBecomesTheRespawnPoint) {
  CheckPoint& cp = MakeCheckPoint({0.0f, 1.0f, 20.0f});
  auto& fail = MakeTrigger<FailTrigger>({0.0f, 1.0f, 40.0f});
  world.StepFor(0.04f);
  // Read after the triggers have started and before the ball touches one, so the checks below
  // measure only the passes.
  const int lives = ui->currentHealth;

  // The second pass must change nothing. Without a latch in the checkpoint the count would be
  // lives + 2 and the sound would play twice.
  PassThrough(cp.transform().position());
  PassThrough(cp.transform().position());

  EXPECT_EQ(ui->currentHealth, lives + 1);
  EXPECT_EQ(Plays("checkpoint"), 1);
  EXPECT_TRUE(cp.animator->GetBool("Anim"));
  // The test never switches this object off itself, so the inactive state is the checkpoint's
  // doing.
  EXPECT_FALSE(cp.particles->activeSelf());
  EXPECT_EQ(BallSpawnController::Instance->lastSpawnPoint.get(), &cp.transform());

  // Placed directly rather than with PassThrough, whose second jump would hide where the respawn
  // put the ball. The life won at the checkpoint is lost again, lives + 1 - 1, and the ball
  // returns to the checkpoint instead of the level's start.
  rig.ball->transform().SetPosition(fail.transform().position());
  world.StepFor(0.04f);
  EXPECT_EQ(ui->currentHealth, lives);
  EXPECT_LT(platform::math::Distance(rig.ball->transform().position(), cp.transform().position()), 0.1f);
}

TEST_F(LevelTriggersTest, TheLaterOfTwoCheckPointsKeepsTheRespawnPointAndItsSecondPosition) {
  CheckPoint& first = MakeCheckPoint({0.0f, 1.0f, 20.0f});
  // Only the first checkpoint gets a second position, so the other one has to overwrite it with
  // null.
  first.secondarySpawnPoint = world.CreateObject("Second").transform();
  CheckPoint& second = MakeCheckPoint({0.0f, 1.0f, 30.0f});
  world.StepFor(0.04f);

  PassThrough(first.transform().position());
  EXPECT_EQ(BallSpawnController::Instance->secondaryPosition.get(), first.secondarySpawnPoint.get());
  PassThrough(second.transform().position());
  EXPECT_EQ(BallSpawnController::Instance->lastSpawnPoint.get(), &second.transform());
  // A value left over from the first checkpoint would pair the new respawn point with a position
  // 10 units behind it.
  EXPECT_EQ(BallSpawnController::Instance->secondaryPosition.get(), nullptr);
}

TEST_F(LevelTriggersTest, FailZoneCostsALifeOnEveryEntryAndRespawnsAtTheStart) {
  auto& fail = MakeTrigger<FailTrigger>({0.0f, -10.0f, 20.0f});
  world.StepFor(0.04f);
  const int lives = ui->currentHealth;
  // Unlike a checkpoint, the zone must not latch: the first entry leaves lives - 1 and the second
  // lives - 2. The respawn itself takes the ball out of the volume, which is what makes the second
  // placement a fresh entry.
  for (int entry = 1; entry <= 2; ++entry) {
    rig.ball->transform().SetPosition(fail.transform().position());
    world.StepFor(0.04f);
    EXPECT_EQ(ui->currentHealth, lives - entry);
    EXPECT_LT(platform::math::Distance(rig.ball->transform().position(), start), 0.5f);
    world.StepFor(1.5f);  // released again
  }
}

TEST_F(LevelTriggersTest, FinishCompletesTheLevelOnce) {
  auto& finish = MakeTrigger<Finish>({0.0f, 1.0f, 50.0f});
  finish.finishSound = Sound(finish.gameObject(), "finish");
  SceneObject& particles = world.CreateObject("Particles", &finish.transform());
  // Switched off beforehand, so that being active at the end can only come from the finish.
  particles.SetActive(false);
  finish.Particles = particles;
  int finishes = 0;
  GameManager::Instance().OnGameFinish.Add([&] { ++finishes; });
  world.StepFor(0.04f);

  PassThrough(finish.transform().position());
  // Completing the level makes the body kinematic. Turning it dynamic again gives the second pass
  // the same kind of body as the first, so the count stays at 1 through the finish's own latch.
  rig.body->SetIsKinematic(false);
  PassThrough(finish.transform().position());

  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(finish.complete());
  EXPECT_EQ(Plays("finish"), 1);
  EXPECT_TRUE(particles.activeSelf());
}

TEST_F(LevelTriggersTest, BalancerSwitchesTurnTheBallsBalancerOffAndOn) {
  auto& balancer = rig.ball->AddComponent<BallGroundBalancing>();
  // Keeps enableBalanceBehaviour at its default, which makes this the switch that turns the
  // balancer off.
  auto& off = MakeTrigger<EnableDisableGroundBalancer>({0.0f, 1.0f, 20.0f});
  auto& on = MakeTrigger<EnableDisableGroundBalancer>({0.0f, 1.0f, 30.0f});
  on.enableBalanceBehaviour = true;
  world.StepFor(0.04f);

  PassThrough(off.transform().position());
  EXPECT_FALSE(balancer.enabled());
  PassThrough(on.transform().position());
  EXPECT_TRUE(balancer.enabled());
}

// A floating ball (no ground under it) touching a pad still gets the pad's impulse in its next
// physics step, and keeps the pad's jump power.
TEST(JumpPadTest, ThrowsAnAirborneBallUpInItsNextPhysicsStep) {
  platform::World world;
  game_testing::SwipeBallRig rig(world);
  JumpPad* pad = nullptr;
  {
    platform::World::ConstructionScope scope(world);
    SceneObject& o = world.CreateObject("Pad");
    o.transform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    pad = &o.AddComponent<JumpPad>();
  }
  world.StepFor(0.1f);
  rig.ball->transform().SetPosition({0.0f, 0.0f, 10.0f});
  // The entry sets the request after this step's ball movement has been worked out, so the
  // velocity is still zero here.
  world.Step(0.02f);  // the entry: the request waits for the next step
  EXPECT_TRUE(rig.control->jump);
  EXPECT_NEAR(rig.body->velocity().y, 0.0f, 1e-4f);
  world.Step(0.02f);
  EXPECT_FALSE(rig.control->jump);
  // An impulse changes velocity by impulse over mass; a power of 20 on a mass of 2 would give 10.
  // The narrow tolerance relies on the ball floating, since one 0.02 s step of normal gravity
  // would already take off about 0.2.
  EXPECT_NEAR(rig.body->velocity().y, pad->jumpPower / rig.body->mass(), 1e-3f);
  EXPECT_EQ(rig.mover->m_JumpPower, 15.0f);
}

// A "Player" that lacks the part a pad or switch drives is skipped with a warning.
struct MissingPartCase {
  // Also becomes the suffix of the test's name, so it has to be unique and made of letters, digits
  // or underscores, as gtest requires.
  const char* name;
  bool pad;  // a jump pad, else a balancer switch
  bool withBall;
  bool withControl;
};

class MissingPartTest : public ::testing::TestWithParam<MissingPartCase> {};

TEST_P(MissingPartTest, IsIgnoredWithAWarning) {
  const MissingPartCase& c = GetParam();
  // Opened before the world exists, so that messages from the components' first run points are
  // captured too.
  platform::LogCapture log;
  SaveData::Instance = std::make_shared<SaveData>();  // the ball reads its power
  platform::World world;
  {
    platform::World::ConstructionScope scope(world);
    SceneObject& player = world.CreateObject("Intruder");
    player.tag = "Player";
    // Player and volume are both created at the origin. Without gravity they stay overlapped, so
    // the entry happens without moving anything.
    player.AddComponent<platform::Rigidbody>().SetUseGravity(false);
    player.AddComponent<platform::SphereCollider>();
    if (c.withBall) player.AddComponent<Ball>().visualMesh = world.CreateObject("Mesh", &player.transform()).transform();
    if (c.withControl) player.AddComponent<BallUserControl>();
    SceneObject& o = world.CreateObject("Volume");
    o.AddComponent<platform::BoxCollider>().SetIsTrigger(true);
    if (c.pad)
      o.AddComponent<JumpPad>();
    else
      o.AddComponent<EnableDisableGroundBalancer>();
  }
  world.StepFor(0.1f);
  EXPECT_GE(log.Count(platform::LogLevel::Warning, c.pad ? "JumpPad: \"Intruder\"" : "EnableDisableGroundBalancer"), 1);
  // The streamed text is evaluated only when the check fails, and then the list holds at least one
  // error for front() to return.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0) << log.Texts(platform::LogLevel::Error).front();
}

// The last case has both the ball and its control, so what the switch misses there is the balancer
// alone.
INSTANTIATE_TEST_SUITE_P(
    LevelTriggers, MissingPartTest,
    ::testing::Values(MissingPartCase{"PadWithoutBall", true, false, false},
                      MissingPartCase{"PadWithoutControl", true, true, false},
                      MissingPartCase{"SwitchWithoutBalancer", false, true, true}),
    [](const ::testing::TestParamInfo<MissingPartCase>& p) { return std::string(p.param.name); });

}  // namespace
