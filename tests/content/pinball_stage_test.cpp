#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <algorithm>
#include <map>
#include <string>

#include "../game/support/economy_fixtures.hpp"
#include "../game/support/fixtures.hpp"
#include "content/content.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using platform::SceneObject;

// The built stage on the level rig, with a fader and a coin flight.
class PinBallStageTest : public ::testing::Test {
 protected:
  PinBallStageTest() {
    content::RegisterAll();
    {
      platform::World::ConstructionScope scope(world);
      SceneObject& fade = world.CreateObject("Fader");
      fader = &fade.AddComponent<ScreenFader>();
      fader->_image = &world.CreateObject("Cover", &fade.transform()).AddComponent<platform::Image>();
      game_testing::MakeCoinFlight(world);
    }
    stage = &content::BuildPinBallStage(world);
    root = &stage->gameObject();
    ball = &stage->ballRb->gameObject();
  }
  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  // Waits for the ball's collider, drops the ball and lets it fall into a cup.
  void DropAndLand() {
    Run(1.02f);
    stage->FallBall();
    for (float t = 0.0f; !InChoice() && t < 15.0f; t += 0.02f) world.Step(0.02f);
    ASSERT_TRUE(InChoice()) << "the ball reached no cup";
  }
  bool InChoice() const { return stage->multiplyCoinBtn->activeSelf() && stage->noThanksBtn->activeSelf(); }
  std::string LevelName() const {
    const SceneObject* level = rig.spawner->currentLevelObject();
    return level ? level->name : std::string();
  }

  platform::TempDataDir data;  // the game saves as it plays
  platform::World world;
  game_testing::LevelRig rig{world, 30, 0};
  ScreenFader* fader = nullptr;
  PinBall* stage = nullptr;
  SceneObject* root = nullptr;
  SceneObject* ball = nullptr;
};

TEST_F(PinBallStageTest, TwoHundredSeededDropsAllEndInACupWithinFifteenSeconds) {
  Run(0.1f);
  root->SetActive(true);
  std::mt19937 seeds(20260);
  std::uniform_real_distribution<float> hang(0.0f, 3.0f);  // one swing of the hanging ball
  std::map<std::string, int> cups;  // drops per cup
  int pin_hits = 0;
  int jackpots = 0;
  auto* sound = ball->GetComponent<platform::AudioSource>();
  for (int drop = 0; drop < 200; ++drop) {
    Run(1.02f + hang(seeds));  // the collider is back, the ball somewhere along its path
    ASSERT_FALSE(InChoice()) << "drop " << drop << ": the hanging ball touched nothing";
    ASSERT_FALSE(sound->isPlaying()) << "drop " << drop;
    stage->FallBall();
    float t = 0.0f;
    bool heard = false;
    while (!InChoice() && t < 15.0f) {
      world.Step(0.02f);
      t += 0.02f;
      heard = heard || sound->isPlaying();
    }
    ASSERT_TRUE(InChoice()) << "drop " << drop << " still falling at "
                            << ball->transform().position().x << ", " << ball->transform().position().y;
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_GT(stage->coinToGive, 0);
    ++cups[stage->spawnPointForCoin->gameObject().name];
    if (stage->coinToGive == 100) ++jackpots;
    pin_hits += heard ? 1 : 0;
    stage->RefreshPinBallUI();
  }
  std::string spread;
  for (const auto& [cup, n] : cups) spread += " " + cup + ":" + std::to_string(n);
  EXPECT_EQ(cups.size(), 7u) << "the pins spread the drops over every cup:" << spread;
  // A board like this lands most in the middle: the middle cup is hit about as often as any.
  EXPECT_GE(jackpots, 25) << spread;
  EXPECT_LE(std::max(cups["CoinPoint0"], cups["CoinPoint6"]), cups["CoinPoint3"]) << spread;
  EXPECT_GE(pin_hits, 190) << "nearly every drop hits pins";
}

// A bonus entry in the level list opens the stage when spawned; the stage's opening advances the
// index past the entry, and its close spawns the level after it.
TEST_F(PinBallStageTest, ABonusEntryOpensTheStageAndNoLevelIsSkipped) {
  rig.spawner->levels[3] = content::MakePinBallEntry(*root);
  rig.spawner->levels[4] = content::MakePinBallEntry(*root);  // two in a row open it twice
  Run(0.1f);
  SaveData::Instance->lastSelectedLevel = 3;  // as the level-complete panel leaves it after level 2
  SaveData::Instance->coins = 0;
  int coins = 0;
  rig.spawner->SpawnLevel(3);
  EXPECT_FALSE(root->activeSelf()) << "opens at the entry's first frame";
  world.Step(0.02f);
  ASSERT_TRUE(root->activeSelf());
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 4);

  DropAndLand();
  coins += stage->coinToGive;
  stage->OnClickNoThanksBtn();
  Run(6.1f);
  EXPECT_EQ(LevelName().rfind("PinBallEntry", 0), 0u) << "level 4 is the second entry";
  EXPECT_TRUE(root->activeSelf()) << "hidden by the close, then opened by the entry it spawned";
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 5);

  DropAndLand();
  coins += stage->coinToGive;
  stage->OnClickNoThanksBtn();
  Run(6.1f);
  EXPECT_EQ(LevelName().rfind("Level5", 0), 0u);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 5);
  EXPECT_EQ(SaveData::Instance->coins, coins) << "each landing paid its cup's coins, no more";
}

}  // namespace
