/*
 * Spins a needle, brakes it and turns its resting angle into a prize. Rotete starts a spin, free
 * or after a rewarded video; OnFrame slows the needle and, once it has rested, calls GetReward.
 * That maps the angle to a sector with SectorAt and passes it to Win, which stores the prize as an
 * action for OnClickClaim to run. inRotate is 1 from the torque until the prize is decided and
 * blocks a second spin. Sector numbers, snap angles and prizes all come from kSectors.
 */
#include "game/economy/lucky_wheel.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

namespace {

// Caps the needle's speed and also serves as full scale for the spinner's volume.
constexpr float kMaxNeedleSpeed = 1440.0f;  // degrees per second

struct Sector {
  int number;
  // Angle in degrees that the wheel's object is turned to when this sector wins.
  float snap;
  bool luckyLevel;
  int value;  // coins, or the lucky level's template index
};
// By 45-degree stretch after rotOffset: (0, 45], (45, 90], ...
constexpr std::array<Sector, 8> kSectors{{
    {2, 45.0f, true, 3},
    {3, 90.0f, false, 500},
    {4, 135.0f, true, 10},
    {5, 180.0f, false, 200},
    {6, 225.0f, true, 19},
    {7, 270.0f, false, 800},
    {8, 315.0f, true, 2},
    {1, 0.0f, false, 1000},
}};

const Sector& SectorNumbered(int number) {
  for (const Sector& s : kSectors)
    if (s.number == number) return s;
  // An unknown number falls back to the last entry, sector 1 with 1000 coins.
  return kSectors.back();
}

}  // namespace

const platform::MethodTable* LuckyWheel::Methods() const {
  static const platform::MethodTable table{
      {"Rotete", platform::Bind(&LuckyWheel::Rotete)},
      {"OnClickClaim", platform::Bind(&LuckyWheel::OnClickClaim)},
  };
  return &table;
}

void LuckyWheel::OnEnabled() {
  spinAgainOrClaimBtns->SetActive(false);
  spinBtn->SetActive(true);
}

void LuckyWheel::SetSpinButtonInteractable(bool interactable) {
  if (auto* b = spinBtn->GetComponent<platform::Button>()) b->interactable = interactable;
}

void LuckyWheel::Spin() {
  if (inRotate != 0) return;
  // Between half and full power: a RotatePower of 200 gives a torque from 100 to 200.
  const float torque = world().random().Range(RotatePower * 0.5f, RotatePower);
  needleRb->AddTorque(torque);
  inRotate = 1;
  // A spin under way takes no paid spin, and a prize of the last spin is not claimable now.
  SetSpinButtonInteractable(false);
  spinAgainOrClaimBtns->SetActive(false);
  onClickClaimBtn = nullptr;
  spinnerAudio->Play();
}

void LuckyWheel::Rotete() {
  GameManager& hub = GameManager::Instance();
  // The flag lives on GameManager, not here, so the free spin is not renewed with a new wheel
  // object.
  if (!hub.videoAdForSpinButton) {
    Spin();
    hub.videoAdForSpinButton = true;
    videoIconForSpinButton->SetActive(true);
    return;
  }
  if (inRotate != 0) return;  // no video is watched for a spin that could not happen
  platform::Ref<LuckyWheel> self(this);
  AdsFacade::ShowRewardedAdFor([self] { self->Spin(); });
}

void LuckyWheel::OnFrame() {
  const float dt = time().deltaTime();
  float speed = needleRb->angularVelocity();
  if (speed > 0.0f) {
    // The lower clamp makes the speed land exactly on 0, which the equality test below relies on.
    // At speed 3 with StopPower 300 and a 0.02 s frame, 3 - 6 becomes 0 rather than a backward
    // turn.
    speed = std::clamp(speed - StopPower * dt, 0.0f, kMaxNeedleSpeed);
    needleRb->SetAngularVelocity(speed);
    spinnerAudio->SetVolume(std::clamp(speed / kMaxNeedleSpeed, 0.0f, 1.0f));
  }
  // The inRotate test keeps a needle that was never spun from winning; t adds up the time at rest.
  if (speed == 0.0f && inRotate == 1) {
    t += dt;
    if (t >= 0.5f) {
      GetReward();
      spinnerAudio->Stop();
      inRotate = 0;
      t = 0.0f;
      SetSpinButtonInteractable(true);
    }
  }
}

// Brings the angle into (offset, offset + 360] and counts 45-degree stretches from there. With
// offset 6.5, an angle of 50 is 43.5 past the start, so stretch 0, sector 2. An angle of 3 becomes
// 363, which is 356.5 past the start, so stretch 7, sector 1. A stretch includes its upper edge:
// 51.5 is still sector 2.
int LuckyWheel::SectorAt(float angle, float offset) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0.0f) a += 360.0f;
  while (a <= offset) a += 360.0f;
  while (a > offset + 360.0f) a -= 360.0f;
  const float relative = a - offset;  // in (0, 360]
  // The clamp keeps float rounding at the edges from giving an index outside the table.
  const int stretch = std::clamp(static_cast<int>(std::ceil(relative / 45.0f)) - 1, 0, 7);
  return kSectors[static_cast<std::size_t>(stretch)].number;
}

LuckyWheel::Prize LuckyWheel::PrizeOf(int sector) {
  const Sector& s = SectorNumbered(sector);
  return {s.luckyLevel, s.value};
}

void LuckyWheel::GetReward() {
  const int sector = SectorAt(needleRb->rotation(), rotOffset);
  transform().SetRotation(platform::math::Euler(0.0f, 0.0f, SectorNumbered(sector).snap));
  Win(sector);
}

// Nothing is paid here. The value is captured in the stored action, and the button text tells
// which kind of prize waits.
void LuckyWheel::Win(int Score) {
  const Sector& s = SectorNumbered(Score);
  platform::Ref<LuckyWheel> self(this);
  const int value = s.value;
  if (s.luckyLevel) {
    onClickClaimBtn = [self, value] { self->PlayLevel(value); };
    claimBtnText->text = "PLAY";
  } else {
    onClickClaimBtn = [self, value] { self->GiveCoins(value); };
    claimBtnText->text = "CLAIM";
  }
  spinAgainOrClaimBtns->SetActive(true);
}

void LuckyWheel::OnClickClaim() {
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ShowInterstitialAd(true, AdPriority::GAM);
  // One payout per decided prize: the action goes and the buttons hide as it is claimed.
  std::function<void()> claim = std::exchange(onClickClaimBtn, nullptr);
  spinAgainOrClaimBtns->SetActive(false);
  // Empty when no prize is waiting; calling an empty std::function would throw.
  if (claim) claim();
}

// Credits the save directly, without the coin flight that CollectingCoin runs.
void LuckyWheel::GiveCoins(int amount) { CreditCoins(platform::Require(SaveData::Instance), amount); }

void LuckyWheel::PlayLevel(int levelNumber) {
  // Set before the spawn, so the flag is already true while SpawnLevel runs.
  GameManager::Instance().conditionalLevel = true;
  platform::Require(LevelSpawner::Instance).SpawnLevel(levelNumber);
}
