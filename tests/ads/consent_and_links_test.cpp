/*
 * Covers the consent form flow, a rotating house ad, an object that hides itself after a wait, and
 * the store, share and web links, with each component placed in a simulated world. Consent
 * outcomes are set on the world's ConsentSdk before the component is added, and the result is read
 * after the clock has moved. Rotation and hiding are tested with the time scale at 0, which shows
 * that they follow real time. Links are checked by what arrives at the static platform::Device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/auto_hide_ad.hpp"
#include "ads/gdpr_script.hpp"
#include "ads/offline_icon_ad.hpp"
#include "ads/social_sharing.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::sdk::ConsentSdk;
using platform::sdk::ConsentStatus;
using platform::sdk::FormError;

class GDPRScriptTest : public ::testing::Test {
 protected:
  ConsentSdk& sdk() { return ConsentSdk::Of(world); }
  GDPRScript& Start() {
    GDPRScript& script = world.CreateObject("GDPR").AddComponent<GDPRScript>();
    // 0.1 s is enough for the whole chain of update, form load and form show to run, so tests look
    // at the settled result.
    world.StepFor(0.1f);
    return script;
  }
  platform::World world;
};

TEST_F(GDPRScriptTest, TheFormShowsWhileConsentIsRequiredAndAFreshOneLoadsAfterEachClose) {
  GDPRScript& script = Start();
  EXPECT_TRUE(script.gameObject().persistent());
  ASSERT_TRUE(sdk().lastParameters());
  EXPECT_FALSE(sdk().lastParameters()->tagForUnderAgeOfConsent);
  EXPECT_EQ(sdk().lastParameters()->debugSettings.debugGeography, platform::sdk::DebugGeography::EEA);
  EXPECT_EQ(sdk().lastParameters()->debugSettings.testDeviceHashedIds, std::vector<std::string>{GDPRScript::kTestDeviceId});
  EXPECT_EQ(sdk().formLoads(), 1);
  ASSERT_TRUE(sdk().formShowing());
  EXPECT_NE(script._consentForm, nullptr);

  ASSERT_TRUE(sdk().consentButton->Click());  // the player answers: consent is obtained
  world.StepFor(0.1f);
  EXPECT_EQ(sdk().lastAnswer(), true);
  EXPECT_EQ(sdk().formLoads(), 2);  // loaded again, and not shown now
  EXPECT_EQ(sdk().formShows(), 1);
  EXPECT_FALSE(sdk().formShowing());
}

TEST_F(GDPRScriptTest, NoFormLoadsWhenNoneIsAvailableAndNoneShowsWhenConsentIsNotRequired) {
  struct Case {
    bool available;
    ConsentStatus status;
    int loads;
  };
  // Availability decides whether a form is loaded, and status decides whether the loaded form is
  // shown: with none available a required consent still gives 0 loads, while NotRequired gives 1
  // load and 0 shows.
  for (const Case& c : {Case{false, ConsentStatus::Required, 0}, Case{true, ConsentStatus::NotRequired, 1},
                        Case{true, ConsentStatus::Obtained, 1}}) {
    // The SDK object is tied to its world, so a new world gives each case counters that start from
    // zero. Its state is set before the component is added, because adding it sets the flow going.
    platform::World w;
    ConsentSdk& s = ConsentSdk::Of(w);
    s.SetFormAvailable(c.available);
    s.SetStatus(c.status);
    w.CreateObject("GDPR").AddComponent<GDPRScript>();
    w.StepFor(0.1f);
    EXPECT_EQ(s.formLoads(), c.loads) << c.available;
    EXPECT_EQ(s.formShows(), 0) << c.available;
  }
}

TEST_F(GDPRScriptTest, EachErrorIsLoggedAtItsLevelAndEndsTheFlow) {
  struct Case {
    const char* step;
    LogLevel level;
    int loads;
  };
  for (const Case& c : {Case{"update", LogLevel::Info, 0}, Case{"load", LogLevel::Info, 1}, Case{"show", LogLevel::Error, 1}}) {
    platform::World w;
    ConsentSdk& s = ConsentSdk::Of(w);
    const FormError error{7, std::string(c.step) + " went wrong"};
    if (c.step == std::string("update")) s.SetUpdateError(error);
    if (c.step == std::string("load")) s.SetLoadError(error);
    if (c.step == std::string("show")) s.SetShowError(error);
    LogCapture log;
    w.CreateObject("GDPR").AddComponent<GDPRScript>();
    // Ten times what the normal flow needs, so a retry would show up as an extra load or a
    // repeated message.
    w.StepFor(1.0f);
    EXPECT_EQ(log.Texts(c.level), std::vector<std::string>{error.message}) << c.step;
    EXPECT_EQ(s.formLoads(), c.loads) << c.step;  // nothing retries
  }
}

class OfflineIconAdTest : public ::testing::Test {
 protected:
  OfflineIconAd& MakeAd(platform::World& w, int entries) {
    // The component is added before its image, text and entries exist, yet an entry is already
    // chosen when MakeAd returns. The scope, which ends on return, holds the component's start
    // back until the fields are filled.
    platform::World::ConstructionScope scope(w);
    platform::SceneObject& o = w.CreateObject("HouseAd");
    OfflineIconAd& ad = o.AddComponent<OfflineIconAd>();
    ad.iconImage = w.CreateObject("Icon", &o.transform()).AddComponent<platform::Image>();
    ad.appNameTxt = w.CreateObject("Name", &o.transform()).AddComponent<platform::Text>();
    for (int i = 0; i < entries; ++i) {
      const std::string n = std::to_string(i);
      ad.adDetails.push_back({std::make_shared<platform::Sprite>("icon" + n), "App " + n, "https://apps.example/" + n});
    }
    return ad;
  }
};

TEST_F(OfflineIconAdTest, TheFirstEntryIsRandomAndTheRotationWalksTheListEvery3RealSeconds) {
  std::set<int> firsts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    platform::World w(seed);
    OfflineIconAd& ad = MakeAd(w, 3);
    const int first = ad.currentAd;
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 3);
    firsts.insert(first);
    EXPECT_EQ(ad.appUrl, "https://apps.example/" + std::to_string(first));
    EXPECT_EQ(ad.iconImage->sprite, ad.adDetails[static_cast<std::size_t>(first)].adIcon);
    w.time().SetTimeScale(0.0f);  // paused: it still rotates
    // Each pass checks both sides of a switch, at 2.98 s and at 3.00 s. Starting from 2 with three
    // entries, the index goes 0, 1, 2, 0; four steps cross the end of the list from any start.
    for (int step = 1; step <= 4; ++step) {
      w.StepFor(2.98f);
      EXPECT_EQ(ad.currentAd, (first + step - 1) % 3);
      w.StepFor(0.02f);
      EXPECT_EQ(ad.currentAd, (first + step) % 3);
      EXPECT_EQ(ad.appNameTxt->text, "App " + std::to_string((first + step) % 3));
    }
  }
  EXPECT_GT(firsts.size(), 1u);

  platform::World w(3);
  OfflineIconAd& ad = MakeAd(w, 3);
  // Half a period passes first. If the old timer survived the switch-off, it would move on 1.5 s
  // after the restart, and the check at 2.9 s would catch it.
  w.StepFor(1.5f);
  ad.gameObject().SetActive(false);
  ad.gameObject().SetActive(true);  // a new random start, and the rhythm starts again
  const int restart = ad.currentAd;
  w.StepFor(2.9f);
  EXPECT_EQ(ad.currentAd, restart);
  w.StepFor(0.1f);
  EXPECT_EQ(ad.currentAd, (restart + 1) % 3);
  ad.OpenUrl();
  EXPECT_EQ(platform::Device::openedUrls().back(), ad.adDetails[static_cast<std::size_t>(ad.currentAd)].appUrl);
}

TEST_F(OfflineIconAdTest, AnEmptyListShowsNothingAndItsIndexStaysPut) {
  platform::World w;
  OfflineIconAd& ad = MakeAd(w, 0);
  // Ten rotation periods with no entries: the index must stay at 0, and stepping it modulo the
  // list size would divide by zero.
  w.StepFor(30.0f);
  EXPECT_EQ(ad.currentAd, 0);
  EXPECT_EQ(ad.iconImage->sprite, nullptr);
  EXPECT_EQ(ad.appNameTxt->text, "");
  EXPECT_EQ(ad.appUrl, "");
}

TEST(AutoHideAdTest, HidesAfterItsRealTimeWaitFromEachShowing) {
  platform::World w;
  AutoHideAd& hide = w.CreateObject("Ad").AddComponent<AutoHideAd>();
  w.time().SetTimeScale(0.0f);
  w.StepFor(1.0f);
  hide.gameObject().SetActive(false);
  hide.gameObject().SetActive(true);  // starts the 2 s anew
  // 2.98 s have passed since the object was made, so it can be visible here only if the second
  // showing restarted the wait.
  w.StepFor(1.98f);
  EXPECT_TRUE(hide.gameObject().activeSelf());
  w.StepFor(0.02f);
  EXPECT_FALSE(hide.gameObject().activeSelf());
}

class SocialSharingTest : public ::testing::Test {
 protected:
  // The links member is initialised before this body sets the id and name, so the expected links
  // rely on SocialSharing reading them at the time of the call.
  SocialSharingTest() {
    previous_id_ = platform::Device::identifier();
    previous_name_ = platform::Device::productName();
    platform::Device::SetIdentifier("com.example.ballcourse");
    platform::Device::SetProductName("Ball Course");
  }
  ~SocialSharingTest() override {
    // Device is static and outlives the test, and the handler one test installs captures a local
    // vector by reference, so it must go before another test opens a link.
    platform::Device::SetBrowserHandler(nullptr);
    platform::Device::SetIdentifier(previous_id_);
    platform::Device::SetProductName(previous_name_);
  }
  std::string previous_id_, previous_name_;
  platform::World world;
  SocialSharing& links = world.CreateObject("Links").AddComponent<SocialSharing>();
};

TEST_F(SocialSharingTest, RateOpensTheChosenStoresPage) {
  struct Case {
    Platform platform;
    const char* id;
    std::vector<std::string> opened;
  };
  // The Apple id goes on the end of the address, so an empty one leaves a bare "id"; Google uses
  // the app identifier and ignores the Apple id; a platform that is neither opens nothing.
  const Case cases[] = {
      {Platform::Apple, "", {"https://apps.apple.com/us/app/id"}},
      {Platform::Apple, "123456", {"https://apps.apple.com/us/app/id123456"}},
      {Platform::Google, "123456", {"https://play.google.com/store/apps/details?id=com.example.ballcourse"}},
      {static_cast<Platform>(2), "123456", {}},
  };
  EXPECT_EQ(links.platform, Platform::Apple);
  for (const Case& c : cases) {
    // openedUrls grows across calls, so only the part added by this case is compared.
    const std::size_t before = platform::Device::openedUrls().size();
    links.platform = c.platform;
    links.appleRateUsId = c.id;
    links.RateUS();
    const auto& opened = platform::Device::openedUrls();
    EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(before), opened.end()), c.opened)
        << static_cast<int>(c.platform) << c.id;
  }
}

TEST_F(SocialSharingTest, ShareOffersTheGoogleStoreLinkOutsideTheEditor) {
  links.platform = Platform::Apple;
  links.ShareAapp();
  ASSERT_EQ(platform::Device::sharedTexts().size(), 1u);
  EXPECT_EQ(platform::Device::sharedTexts()[0],
            (platform::Device::SharedText{
                "Share", "Check out Ball Course? \nhttps://play.google.com/store/apps/details?id=com.example.ballcourse"}));
  platform::Device::SetIsEditor(true);
  links.ShareAapp();
  EXPECT_EQ(platform::Device::sharedTexts().size(), 1u);
}

TEST_F(SocialSharingTest, TheUrlOpenerReceivesOnlyHttpAndHttpsLinks) {
  std::vector<std::string> browser;
  platform::Device::SetBrowserHandler([&](const std::string& url) { browser.push_back(url); });
  links.privacyPolicyUrl = "https://ballcourse.example/privacy";
  links.instagramUrl = "javascript:alert(1)";
  links.faceBookUrl = "";
  links.youTubeUrl = "file:///etc/passwd";
  links.moreGameUrl = "http://ballcourse.example/games";
  LogCapture log;
  links.OpenPrivacyPolicy();
  links.OnClickInsta();
  links.OnClickFB();
  links.OnClickYoutube();
  links.OnClickMoreGames();
  // The accepted links arrive in call order; the script, file and empty ones do not reach the
  // browser and leave one warning each.
  EXPECT_EQ(browser, (std::vector<std::string>{"https://ballcourse.example/privacy", "http://ballcourse.example/games"}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "only http and https"), 3);
}

}  // namespace
