/*
 * Plays the chest room from the saved keys to the payout and the next level. A test sets the keys,
 * builds the room with known prizes and opens it through the key bar. Clicking a chest starts its
 * lid animation, and the event at the end of that clip draws the prize into the controller's
 * `rewardList`. Once three are drawn, the controller offers a claim behind a rewarded video, or
 * just the way out. Keys, coins and magnets live in the shared `SaveData::Instance`, which the
 * tests read to see what was spent and paid.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/fake_ads.hpp"
#include "../support/fixtures.hpp"
#include "game/economy/chest_controller.hpp"
#include "game/economy/key_bar.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;

// The opening: the lid lifts over half a second, and the last frame unlocks the chest.
std::shared_ptr<const platform::AnimatorController> OpeningController() {
  // Built on the first call and then shared by the chests of all tests, which works because the
  // controller is const.
  static std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("ChestOpen", [](platform::AnimationClip& c) {
      // The curve finds its object by the name "Lid", so it must match the child that `Build`
      // creates under the chest.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::RotationX, "Lid"), {{0.0f, 0.0f}, {0.5f, -100.0f}});
      // The event sits on the curve's last key. That is why the tests see no prize at 0.4 s and
      // one at 0.6 s.
      c.AddEvent(0.5f, "OnChestUnlock");
    });
    return platform::AnimatorController::Make("Chest", [clip](platform::AnimatorController& ac) {
      ac.AddLayer("Base").states.push_back({.name = "Open", .clip = clip, .loop = false});
    });
  }();
  return made;
}

// A room of `chests` chests on the level rig, with the key bar, the magnet bar and the fader.
class ChestRoomTest : public ::testing::Test {
 protected:
  // Makes the room but leaves it closed. `prizes` is dealt out in turn and repeats when it is
  // shorter than the row, so it must not be empty: one entry gives all chests the same prize.
  void Build(int chests, std::vector<ChestRewardType> prizes) {
    platform::World::ConstructionScope scope(world);
    SceneObject& hud = world.CreateObject("Hud");
    keys = &hud.AddComponent<KeyBar>();
    magnets = &hud.AddComponent<MagnetBar>();
    magnets->magnetCountText = &hud.AddComponent<platform::Text>();
    SceneObject& fade = world.CreateObject("Fader");
    fader = &fade.AddComponent<ScreenFader>();
    fader->_image = &world.CreateObject("Cover", &fade.transform()).AddComponent<platform::Image>();
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();

    room = &world.CreateObject("ChestRoom");
    // The room is switched off before its components are added, so its first frame comes with
    // `Open`.
    room->SetActive(false);
    keys->chestPanel = *room;
    controller = &room->AddComponent<ChestController>();
    controller->claimBtn = world.CreateObject("Claim", &room->transform());
    controller->claimBtn->AddComponent<platform::Button>();
    controller->noThanksBtn = world.CreateObject("NoThanks", &room->transform());
    controller->noThanksBtn->AddComponent<platform::Button>();
    controller->claimBtn->SetActive(false);
    controller->noThanksBtn->SetActive(false);
    // Each pass adds one icon of each kind, so whichever prize is drawn there is an icon for every
    // place in the row.
    for (int i = 0; i < chests; ++i) {
      controller->magnetReward.emplace_back(world.CreateObject("MagnetIcon", &room->transform()));
      controller->ballReward.emplace_back(world.CreateObject("BallIcon", &room->transform()));
      controller->coinsReward.emplace_back(world.CreateObject("CoinIcon", &room->transform()));
      SceneObject& chest = world.CreateObject("Chest" + std::to_string(i), &room->transform());
      world.CreateObject("Lid", &chest.transform());
      auto& reward = chest.AddComponent<ChestReward>();
      auto& animator = chest.AddComponent<platform::Animator>();
      animator.SetController(OpeningController());
      // The controller has just the one state, so an enabled animator would lift the lid without a
      // click.
      animator.SetEnabled(false);
      chest.AddComponent<platform::Button>();
      reward.chestImage = world.CreateObject("Closed", &chest.transform());
      reward.videoImage = world.CreateObject("Video", &chest.transform());
      reward.videoImage->SetActive(false);
      reward.chestController = controller;
      // One prize per chest, so the draw is known.
      ChestRewards entry;
      // With {Coin, Coin, Ball} chest 2 gets 2 % 3 = 2, the ball; with {Coin} the index is 0 for
      // every chest.
      entry.rewardType = prizes[static_cast<std::size_t>(i) % prizes.size()];
      entry.rewardIcon = world.CreateObject("Prize", &chest.transform());
      entry.rewardIcon->SetActive(false);
      reward.chestReward.push_back(entry);
      // Chests are listed in creation order, so the index given to `Chest(i)` and to
      // `OnClickChest(i)` means the same chest.
      controller->chestRewards.emplace_back(reward);
    }
  }
  // Returns void because ASSERT_TRUE needs that to leave the function early.
  void Open() {
    ASSERT_TRUE(keys->CheckForChestPanel());
    world.Step(0.02f);  // the room's first frame
  }
  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  // Three keys, three chests with these prizes, all opened with the keys and drawn.
  void DrawThree(std::vector<ChestRewardType> prizes) {
    SaveData::Instance->key = 3;
    Build(3, std::move(prizes));
    Run(1.1f);
    Open();
    for (int i = 0; i < 3; ++i) Chest(i).OnClickChest(i);
    // Longer than the half-second clip, so all three unlock events have fired on return.
    Run(0.6f);
  }
  ChestReward& Chest(int i) { return *controller->chestRewards[static_cast<std::size_t>(i)]; }
  bool Interactable(const platform::Ref<SceneObject>& o) { return o->GetComponent<platform::Button>()->interactable; }

  platform::World world;
  // Declared after `world`, which it takes in its initializer; members are built in declaration
  // order.
  game_testing::LevelRig rig{world, 5, 2};
  KeyBar* keys = nullptr;
  MagnetBar* magnets = nullptr;
  ScreenFader* fader = nullptr;
  game_testing::FakeAds* ads = nullptr;
  SceneObject* room = nullptr;
  ChestController* controller = nullptr;
};

TEST_F(ChestRoomTest, AnOpeningAnimationsLastFrameUnlocksItsChest) {
  SaveData::Instance->key = 3;
  Build(3, {ChestRewardType::Coin});
  Run(1.1f);
  Open();
  Chest(0).OnClickChest(0);
  // The click itself spends the key, marks the chest and turns its button off; only the prize
  // waits for the lid.
  EXPECT_EQ(SaveData::Instance->key, 2);
  EXPECT_TRUE(Chest(0).dontCheckMe);
  EXPECT_FALSE(Chest(0).GetComponent<platform::Button>()->interactable);
  Run(0.4f);
  EXPECT_TRUE(controller->rewardList.empty());
  Run(0.2f);
  EXPECT_EQ(controller->rewardList, (std::vector<ChestRewardType>{ChestRewardType::Coin}));
  // A draw shows two icons: the one inside the chest and the one in the room's row, which fills
  // from place 0.
  EXPECT_TRUE(Chest(0).chestReward[0].rewardIcon->activeSelf());
  EXPECT_TRUE(controller->coinsReward[0]->activeSelf());
}

TEST_F(ChestRoomTest, ThreeMatchingPrizesPayOnceAfterTheVideoAndTheRoomLeavesOnce) {
  SaveData::Instance->key = 3;
  Build(3, {ChestRewardType::Magnet});
  Run(1.1f);
  Open();
  for (int i = 0; i < 3; ++i) Chest(i).OnClickChest(i);
  EXPECT_EQ(SaveData::Instance->key, 0);
  Run(0.6f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Chest(i).videoImage->activeSelf()) << "no closed chest is left";
  EXPECT_TRUE(controller->claimBtn->activeSelf());
  EXPECT_TRUE(controller->noThanksBtn->activeSelf());
  const int before = SaveData::Instance->magnet;
  controller->OnClickClaimChest();
  // The first claim shows the video and pays. The second claim and the leave click arrive while
  // the room is on its way out, and must add neither a video nor a magnet.
  controller->OnClickClaimChest();
  controller->OnClickNoThanksChestButton();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_EQ(SaveData::Instance->magnet, before + 1);
  EXPECT_FALSE(Interactable(controller->claimBtn));
  EXPECT_FALSE(Interactable(controller->noThanksBtn));
  int spawns = 0;
  // The spawn of a level raises `RefreshStart`, so this counts how often the room left.
  GameManager::Instance().RefreshStart.Add([&] { ++spawns; });
  Run(4.0f);
  EXPECT_EQ(spawns, 1);
  EXPECT_FALSE(room->activeSelf());
  // `rfind` with position 0 returns 0 just when the name starts with "Level2", so a suffix on the
  // spawned object's name does not matter.
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level2", 0), 0u);
  // The spawn reset the room for its next opening.
  EXPECT_TRUE(controller->rewardList.empty());
  SaveData::Instance->key = 3;
  Open();
  EXPECT_TRUE(Interactable(controller->noThanksBtn));
}

TEST_F(ChestRoomTest, ACoinPrizeOnAFullBalanceStopsAtTheLargestInt) {
  SaveData::Instance->key = 3;
  // The coin prize is 100, so a balance 10 below the limit would overflow by 90 if it were simply
  // added.
  SaveData::Instance->coins = std::numeric_limits<int>::max() - 10;
  Build(3, {ChestRewardType::Coin});
  Run(1.1f);
  Open();
  for (int i = 0; i < 3; ++i) Chest(i).OnClickChest(i);
  Run(0.6f);
  controller->OnClickClaimChest();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_EQ(SaveData::Instance->coins, std::numeric_limits<int>::max());
}

TEST_F(ChestRoomTest, MixedPrizesShowOnlyTheLeaveButton) {
  // Two coins and a ball are three prizes but no match, so there is nothing to claim.
  DrawThree({ChestRewardType::Coin, ChestRewardType::Coin, ChestRewardType::Ball});
  EXPECT_TRUE(controller->noThanksBtn->activeSelf());
  EXPECT_FALSE(controller->claimBtn->activeSelf());
}

TEST_F(ChestRoomTest, AFourthChestNeedsAVideoOnceTheKeysAreSpent) {
  SaveData::Instance->key = 3;
  Build(4, {ChestRewardType::Coin});
  Run(1.1f);
  Open();
  for (int i = 0; i < 3; ++i) Chest(i).OnClickChest(i);
  // With the keys gone, the chest still closed switches to its video icon.
  EXPECT_TRUE(Chest(3).videoImage->activeSelf());
  ads->watch = false;
  Chest(3).OnClickChest(3);
  // An unwatched video leaves the chest unopened and clickable, so the same chest can be tried
  // again.
  EXPECT_FALSE(Chest(3).dontCheckMe);
  ads->watch = true;
  Chest(3).OnClickChest(3);
  EXPECT_TRUE(Chest(3).dontCheckMe);
  EXPECT_FALSE(Chest(3).videoImage->activeSelf());
  Run(0.6f);
  EXPECT_EQ(controller->rewardList.size(), 4u);
}

// A claim that did not pay leaves the room's way out: both buttons stay live, nothing is paid,
// the room stays, and a later claim whose video is watched pays once and leaves.
TEST_F(ChestRoomTest, AClaimWhoseVideoDidNotPayGivesBothButtonsBack) {
  DrawThree({ChestRewardType::Coin});
  ASSERT_TRUE(controller->claimBtn->activeSelf());
  const int coins = SaveData::Instance->coins;
  ads->watch = false;
  controller->OnClickClaimChest();
  // `rewardedShown` counts videos shown, whether or not they were watched to the end.
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_TRUE(Interactable(controller->claimBtn));
  EXPECT_TRUE(Interactable(controller->noThanksBtn));
  // The same 4 s are enough for the room to close after the paid claim below, so a room still open
  // here is really staying.
  Run(4.0f);
  EXPECT_TRUE(room->activeSelf());
  EXPECT_EQ(SaveData::Instance->coins, coins);
  ads->watch = true;
  controller->OnClickClaimChest();
  EXPECT_EQ(ads->rewardedShown, 2);
  EXPECT_EQ(SaveData::Instance->coins, coins + 100);
  EXPECT_FALSE(Interactable(controller->claimBtn));
  EXPECT_FALSE(Interactable(controller->noThanksBtn));
  // The reward slot is never cleared: a later payout of the same action pays nothing more.
  ads->onRewardedVideoAdCompleted();
  EXPECT_EQ(SaveData::Instance->coins, coins + 100);
  Run(4.0f);
  EXPECT_FALSE(room->activeSelf());
}

TEST_F(ChestRoomTest, AFailingClaimLogsItsErrorAndGivesTheButtonsBack) {
  SaveData::Instance->balls->resize(2);  // the prize is ball 4
  DrawThree({ChestRewardType::Ball});
  // The capture starts after the draw, so what it counts comes from the claim.
  platform::LogCapture log;
  controller->OnClickClaimChest();
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "ChestController: the claim failed"), 1);
  EXPECT_TRUE(Interactable(controller->claimBtn));
  EXPECT_TRUE(Interactable(controller->noThanksBtn));
  // The failed claim must not have used up the room's one exit: leaving without a prize still
  // closes it.
  controller->OnClickNoThanksChestButton();
  Run(2.0f);
  EXPECT_FALSE(room->activeSelf());
}

}  // namespace
