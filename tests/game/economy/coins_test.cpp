/*
 * Follows coins from a pickup on the track to the saved balance. A pickup touched by the ball
 * raises the level's count in `GameManager` and shows feedback on the play display; a key also
 * goes to the key bar. The saved balance grows separately, through a coin flight that credits
 * `SaveData::Instance` as its coins reach the counter icon. `CoinsTest` sets up all these parts
 * and starts from an empty save, and the payout and needle suites add parameters to it. Saved keys
 * have to be set before the first step, when the key bar reads them.
 */
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../support/economy_fixtures.hpp"
#include "game/economy/coin.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/device/files.hpp"
#include "game/state/gp_database.hpp"

namespace {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// The play display's pickup feedback and key bar, a ball, and the coin flight's rig.
class CoinsTest : public ::testing::Test {
 protected:
  CoinsTest() {
    // The save is shared by the whole program, so each test replaces it to keep an earlier test's
    // balance out of its sums.
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->coins = 0;
    SaveData::Instance->key = 0;
    platform::World::ConstructionScope scope(world);

    SceneObject& display = world.CreateObject("PlayDisplay");
    animation = &display.AddComponent<CoinAnimation>();
    for (int i = 0; i < 4; ++i) {
      SceneObject& pop = world.CreateObject("CoinPop" + std::to_string(i), &display.transform());
      // The pops start hidden, so a visible one shows which pool entry a pickup used.
      pop.SetActive(false);
      animation->coins.emplace_back(pop);
    }
    SceneObject& key_pop = world.CreateObject("KeyPop", &display.transform());
    key_pop.SetActive(false);
    animation->key = key_pop;

    keys = &display.AddComponent<KeyBar>();
    for (int i = 0; i < 3; ++i) keys->keyImage.emplace_back(world.CreateObject("KeyIcon" + std::to_string(i)));
    chest = &world.CreateObject("ChestRoom");
    chest->SetActive(false);
    keys->chestPanel = *chest;

    ball = &world.CreateObject("Ball");
    // The tag is what makes the ball count: the same overlap by an untagged body leaves a pickup
    // alone.
    ball->tag = "Player";
    // Without gravity the ball stays where a test puts it, so overlaps happen only by placement.
    ball->AddComponent<platform::Rigidbody>().SetUseGravity(false);
    ball->AddComponent<platform::SphereCollider>();

    // The flight: a coin template, a parent, the counter icon and its text.
    SceneObject& flight = world.CreateObject("CollectingCoin");
    collector = &flight.AddComponent<CollectingCoin>();
    // The template adds nothing to the copied object, since the tests look at the number of coins
    // and the credits and not at how a coin is drawn.
    collector->coinPrefab = std::make_shared<platform::Template>("FlyingCoin", [](SceneObject&) {});
    collector->coinParent = flight.transform();
    SceneObject& icon = world.CreateObject("CounterIcon");
    icon.transform().SetPosition({300, 900, 0});
    collector->endPosition = icon.transform();
    collector->_coinText = &icon.AddComponent<platform::Text>();
    collector->duration = 0.3f;
    // The number of coins in a burst, not the money paid. Tests of the split set their own value.
    collector->coinAmount = 20;
    collector->minX = -50;
    collector->maxX = 50;
    collector->minY = -50;
    collector->maxY = 50;
    spawn = &world.CreateObject("ScoreText");
    spawn->transform().SetPosition({300, 400, 0});
  }

  // Makes a coin or a key at `at`. The collider is a trigger, so the ball can be placed right
  // inside it without being pushed out.
  SceneObject& MakePickup(bool is_key, Vec3 at) {
    SceneObject& p = world.CreateObject(is_key ? "Key" : "Coin");
    p.tag = is_key ? "Untagged" : "Coin";
    p.transform().SetPosition(at);
    p.AddComponent<platform::SphereCollider>().SetIsTrigger(true);
    p.AddComponent<Coin>().isForKey = is_key;
    return p;
  }
  // Steps of 0.01 s are fine enough to see coins land one by one, as they arrive 0.05 s apart.
  void Run(float seconds) { world.StepFor(seconds, 0.01f); }
  int Coins() const { return SaveData::Instance->coins; }
  // Lists the visibility of the pops in pool order, so one comparison covers both the entry that
  // should show and those that should not.
  std::vector<bool> PopsShown() const {
    std::vector<bool> shown;
    for (const auto& pop : animation->coins) shown.push_back(pop->activeSelf());
    return shown;
  }

