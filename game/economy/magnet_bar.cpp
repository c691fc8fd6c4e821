/*
 * Manages the stock of magnets and the timed magnet effect during play. The saved count feeds the
 * label and decides whether the button spends a magnet or offers a video. StartMagnet fills
 * magnetTimeBar, and OnFrame drains it until the effect ends. inPlay tells later events, a
 * finished effect or a watched video, whether the button may be set up again now. MagnetTrigger
 * pulls in the coins it touches.
 */
#include "game/economy/magnet_bar.hpp"

#include <algorithm>
#include <string>

#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"

platform::Ref<MagnetBar> MagnetBar::Instance;

const platform::MethodTable* MagnetBar::Methods() const {
  static const platform::MethodTable table{
      {"OnClickMagnetButton", platform::Bind(&MagnetBar::OnClickMagnetButton)},
      {"OnClickGetMagnetViaVideoAd", platform::Bind(&MagnetBar::OnClickGetMagnetViaVideoAd)},
  };
  return &table;
}

void MagnetBar::OnCreated() {
  if (!Instance) Instance = this;
}

void MagnetBar::OnFirstFrame() {
  PopulateKeys();
  GameManager& hub = GameManager::Instance();
  hub.OnGameStart.Add(*this, &MagnetBar::OnGameStart);
  hub.RefreshStart.Add(*this, &MagnetBar::PopulateKeys);
  hub.OnGameFinish.Add(*this, &MagnetBar::LeavePlay);
  // RefreshStart has two handlers here: one redraws the count, the other ends play until the next
  // OnGameStart.
  hub.RefreshStart.Add(*this, &MagnetBar::LeavePlay);
}

void MagnetBar::AddKey() {
  ++platform::Require(SaveData::Instance).magnet;
  PopulateKeys();
}

void MagnetBar::SubtractKey() {
  --platform::Require(SaveData::Instance).magnet;
  PopulateKeys();
}

void MagnetBar::PopulateKeys() { magnetCountText->text = std::to_string(platform::Require(SaveData::Instance).magnet); }

void MagnetBar::LeavePlay() { inPlay = false; }

// Also called in mid-level, after the effect ends or a video pays, to choose again between the
// count and the video offer.
void MagnetBar::OnGameStart() {
  inPlay = true;
  magnetButton->SetActive(true);
  const int magnets = platform::Require(SaveData::Instance).magnet;
  if (magnets <= 0) {
    magnetText->gameObject().SetActive(false);
    videoBtnMagnet->SetActive(true);
  } else {
    videoBtnMagnet->SetActive(false);
    magnetText->gameObject().SetActive(true);
    magnetText->text = std::to_string(magnets);
  }
}

void MagnetBar::ShowGetMagnetButton() { videoBtnMagnet->SetActive(true); }

void MagnetBar::OnClickMagnetButton() {
  SaveData& save = platform::Require(SaveData::Instance);
  // With none left the click leads to the video, which adds magnets but does not start one; that
  // takes another click.
  if (save.magnet <= 0) {
    OnClickGetMagnetViaVideoAd();
    return;
  }
  --save.magnet;
  StartMagnet();
}

void MagnetBar::StartMagnet() {
  magnetModel->SetActive(true);
  magnetTimeBar->SetFillAmount(1.0f);
  startMagnet = true;
}

void MagnetBar::OnFrame() {
  if (!startMagnet) return;
  // Repeated each frame, so an OnGameStart during the effect cannot leave the button visible.
  magnetButton->SetActive(false);
  // The bar itself is the timer: draining 0.1 per second from 1.0, it lasts ten seconds.
  magnetTimeBar->SetFillAmount(magnetTimeBar->fillAmount() - 0.1f * time().deltaTime());
  if (magnetTimeBar->fillAmount() <= 0.0f) {
    magnetModel->SetActive(false);
    startMagnet = false;
    if (inPlay) OnGameStart();  // otherwise the button comes back with the next launch
  }
}

void MagnetBar::OnClickGetMagnetViaVideoAd() {
  platform::Ref<MagnetBar> self(this);
  AdsFacade::ShowRewardedAdFor([self] {
    // One video is worth three magnets, and each AddKey redraws the count.
    for (int i = 0; i < 3; ++i) self->AddKey();
    // A video that pays after the level ended leaves the button for the next launch.
    if (self->inPlay) self->OnGameStart();
  });
}

void MagnetTrigger::OnTriggerEntered(platform::Collider& other) {
  if (other.gameObject().tag != "Coin") return;
  // Moves the coin and nothing more: no credit is given here, and the tween is not waited for.
  platform::tween::Move(other.gameObject().transform(), coinCollectPosition->position(), 0.3f);
}
