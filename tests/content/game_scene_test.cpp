#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/economy/collecting_coin.hpp"
#include "content/course_pieces.hpp"
#include "game/ball/ball_sounds.hpp"
#include "game/economy/chest_controller.hpp"
#include "game/economy/key_bar.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/menu_animations.hpp"
#include "platform/animation/animator.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/mediation.hpp"
#include "platform/sdk/review.hpp"
#include "platform/sdk/test_ad_screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

using platform::SceneObject;

// The game scene as the boot leaves it, in a data folder of its own, with a scripted finger.
class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boot = app::Boot(world, {.scene = content::kGameScene});
    ASSERT_TRUE(boot.ok()) << boot.error;
    input = boot.scripted;
    world.StepFor(0.2f);
  }
  SceneObject& Shown(const char* name) {
    SceneObject* o = world.Find(name);
    if (o == nullptr) throw std::runtime_error(std::string(name) + " is not shown");
    return *o;
  }
  void Tap(const char* name) {
    const auto corners = Shown(name).GetComponent<platform::UiRect>()->GetWorldCorners();
    const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
    input->At(world.time().frameCount() + 1).Tap(0, {c.x, c.y});
    world.StepFor(0.1f);
  }
  platform::Vec3 BallAt() { return world.FindWithTag("Player")->transform().position(); }

  platform::TempDataDir data;
  platform::World world;
  app::BootedRun boot;
  platform::ScriptedInput* input = nullptr;
};

// A restart hides the menu; the launch control is beside it, so the player can still launch.
TEST_F(GameSceneTest, AfterPauseAndRestartTheLaunchControlStillLaunchesAndTheBallRolls) {
  Tap("PlayButton");
  world.StepFor(1.0f);
  ASSERT_NE(world.Find("GamePlayPanel"), nullptr);
  Tap("PauseButton");
  Tap("RestartButton");
  world.StepFor(1.0f);
  EXPECT_EQ(world.Find("MenuPanel"), nullptr);
  EXPECT_EQ(world.Find("GamePlayPanel"), nullptr);
  const platform::Vec3 start = BallAt();
  Tap("PlayButton");
  world.StepFor(1.0f);
  EXPECT_EQ(world.Find("PlayButton"), nullptr);  // hidden once launched
  EXPECT_NE(world.Find("GamePlayPanel"), nullptr);
  EXPECT_GT(BallAt().z - start.z, 3.0f);
}

// The daily reward's first slot pays coins through the coin flight: its coins and the counter
// they fly to are on screen while the daily reward panel is up, not on a hidden panel.
TEST_F(GameSceneTest, TheDailyRewardsCoinsFlyInSight) {
  Tap("DailyRewardButton");
  Tap("ClaimRewardButton");
  CollectingCoin& flight = platform::Require(CollectingCoin::Instance);
  ASSERT_FALSE(flight.coins.empty());
  for (const auto& coin : flight.coins) EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_TRUE(flight.endPosition->gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown("DailyRewardPanel").activeInHierarchy());
}

// The shop's ball page shows the ball up close: the camera goes to the ball-selection view
// while the page is open and back to play when the player turns the page or closes the shop.
TEST_F(GameSceneTest, TheShopsBallPageTakesTheCameraToTheBall) {
  auto& views = *world.FindWithTag("MainCamera")->GetComponent<CameraAnimation>();
  Tap("ShopButton");
  EXPECT_TRUE(views.moveToBallSelectionPosition);
  Tap("Tab Skies");
  EXPECT_FALSE(views.moveToBallSelectionPosition);
  EXPECT_TRUE(views.returnBackTo);
  Tap("Tab Balls");
  EXPECT_TRUE(views.moveToBallSelectionPosition);
  SceneObject& panel = Shown("ShopPanel");
  const auto corners = panel.transform().Find("Sheet/CloseButton")->gameObject().GetComponent<platform::UiRect>()
                           ->GetWorldCorners();
  const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
  input->At(world.time().frameCount() + 1).Tap(0, {c.x, c.y});
  world.StepFor(0.1f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(views.moveToBallSelectionPosition);
  EXPECT_TRUE(views.returnBackTo);
}

// Every button and slider of every screen, shown or not, calls an operation its target has.
TEST_F(GameSceneTest, EveryWiredControlNamesAnOperationOfItsTarget) {
  auto check = [](const platform::WiredEvent& event, const std::string& control) {
    for (const platform::WiredCall& call : event.calls()) {
      if (call.callable) continue;
      ASSERT_TRUE(call.target) << control;
      if (dynamic_cast<SceneObject*>(call.target.get()) != nullptr) {
        EXPECT_EQ(call.operation, "SetActive") << control;
        continue;
      }
      const auto* behaviour = dynamic_cast<platform::Behaviour*>(call.target.get());
      ASSERT_NE(behaviour, nullptr) << control;
      const platform::MethodTable* methods = behaviour->Methods();
      EXPECT_TRUE(methods != nullptr && methods->Find(call.operation) != nullptr)
          << control << " calls " << call.operation;
    }
  };
  int controls = 0;
  for (platform::Button* b : world.FindObjectsOfType<platform::Button>(true)) {
    EXPECT_GT(b->onClick.size(), 0u) << b->gameObject().name;
    check(b->onClick, b->gameObject().name);
    ++controls;
  }
  for (platform::Slider* s : world.FindObjectsOfType<platform::Slider>(true)) {
    check(s->onValueChanged, s->gameObject().name);
    ++controls;
  }
  EXPECT_GT(controls, 20);
}

// The automatic player, from a fresh save: launch, steer to the finish, no-thanks; the level
// index advances and the coins picked up are credited.
TEST_F(GameSceneTest, TheAutomaticPlayerFinishesTheFirstLevelAndItsCoinsAreCredited) {
  app::AutoPlayer player(*input);
  for (int i = 0; i < 90 * 50 && SaveData::Instance->coins == 0; ++i) {
    player.BeforeFrame(world);
    world.Step(world.time().fixedDeltaTime());
  }
  EXPECT_EQ(player.levelsFinished(), 1);
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 1);
  EXPECT_GT(SaveData::Instance->coins, 0);
  // The services live in the persistent ads template: the completion reached analytics, and
  // reaching index 1 opened the review flow once.
  const auto& events = platform::sdk::Analytics::events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "lvl_comp_0"), 1);
  EXPECT_EQ(platform::sdk::ReviewManager::requests(), 1);
}