  // Declared before `world` and therefore destroyed after it, so the directory is there for as
  // long as the game runs.
  platform::TempDataDir data;  // the game saves as it plays
  platform::World world;
  CoinAnimation* animation = nullptr;
  KeyBar* keys = nullptr;
  SceneObject* chest = nullptr;
  SceneObject* ball = nullptr;
  CollectingCoin* collector = nullptr;
  SceneObject* spawn = nullptr;
};

TEST_F(CoinsTest, APickupTouchedByTheBallCountsOnceAndDeactivates) {
  SceneObject& coin = MakePickup(false, {0, 0, 5});
  Run(0.1f);
  EXPECT_TRUE(coin.activeSelf());  // not touched yet
  ball->transform().SetPosition({0, 0, 5});
  Run(0.1f);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(GameManager::Instance().coinCollected, 1);
  EXPECT_EQ(PopsShown(), (std::vector<bool>{false, true, false, false}));  // the pool starts at its second
  // The ball leaves and comes back so that a second entry into the same spot is tried; the count
  // must stay at 1.
  ball->transform().SetPosition({0, 0, 20});
  Run(0.1f);
  ball->transform().SetPosition({0, 0, 5});
  Run(0.1f);
  EXPECT_EQ(GameManager::Instance().coinCollected, 1);
  EXPECT_EQ(Coins(), 0);  // pickups credit the level's count, not the saved total
}

// The coin is off at once, so its sparks come from the one emitter, moved to where it lay; a
// key makes none, and the emitter's list is not grown again by later bursts.
TEST_F(CoinsTest, ACoinPickupBurstsWhereTheCoinLayAndAKeyDoesNot) {
  auto& sparks = world.CreateObject("CoinBurst").AddComponent<platform::ParticleSystem>();
  sparks.playOnAwake = false;
  sparks.startLifetime = 0.4f;
  animation->burst = sparks;
  SceneObject& coin = MakePickup(false, {3, 0, 5});
  MakePickup(true, {0, 0, -5});
  ball->transform().SetPosition({3, 0, 5});
  // Three steps: time for the contact to be seen, but too short for the sparks to fly more than
  // half a unit from the coin.
  Run(0.03f);
  ASSERT_FALSE(coin.activeSelf());
  ASSERT_EQ(sparks.particleCount(), animation->burstCount);
  for (const auto& p : sparks.particles()) EXPECT_LT(platform::math::Magnitude(p.position - Vec3(3, 0, 5)), 0.5f);
  // Remembers where the particle list keeps its elements; the same address after a later burst
  // means the list was not reallocated.
  const auto* storage = sparks.particles().data();

  ball->transform().SetPosition({0, 0, -5});
  // About 0.13 s after the coin, its sparks with their 0.4 s of life are still up, so an unchanged
  // count means the key added none.
  Run(0.1f);
  EXPECT_EQ(sparks.particleCount(), animation->burstCount);  // the key added none
  Run(0.5f);
  EXPECT_EQ(sparks.particleCount(), 0);  // short-lived
  MakePickup(false, {0, 0, 9});
  ball->transform().SetPosition({0, 0, 9});
  Run(0.03f);
  EXPECT_EQ(sparks.particleCount(), animation->burstCount);
  EXPECT_EQ(sparks.particles().data(), storage);
}

TEST_F(CoinsTest, AnUntaggedColliderLeavesAPickupInPlace) {
  SceneObject& coin = MakePickup(false, {0, 0, 5});
  SceneObject& stranger = world.CreateObject("Box");
  // The box has a body and a collider just like the ball, so the missing tag is the difference
  // under test.
  stranger.AddComponent<platform::Rigidbody>().SetUseGravity(false);
  stranger.AddComponent<platform::BoxCollider>();
  stranger.transform().SetPosition({0, 0, 5});
  Run(0.1f);
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_EQ(GameManager::Instance().coinCollected, 0);
}

TEST_F(CoinsTest, AKeyPickupCountsAsACoinAndReachesTheKeyBarUpToThree) {
  SaveData::Instance->key = 2;
  Run(0.02f);  // the key bar loads the saved count at its first frame
  int seen = 0;
  keys->onKeyUpdate.Add([&] { ++seen; });
  for (int i = 0; i < 2; ++i) {
    // The keys lie at z 5 and z 15, far enough apart for the ball to touch one at a time.
    MakePickup(true, {0, 0, 5.0f + 10.0f * static_cast<float>(i)});
    ball->transform().SetPosition({0, 0, 5.0f + 10.0f * static_cast<float>(i)});
    Run(0.1f);
  }
  // Starting from 2, the first key fills the bar and the second is over the limit. The second
  // still counts as a coin and still raises `onKeyUpdate`, hence 2 for both counters below.
  EXPECT_EQ(SaveData::Instance->key, 3);
  EXPECT_EQ(GameManager::Instance().coinCollected, 2);
  EXPECT_EQ(seen, 2);
  for (const auto& icon : keys->keyImage) EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(animation->key->activeSelf());
  EXPECT_TRUE(keys->CheckForChestPanel());
  EXPECT_TRUE(chest->activeSelf());
}

TEST_F(CoinsTest, KeyBarBoundsItsCountAndTheChestPanelFollowsIt) {
  Run(0.02f);
  // Taking a key from an empty bar leaves 0 and does not go negative.
  keys->SubtractKey();
  EXPECT_EQ(SaveData::Instance->key, 0);
  keys->AddKey();
  keys->AddKey();
  EXPECT_FALSE(keys->CheckForChestPanel());
  EXPECT_FALSE(chest->activeSelf());
  // Two keys light icons 0 and 1; the third stays dark and the chest panel stays shut.
  EXPECT_TRUE(keys->keyImage[1]->activeSelf());
  EXPECT_FALSE(keys->keyImage[2]->activeSelf());
  // A level spawn reloads the mirror from the save.
  SaveData::Instance->key = 3;
  GameManager::Instance().RefreshStart.Invoke();
  keys->AddKey();
  EXPECT_EQ(SaveData::Instance->key, 3);
}

TEST_F(CoinsTest, TheFeedbackPoolIsWalkedInACycleAndAnEmptyPoolIsSkipped) {
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    // Hiding all pops first makes the one visible afterwards the pop that this call chose.
    for (auto& pop : animation->coins) pop->SetActive(false);
    animation->AnimateCoin();
    for (int j = 0; j < 4; ++j)
      if (animation->coins[static_cast<std::size_t>(j)]->activeSelf()) shown.push_back(j);
  }
  // The index moves on before it is used, so the walk starts at 1, and after 3 it wraps to 0.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1}));
  animation->coins.clear();
  animation->AnimateCoin();  // no pool, no feedback, no crash
}

