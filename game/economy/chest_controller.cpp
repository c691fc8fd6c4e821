/*
 * Runs a room of prize chests. A key or a rewarded video opens a chest, and OnChestUnlock then
 * draws its prize, lights the icon and reports the kind to the room. The room collects the kinds
 * in rewardList; from three on it offers the way out, and also the claim if the first three match.
 * A claim pays after another video and then leaves by the same fade as the other button.
 * RefreshChest has to reset the room and its chests together, since the prize counters and icons
 * belong to one round.
 */
#include "game/economy/chest_controller.hpp"

#include <exception>
#include <string>

#include "game/economy/key_bar.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/ui/button.hpp"

// ---- ChestReward ------------------------------------------------------------------------------

const platform::MethodTable* ChestReward::Methods() const {
  // OnChestUnlock has no direct call among these methods. The opening animation reaches it by
  // name, so the key here must match the name the animation uses.
  static const platform::MethodTable table{
      {"OnClickChest", platform::Bind(&ChestReward::OnClickChest)},
      {"OnChestUnlock", platform::Bind(&ChestReward::OnChestUnlock)},
  };
  return &table;
}

void ChestReward::OnFirstFrame() {
  animator = GetComponent<platform::Animator>();
  button = GetComponent<platform::Button>();
}

void ChestReward::Open() {
  // Turned off at once, so that another click on this chest cannot spend a second key.
  button->interactable = false;
  animator->SetEnabled(true);
}

void ChestReward::OnClickChest(int no) {
  // Kept for the video path, whose callback gets no chest index.
  currentBtnIndex = no;
  if (platform::Require(SaveData::Instance).key > 0) {
    Open();
    platform::Require(KeyBar::Instance).SubtractKey();
    // This marks the chest as opened and must come before UpdateAllChestForVideoAd, or the chest
    // being opened would get a video icon too.
    chestController->OnClickChest(no);
    // The key count is read again after SubtractKey, so the remaining chests switch to video icons
    // as soon as no key is left.
    if (platform::Require(SaveData::Instance).key <= 0) chestController->UpdateAllChestForVideoAd();
    chestController->CheckAllIFAllRewardMatched();
    return;
  }
  platform::Ref<ChestReward> self(this);
  AdsFacade::ShowRewardedAdFor([self] { self->OnVideoAdComplete(); });
}

void ChestReward::OnVideoAdComplete() {
  // From here on the video path matches the key path, except that no key is taken.
  videoImage->SetActive(false);
  Open();
  chestController->OnClickChest(currentBtnIndex);
  if (platform::Require(SaveData::Instance).key <= 0) chestController->UpdateAllChestForVideoAd();
  chestController->CheckAllIFAllRewardMatched();
}

void ChestReward::OnChestUnlock() {
  RNum = world().random().Range(0, static_cast<int>(chestReward.size()));
  for (int i = 0; i < static_cast<int>(chestReward.size()); ++i) {
    ChestRewards& entry = chestReward[static_cast<std::size_t>(i)];
    if (i == RNum) {
      entry.rewardIcon->SetActive(true);
      // The kind must be stored before PopulateRewardInRewardUI, which switches on it to pick the
      // row in the room.
      rewardType = entry.rewardType;
      PopulateRewardInRewardUI();
      chestController->SetReward(rewardType);
    } else {
      entry.rewardIcon->SetActive(false);
    }
  }
  if (platform::Require(SaveData::Instance).key <= 0) chestController->UpdateAllChestForVideoAd();
  // The call that can reveal the exit buttons: by now this chest's prize is in rewardList, while
  // the check made at the click ran before the draw.
  chestController->CheckAllIFAllRewardMatched();
}

void ChestReward::PopulateRewardInRewardUI() {
  switch (rewardType) {
    case ChestRewardType::Magnet: chestController->GiveMagnet(); break;
    case ChestRewardType::Ball: chestController->GiveBall(); break;
    case ChestRewardType::Coin: chestController->GiveCoin(); break;
  }
}

void ChestReward::EnableAdImage() { videoImage->SetActive(true); }

void ChestReward::RefreshChest() {
  // Before its first frame the chest has not looked up its own parts yet.
  if (!animator) animator = GetComponent<platform::Animator>();
  if (!button) button = GetComponent<platform::Button>();
  // Held off so that the opening does not play until Open turns the animator on.
  animator->SetEnabled(false);
  videoImage->SetActive(false);
  chestImage->SetActive(true);
  // Lets UpdateAllChestForVideoAd include this chest again in the new round.
  dontCheckMe = false;
  button->interactable = true;
  for (ChestRewards& entry : chestReward) entry.rewardIcon->SetActive(false);
}

// ---- ChestController --------------------------------------------------------------------------

const platform::MethodTable* ChestController::Methods() const {
  // The second entry is also looked up by the delayed Invoke in OnClickClaimChest, so its name
  // must stay the same in both places.
  static const platform::MethodTable table{
      {"OnClickClaimChest", platform::Bind(&ChestController::OnClickClaimChest)},
      {"OnClickNoThanksChestButton", platform::Bind(&ChestController::OnClickNoThanksChestButton)},
  };
  return &table;
}

