/*
 * Checks how a stop angle maps to a prize sector, and plays whole spins of the wheel on a
 * simulated body. A spin applies a torque, the wheel's own brake slows the needle to rest, and
 * half a second later the prize is decided and the claim buttons show. Tests that need a known
 * prize skip the spin and call Win or GetReward directly, then claim. Inertia, drag and brake are
 * fixed so that speeds and stop times can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <ostream>
#include <string>

#include "../support/fake_ads.hpp"
#include "../support/fixtures.hpp"
#include "game/economy/lucky_wheel.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;

// GoogleTest finds PrintTo through the argument's type and uses it to show the angle when a case
// fails.
struct SectorCase {
  float angle;
  int sector;
  friend void PrintTo(const SectorCase& c, std::ostream* os) { *os << c.angle << " degrees"; }
};
class SectorTest : public ::testing::TestWithParam<SectorCase> {};

// With an offset of 6.5 the eight sectors are 45 degrees wide and end at 6.5, 51.5 and so on up to
// 321.5. The upper edge belongs to the sector, so 51.5 gives 2 and 51.6 gives 3. Past 321.5 the
// wheel is back in sector 1, and angles outside one turn wrap first: -10 is 350 and 725 is 5, both
// sector 1.
TEST_P(SectorTest, AStopAngleFallsInExactlyOneSector) {
  EXPECT_EQ(LuckyWheel::SectorAt(GetParam().angle, 6.5f), GetParam().sector);
}

INSTANTIATE_TEST_SUITE_P(Angles, SectorTest,
                         ::testing::Values(SectorCase{3.0f, 1}, SectorCase{6.5f, 1}, SectorCase{30.0f, 2},
                                           SectorCase{51.5f, 2}, SectorCase{51.6f, 3}, SectorCase{200.0f, 6},
                                           SectorCase{321.5f, 8}, SectorCase{321.6f, 1}, SectorCase{-10.0f, 1},
                                           SectorCase{725.0f, 1}),
                         [](const auto& param_info) {
                           // Test names must be unique and may not hold a dot or a minus. Tenths
                           // keep 51.5 and 51.6 apart as 515 and 516, and -10 becomes m100.
                           std::string name = std::to_string(static_cast<int>(param_info.param.angle * 10.0f));
                           for (char& c : name)
                             if (c == '-') c = 'm';
                           return "tenths_" + name;
                         });

// The wheel panel on a needle body, with a level spawner for the lucky levels.
class LuckyWheelTest : public ::testing::Test {
 protected:
  LuckyWheelTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->coins = 0;
    platform::World::ConstructionScope scope(world);
    SceneObject& panel = world.CreateObject("Wheel");
    needle = &panel.AddComponent<platform::Rigidbody2D>();
    needle->SetInertia(1.0f);
    needle->SetAngularDrag(0.0f);  // only the wheel's own brake
    wheel = &panel.AddComponent<LuckyWheel>();
    // On inertia 1 a torque of 500 to 1000 over one step gives 10 to 20 rad/s, about 573 to 1146
    // degrees per second. At a brake of 100 per second the needle rests after roughly 6 to 12
    // seconds, well inside the 30 second limit the tests use.
    wheel->RotatePower = 1000.0f;
    wheel->StopPower = 100.0f;
    wheel->needleRb = needle;
    wheel->spinBtn = world.CreateObject("Spin");
    spin_button = &wheel->spinBtn->AddComponent<platform::Button>();
    wheel->spinAgainOrClaimBtns = world.CreateObject("SpinAgainOrClaim");
    wheel->claimBtnText = &world.CreateObject("ClaimLabel").AddComponent<platform::Text>();
    wheel->videoIconForSpinButton = world.CreateObject("VideoSign");
    wheel->videoIconForSpinButton->SetActive(false);
    wheel->spinnerAudio = &panel.AddComponent<platform::AudioSource>();
    wheel->spinnerAudio->SetClip(platform::AudioClip::Make("spin", 1.0f));
    // The clip lasts one second and a spin several, so without the loop the sound would end by
    // itself and its stop at rest would prove nothing.
    wheel->spinnerAudio->SetLoop(true);
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
  }

  // Runs until the prize is decided (the buttons show), at most `limit` seconds.
  float RunUntilDecided(float limit) {
    // Time counts from this call, not from the start of the spin. The buttons must be hidden
    // beforehand, or the result is 0; a wheel that never decides ends the loop at about the limit.
    float elapsed = 0.0f;
    while (!wheel->spinAgainOrClaimBtns->activeSelf() && elapsed < limit) {
      world.Step(0.02f);
      elapsed += 0.02f;
    }
    return elapsed;
  }

  platform::World world;
  platform::Rigidbody2D* needle = nullptr;
  LuckyWheel* wheel = nullptr;
  platform::Button* spin_button = nullptr;
  game_testing::FakeAds* ads = nullptr;
};

TEST_F(LuckyWheelTest, AFreeSpinComesToRestAndDecidesOnePrizeHalfASecondLater) {
  world.Step(0.02f);
  EXPECT_FALSE(wheel->spinAgainOrClaimBtns->activeSelf());
  wheel->Rotete();
  EXPECT_TRUE(GameManager::Instance().videoAdForSpinButton);
  EXPECT_TRUE(wheel->videoIconForSpinButton->activeSelf());
  EXPECT_FALSE(spin_button->interactable);
  EXPECT_TRUE(wheel->spinnerAudio->isPlaying());
  world.Step(0.02f);
  world.Step(0.02f);
  // Two braked frames take at most 2 x 0.02 x 100 = 4 degrees per second, which the margin of 5 in
  // the lower bound covers.
  const float start_speed = needle->angularVelocity();
  // A torque of 500 to 1000 over one 0.02 s step on inertia 1, less two frames of braking.
  EXPECT_GE(start_speed, 500.0f * 0.02f * platform::math::kRad2Deg - 5.0f);
  EXPECT_LE(start_speed, 1000.0f * 0.02f * platform::math::kRad2Deg);
  const float decided = RunUntilDecided(30.0f);
  // Braking time plus the half second pause: a start at 800 decides after 8 + 0.5 seconds. The
  // tolerance of 0.1 is five steps.
  EXPECT_NEAR(decided, start_speed / 100.0f + 0.5f, 0.1f);
  EXPECT_EQ(needle->angularVelocity(), 0.0f);
  EXPECT_FALSE(wheel->spinnerAudio->isPlaying());
  EXPECT_TRUE(spin_button->interactable);
  // The torque varies, so the sector does too, and either kind of prize is a valid outcome.
  const std::string label = wheel->claimBtnText->text;
  EXPECT_TRUE(label == "CLAIM" || label == "PLAY") << label;
}

TEST_F(LuckyWheelTest, TheBrakeCutsSpeedsAboveTheCap) {
  world.Step(0.02f);
  needle->SetAngularVelocity(5000.0f);
  world.Step(0.02f);
  EXPECT_LE(needle->angularVelocity(), 1440.0f);
  // Loudness follows speed as a share of the 1440 cap, so half the cap would play at 0.5.
  EXPECT_NEAR(wheel->spinnerAudio->volume(), needle->angularVelocity() / 1440.0f, 1e-3f);
}

TEST_F(LuckyWheelTest, LaterSpinsCostAVideoAndNoneIsTakenWhileTheNeedleTurns) {
  world.Step(0.02f);
  wheel->Rotete();  // free
  // No step lies between the two calls, so a spin has to count as under way from the moment it is
  // asked for, before the body has turned.
  wheel->Rotete();  // under way: no video
  EXPECT_EQ(ads->rewardedShown, 0);
  RunUntilDecided(30.0f);
  wheel->Rotete();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_FALSE(wheel->spinAgainOrClaimBtns->activeSelf());  // the stale prize is gone
  world.Step(0.02f);
  EXPECT_GT(needle->angularVelocity(), 0.0f);
}

TEST_F(LuckyWheelTest, ACoinPrizeIsPaidOnceAndALuckyLevelStartsItsTemplate) {
  game_testing::LevelRig rig(world, 20, 5);
  world.Step(0.02f);
  wheel->Win(7);
  EXPECT_EQ(wheel->claimBtnText->text, "CLAIM");
  wheel->OnClickClaim();
  // The second click finds no prize left and adds no coins, yet it still shows an interstitial,
  // hence one payment of 800 and two ads.
  wheel->OnClickClaim();
  EXPECT_EQ(SaveData::Instance->coins, 800);
  EXPECT_EQ(ads->interstitialsShown, 2);
  EXPECT_FALSE(wheel->spinAgainOrClaimBtns->activeSelf());

  wheel->Win(4);
  EXPECT_EQ(wheel->claimBtnText->text, "PLAY");
  wheel->OnClickClaim();
  world.Step(0.02f);
  EXPECT_TRUE(GameManager::Instance().conditionalLevel);
  // Searching backwards from position 0 can match only at the start, so this checks that the name
  // begins with Level10, whatever follows it.
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level10", 0), 0u);
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 5);
}

TEST_F(LuckyWheelTest, ACoinPrizeOnAFullBalanceStopsAtTheLargestInt) {
  game_testing::LevelRig rig(world, 20, 5);
  world.Step(0.02f);
  // One below the limit, adding 800 would overflow a signed int, which is undefined in C++, so the
  // sum has to be capped before it is stored.
  SaveData::Instance->coins = std::numeric_limits<int>::max() - 1;
  wheel->Win(7);
  wheel->OnClickClaim();
  EXPECT_EQ(SaveData::Instance->coins, std::numeric_limits<int>::max());
}

TEST_F(LuckyWheelTest, TheDecisionSnapsTheWheelToItsSector) {
  world.Step(0.02f);
  // The body and the wheel share one object, so this turns the wheel as well. An angle of 51.6
  // lies just inside sector 3, whose snapped rotation is (3 - 1) x 45 = 90 and whose prize is 500
  // coins.
  needle->transform().SetRotation(platform::math::Euler(0, 0, 51.6f));
  world.Step(0.02f);
  wheel->GetReward();
  EXPECT_EQ(wheel->claimBtnText->text, "CLAIM");
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 90.0f, 1e-3f);
  wheel->OnClickClaim();
  EXPECT_EQ(SaveData::Instance->coins, 500);
}

}  // namespace