TEST_F(CoinsTest, APopRisesFallsAndHides) {
  SceneObject& pop = world.CreateObject("Pop");
  pop.SetActive(false);
  SceneObject& up = world.CreateObject("Up");
  up.transform().SetPosition({0, 10, 0});
  SceneObject& down = world.CreateObject("Down");
  down.transform().SetPosition({0, 4, 0});
  auto& tween = pop.AddComponent<CoinTween>();
  tween.upPointreference = up.transform();
  tween.downPointReference = down.transform();
  // The pop is activated after its two points are set, because activation is what starts the
  // movement.
  pop.SetActive(true);
  float highest = 0.0f;
  // The rise is over within these 0.52 s. The height is sampled at each step, since the peak may
  // already have passed when the loop ends.
  for (int i = 0; i < 52; ++i) {
    world.Step(0.01f);
    highest = std::max(highest, pop.transform().position().y);
  }
  EXPECT_NEAR(highest, 10.0f, 1e-4f);
  // A second 0.52 s covers the fall to 4, after which the pop switches itself off.
  Run(0.52f);
  EXPECT_FALSE(pop.activeSelf());
  EXPECT_NEAR(pop.transform().position().y, 4.0f, 1e-4f);
}

TEST_F(CoinsTest, TheCounterShowsTheSavedCoinsByTheNextFrame) {
  SceneObject& counter = world.CreateObject("Counter");
  auto& bar = counter.AddComponent<CoinBar>();
  bar.coinText = &counter.AddComponent<platform::Text>();
  SaveData::Instance->coins = 1234;
  Run(0.02f);
  EXPECT_EQ(bar.coinText->text, "1234");
}

