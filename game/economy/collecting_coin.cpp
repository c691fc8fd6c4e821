/*
 * Pays coins out as a visible burst that ends in the saved total. AnimateCoins splits the sum into
 * per-coin shares and starts CollectCoinsOf, which pays off coins still in the air, spawns the new
 * burst, waits for its jiggle and lets MoveCoinsOf send the coins off. Each MoveCoinOf then flies
 * one coin, takes its share through Release and credits it with SetCoin. Payouts may overlap: they
 * share coins and flights_, so both lists must change together between suspension points.
 * CoinDoubleMeter, at the end, turns a needle position into a score multiplier.
 */
#include "game/economy/collecting_coin.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "game/state/game_manager.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/graphic.hpp"

using platform::Ref;
using platform::SceneObject;
using platform::Task;

Ref<CollectingCoin> CollectingCoin::Instance;

void CollectingCoin::OnCreated() {
  if (!Instance) Instance = this;
}

void CollectingCoin::AnimateCoins(int coins_, platform::Transform& spawnPoint) {
  // Tested before the division below, which a coinAmount of zero would break; the whole sum is
  // credited directly instead.
  if (coinAmount < 1) {
    platform::Log::Error("CollectingCoin: coinAmount is " + std::to_string(coinAmount) + "; " +
                         std::to_string(coins_) + " coins credited without a flight");
    SetCoin(coins_);
    return;
  }
  // Without a coin to copy, a place for it or a counter to fly to, the flight cannot run; the
  // player is paid all the same.
  const char* missing = !coinPrefab ? "coinPrefab" : !coinParent ? "coinParent" : !endPosition ? "endPosition" : nullptr;
  if (missing != nullptr) {
    platform::Log::Error(std::string("CollectingCoin: ") + missing + " is not assigned; " + std::to_string(coins_) +
                         " coins credited without a flight");
    SetCoin(coins_);
    return;
  }
  // Integer division: 100 coins over 8 flying coins give a share of 12 and a remainder of 4. With
  // fewer coins than flights, say 3 over 8, the share is 0 and the last credited coin carries all
  // 3.
  coinsToAdd = coins_ / coinAmount;
  spawnLocation = spawnPoint;
  auto payout = std::make_shared<Payout>();
  payout->share = coinsToAdd;
  payout->remainder = coins_ - coinsToAdd * coinAmount;
  // Set to the full number before a coin exists, so a sweep in mid-burst cannot take an early coin
  // for the payout's last.
  payout->uncredited = coinAmount;
  next_payout_ = std::move(payout);
  platform::Forget(world(), CollectCoins());
}

// The exchange empties next_payout_, so one AnimateCoins call feeds one burst and a repeated call
// gets null. The static coroutines take self by value because parameters are kept in the coroutine
// frame across suspensions.
Task<> CollectingCoin::CollectCoins() {
  return CollectCoinsOf(Ref<CollectingCoin>(this), std::exchange(next_payout_, nullptr));
}

Task<> CollectingCoin::MoveCoinsTask() { return MoveCoinsOf(Ref<CollectingCoin>(this)); }

Task<> CollectingCoin::MoveCoinTask(Ref<SceneObject> coinInstance) {
  return MoveCoinOf(Ref<CollectingCoin>(this), std::move(coinInstance));
}

Task<> CollectingCoin::ReactToCollectionCoin() { return ReactOf(Ref<CollectingCoin>(this)); }

void CollectingCoin::SetCoin(int value) {
  SaveData& save = platform::Require(SaveData::Instance);
  CreditCoins(save, value);
  coin = save.coins;
  if (_coinText) _coinText->text = std::to_string(coin);
  // The last coin in the air credits the rest of the payout (a level's completion, a daily
  // reward): saved now, a crash can no longer take it.
  if (value != 0 && coins.empty()) GPDataBase::SaveProgress();
}

// The remainder goes to whichever coin is credited last, in any order: 10 coins over 3 flights pay
// 3, 3 and 4.
int CollectingCoin::TakeShare(Payout& payout) {
  --payout.uncredited;
  return payout.uncredited == 0 ? payout.share + payout.remainder : payout.share;
}

