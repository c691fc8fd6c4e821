/*
 * Runs the analytics front and the in-game review component inside a simulated platform::World and
 * checks what reaches the SDK classes behind them. A test sets the outcome the SDK will give,
 * calls the component, advances the clock through Step or StepFor, and reads counters and flags at
 * chosen moments. The SDK classes are driven through static calls, so their settings and counts
 * are not held in the fixture.
 */
#include <gtest/gtest.h>

#include "ads/firebase_analytic.hpp"
#include "ads/in_game_review_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::sdk::Analytics;
using platform::sdk::DependencyStatus;
using platform::sdk::ReviewErrorCode;
using platform::sdk::ReviewManager;

class AnalyticsTest : public ::testing::Test {
 protected:
  FirebaseAnalytic& MakeFront() { return world.CreateObject("Analytics").AddComponent<FirebaseAnalytic>(); }
  platform::World world;
};

TEST_F(AnalyticsTest, EventsBeforeTheCheckSucceedsAreDroppedAndLaterOnesArriveInOrder) {
  Analytics::SetCheckOutcome(DependencyStatus::Available, 0.5f);
  FirebaseAnalytic& front = MakeFront();
  world.Step(0.02f);  // first frame: the 2 s wait begins
  front.LogEvent("early");
  // The clock reaches 1.92 s here, just short of the 2 s wait, so both early events come before
  // any check has started.
  world.StepFor(1.9f);
  front.LogEvent("still early");
  EXPECT_EQ(Analytics::checksStarted(), 0);
  world.StepFor(0.2f);  // the check starts at 2 s and takes 0.5 s more
  EXPECT_EQ(Analytics::checksStarted(), 1);
  front.LogEvent("during the check");
  EXPECT_FALSE(front.isAppReady);
  // Moves from 2.12 s to 2.72 s, past the 2.5 s mark where a check begun at 2 s and lasting 0.5 s
  // ends.
  world.StepFor(0.6f);
  ASSERT_TRUE(front.isAppReady);
  EXPECT_EQ(front.app, &Analytics::DefaultApp());
  front.LogEvent("lvl_comp_0");
  front.LogEvent("ball_sale_3");
  // Comparing the whole list shows that the three earlier names were dropped, not queued for
  // sending once the app was ready.
  EXPECT_EQ(Analytics::events(), (std::vector<std::string>{"lvl_comp_0", "ball_sale_3"}));
}

TEST_F(AnalyticsTest, AFailedCheckLogsOnceWithTheStatusNameAndNothingIsEverSent) {
  Analytics::SetCheckOutcome(DependencyStatus::UnavailableMissing);
  LogCapture log;
  FirebaseAnalytic& front = MakeFront();
  world.StepFor(3.0f);
  front.LogEvent("lvl_comp_0");
  // Leaves time for a retry or a late send to show up; the exact one-entry error list below rules
  // out a repeated log.
  world.StepFor(3.0f);
  EXPECT_FALSE(front.isAppReady);
  EXPECT_TRUE(Analytics::events().empty());
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"}));
}

TEST_F(AnalyticsTest, TheFirstFrontIsTheOneAndOnlyItPersists) {
  FirebaseAnalytic& first = MakeFront();
  FirebaseAnalytic& second = MakeFront();
  EXPECT_EQ(FirebaseAnalytic::Instance.get(), &first);
  EXPECT_TRUE(first.gameObject().persistent());
  EXPECT_FALSE(second.gameObject().persistent());
}

class ReviewTest : public ::testing::Test {
 protected:
  platform::World& world() { return world_; }

 private:
  platform::World world_;  // declared first: the component below is made in it

 protected:
  InGameReviewSystem& review = world_.CreateObject("Review").AddComponent<InGameReviewSystem>();
};

TEST_F(ReviewTest, ASuccessfulRequestLaunchesTheFlowAndClearsTheInfoAfterwards) {
  ReviewManager::SetRequestOutcome(ReviewErrorCode::NoError, 0.1f);
  review.ShowInGameRating();
  EXPECT_EQ(ReviewManager::requests(), 1);
  // 0.14 s is past the 0.1 s request but before the launch has ended, the window in which the
  // review info must still be held.
  world().StepFor(0.14f);
  EXPECT_EQ(ReviewManager::launches(), 1);
  EXPECT_TRUE(review.hasPendingReviewInfo());  // held while the launch runs
  world().StepFor(0.2f);
  EXPECT_FALSE(review.hasPendingReviewInfo());
  EXPECT_TRUE(review.gameObject().persistent());
}

TEST_F(ReviewTest, AFailedRequestLaunchesNothingAndLogsNothing) {
  ReviewManager::SetRequestOutcome(ReviewErrorCode::PlayStoreNotFound);
  LogCapture log;
  review.ShowInGameRating();
  world().StepFor(1.0f);
  EXPECT_EQ(ReviewManager::requests(), 1);
  EXPECT_EQ(ReviewManager::launches(), 0);
  EXPECT_FALSE(review.hasPendingReviewInfo());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ReviewTest, TwoRequestsRunSideBySide) {
  ReviewManager::SetRequestOutcome(ReviewErrorCode::NoError, 0.5f);
  review.ShowInGameRating();
  world().StepFor(0.2f);
  // The first answer is due at 0.5 s and this one at about 0.7 s, so the two waits overlap; two
  // launches show that neither call cancels the other.
  review.ShowInGameRating();  // while the first still waits
  world().StepFor(2.0f);
  EXPECT_EQ(ReviewManager::requests(), 2);
  EXPECT_EQ(ReviewManager::launches(), 2);
  EXPECT_FALSE(review.hasPendingReviewInfo());
}

}  // namespace

namespace {

TEST_F(ReviewTest, WithTheDialogOnTheLaunchWaitsForThePlayersAnswer) {
  ReviewManager::SetShowDialog(true);
  review.ShowInGameRating();
  world().StepFor(0.1f);
  EXPECT_EQ(ReviewManager::launches(), 1);
  platform::SceneObject* prompt = world().Find("ReviewPrompt");
  ASSERT_NE(prompt, nullptr);
  // Far longer than the 0.2 s that was enough without the dialog, so it is the answer and not a
  // timer that ends the launch.
  world().StepFor(5.0f);
  EXPECT_TRUE(review.hasPendingReviewInfo()) << "the launch waits for an answer";
  platform::SceneObject* rate = world().Find("RateButton");
  ASSERT_NE(rate, nullptr);
  rate->GetComponent<platform::Button>()->Click();
  world().StepFor(0.1f);
  EXPECT_FALSE(review.hasPendingReviewInfo());
  EXPECT_EQ(ReviewManager::lastAnswer(), "rated");
  EXPECT_EQ(world().Find("ReviewPrompt"), nullptr);
}

}  // namespace
