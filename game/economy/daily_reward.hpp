#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class AudioClip;
class AudioSource;
class Image;
class Sprite;
}  // namespace platform

enum class RewardType { Coins = 0, Ball = 1, SkyBox = 2, Road = 3, Key = 4, Magnet = 5 };

// One slot of the daily calendar and what it pays.
class Reward : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> claimedImage;
  platform::Ref<platform::Image> rewardImage;
  RewardType rewardType = RewardType::Coins;
  int coins = 0;
  int ballIndex = 0;
  int skyBoxIndex = 0;
  int roadTextureIndex = 0;
  platform::Ref<platform::AudioSource> audioSource;
  std::shared_ptr<platform::AudioClip> coinCollect;
  std::shared_ptr<platform::AudioClip> otherCollect;

  void OnClaimReward();
  void GiveCoins();
  void GiveBall();
  void GiveRoad();
  void GiveKey();
  void GiveMagnet();

 private:
  void Play(const std::shared_ptr<platform::AudioClip>& clip);
};

// The daily calendar: one slot a day, ready 24 hours after the last claim or at once for a video.
// Its place and the claim time live in the key-value store ("currentDay" and lastClaimedDateKey);
// the claim time is kept in the clock's fixed text form, in UTC, so a change of region or time
// zone cannot make it unreadable or move the wait.
class DailyRewardManager : public platform::Behaviour {
 public:
  int rewardAmount = 100;
  std::string lastClaimedDateKey = "LastClaimedDate";
  platform::Ref<platform::SceneObject> notification_Img;
  platform::Ref<platform::SceneObject> claimRewardBtn;
  platform::Ref<platform::SceneObject> watchVideoForNextDay;
  std::vector<platform::Ref<Reward>> rewards;
  std::shared_ptr<platform::Sprite> selectedSprite;
  std::shared_ptr<platform::Sprite> unSelectedSprite;

  void CheckForReward();
  bool IsTimeForReward();
  void RewardReadyToClaim();
  void PopulateClaimableUI();
  void GiveReward();
  void NextDay();
  // Editor commands "Force Reward" and "Reset Last Claimed Date".
  void DebugForceReward();
  void DebugResetLastClaimedDate();

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;
};