// The ball's contacts all have a sound, and on level 1 the rolling sound plays whenever the
// ball rolls on the road, across the seams of its many road pieces.
TEST_F(GameSceneTest, TheBallHasItsContactSoundsAndRollsAudiblyOnTheRoad) {
  SceneObject* ball = world.FindWithTag("Player");
  ASSERT_NE(ball, nullptr);
  const auto* sounds = ball->GetComponent<BallSounds>();
  ASSERT_NE(sounds, nullptr);
  EXPECT_NE(sounds->sideWallCollision, nullptr);
  EXPECT_NE(sounds->checkPoint, nullptr);
  EXPECT_NE(sounds->coinCollectClip, nullptr);
  const auto* rolling = ball->GetComponent<GroundTypeDetetor>();
  ASSERT_NE(rolling, nullptr);
  const float reach = ball->GetComponent<platform::SphereCollider>()->radius() + 0.01f;
  bool finished = false;  // the finish silences the rolling sound on purpose
  GameManager::Instance().OnGameFinish.Add([&] { finished = true; });
  app::AutoPlayer player(*input);
  int on_road = 0;
  int silent = 0;
  for (int i = 0; i < 90 * 50 && !finished; ++i) {
    player.BeforeFrame(world);
    world.Step(world.time().fixedDeltaTime());
    const auto touching = platform::Physics::OverlapSphere(world, ball->transform().position(), reach,
                                                           content::course::GroundMask());
    const bool road = std::any_of(touching.begin(), touching.end(),
                                  [](platform::Collider* c) { return c->gameObject().tag == "Ground"; });
    if (!road || glm::length(rolling->rb->velocity()) < 0.5f) continue;
    ++on_road;
    if (!rolling->audioSource->isPlaying()) ++silent;
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(on_road, 500);
  EXPECT_LE(silent, on_road / 50) << silent << " of " << on_road << " rolling frames were silent";
}

// The ball runs into a crate of the level: the knock is the wall clip, not a cut-off silence.
TEST_F(GameSceneTest, ACrateTheBallRunsIntoKnocksWithTheWallClip) {
  SceneObject* crate = world.FindWithTag("BoxSound");
  for (int level = 1; crate == nullptr && level < 10; ++level) {  // the first level with crates
    LevelSpawner::Instance->SpawnLevel(level);
    world.StepFor(0.1f);
    crate = world.FindWithTag("BoxSound");
  }
  ASSERT_NE(crate, nullptr);
  SceneObject& ball = *world.FindWithTag("Player");
  auto& body = *ball.GetComponent<platform::Rigidbody>();
  const platform::Vec3 at = crate->transform().position();
  body.SetIsKinematic(false);
  body.SetPosition(at + platform::Vec3(0.0f, 0.0f, -2.0f));
  body.SetVelocity({0.0f, 0.0f, 8.0f});
  const std::size_t seen = world.Service<platform::AudioService>().output()->events().size();
  world.StepFor(1.0f);
  const auto& events = world.Service<platform::AudioService>().output()->events();
  const bool knocked = std::any_of(events.begin() + static_cast<std::ptrdiff_t>(seen), events.end(), [](const auto& e) {
    return e.kind == platform::AudioEvent::Kind::Play && e.clip == "WallHit";
  });
  EXPECT_TRUE(knocked);
}

// The menu's steering hint hides itself a while after the first menu of the run; the animated
// coin meter carries the menu-animation marker.
TEST_F(GameSceneTest, TheSteeringHintHidesItselfAndTheAnimatedMeterIsMarked) {
  SceneObject& hint = Shown("HintPill");
  world.StepFor(4.5f);
  EXPECT_TRUE(hint.activeInHierarchy());
  world.StepFor(0.5f);
  EXPECT_FALSE(hint.activeInHierarchy());
  EXPECT_NE(world.Find("MenuPanel"), nullptr);  // the menu itself stays
  const auto marked = world.FindObjectsOfType<MenuAnimations>(true);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_NE(marked[0]->GetComponent<platform::Animator>(), nullptr);
}

// The chest room with three matching prizes; the claim's video never shows (none loads, and one
// that did would fail to open): both buttons stay live, nothing is paid, and the player leaves.
TEST_F(GameSceneTest, AClaimWhoseVideoNeverShowsLeavesTheChestRoomsWayOut) {
  using platform::sdk::AdFormat;
  for (platform::sdk::AdScript* script :
       {&platform::sdk::MediationSdk::Of(world).script(), &platform::sdk::AdNetworkSdk::Of(world).script()}) {
    script->SetDefaultLoad(AdFormat::Rewarded, platform::sdk::LoadOutcome::Failed());
    script->SetDefaultShow(AdFormat::Rewarded, platform::sdk::ShowOutcome::FailsToOpen());
  }
  world.StepFor(6.0f);  // the networks are up
  for (int i = 0; i < 3; ++i) KeyBar::Instance->AddKey();
  ASSERT_TRUE(KeyBar::Instance->CheckForChestPanel());
  SceneObject& room = Shown("ChestRoom");
  for (ChestReward* chest : room.GetComponentsInChildren<ChestReward>()) {
    std::erase_if(chest->chestReward, [](const ChestRewards& r) { return r.rewardType != ChestRewardType::Coin; });
  }
  world.StepFor(0.1f);
  for (const char* chest : {"Chest1", "Chest2", "Chest3"}) Tap(chest);
  world.StepFor(2.0f);
  const int coins = SaveData::Instance->coins;
  Tap("ChestClaimButton");
  world.StepFor(3.0f);
  EXPECT_EQ(SaveData::Instance->coins, coins);
  EXPECT_TRUE(room.activeSelf());
  for (const char* exit : {"ChestClaimButton", "ChestNoThanksButton"})
    EXPECT_TRUE(Shown(exit).GetComponent<platform::Button>()->interactable) << exit;
  Tap("ChestNoThanksButton");
  world.StepFor(2.0f);
  EXPECT_FALSE(room.activeSelf());
}

// Asked to visit a menu screen, the automatic player opens it with its menu button, leaves it
// up for a while, closes it, and then launches the level as it always does.
struct VisitCase {
  const char* screen;
  const char* panel;
};

class VisitTest : public GameSceneTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(VisitTest, TheScreenOpensThenClosesAndThenTheLevelIsLaunched) {
  app::AutoPlayer player(*input);
  ASSERT_TRUE(player.Visit(GetParam().screen));
  const platform::Transform* found = Shown("GameCanvas").transform().Find(GetParam().panel);
  ASSERT_NE(found, nullptr);
  const SceneObject& panel = found->gameObject();
  // Each change seen, with the game time it was seen at.
  std::vector<std::pair<std::string, double>> seen;
  bool open = false;
  for (int i = 0; i < 20 * 50 && (seen.empty() || seen.back().first != "launched"); ++i) {
    player.BeforeFrame(world);
    world.Step(world.time().fixedDeltaTime());
    const double now = world.time().timeAsDouble();
    if (panel.activeInHierarchy() != open) {
      open = !open;
      seen.emplace_back(open ? "open" : "closed", now);
    }
    if (UIController::Instance->gamePlayPanel->activeInHierarchy()) seen.emplace_back("launched", now);
  }
  std::string order;
  for (const auto& [what, when] : seen) order += (order.empty() ? "" : " ") + what;
  ASSERT_EQ(order, "open closed launched");
  EXPECT_GE(seen[1].second - seen[0].second, 3.0);  // looked at for a while, not closed at once
  EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, VisitTest,
                         ::testing::Values(VisitCase{"shop", "Shop/ShopPanel"}, VisitCase{"daily", "DailyRewardPanel"},
                                           VisitCase{"wheel", "WheelPanel"}),
                         [](const ::testing::TestParamInfo<VisitCase>& c) { return std::string(c.param.screen); });

// A skip paid by a rewarded test ad moves the ball on and reaches analytics.
TEST_F(GameSceneTest, ASkipPaidByAVideoIsSentToAnalytics) {
  world.StepFor(6.0f);  // the networks have loaded their first ads, analytics is ready
  Tap("PlayButton");
  world.StepFor(1.0f);
  platform::Require(UIController::Instance).GetDamage();
  world.StepFor(0.5f);
  Tap("SkipButton");
  auto& ads = platform::sdk::TestAdScreen::Of(world);
  for (int i = 0; i < 200 && !ads.fullScreenShowing(); ++i) world.Step(0.02f);
  ASSERT_TRUE(ads.fullScreenShowing());
  world.StepFor(platform::sdk::TestAdScreen::kRewardedCountdown + 0.5f);
  ads.Close();
  world.StepFor(1.0f);
  const auto& events = platform::sdk::Analytics::events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "lvl_skip_dur_0"), 1);
}

}  // namespace
