/*
 * Steps a small physics scene to test the pin-ball stage from its opening to the next level. Build
 * makes the scene with the stage switched off, so a test can still change tags, bars and saved
 * values before Open switches it on and runs its first frame. FallBall then sends the ball past
 * the pin into the cup, the two choice buttons appear, and one of them starts the payout and the
 * close behind the fade. Results are read back through the shared SaveData and GameManager
 * instances, the fake ads and the level spawner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/economy_fixtures.hpp"
#include "../support/fake_ads.hpp"
#include "../support/fixtures.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/math/random.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Only the trigger "Anim", with nothing to consume it, so a hit stays readable.
std::shared_ptr<const platform::AnimatorController> PinHitController() {
  // Built on the first call and shared by later ones. The controller is const, so one test's
  // animator cannot alter it for the next.
  static std::shared_ptr<const platform::AnimatorController> made =
      platform::AnimatorController::Make("Pin", [](platform::AnimatorController& ac) {
        ac.AddTrigger("Anim");
        ac.AddLayer("Base").states.push_back(platform::AnimatorState{"Idle", nullptr, 1.0f, {}, {}, {}});
      });
  return made;
}

// Holds the ball 3 m up, where it hangs.
std::shared_ptr<const platform::AnimatorController> HangController() {
  static std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("Hang", [](platform::AnimationClip& c) {
      c.loop = true;
      // Each curve has equal keys at 0 s and 1 s, so the loop has no jump. The values x 0 and y 3
      // repeat the local position Build gives the ball, so change them together.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionX), {{0.0f, 0.0f}, {1.0f, 0.0f}});
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionY), {{0.0f, 3.0f}, {1.0f, 3.0f}});
    });
    return platform::AnimatorController::Make("Ball", [clip](platform::AnimatorController& ac) {
      platform::AnimatorState hang;
      hang.name = "Hang";
      hang.clip = clip;
      ac.AddLayer("Base").states.push_back(hang);
    });
  }();
  return made;
}

// A one-pin stage on the level rig: the ball hangs 1.5 m above a pin a little to its right, and
// a cup worth 50 coins lies under both. With the fader, a coin flight of 20 coins and an ad facade.
class PinBallTest : public ::testing::Test {
 protected:
  // Call it once, before Open. With with_ads false the ads pointer stays null, so a test built
  // that way must not reach through it.
  void Build(bool with_ads = true) {
    platform::World::ConstructionScope scope(world);
    SceneObject& fade = world.CreateObject("Fader");
    fader = &fade.AddComponent<ScreenFader>();
    fader->_image = &world.CreateObject("Cover", &fade.transform()).AddComponent<platform::Image>();
    game_testing::MakeCoinFlight(world, 20);
    if (with_ads) ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();

    root = &world.CreateObject("PinBallStage");
    // Switched off before the stage component is added, so the stage's first frame waits for Open.
    root->SetActive(false);
    root->transform().SetPosition(Vec3(0.0f, 500.0f, 0.0f));
    stage = &root->AddComponent<PinBall>();
    auto button = [&](const char* name, bool shown) {
      SceneObject& o = world.CreateObject(name, &root->transform());
      o.SetActive(shown);
      return platform::Ref<SceneObject>(o);
    };
    // The buttons start as Waiting expects them: the drop button shown, the two choices hidden.
    stage->fallingBtn = button("Drop", true);
    stage->multiplyCoinBtn = button("Multiply", false);
    stage->noThanksBtn = button("NoThanks", false);

    ball = &world.CreateObject("Ball", &root->transform());
    ball->tag = "Player";
    ball->transform().SetLocalPosition(Vec3(0.0f, 3.0f, 0.0f));
    body = &ball->AddComponent<platform::Rigidbody>();
    // A kinematic body does not fall, so the ball stays up until the drop. The frozen z then keeps
    // it in the plane of the pin and the cup.
    body->SetIsKinematic(true);
    body->SetConstraints(platform::RigidbodyConstraints::FreezePositionZ);
    ball->AddComponent<platform::SphereCollider>().SetRadius(0.15f);
    ball->AddComponent<platform::Animator>().SetController(HangController());
    sound = &ball->AddComponent<platform::AudioSource>();
    sound->SetClip(platform::AudioClip::Make("hit", 0.3f));
    auto& falling = ball->AddComponent<PachinkoBall>();
    falling.rb = *body;
    falling.audioSource = *sound;
    stage->ballRb = *body;

    pin = &world.CreateObject("Pin", &root->transform());
    pin->tag = "Coin";
    // The sideways offset of 0.1 is less than the two radii together, 0.15 + 0.1 = 0.25, so a
    // straight fall cannot miss the pin. The ball is pushed off to the left.
    pin->transform().SetLocalPosition(Vec3(0.1f, 1.5f, 0.0f));
    auto& peg = pin->AddComponent<platform::CapsuleCollider>();
    peg.SetDirection(2);
    peg.SetRadius(0.1f);
    pinAnimator = &pin->AddComponent<platform::Animator>();
    pinAnimator->SetController(PinHitController());
    element = &pin->AddComponent<PachinkoElement>();
    element->animator = *pinAnimator;
    leftBar = &world.CreateObject("LeftBar", &root->transform()).AddComponent<platform::Image>();
    rightBar = &world.CreateObject("RightBar", &root->transform()).AddComponent<platform::Image>();

    SceneObject& floor = world.CreateObject("Floor", &root->transform());
    // The floor's top lies at -2 + 0.5 = -1.5, just where the cup's volume (-1.5 to -0.5) begins.
    // Both reach 3 m to either side, so a ball deflected by the pin still lands.
    floor.transform().SetLocalPosition(Vec3(0.0f, -2.0f, 0.0f));
    floor.AddComponent<platform::BoxCollider>().SetSize(Vec3(6.0f, 1.0f, 1.0f));
    SceneObject& cup = world.CreateObject("Cup", &root->transform());
    cup.transform().SetLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
    auto& volume = cup.AddComponent<platform::BoxCollider>();
    // A trigger reports the ball without stopping it; a solid box would bounce it off.
    volume.SetIsTrigger(true);
    volume.SetSize(Vec3(6.0f, 1.0f, 1.0f));
    target = &cup.AddComponent<TargetScript>();
    target->pinBall = *stage;
    // The landing hands these two values to the stage, where they show up as coinToGive and
    // spawnPointForCoin.
    target->coinGift = 50;
    target->posTransform = world.CreateObject("CoinPoint").transform();
  }

  void Open() {
    root->SetActive(true);
    world.Step(0.02f);  // the stage's first frame
  }
  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  // Steps until `done` holds or `seconds` have passed; true when it held.
  template <class F>
  bool RunUntil(float seconds, F done) {
    // The condition is tested before each step, so a state that already holds costs no step; the
    // check after the loop covers what the last step brought about.
    for (float t = 0.0f; t < seconds; t += 0.02f) {
      if (done()) return true;
      world.Step(0.02f);
    }
    return done();
  }
  bool InChoice() const { return stage->multiplyCoinBtn->activeSelf() && stage->noThanksBtn->activeSelf(); }
  // Drops the ball and waits for it to land in the cup.
  void DropIntoCup() {
    stage->FallBall();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return InChoice(); }));
  }
  // The whole resting state except the collider, which returns about a second later and is checked
  // through ColliderOn.
  bool Waiting() const {
    return ball->activeSelf() && stage->fallingBtn->activeSelf() && body->isKinematic() &&
           ball->GetComponent<platform::Animator>()->enabled() && !stage->multiplyCoinBtn->activeSelf() &&
           !stage->noThanksBtn->activeSelf();
  }
  bool ColliderOn() const { return ball->GetComponent<platform::Collider>()->enabled(); }
  int Level() const { return SaveData::Instance->lastSelectedLevel; }

  platform::World world;
  // Thirty levels, starting at index 4, so the first opening moves the index to 5. It must stay
  // below world, since members are built in the order of declaration.
  game_testing::LevelRig rig{world, 30, 4};
  // Borrowed pointers into objects the world holds, null until Build sets them.
  ScreenFader* fader = nullptr;
  game_testing::FakeAds* ads = nullptr;
  SceneObject* root = nullptr;
  PinBall* stage = nullptr;
  SceneObject* ball = nullptr;
  platform::Rigidbody* body = nullptr;
  platform::AudioSource* sound = nullptr;
  SceneObject* pin = nullptr;
  platform::Animator* pinAnimator = nullptr;
  PachinkoElement* element = nullptr;
  platform::Image* leftBar = nullptr;
  platform::Image* rightBar = nullptr;
  TargetScript* target = nullptr;
};

// The index saved before the opening, whether a lucky level came just before, and the seed, which
// matters only when the index runs past the last level.
struct OpeningCase {
  const char* name;
  int saved;
  bool lucky;
  std::uint64_t seed;
};

class PinBallOpeningTest : public PinBallTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PinBallOpeningTest, AdvancesTheLevelIndexByTheLevelRule) {
  const OpeningCase& c = GetParam();
  Build();
  Run(0.1f);
  // Set just before Open with no step in between, so nothing but the opening can act on these
  // values.
  SaveData::Instance->lastSelectedLevel = c.saved;
  GameManager::Instance().conditionalLevel = c.lucky;
  world.random().Seed(c.seed);
  // A twin generator with the same seed foretells the draw. It matches only while the stage's draw
  // is the first one taken from the world's generator after seeding.
  platform::Random same(c.seed);
  // After a lucky level the index stays (7 stays 7). Otherwise 4 gives 5 and 28 gives 29, but 29 +
  // 1 is not below 30, so a random level is drawn.
  const int expected = c.lucky ? c.saved : c.saved + 1 < 30 ? c.saved + 1 : same.Range(0, 30);
  Open();
  EXPECT_EQ(Level(), expected);
  // The flag holds for one opening only and is cleared whichever way the index went.
  EXPECT_FALSE(GameManager::Instance().conditionalLevel);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Openings, PinBallOpeningTest,
                         ::testing::Values(OpeningCase{"OneOn", 4, false, 1}, OpeningCase{"ToTheLast", 28, false, 1},
                                           OpeningCase{"AfterALuckyLevel", 7, true, 1},
                                           OpeningCase{"FromTheLastSeedA", 29, false, 11},
                                           OpeningCase{"FromTheLastSeedB", 29, false, 12345},
                                           OpeningCase{"FromTheLastSeedC", 29, false, 987654321}),
                         [](const ::testing::TestParamInfo<OpeningCase>& p) { return std::string(p.param.name); });

TEST_F(PinBallTest, EachOpeningAdvancesTheIndexOnce) {
  Build();
  Run(0.1f);
  Open();
  // Fifty more frames must not advance the index again; only switching the stage off and on does,
  // from 5 to 6.
  Run(1.0f);
  EXPECT_EQ(Level(), 5);
  root->SetActive(false);
  Open();
  EXPECT_EQ(Level(), 6);
}

TEST_F(PinBallTest, EveryRefreshStartPutsTheStageBackToWaitingAndTheColliderBackAfterASecond) {
  Build();
  Run(0.1f);
  Open();
  // The second visit proves the reset can be repeated, and its drop needs the collider that the
  // first visit brought back.
  for (int visit = 0; visit < 2; ++visit) {
    DropIntoCup();
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(ColliderOn()) << "the landing switched it off";
    // No step follows before the checks, so the reset has to happen inside the event call itself.
    GameManager::Instance().RefreshStart.Invoke();
    EXPECT_TRUE(Waiting()) << "visit " << visit;
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    // The two runs bracket the one-second delay: still off at 0.9 s, on again by 1.1 s.
    Run(0.9f);
    EXPECT_FALSE(ColliderOn()) << "visit " << visit;
    Run(0.2f);
    EXPECT_TRUE(ColliderOn()) << "visit " << visit;
  }
}

// One pin set-up and its outcome. The flag heard stands for the hit as a whole: the sound, the
// trigger and, with an image, the filled bar.
struct PinHitCase {
  const char* name;
  const char* tag;
  bool withImage;
  bool forLeft;
  float left;  // the saved bars after the hit, both 0.998 before
  float right;
  bool heard;
};

class PinHitTest : public PinBallTest, public ::testing::WithParamInterface<PinHitCase> {};

TEST_P(PinHitTest, PlaysTheHitSoundAndStepsItsBar) {
  const PinHitCase& c = GetParam();
  SaveData::Instance->leftPrizeValue = 0.998f;
  SaveData::Instance->rightPrizeValue = 0.998f;
  Build();
  pin->tag = c.tag;
  element->isWithImage = c.withImage;
  element->isForLeft = c.forLeft;
  element->fillImage = c.forLeft ? *leftBar : *rightBar;
  // Both bars are emptied first, so the 0.998 seen after Open can only have come from the saved
  // value.
  leftBar->SetFillAmount(0.0f);
  rightBar->SetFillAmount(0.0f);
  Run(0.1f);
  Open();
  if (c.withImage) {
    EXPECT_FLOAT_EQ(element->fillImage->fillAmount(), 0.998f) << "shows the saved fill";
  }
  stage->FallBall();
  // Stops at the first step with sound, so the saved bars are read after one hit. Without a hit
  // the full second passes and the result is false.
  EXPECT_EQ(RunUntil(1.0f, [&] { return sound->isPlaying(); }), c.heard);
  // One hit adds 0.005, so 0.998 becomes 1.003; the other side must not move.
  EXPECT_NEAR(SaveData::Instance->leftPrizeValue, c.left, 1e-5f);
  EXPECT_NEAR(SaveData::Instance->rightPrizeValue, c.right, 1e-5f);
  if (c.withImage) {
    // The saved value may run past 1 while the shown fill stops at 1.
    EXPECT_FLOAT_EQ(element->fillImage->fillAmount(), c.heard ? 1.0f : 0.998f) << "a full bar at 1.003";
  }
  EXPECT_EQ(pinAnimator->GetBool("Anim"), c.heard);
  ASSERT_TRUE(RunUntil(3.0f, [&] { return InChoice(); })) << "past the pin into the cup";
}

INSTANTIATE_TEST_SUITE_P(
    Pins, PinHitTest,
    ::testing::Values(PinHitCase{"NoBar", "Coin", false, false, 0.998f, 0.998f, true},
                      PinHitCase{"LeftBar", "Coin", true, true, 1.003f, 0.998f, true},
                      PinHitCase{"RightBar", "Coin", true, false, 0.998f, 1.003f, true},
                      PinHitCase{"UntaggedIsNoPin", "Untagged", true, true, 0.998f, 0.998f, false}),
    [](const ::testing::TestParamInfo<PinHitCase>& p) { return std::string(p.param.name); });

// The button pressed, then the coins and the ads it must lead to: 50 coins as they are, or 3 * 50
// = 150 for the video.
struct PayoutCase {
  const char* name;
  bool video;
  int paid;
  int rewarded;
  int interstitials;
};

class PinBallPayoutTest : public PinBallTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(PinBallPayoutTest, TheCupsCoinsArriveInFullThenTheNextLevelComesBehindTheFade) {
  const PayoutCase& c = GetParam();
  Build();
  Run(0.1f);
  Open();
  ASSERT_EQ(Level(), 5);
  DropIntoCup();
  EXPECT_EQ(stage->coinToGive, 50);
  EXPECT_EQ(stage->spawnPointForCoin.get(), target->posTransform.get());
  // Cleared after the landing, so the balance later shows the payout alone.
  SaveData::Instance->coins = 0;
  if (c.video) {
    stage->OnClickMultiplyCoinBtn();
  } else {
    stage->OnClickNoThanksBtn();
  }
  EXPECT_EQ(ads->rewardedShown, c.rewarded);
  EXPECT_EQ(ads->interstitialsShown, c.interstitials);
  EXPECT_FALSE(stage->multiplyCoinBtn->activeSelf());
  EXPECT_FALSE(stage->noThanksBtn->activeSelf());
  EXPECT_EQ(SaveData::Instance->coins, 0) << "nothing before the burst has jiggled";

  // This ends 5.96 s after the click, with the coins paid but the old level still there. The swap
  // must fall within the next two steps, by 6.0 s.
  Run(4.2f + 1.76f);  // the coins land; the fade starts at 4.2 s and covers the screen over 1 s
  EXPECT_EQ(SaveData::Instance->coins, c.paid);
  EXPECT_TRUE(root->activeSelf());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test that
  // allows a suffix on the spawned name.
  EXPECT_EQ(rig.spawner->currentLevelObject()->name.rfind("Level4", 0), 0u) << "still the level of the first spawn";
  Run(0.04f);
  ASSERT_NE(rig.spawner->currentLevelObject(), nullptr);
  EXPECT_EQ(rig.spawner->currentLevelObject()->name.rfind("Level5", 0), 0u);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_GT(fader->_image->color.a, 0.95f) << "behind the cover";
  EXPECT_TRUE(Waiting()) << "back in its waiting state for the next opening";
  // The opening already chose index 5; closing the stage plays that level and must not advance it
  // again.
  EXPECT_EQ(Level(), 5);
}

INSTANTIATE_TEST_SUITE_P(Choices, PinBallPayoutTest,
                         ::testing::Values(PayoutCase{"NoThanks", false, 50, 0, 1},
                                           PayoutCase{"ThreeTimesForTheVideo", true, 150, 1, 0}),
                         [](const ::testing::TestParamInfo<PayoutCase>& p) { return std::string(p.param.name); });

TEST_F(PinBallTest, WithoutAVideoTheChoiceWaitsAndWithoutAFacadeNoThanksStillPays) {
  Build(false);
  Run(0.1f);
  Open();
  DropIntoCup();
  stage->OnClickMultiplyCoinBtn();
  // Longer than the 4.2 s after which a payout starts the fade, so a payout begun by mistake would
  // show.
  Run(5.0f);
  EXPECT_TRUE(InChoice()) << "no facade: the button does nothing";
  SaveData::Instance->coins = 0;
  stage->OnClickNoThanksBtn();
  Run(3.0f);
  EXPECT_EQ(SaveData::Instance->coins, 50);
}

TEST_F(PinBallTest, AVideoThatNeverPaysLeavesTheChoiceAndAskingAgainAsksAnotherVideo) {
  Build();
  // The fake now shows a video without completing it; the test completes it by hand through the
  // callback.
  ads->watch = false;
  Run(0.1f);
  Open();
  DropIntoCup();
  SaveData::Instance->coins = 0;
  stage->OnClickMultiplyCoinBtn();
  Run(5.0f);
  EXPECT_TRUE(InChoice());
  stage->OnClickMultiplyCoinBtn();
  EXPECT_EQ(ads->rewardedShown, 2);
  ads->onRewardedVideoAdCompleted();  // the second video pays
  Run(3.0f);
  EXPECT_EQ(SaveData::Instance->coins, 150);
  EXPECT_FALSE(InChoice());
}

TEST_F(PinBallTest, ALandingPaysOnceHoweverManyVideosPay) {
  Build();
  ads->watch = false;
  Run(0.1f);
  Open();
  DropIntoCup();
  SaveData::Instance->coins = 0;
  // Two taps leave two videos pending. Only one payout may follow: a second video would bring 300
  // coins, and the later refusal 50 more.
  stage->OnClickMultiplyCoinBtn();
  stage->OnClickMultiplyCoinBtn();
  ads->onRewardedVideoAdCompleted();
  ads->onRewardedVideoAdCompleted();  // both videos pay
  stage->OnClickNoThanksBtn();
  Run(5.9f);
  EXPECT_EQ(SaveData::Instance->coins, 150);
  Run(0.2f);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(rig.spawner->currentLevelObject()->name.rfind("Level5", 0), 0u);
  // The object is compared by address after 5 s more, since a second close would have spawned
  // another level in its place.
  const SceneObject* level = rig.spawner->currentLevelObject();
  Run(5.0f);
  EXPECT_EQ(rig.spawner->currentLevelObject(), level) << "one close, one spawn";
}

}  // namespace
