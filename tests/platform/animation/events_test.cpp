/*
 * Tests when animation events fire, in what order, with which arguments, and what happens when a
 * call fails or stops the animator. Most clips call Count with the index of the event's time, so
 * the receiver's log shows which events fired and in what order. Since the first step shows time
 * 0, an event at 0 fires in that step.
 */
#include "tests/platform/animation/animation_fixture.hpp"

namespace platform::animation_test {
namespace {

using AnimationEvents = AnimatorFixture;

// Event i calls Count(i), so "Count 1" stands for times[1] whatever the order of adding. The loop
// tests i before lowering it, so the body sees size - 1 down to 0 and an empty list adds nothing.
std::shared_ptr<AnimationClip> Counting(float length, bool loop, std::vector<float> times) {
  return AnimationClip::Make("counting", [&](AnimationClip& c) {
    c.length = length;
    c.loop = loop;
    // Added out of order: the clip keeps them in time order.
    for (std::size_t i = times.size(); i-- > 0;) c.AddEvent(times[i], "Count", static_cast<int>(i));
  });
}

// Setting a new controller starts again from time 0, which lets one test run several clips on the
// same animator.
void PlayOnly(Animator& a, std::shared_ptr<AnimationClip> clip) {
  a.SetController(AnimatorController::Make("one", [&](AnimatorController& ac) {
    ac.AddLayer("Base").states.push_back({.name = "S", .clip = clip});
  }));
}

TEST_F(AnimationEvents, LoopBoundaryFiresTheEndOfOnePassThenTheStartOfTheNext) {
  PlayOnly(animator, Counting(1.0f, true, {0.0f, 0.5f, 1.0f}));
  // Time 1.0 is both the end of the first pass and the start of the second, so event 2 fires and
  // then event 0 in the same step.
  Steps(9);  // 0 .. 1.0
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Count 0", "Count 1", "Count 2", "Count 0"}));
  receiver.calls.clear();
  Steps(1, 0.625f);  // 1.625, past the middle
  Steps(1, 0.5f);    // 2.125, over the end of the second pass
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Count 1", "Count 2", "Count 0"}));
}

TEST_F(AnimationEvents, ALargeStepFiresEachPassedEventOnceInOrder) {
  struct Case {
    const char* name;
    bool loop;
    float step;
    std::vector<std::string> expected;
  };
  // A step longer than the loop fires only what lies within the last clip length. From 0 to 2.5
  // that is the stretch from 1.5 to 2.5, with events at 1.6, 2.2 and 2.4: indexes 2, 0 and 1, each
  // once.
  const Case cases[] = {
      {"over a clip that plays once", false, 5.0f, {"Count 0", "Count 1", "Count 2"}},
      {"over the end of a loop", true, 1.0f, {"Count 0", "Count 1", "Count 2"}},
      {"over more than a whole loop", true, 2.5f, {"Count 2", "Count 0", "Count 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The receiver is shared by all cases, so its log has to be emptied for each.
    receiver.calls.clear();
    PlayOnly(animator, Counting(1.0f, c.loop, {0.2f, 0.4f, 0.6f}));
    Steps(1);  // starts at 0
    Steps(1, c.step);
    EXPECT_EQ(receiver.calls, c.expected);
  }
  receiver.calls.clear();
  PlayOnly(animator, Counting(1.0f, false, {0.2f}));
  Steps(1);
  Steps(4, 5.0f);  // a clip that plays once is over after its first pass
  EXPECT_EQ(receiver.calls, std::vector<std::string>{"Count 0"});
}

TEST_F(AnimationEvents, FiftyFramesOfTwoHundredthsReachAnEventAndAnExitTimeAtOneSecond) {
  // 0.02f added fifty times falls short of 1 in float arithmetic.
  animator.SetController(AnimatorController::Make("second", [](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "A", .clip = AnimationClip::Make("a", [](AnimationClip& c) {
                             c.AddEvent(1.0f, "Hit");
                             c.length = 1.0f;
                           })});
    base.states.push_back({.name = "B"});
    base.transitions.push_back({.from = "A", .to = "B", .hasExitTime = true, .exitTime = 1.0f});
  }));
  Steps(50, 0.02f);  // the first pass shows time 0
  EXPECT_TRUE(receiver.calls.empty());
  EXPECT_TRUE(In("A"));
  // The 51st step is the fiftieth to add time and brings it to 1 s. The event at the clip's end
  // must fire although the state is left in the same step.
  Steps(1, 0.02f);
  EXPECT_EQ(receiver.calls, std::vector<std::string>{"Hit"});
  EXPECT_TRUE(In("B"));
}

// All six events stand at time 0 and run in the order added. The unknown method and the throwing
// one come first, so the four later calls show that a failure does not end the pass.
TEST_F(AnimationEvents, ArgumentsReachTheMethodAndFailuresEndOnlyTheirCall) {
  Receiver& second = world.CreateObject("second").AddComponent<Receiver>();
  Animator& other = second.gameObject().AddComponent<Animator>();
  PlayOnly(other, Counting(1.0f, false, {0.0f}));
  PlayOnly(animator, AnimationClip::Make("mixed", [](AnimationClip& c) {
             c.AddEvent(0.0f, "Nope");
             c.AddEvent(0.0f, "Boom");
             c.AddEvent(0.0f, "Count", 7);
             c.AddEvent(0.0f, "Weigh", 0.5f);
             c.AddEvent(0.0f, "Say", std::string("open"));
             c.AddEvent(0.0f, "Hit");
             c.length = 1.0f;
           }));
  LogCapture log;
  Steps(1);
  // Nope was added first, so its error must also be the first one logged.
  EXPECT_EQ(log.Texts(LogLevel::Error).front(),
            "Animation event 'Nope' on rig (SceneObject): no method of that name.");
  EXPECT_TRUE(log.Contains("boom (in animation event of rig (Receiver))"));
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Count 7", "Weigh 0.500000", "Say open", "Hit"}));
  EXPECT_EQ(second.calls, std::vector<std::string>{"Count 0"});  // the next animator still ran
}

TEST_F(AnimationEvents, AnEventThatDisablesTheAnimatorEndsItsPass) {
  PlayOnly(animator, AnimationClip::Make("stop", [](AnimationClip& c) {
             c.AddEvent(0.5f, "Hit");
             c.AddEvent(0.5f, "Say", std::string("late"));
             c.length = 1.0f;
           }));
  // Runs inside the call to Hit, while the second event at 0.5 s is still waiting its turn.
  receiver.on_hit = [&] { animator.SetEnabled(false); };
  // Reaches 0.875 s, past both events, so the missing "late" is due to the disabling and not to
  // the time.
  Steps(8);
  EXPECT_EQ(receiver.calls, std::vector<std::string>{"Hit"});
}

}  // namespace
}  // namespace platform::animation_test
