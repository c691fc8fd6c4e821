/*
 * Runs a reward calendar whose progress is kept in Prefs. CheckForReward asks IsTimeForReward,
 * which also repaints the slots, and then shows either the claim button or the video button.
 * GiveReward pays the current slot through Reward::OnClaimReward, stores the next day and the
 * claim time, and checks again so that the panel turns to waiting. Reward hands coins, keys and
 * magnets to their own singletons and unlocks items directly in SaveData.
 */
#include "game/economy/daily_reward.hpp"

#include <string>

#include "game/economy/collecting_coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/core/log.hpp"
#include "platform/device/clock.hpp"
#include "platform/device/prefs.hpp"
#include "platform/ui/graphic.hpp"

namespace {
// Index of the slot that pays next; slots below it count as claimed.
constexpr const char* kCurrentDay = "currentDay";

// Sets a flag, so winning an item that is already unlocked changes nothing.
void Unlock(const ItemList& items, int index) { items->at(static_cast<std::size_t>(index)).isUnlocked = true; }
}  // namespace

// ---- Reward -----------------------------------------------------------------------------------

void Reward::Play(const std::shared_ptr<platform::AudioClip>& clip) {
  audioSource->SetClip(clip);
  audioSource->Play();
}

void Reward::OnClaimReward() {
  switch (rewardType) {
    case RewardType::Coins: GiveCoins(); break;
    case RewardType::Ball: GiveBall(); break;
    case RewardType::SkyBox:
      Unlock(platform::Require(SaveData::Instance).skyBoxes, skyBoxIndex);
      Play(otherCollect);
      break;
    case RewardType::Road: GiveRoad(); break;
    case RewardType::Key: GiveKey(); break;
    case RewardType::Magnet: GiveMagnet(); break;
  }
}

void Reward::GiveCoins() {
  // Returns while the coins are still to fly, so the sound starts with the burst and the total
  // grows as coins land. The slot's own transform is the spawn point.
  platform::Require(CollectingCoin::Instance).AnimateCoins(coins, transform());
  Play(coinCollect);
}

void Reward::GiveBall() {
  Unlock(platform::Require(SaveData::Instance).balls, ballIndex);
  Play(otherCollect);
}

void Reward::GiveRoad() {
  Unlock(platform::Require(SaveData::Instance).roadTextures, roadTextureIndex);
  Play(otherCollect);
}

void Reward::GiveKey() {
  // KeyBar holds at most three keys, so this adds nothing when three are held.
  platform::Require(KeyBar::Instance).AddKey();
  Play(otherCollect);
}

void Reward::GiveMagnet() {
  platform::Require(MagnetBar::Instance).AddKey();
  Play(otherCollect);
}

// ---- DailyRewardManager -----------------------------------------------------------------------

const platform::MethodTable* DailyRewardManager::Methods() const {
  static const platform::MethodTable table{
      {"GiveReward", platform::Bind(&DailyRewardManager::GiveReward)},
      {"NextDay", platform::Bind(&DailyRewardManager::NextDay)},
      {"Force Reward", platform::Bind(&DailyRewardManager::DebugForceReward)},
      {"Reset Last Claimed Date", platform::Bind(&DailyRewardManager::DebugResetLastClaimedDate)},
  };
  return &table;
}

void DailyRewardManager::OnFirstFrame() {
  // Called directly as well as on RefreshStart, so the panel is right before that event first
  // fires.
  CheckForReward();
  GameManager::Instance().RefreshStart.Add(*this, &DailyRewardManager::CheckForReward);
}

void DailyRewardManager::CheckForReward() {
  if (IsTimeForReward()) {
    RewardReadyToClaim();
    return;
  }
  watchVideoForNextDay->SetActive(true);
  claimRewardBtn->SetActive(false);
  notification_Img->SetActive(false);
}

// More than a query: it repaints the calendar, and without a stored claim date it puts the day
// back to 0.
bool DailyRewardManager::IsTimeForReward() {
  const std::string stored = platform::Prefs::GetString(lastClaimedDateKey);
  PopulateClaimableUI();
  if (stored.empty()) {
    platform::Log::Info("Current Day : ");
    platform::Prefs::SetInt(kCurrentDay, 0);
    return true;
  }
  const auto claimed = platform::ParseDateTime(stored);
  // A time that cannot be read (another form, a damaged store) counts as ready; the next claim
  // replaces it.
  if (!claimed) return true;
  // A claim at 10:00 UTC is ready again at 10:00 UTC the next day; at 09:00 the gap is 23 hours
  // and the wait goes on.
  return platform::HoursBetween(*claimed, platform::Clock::UtcNow()) >= 24.0;
}

void DailyRewardManager::RewardReadyToClaim() {
  notification_Img->SetActive(true);
  claimRewardBtn->SetActive(true);
  watchVideoForNextDay->SetActive(false);
}

// With day 2, slots 0 and 1 show as claimed and slot 2 gets the selected sprite. After the last
// slot is claimed, day equals the slot count, so all show as claimed and none is selected.
void DailyRewardManager::PopulateClaimableUI() {
  const int day = platform::Prefs::GetInt(kCurrentDay, 0);
  for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
    Reward& slot = *rewards[static_cast<std::size_t>(i)];
    slot.rewardImage->sprite = i == day ? selectedSprite : unSelectedSprite;
    slot.claimedImage->SetActive(false);
    if (i < day) slot.claimedImage->SetActive(true);
  }
}

void DailyRewardManager::GiveReward() {
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ShowInterstitialAd(true, AdPriority::GAM);
  // The slot decides what is paid; rewardAmount goes no further than this log line.
  platform::Log::Info("Reward Given: " + std::to_string(rewardAmount) + " coins");
  int day = platform::Prefs::GetInt(kCurrentDay, 0);
  // Past the last slot the calendar starts again at the first.
  if (day < 0 || day >= static_cast<int>(rewards.size())) day = 0;
  if (!rewards.empty()) rewards[static_cast<std::size_t>(day)]->OnClaimReward();
  // May store the slot count itself, which the range test above wraps at the next claim. With 7
  // slots, claiming slot 6 stores 7; the next claim pays slot 0 and stores 1.
  platform::Prefs::SetInt(kCurrentDay, day + 1);
  platform::Prefs::SetString(lastClaimedDateKey, platform::FormatDateTime(platform::Clock::UtcNow()));
  platform::Prefs::Save();
  // Must follow the writes above, since it reads the day and the claim time back from Prefs.
  CheckForReward();
}

// The video reveals the claim button and leaves day and claim time alone; both move when
// GiveReward runs, which starts a new 24-hour wait.
void DailyRewardManager::NextDay() {
  platform::Ref<DailyRewardManager> self(this);
  AdsFacade::ShowRewardedAdFor([self] {
    self->watchVideoForNextDay->SetActive(false);
    self->claimRewardBtn->SetActive(true);
  });
}

// GiveReward does not look at the wait, so calling it is enough.
void DailyRewardManager::DebugForceReward() { GiveReward(); }

void DailyRewardManager::DebugResetLastClaimedDate() {
  // The day is not touched here, but the next IsTimeForReward that finds no date sets it to 0, so
  // the calendar starts over.
  platform::Prefs::DeleteKey(lastClaimedDateKey);
  platform::Prefs::Save();
  platform::Log::Info("Last claimed date reset.");
}
