#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Animator;
class Button;
}  // namespace platform

class ChestController;

enum class ChestRewardType { Magnet = 0, Ball = 1, Coin = 2 };

// One entry of a chest's prize list.
struct ChestRewards {
  ChestRewardType rewardType = ChestRewardType::Magnet;
  platform::Ref<platform::SceneObject> rewardIcon;
};

// One chest of the room. Its button and its opening animation are on its own object; the
// animation's last frame calls OnChestUnlock, which draws the prize.
class ChestReward : public platform::Behaviour {
 public:
  std::vector<ChestRewards> chestReward;
  platform::Ref<platform::SceneObject> chestImage;
  platform::Ref<platform::SceneObject> videoImage;
  platform::Ref<ChestController> chestController;
  bool dontCheckMe = false;  // opened, or opening, since the last reset

  void OnClickChest(int no);
  void OnVideoAdComplete();
  void OnChestUnlock();
  void PopulateRewardInRewardUI();
  void EnableAdImage();
  void RefreshChest();

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;

 private:
  // The opening: button off, animation on, the room told.
  void Open();

  int RNum = 0;
  ChestRewardType rewardType = ChestRewardType::Magnet;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Button> button;
  int currentBtnIndex = 0;
};

// The chest room: chests opened with keys or videos, the row of drawn prizes, the claim of three
// matching prizes after one more video, and leaving to the next level behind a fade.
class ChestController : public platform::Behaviour {
 public:
  std::vector<platform::Ref<ChestReward>> chestRewards;
  std::vector<platform::Ref<platform::SceneObject>> magnetReward;
  std::vector<platform::Ref<platform::SceneObject>> ballReward;
  std::vector<platform::Ref<platform::SceneObject>> coinsReward;
  std::vector<ChestRewardType> rewardList;  // in the order the chests finished opening
  platform::Ref<platform::SceneObject> claimBtn;
  platform::Ref<platform::SceneObject> noThanksBtn;

  void RefreshChest();
  void OnClickChest(int no);
  void UpdateAllChestForVideoAd();
  void SetReward(ChestRewardType type);
  void GiveMagnet();
  void GiveBall();
  void GiveCoin();
  void CheckAllIFAllRewardMatched();
  void OnClickClaimChest();
  void OnClickNoThanksChestButton();

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;
  void OnEnabled() override;

 private:
  // The first claim or leave of an opening turns both buttons off; each happens once.
  void SetExitButtonsInteractable(bool interactable);

  int currentMagnet = 0;
  int currentBall = 0;
  int currentCoin = 0;
  ChestRewardType rewardType = ChestRewardType::Magnet;
  bool claimed = false;
  bool leaving = false;
};
