/*
 * Follows a magnet from the button press to its end, through launches, pauses, finishes and
 * videos. OnGameStart shows the button; a press spends a magnet and switches the model on for ten
 * seconds of game time, or asks for a video when none is left. While the model is on, its trigger
 * volume pulls coins towards the collect point. OnGameFinish keeps the button from coming back
 * until the next launch, and the count lives in the shared save data, which the fixture replaces
 * for each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/fake_ads.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;

class MagnetTest : public ::testing::Test {
 protected:
  MagnetTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->magnet = 0;
    platform::World::ConstructionScope scope(world);
    SceneObject& hud = world.CreateObject("Hud");
    bar = &hud.AddComponent<MagnetBar>();
    bar->magnetCountText = &world.CreateObject("Count").AddComponent<platform::Text>();
    button = &world.CreateObject("MagnetButton");
    // Starts hidden, so a visible button later proves that the launch showed it.
    button->SetActive(false);
    bar->magnetButton = *button;
    // The sign and the count are children of the button, but activeSelf reads an object's own
    // flag, so the tests can check them whatever the button's state.
    bar->videoBtnMagnet = world.CreateObject("VideoSign", &button->transform());
    bar->magnetText = &world.CreateObject("ButtonCount", &button->transform()).AddComponent<platform::Text>();
    bar->magnetTimeBar = &world.CreateObject("TimeBar").AddComponent<platform::Image>();

    ball = &world.CreateObject("Ball");
    ball->tag = "Player";
    // Without gravity the ball stays at the origin during long runs, and the magnet's reach stays
    // centred there.
    ball->AddComponent<platform::Rigidbody>().SetUseGravity(false);
    ball->AddComponent<platform::SphereCollider>();
    model = &world.CreateObject("Magnet", &ball->transform());
    auto& volume = model->AddComponent<platform::SphereCollider>();
    volume.SetIsTrigger(true);
    // A reach of 4 decides the distances in the pull test: 3 is inside and 20 is far outside.
    volume.SetRadius(4.0f);
    trigger = &model->AddComponent<MagnetTrigger>();
    trigger->coinCollectPosition = world.CreateObject("CollectPoint", &ball->transform()).transform();
    model->SetActive(false);
    bar->magnetModel = *model;

    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
  }

  // Raises the event alone. The tests step the world once before their first launch, so that the
  // components have started when it arrives.
  void Launch() { GameManager::Instance().OnGameStart.Invoke(); }
  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  int Magnets() const { return SaveData::Instance->magnet; }

  platform::World world;
  MagnetBar* bar = nullptr;
  SceneObject* button = nullptr;
  SceneObject* ball = nullptr;
  SceneObject* model = nullptr;
  MagnetTrigger* trigger = nullptr;
  game_testing::FakeAds* ads = nullptr;
};

TEST_F(MagnetTest, WithNoMagnetsTheButtonAsksForAVideoThatGivesThree) {
  Run(0.02f);
  Launch();
  EXPECT_TRUE(button->activeSelf());
  EXPECT_TRUE(bar->videoBtnMagnet->activeSelf());
  EXPECT_FALSE(bar->magnetText->gameObject().activeSelf());
  bar->OnClickMagnetButton();
  EXPECT_EQ(ads->rewardedShown, 1);
  EXPECT_EQ(Magnets(), 3);
  EXPECT_FALSE(bar->videoBtnMagnet->activeSelf());
  EXPECT_EQ(bar->magnetText->text, "3");
  EXPECT_EQ(bar->magnetCountText->text, "3");
  EXPECT_FALSE(model->activeSelf());  // the video buys magnets, it does not start one
}

TEST_F(MagnetTest, AMagnetRunsTenSecondsOfGameTimeThenTheButtonComesBack) {
  // Two magnets leave one after the press, so the button that returns shows a count and not the
  // video sign.
  SaveData::Instance->magnet = 2;
  Run(0.02f);
  Launch();
  bar->OnClickMagnetButton();
  EXPECT_EQ(Magnets(), 1);
  EXPECT_TRUE(model->activeSelf());
  Run(5.0f);
  EXPECT_NEAR(bar->magnetTimeBar->fillAmount(), 0.5f, 0.01f);
  // At a scale of 0 the steps go on but game time stands still, so three more seconds must not
  // drain the bar.
  world.time().SetTimeScale(0.0f);  // paused: the bar holds
  Run(3.0f);
  EXPECT_NEAR(bar->magnetTimeBar->fillAmount(), 0.5f, 0.01f);
  world.time().SetTimeScale(1.0f);
  // Game time is now 5 + 4.9 = 9.9 seconds, just short of the end; the 0.2 that follow carry it
  // past 10.
  Run(4.9f);
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(bar->magnetText->text, "1");
}

TEST_F(MagnetTest, AMagnetEndingAfterTheFinishLeavesItsButtonHiddenUntilTheNextLaunch) {
  SaveData::Instance->magnet = 1;
  Run(0.02f);
  Launch();
  bar->OnClickMagnetButton();
  Run(4.0f);
  GameManager::Instance().OnGameFinish.Invoke();  // the level-complete panel is up
  // The 4 seconds before the finish and these 7 make 11, so the magnet runs out after the level
  // has ended.
  Run(7.0f);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  GameManager::Instance().RefreshStart.Invoke();
  Launch();
  EXPECT_TRUE(button->activeSelf());
}

// A video that pays once the level is over (the player watched it through the finish) gives
// the magnets but leaves the button for the next launch, as a magnet ending then does.
TEST_F(MagnetTest, AVideoPaidAfterTheFinishLeavesItsButtonHiddenUntilTheNextLaunch) {
  Run(0.02f);
  Launch();
  // Leaves the video pending after the press, so the test can complete it by hand once the finish
  // has been raised.
  ads->watch = false;
  bar->OnClickMagnetButton();
  GameManager::Instance().OnGameFinish.Invoke();
  button->SetActive(false);  // the play display is gone with the finish
  ads->onRewardedVideoAdCompleted();
  EXPECT_EQ(Magnets(), 3);
  EXPECT_FALSE(button->activeSelf());
  GameManager::Instance().RefreshStart.Invoke();
  Launch();
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(bar->magnetText->text, "3");
}

TEST_F(MagnetTest, TheMagnetPullsCoinsInItsReachAndLeavesOtherTags) {
  SaveData::Instance->magnet = 1;
  Run(0.02f);
  // The ball is at the origin, so this local offset is also the world position at which the pulled
  // coin must arrive.
  trigger->coinCollectPosition->SetLocalPosition({0, 0, 1});
  // The tag doubles as the object's name. The colliders are triggers, so nothing gets pushed by
  // contact and any movement comes from the magnet.
  auto make = [&](const char* tag, platform::Vec3 at) -> SceneObject& {
    SceneObject& o = world.CreateObject(tag);
    o.tag = tag;
    o.transform().SetPosition(at);
    o.AddComponent<platform::SphereCollider>().SetIsTrigger(true);
    return o;
  };
  SceneObject& coin = make("Coin", {0, 0, 3});
  SceneObject& far = make("Coin", {0, 0, 20});
  // As near as the coin but on the other side, so it is the tag and not the distance that spares
  // it.
  SceneObject& other = make("Box", {0, 0, -3});
  Launch();
  bar->OnClickMagnetButton();
  // Long enough for the near coin to travel from 3 to 1, and far less than the magnet's ten
  // seconds.
  Run(0.4f);
  EXPECT_NEAR(coin.transform().position().z, 1.0f, 1e-3f);
  EXPECT_NEAR(far.transform().position().z, 20.0f, 1e-5f);
  EXPECT_NEAR(other.transform().position().z, -3.0f, 1e-5f);
}

TEST_F(MagnetTest, WithoutAnAdFacadeTheEmptyButtonDoesNothing) {
  // Removed before the first step, so the bar never has a facade to ask; the pointer must not be
  // used after this.
  world.DestroyImmediate(ads->gameObject());
  Run(0.02f);
  Launch();
  bar->OnClickMagnetButton();
  // With neither a magnet nor a video to offer, the press must not grant a magnet or push the
  // count below zero.
  EXPECT_EQ(Magnets(), 0);
  EXPECT_FALSE(model->activeSelf());
}

}  // namespace