void ChestController::OnFirstFrame() { GameManager::Instance().RefreshStart.Add(*this, &ChestController::RefreshChest); }

// Each opening of the room gives one way out.
void ChestController::OnEnabled() {
  claimed = false;
  leaving = false;
  SetExitButtonsInteractable(true);
}

void ChestController::SetExitButtonsInteractable(bool interactable) {
  for (platform::SceneObject* exit : {claimBtn.get(), noThanksBtn.get()}) {
    // An exit that is not set, or has no Button component, is passed over.
    if (exit == nullptr) continue;
    if (auto* b = exit->GetComponent<platform::Button>()) b->interactable = interactable;
  }
}


void ChestController::RefreshChest() {
  // Each counter is the index of the next unlit icon in its row, so it goes back to 0 together
  // with the icons.
  currentMagnet = 0;
  currentBall = 0;
  currentCoin = 0;
  noThanksBtn->SetActive(false);
  claimBtn->SetActive(false);
  // Without this, the previous round's prizes would satisfy the three-prize check at the first
  // click.
  rewardList.clear();
  // One index walks all three rows, so the coin and ball rows must be at least as long as the
  // magnet row.
  for (std::size_t i = 0; i < magnetReward.size(); ++i) {
    magnetReward[i]->SetActive(false);
    coinsReward[i]->SetActive(false);
    ballReward[i]->SetActive(false);
  }
  for (auto& chest : chestRewards) chest->RefreshChest();
}

// `no` is the chest's index in chestRewards; at() throws when it is out of range.
void ChestController::OnClickChest(int no) { chestRewards.at(static_cast<std::size_t>(no))->dontCheckMe = true; }

void ChestController::UpdateAllChestForVideoAd() {
  // Opened chests are passed over, so only those still closed show the video icon.
  for (auto& chest : chestRewards)
    if (!chest->dontCheckMe) chest->EnableAdImage();
}

void ChestController::SetReward(ChestRewardType type) { rewardList.push_back(type); }

// Lights the icon at the counter, then advances it: the first magnet lights index 0, the second
// index 1. Drawing more of a kind than its row has icons makes at() throw.
void ChestController::GiveMagnet() { magnetReward.at(static_cast<std::size_t>(currentMagnet++))->SetActive(true); }
void ChestController::GiveBall() { ballReward.at(static_cast<std::size_t>(currentBall++))->SetActive(true); }
void ChestController::GiveCoin() { coinsReward.at(static_cast<std::size_t>(currentCoin++))->SetActive(true); }

void ChestController::CheckAllIFAllRewardMatched() {
  // Only the first three prizes decide. Coin, coin, coin shows both buttons; coin, ball, coin
  // shows only the way out. rewardType is set here and is the kind a claim pays.
  if (rewardList.size() < 3) return;
  rewardType = rewardList[0];
  noThanksBtn->SetActive(true);
  if (rewardList[1] == rewardType && rewardList[2] == rewardType) claimBtn->SetActive(true);
}

// The buttons stay live until the claim has paid: a video that is up covers them, and one that
// never showed (none loaded, failed to open) or a payout that failed leaves the room's way out.
void ChestController::OnClickClaimChest() {
  if (!AdsFacade::Instance || claimed || leaving) return;
  platform::Ref<ChestController> self(this);
  AdsFacade::ShowRewardedAdFor([self] {
    // Tested again because the state can change while the video is up: the room may have been
    // left, or another video may already have paid.
    if (self.get() == nullptr || self->claimed || self->leaving) return;
    try {
      switch (self->rewardType) {
        case ChestRewardType::Coin: CreditCoins(platform::Require(SaveData::Instance), 100); break;
        case ChestRewardType::Ball: platform::Require(SaveData::Instance).balls->at(4).isUnlocked = true; break;
        case ChestRewardType::Magnet: platform::Require(MagnetBar::Instance).AddKey(); break;
      }
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("ChestController: the claim failed: ") + e.what());
      // Returns with `claimed` still false, so the claim can be tried again.
      return;
    }
    self->claimed = true;
    self->SetExitButtonsInteractable(false);
    // Leaves after two seconds through the ordinary exit. Both buttons are off meanwhile.
    platform::Invoke(*self, "OnClickNoThanksChestButton", 2.0f);
  });
}

void ChestController::OnClickNoThanksChestButton() {
  if (leaving) return;
  // Set before the fade starts, so a second click or a pending Invoke cannot spawn the level
  // twice. OnEnabled clears it at the next opening.
  leaving = true;
  SetExitButtonsInteractable(false);
  platform::Ref<ChestController> self(this);
  // The room is switched off and the level spawned in the fade's callback, not at the click, so
  // the fade can hide the change.
  platform::Require(ScreenFader::Instance).FadeInOut(1.0f, 0.3f, [self] {
    self->gameObject().SetActive(false);
    platform::Require(LevelSpawner::Instance).SpawnLevel(platform::Require(SaveData::Instance).lastSelectedLevel);
  }, nullptr);
}