// Whatever the amount and the burst size, a payout credits exactly its amount.
struct PayoutCase {
  // `amount` is the money paid and `coinAmount` the number of coins that carry it; the two need
  // not divide evenly.
  int amount;
  int coinAmount;
  friend void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.amount << " in bursts of " << c.coinAmount; }
};
class PayoutTest : public CoinsTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(PayoutTest, CreditsExactlyTheAmountAsTheCoinsArrive) {
  collector->coinAmount = GetParam().coinAmount;
  SaveData::Instance->coins = 10;
  collector->AnimateCoins(GetParam().amount, spawn->transform());
  EXPECT_EQ(Coins(), 10);  // nothing before the burst has jiggled
  // Records each change of the balance, which tells a payout credited coin by coin from one
  // credited in a single jump.
  std::vector<int> steps;
  int last = Coins();
  // Five seconds in all, long enough for the last coin of the largest burst to land.
  for (int i = 0; i < 500; ++i) {
    world.Step(0.01f);
    if (Coins() != last) steps.push_back(Coins() - last);
    last = Coins();
  }
  EXPECT_EQ(Coins(), 10 + GetParam().amount);
  EXPECT_TRUE(collector->coins.empty());
  EXPECT_EQ(collector->_coinText->text, std::to_string(10 + GetParam().amount));
  // With fewer units than coins, such as 7 carried by 20, a coin's even share is below one, so the
  // number of credits is checked only for larger payouts.
  if (GetParam().amount >= GetParam().coinAmount) {
    EXPECT_GT(steps.size(), 1u) << "credited as the coins arrive";
  }
}

// 150 over 20 coins is 7.5 each and 95 over 10 is 9.5: crediting the whole part alone would pay
// 140 and 90. 100 over 10 divides evenly, and 7 over 20 has a whole part of 0.
INSTANTIATE_TEST_SUITE_P(Amounts, PayoutTest,
                         ::testing::Values(PayoutCase{150, 20}, PayoutCase{7, 20}, PayoutCase{100, 10},
                                           PayoutCase{95, 10}),
                         [](const auto& param_info) {
                           // Test names may hold only letters, digits and underscores, so the two
                           // numbers are joined with words.
                           return std::to_string(param_info.param.amount) + "_in_" + std::to_string(param_info.param.coinAmount);
                         });

// A record at the largest int plays a level: the payout stops there instead of wrapping.
TEST_F(CoinsTest, APayoutOnAFullBalanceStopsAtTheLargestInt) {
  collector->coinAmount = 10;
  // There is room for 100, while 868 over 10 coins is about 87 each, so the limit is reached in
  // the middle of the burst and the later coins must leave it there.
  SaveData::Instance->coins = std::numeric_limits<int>::max() - 100;
  collector->AnimateCoins(868, spawn->transform());
  Run(5.0f);
  EXPECT_EQ(Coins(), std::numeric_limits<int>::max());
  EXPECT_EQ(collector->_coinText->text, std::to_string(std::numeric_limits<int>::max()));
}

// A crash after a level's payout must not take its coins: the payout is on disk once its last
// coin lands, with one save, not one per coin.
TEST_F(CoinsTest, APayoutIsOnDiskOnceItsLastCoinLands) {
  collector->coinAmount = 10;
  collector->AnimateCoins(150, spawn->transform());
  Run(1.5f);
  ASSERT_FALSE(collector->coins.empty()) << "some coins are still in the air";
  // No save has been written while coins are flying, which rules out one save per coin.
  EXPECT_FALSE(platform::Files::Exists(GPDataBase::GetSavePath()));
  Run(5.0f);
  ASSERT_TRUE(collector->coins.empty());
  SaveData on_disk;
  // A missing file is read as an empty object, so the test then fails on the balance below instead
  // of on an absent value.
  GPDataBase::FromJson(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or("{}"), on_disk);
  EXPECT_EQ(on_disk.coins, 150);
}