// Finds the coin by address and erases the same index from both lists, which keeps them parallel.
// The share is read first, since the erased Flight may hold the last reference to its payout.
bool CollectingCoin::Release(const SceneObject* coinInstance, int& share) {
  for (std::size_t i = 0; i < coins.size(); ++i) {
    if (coins[i].get() != coinInstance) continue;
    share = TakeShare(*flights_[i].payout);
    coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
    flights_.erase(flights_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

Task<> CollectingCoin::CollectCoinsOf(Ref<CollectingCoin> self, std::shared_ptr<Payout> payout) {
  if (!payout) co_return;  // CollectCoins called again without a new AnimateCoins
  platform::World& world = self->world();
  // Adds nothing, but brings the counter up to date before the first arrival; a zero value also
  // skips the save.
  self->SetCoin(0);

  // Coins of an earlier payout still in the air: their shares are paid now, before they go.
  int swept = 0;
  // An earlier burst that is still spawning goes on after this sweep; its later coins keep their
  // own payout and are credited as usual.
  for (std::size_t i = 0; i < self->coins.size(); ++i) {
    swept += TakeShare(*self->flights_[i].payout);
    world.Destroy(self->coins[i].get());
  }
  self->coins.clear();
  self->flights_.clear();
  // Runs after the lists are cleared, so SetCoin finds no coin in the air and saves the swept sum.
  if (swept != 0) self->SetCoin(swept);

  std::vector<platform::Tween> punches;
  for (int i = 0; i < self->coinAmount; ++i) {
    SceneObject& made = world.Instantiate(*self->coinPrefab, *self->coinParent);
    const float dx = world.random().Range(self->minX, self->maxX);
    const float dy = world.random().Range(self->minY, self->maxY);
    // Read for each coin, so the rest of an older burst appears at the newest spawn point.
    const platform::Vec3 at = self->spawnLocation->position();
    made.transform().SetPosition({at.x + dx, at.y + dy, 0.0f});
    punches.push_back(platform::tween::PunchPosition(made.transform(), {0.0f, 30.0f, 0.0f},
                                                     world.random().Range(0.0f, 1.0f), 10, 1.0f)
                          .SetEase(platform::Ease::InOutElastic));
    self->coins.emplace_back(made);
    // Added with no suspension after the coin itself, so other coroutines see lists of equal
    // length.
    self->flights_.push_back(Flight{payout, false});
    co_await platform::Delay(0.01f);
  }
  // The punch and the flight both drive the position, so this burst waits for its punches before
  // it sends coins.
  co_await platform::WhenAll(std::move(punches));
  co_await MoveCoinsOf(self);

  GameManager& hub = GameManager::Instance();
  // Raised once the last coin has been sent, not when it lands.
  if (!hub.CoinUpdate.empty()) hub.CoinUpdate.Invoke(self->coinsToAdd);
}

Task<> CollectingCoin::MoveCoinsOf(Ref<CollectingCoin> self) {
  platform::World& world = self->world();
  // Walks a copy, newest coin first, because arrivals and sweeps change the live list during the
  // delays. The index is looked up again on each pass for the same reason.
  const std::vector<Ref<SceneObject>> burst = self->coins;
  for (auto it = burst.rbegin(); it != burst.rend(); ++it) {
    // A coin already flying (an overlapping payout started it) or gone is not sent again.
    auto& list = self->coins;
    const auto found = std::find(list.begin(), list.end(), *it);
    if (found == list.end() || !*it) continue;
    Flight& flight = self->flights_[static_cast<std::size_t>(found - list.begin())];
    if (flight.started) continue;
    flight.started = true;
    platform::Forget(world, MoveCoinOf(self, *it));
    co_await platform::Delay(0.05f);
  }
}

Task<> CollectingCoin::MoveCoinOf(Ref<CollectingCoin> self, Ref<SceneObject> coin) {
  co_await platform::tween::Move(coin->transform(), self->endPosition->position(), self->duration)
      .SetEase(platform::Ease::InBack);
  int share = 0;
  if (!coin || coin->IsDestroyRequested()) co_return;  // swept away by a newer payout, already paid
  if (platform::AudioSource* sound = self->audio.get()) sound->Play();  // a missing sound costs no coins
  // The coin leaves the list before the reaction is awaited, so a payout starting meanwhile cannot
  // sweep it and pay its share twice.
  if (!self->Release(coin.get(), share)) co_return;
  self->world().Destroy(*coin);
  co_await ReactOf(self);
  self->SetCoin(share);
}

Task<> CollectingCoin::ReactOf(Ref<CollectingCoin> self) {
  // A coin that lands during a running punch starts no second one and goes straight on to its
  // credit.
  if (self->coinReactionTween.IsRunning()) co_return;
  platform::Tween punch =
      platform::tween::PunchScale(*self->endPosition, {0.5f, 0.5f, 0.5f}, 0.1f, 10, 1.0f)
          .SetEase(platform::Ease::InOutElastic);
  self->coinReactionTween = punch;
  co_await punch;
  self->coinReactionTween = platform::Tween();
}

void CoinDoubleMeter::OnEnabled() { score = GameManager::Instance().coinCollected * 10; }

void CoinDoubleMeter::OnFrame() {
  xPos = needle->localPosition().x;
  for (const LinearScoreMultiplier& stretch : linearScoreMultipliers) {
    // Both bounds are exclusive: a needle exactly on one keeps the previous text and multiplier
    // unless another stretch covers it. With a score of 120, a stretch of 3 shows 360.
    if (stretch.rangeValue.x < xPos && xPos < stretch.rangeValue.y) {
      coinMulipliedText->text = std::to_string(score * stretch.scoreMultiplier);
      GameManager::Instance().scoreMultiplier = stretch.scoreMultiplier;
    }
  }
}
