/*
 * Drives a seven-slot reward calendar through claims, skip videos and day changes, and checks the
 * stored day, the panel objects and the balances. The fixture wires the manager, its slots and the
 * payout targets by hand, and the tests then step the world once before they claim. A claim pays
 * the current slot, stores the clock's time and moves the day on, while RefreshStart makes the
 * manager weigh the stored time against the clock again. Save data, clock, prefs and game manager
 * are reached through static access, so the fixture resets the save and the clock for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/economy_fixtures.hpp"
#include "../support/fake_ads.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/economy/daily_reward.hpp"
#include "game/economy/key_bar.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/device/clock.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::DateTime;
using platform::Prefs;
using platform::SceneObject;

// A calendar of seven slots (coins, ball, sky, road, key, magnet, coins) with the coin flight,
// key bar and magnet bar it pays through, on a fixed clock.
class DailyRewardTest : public ::testing::Test {
 protected:
  DailyRewardTest() {
    // A set clock makes the stored claim time an exact string that the tests can compare, and time
    // of day moves on only through AdvanceHours.
    platform::Clock::SetNow(DateTime{2026, 12, 1, 10, 0, 0});
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData& save = *SaveData::Instance;
    save.coins = 0;
    save.key = 0;
    save.magnet = 0;
    // Six entries per list keep index 2, which the ball, sky and road slots point at, within
    // range.
    for (auto* list : {&save.balls, &save.skyBoxes, &save.roadTextures}) (*list)->assign(6, Item(false, 0));

    platform::World::ConstructionScope scope(world);
    SceneObject& hud = world.CreateObject("Hud");
    keys = &hud.AddComponent<KeyBar>();
    keys->chestPanel = world.CreateObject("Chest");
    magnets = &hud.AddComponent<MagnetBar>();
    magnets->magnetCountText = &world.CreateObject("MagnetCount").AddComponent<platform::Text>();
    game_testing::MakeCoinFlight(world);

    SceneObject& panel = world.CreateObject("DailyReward");
    manager = &panel.AddComponent<DailyRewardManager>();
    manager->notification_Img = world.CreateObject("Badge");
    manager->claimRewardBtn = world.CreateObject("Claim");
    manager->watchVideoForNextDay = world.CreateObject("Skip");
    manager->selectedSprite = std::make_shared<platform::Sprite>("selected");
    manager->unSelectedSprite = std::make_shared<platform::Sprite>("unselected");
    // The order carries the expectations below: coins sit at 0 and 6, so a full round pays 2 x 200
    // = 400, and slot 1 is the first that is not coins.
    const RewardType kinds[] = {RewardType::Coins, RewardType::Ball,   RewardType::SkyBox, RewardType::Road,
                                RewardType::Key,   RewardType::Magnet, RewardType::Coins};
    for (int i = 0; i < 7; ++i) {
      SceneObject& slot = world.CreateObject("Day" + std::to_string(i + 1), &panel.transform());
      auto& reward = slot.AddComponent<Reward>();
      reward.rewardType = kinds[i];
      // Every slot gets the same amount and indices whatever its kind, so a payout of the wrong
      // kind would show up in the totals.
      reward.coins = 200;
      reward.ballIndex = reward.skyBoxIndex = reward.roadTextureIndex = 2;
      reward.claimedImage = world.CreateObject("Claimed", &slot.transform());
      reward.rewardImage = &slot.AddComponent<platform::Image>();
      reward.audioSource = &slot.AddComponent<platform::AudioSource>();
      reward.coinCollect = platform::AudioClip::Make("coin", 0.2f);
      reward.otherCollect = platform::AudioClip::Make("other", 0.2f);
      manager->rewards.emplace_back(reward);
    }
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
  }

  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  bool ClaimShown() const { return manager->claimRewardBtn->activeSelf(); }
  // The product is cut to whole seconds: 23.99 hours become 86364 s and 0.01 hours 36 s, which
  // together make exactly the 86400 s of a day.
  void AdvanceHours(double hours) { platform::Clock::Advance(static_cast<std::int64_t>(hours * 3600.0)); }
  Reward& Slot(int i) { return *manager->rewards[static_cast<std::size_t>(i)]; }

  // Declared before the world, so it is built first and destroyed last, and the directory outlasts
  // the objects in the world.
  platform::TempDataDir data;
  platform::World world;
  KeyBar* keys = nullptr;
  MagnetBar* magnets = nullptr;
  DailyRewardManager* manager = nullptr;
  game_testing::FakeAds* ads = nullptr;
};

TEST_F(DailyRewardTest, TheFirstStartHighlightsSlotZeroAndOffersTheClaim) {
  Run(0.02f);
  // The fallback of -1 tells a stored 0 from a missing key, so this proves that the start wrote
  // the day.
  EXPECT_EQ(Prefs::GetInt("currentDay", -1), 0);
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(manager->notification_Img->activeSelf());
  EXPECT_FALSE(manager->watchVideoForNextDay->activeSelf());
  EXPECT_EQ(Slot(0).rewardImage->sprite, manager->selectedSprite);
  EXPECT_EQ(Slot(1).rewardImage->sprite, manager->unSelectedSprite);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Slot(i).claimedImage->activeSelf());
}

TEST_F(DailyRewardTest, AClaimAtTenIsReadyAgainAtTenTheNextDay) {
  Run(0.02f);
  manager->GiveReward();
  EXPECT_EQ(ads->interstitialsShown, 1);
  EXPECT_FALSE(ClaimShown());
  EXPECT_TRUE(manager->watchVideoForNextDay->activeSelf());
  EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-12-01 10:00:00");
  // At 86364 s the claim is still 36 s early; the next advance lands on the full 24 hours, which
  // already counts as ready.
  AdvanceHours(23.99);
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_FALSE(ClaimShown());
  AdvanceHours(0.01);
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_TRUE(ClaimShown());
  // Saved to disk by the claim: a reload still knows the calendar.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("currentDay"), 1);
}

TEST_F(DailyRewardTest, TheSkipVideoOffersTheClaimUntilTheNextLevelSpawn) {
  Run(0.02f);
  manager->GiveReward();
  // The fake video pays within this call, so the claim is back although the clock has not moved.
  manager->NextDay();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_TRUE(ClaimShown());
  EXPECT_FALSE(manager->watchVideoForNextDay->activeSelf());
  // No time has passed since the claim, so the fresh check against the stored time withdraws the
  // offer that the video gave.
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_FALSE(ClaimShown());
  manager->NextDay();
  manager->GiveReward();  // a claim after a skip stores its own time
  // Two claims give 2; the two skips in between do not move the day themselves.
  EXPECT_EQ(Prefs::GetInt("currentDay"), 2);
}

TEST_F(DailyRewardTest, EachSlotPaysItsKindAndTheCalendarWrapsAfterTheLast) {
  SaveData& save = *SaveData::Instance;
  // Three keys are a full bar, so the key slot must leave the count as it is.
  save.key = 3;
  Run(0.02f);
  for (int day = 0; day < 7; ++day) {
    manager->GiveReward();
    AdvanceHours(24);
  }
  // Coins reach the balance when their flight ends, so the total is read after these seconds and
  // not right after the claims.
  Run(3.0f);  // the coin flights land
  EXPECT_EQ(save.coins, 400);
  EXPECT_TRUE((*save.balls)[2].isUnlocked);
  EXPECT_TRUE((*save.skyBoxes)[2].isUnlocked);
  EXPECT_TRUE((*save.roadTextures)[2].isUnlocked);
  EXPECT_EQ(save.key, 3);  // already full
  EXPECT_EQ(save.magnet, 1);
  EXPECT_EQ(magnets->magnetCountText->text, "1");
  EXPECT_EQ(Slot(0).audioSource->clip(), Slot(0).coinCollect);
  EXPECT_EQ(Slot(1).audioSource->clip(), Slot(1).otherCollect);
  // Every slot shows claimed, none highlighted; the next claim pays the first slot again.
  manager->PopulateClaimableUI();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Slot(i).claimedImage->activeSelf());
  manager->GiveReward();
  Run(3.0f);
  // The eighth claim adds the 200 of slot 0 to the earlier 400, and the day then points at slot 1.
  EXPECT_EQ(save.coins, 600);
  EXPECT_EQ(Prefs::GetInt("currentDay"), 1);
}

TEST_F(DailyRewardTest, AnUnreadableStoredTimeCountsAsReadyAndIsReplaced) {
  // Both values are stored before the first step because the start reads them. The text is not in
  // the layout that claims write, and day 2 means slots 0 and 1 are behind the player while slot 2
  // is next.
  Prefs::SetString("LastClaimedDate", "12/1/2026 10:00:00 AM");
  Prefs::SetInt("currentDay", 2);
  Run(0.02f);
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(Slot(1).claimedImage->activeSelf());
  EXPECT_EQ(Slot(2).rewardImage->sprite, manager->selectedSprite);
  manager->GiveReward();
  EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-12-01 10:00:00");
  EXPECT_FALSE(ClaimShown());
}

TEST_F(DailyRewardTest, WithoutAnAdFacadeAClaimStillPaysAndTheSkipDoesNothing) {
  // The facade goes before the first step, so the manager never meets one; the pointer is dead
  // from here on and must not be used in this test.
  world.DestroyImmediate(ads->gameObject());
  Run(0.02f);
  manager->GiveReward();
  manager->NextDay();
  // With no video to pay for the skip, the claim made at the same clock time keeps the button
  // hidden.
  EXPECT_FALSE(ClaimShown());
  EXPECT_EQ(Prefs::GetInt("currentDay"), 1);
}

}  // namespace