TEST_F(CoinsTest, AZeroPayoutStillFliesAFullBurstAndCreditsNothing) {
  collector->coinAmount = 5;
  collector->AnimateCoins(0, spawn->transform());
  Run(0.1f);
  // With nothing to pay, the burst still has its full five coins.
  EXPECT_EQ(collector->coins.size(), 5u);
  Run(3.0f);
  EXPECT_TRUE(collector->coins.empty());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(CoinsTest, OverlappingPayoutsCreditTheirSum) {
  collector->coinAmount = 10;
  collector->AnimateCoins(100, spawn->transform());
  Run(1.2f);  // the first payout's coins are in the air or still jiggling
  const int credited_before = Coins();
  // The first payout must still be unfinished here, or the second call would not overlap it.
  EXPECT_LT(credited_before, 100);
  collector->AnimateCoins(35, spawn->transform());
  Run(0.001f);
  EXPECT_EQ(collector->coins.size(), 1u);  // the first burst is swept, the second has begun
  Run(5.0f);
  // 100 + 35: what the swept coins had not yet credited is paid all the same.
  EXPECT_EQ(Coins(), 135);
}

TEST_F(CoinsTest, ABurstSizeBelowOneCreditsAtOnceWithAnError) {
  platform::LogCapture log;
  // No coins means nothing to carry the money and a zero to divide by, so the amount has to be
  // credited without a flight.
  collector->coinAmount = 0;
  collector->AnimateCoins(42, spawn->transform());
  // Checked before any step of the world, so the credit happened inside the call.
  EXPECT_EQ(Coins(), 42);
  EXPECT_TRUE(collector->coins.empty());
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "coinAmount is 0"), 1);
}

// Coins arrive 0.05 s apart and a punch lasts 0.1 s: an arrival during a punch starts none, so
// the icon is never away from its rest scale without the one running reaction that moves it,
// the punches never stack, and the icon comes back to rest.
TEST_F(CoinsTest, TheCounterIconRunsOneReactionAtATime) {
  collector->coinAmount = 10;
  collector->duration = 0.3f;
  collector->AnimateCoins(100, spawn->transform());
  int punches = 0;
  int unowned = 0;  // steps with the icon moved and no reaction running
  bool was_running = false;
  platform::Vec3 max_scale{1.0f};
  // Ten coins 0.05 s apart arrive over about 0.45 s, so the 4 s watched here also cover the icon's
  // return to rest.
  for (int i = 0; i < 400; ++i) {
    world.Step(0.01f);
    const platform::Vec3 scale = collector->endPosition->localScale();
    max_scale = glm::max(max_scale, scale);
    const bool running = collector->coinReactionTween.IsRunning();
    // Counts a punch on the step where the reaction goes from idle to running, so one that lasts
    // several steps counts once.
    if (running && !was_running) ++punches;
    was_running = running;
    if (std::abs(scale.x - 1.0f) > 1e-4f && !running) ++unowned;
  }
  EXPECT_GE(punches, 1);
  EXPECT_EQ(unowned, 0);
  // Two stacked punches would reach 1 + 0.5 + 0.5 = 2.
  EXPECT_LE(max_scale.x, 1.5f + 1e-3f);  // one punch of 0.5, never two stacked
  EXPECT_EQ(collector->endPosition->localScale(), platform::Vec3(1.0f));
  EXPECT_EQ(Coins(), 100);
}

struct NeedleCase {
  // `x` is the needle's local position, the coordinate in which the stretches are given.
  float x;
  int multiplier;
  friend void PrintTo(const NeedleCase& c, std::ostream* os) { *os << "needle at " << c.x; }
};
class NeedleTest : public CoinsTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleTest, TheStretchUnderTheNeedleSetsTheMultiplier) {
  SceneObject& panel = world.CreateObject("Meter");
  SceneObject& needle = world.CreateObject("Needle", &panel.transform());
  auto& meter = panel.AddComponent<CoinDoubleMeter>();
  meter.needle = needle.transform();
  meter.coinMulipliedText = &panel.AddComponent<platform::Text>();
  // The stretches overlap between -10 and 0. At -5 both hold the needle and the later entry wins
  // with 3; at exactly -10 the second does not yet hold it, so the multiplier is 2.
  meter.linearScoreMultipliers = {{{-100.0f, 0.0f}, 2}, {{-10.0f, 10.0f}, 3}};
  GameManager::Instance().coinCollected = 7;
  panel.SetActive(false);
  // Switching the panel off and on makes the meter read the level's count again: 7 coins at 10
  // points each are 70. The count must therefore be set before this.
  panel.SetActive(true);
  EXPECT_EQ(meter.score, 70);
  needle.transform().SetLocalPosition({GetParam().x, 0, 0});
  Run(0.02f);
  EXPECT_EQ(GameManager::Instance().scoreMultiplier, GetParam().multiplier);
  // The text shows the multiplied score, for example 70 x 3 = 210 with the needle at 0.
  EXPECT_EQ(meter.coinMulipliedText->text, std::to_string(70 * GetParam().multiplier));
}

INSTANTIATE_TEST_SUITE_P(Stretches, NeedleTest,
                         ::testing::Values(NeedleCase{-5.0f, 3}, NeedleCase{0.0f, 3}, NeedleCase{-10.0f, 2},
                                           NeedleCase{-50.0f, 2}, NeedleCase{9.0f, 3}),
                         [](const auto& param_info) {
                           std::string name = "x" + std::to_string(static_cast<int>(param_info.param.x));
                           // A minus sign is not allowed in a test name, so -5 becomes "xm5",
                           // which also keeps it apart from a positive 5.
                           for (char& c : name)
                             if (c == '-') c = 'm';
                           return name;
                         });

TEST_F(CoinsTest, ANeedleInAGapKeepsTheLastStretchsMultiplier) {
  SceneObject& needle = world.CreateObject("Needle");
  auto& meter = needle.AddComponent<CoinDoubleMeter>();
  meter.needle = needle.transform();
  meter.coinMulipliedText = &needle.AddComponent<platform::Text>();
  meter.linearScoreMultipliers = {{{-100.0f, -20.0f}, 2}, {{20.0f, 100.0f}, 5}};
  // The needle first rests in the second stretch, so the 5 expected at the end cannot come from
  // falling back to the first entry.
  needle.transform().SetLocalPosition({50, 0, 0});
  Run(0.02f);
  // 0 lies between -20 and 20, where no stretch holds the needle, so the multiplier is left as it
  // was.
  needle.transform().SetLocalPosition({0, 0, 0});
  Run(0.02f);
  EXPECT_EQ(GameManager::Instance().scoreMultiplier, 5);
}

// A flight that cannot run (no coin to copy, nowhere to put it, no counter to fly to) ends
// with an error, and the player is paid the whole amount at once.
TEST_F(CoinsTest, AFlightMissingAPartCreditsAtOnceWithAnError) {
  struct Case {
    const char* part;
    // Takes away one part. The lambdas below capture nothing, so they convert to this plain
    // function pointer.
    void (*remove)(CollectingCoin&);
  };
  const Case cases[] = {
      {"coinPrefab", [](CollectingCoin& c) { c.coinPrefab = nullptr; }},
      {"coinParent", [](CollectingCoin& c) { c.coinParent = Ref<platform::Transform>(); }},
      {"endPosition", [](CollectingCoin& c) { c.endPosition = Ref<platform::Transform>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    // A new capture for each part keeps the count of 1 from including an earlier part's error.
    platform::LogCapture log;
    // Each part is removed from a newly made flight, so one missing part is tested at a time.
    CollectingCoin& flight = game_testing::MakeCoinFlight(world);
    c.remove(flight);
    SaveData::Instance->coins = 0;
    flight.AnimateCoins(50, spawn->transform());
    EXPECT_EQ(Coins(), 50);
    Run(3.0f);
    // Still 50 after 3 s: the money paid at once is not paid again by a flight that starts later.
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(flight.coins.empty());
    EXPECT_EQ(log.Count(platform::LogLevel::Error, std::string(c.part) + " is not assigned"), 1);
  }
}

}  // namespace
