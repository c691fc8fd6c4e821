/*
 * Tests states that blend several clips, and how fades, events, state names and curve floats
 * behave with them. Most clips hold one constant, so the rig's x is the sum of weight times
 * constant and shows the weights directly. The tests set the parameters before a step, because the
 * pass made in that step reads them. Times follow the fixture's rule that the first step shows
 * time 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/animation/animation_fixture.hpp"

namespace platform::animation_test {
namespace {

using BlendStates = AnimatorFixture;

TEST_F(BlendStates, OneParameterSharesTheValueBetweenTheBracketingThresholdsAndClampsBeyond) {
  Use([](AnimatorController& ac) {
    ac.AddFloat("Velocity");
    ac.AddLayer("Base").states.push_back(
        {.name = "Locomotion",
         .blend = {.parameter = "Velocity",
                   .motions = {{.clip = Hold(10.0f), .threshold = 1.0f},  // in no particular order
                               {.clip = Hold(0.0f), .threshold = 0.0f},
                               {.clip = Hold(30.0f), .threshold = 3.0f}}}});
  });
  // At 2 the value lies midway between thresholds 1 and 3, so x is 10 * 0.5 + 30 * 0.5 = 20. Below
  // 0 and above 3 the nearest motion has all the weight.
  const struct {
    float velocity, x;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}, {5.0f, 30.0f}};
  // One step per case is enough: the new weights apply at once, with no smoothing from the case
  // before.
  for (const auto& c : cases) {
    animator.SetFloat("Velocity", c.velocity);
    Steps(1);
    EXPECT_NEAR(X(), c.x, 1e-4f) << c.velocity;
  }
}

TEST_F(BlendStates, TwoParametersWeighByGradientBandsThatAddUpToOne) {
  Use([](AnimatorController& ac) {
    ac.AddFloat("Horizontal");
    ac.AddFloat("Vertical");
    ac.AddLayer("Base").states.push_back(
        {.name = "Hanging Movement",
         .blend = {.parameter = "Horizontal",
                   .parameterY = "Vertical",
                   .motions = {{.clip = Hold(0.0f), .position = {0.0f, 0.0f}},
                               {.clip = Hold(10.0f), .position = {1.0f, 0.0f}},
                               {.clip = Hold(20.0f), .position = {0.0f, 1.0f}}}}});
  });
  // A motion's raw weight is the smallest of 1 - dot(p - a, b - a) / |b - a|^2 over the other
  // motions b, kept within 0 to 1. At (0.25, 0.25) that gives 0.75, 0.25 and 0.25; divided by
  // their sum of 1.25 they become 0.6, 0.2 and 0.2, so x is 2 + 4 = 6. At (2, 2) the centre drops
  // to 0 and the outer two get 0.5 each.
  const struct {
    Vec2 at;
    float x;
  } cases[] = {{{0.0f, 0.0f}, 0.0f}, {{1.0f, 0.0f}, 10.0f}, {{0.0f, 1.0f}, 20.0f}, {{0.5f, 0.0f}, 5.0f},
               {{0.25f, 0.25f}, 6.0f},  // weights 0.6, 0.2, 0.2
               {{2.0f, 2.0f}, 15.0f}};  // beyond: the two outer motions share it
  for (const auto& c : cases) {
    animator.SetFloat("Horizontal", c.at.x);
    animator.SetFloat("Vertical", c.at.y);
    Steps(1);
    EXPECT_NEAR(X(), c.x, 1e-4f) << c.at.x << ", " << c.at.y;
  }
}

// With Speed at 0.5 both motions weigh one half, so the state lasts 0.5 * 1 + 0.5 * 3 = 2 s. The
// motions share normalized time: the 1 s clip is also only halfway after 1 s.
TEST_F(BlendStates, ABlendStateLastsTheWeightedMeanOfItsMotions) {
  Use([](AnimatorController& ac) {
    ac.AddFloat("Speed", 0.5f);
    ac.AddLayer("Base").states.push_back(
        {.name = "Move",
         .blend = {.parameter = "Speed",
                   .motions = {{.clip = Slide(0.0f, 1.0f, 1.0f), .threshold = 0.0f},
                               {.clip = Slide(0.0f, 1.0f, 3.0f), .threshold = 1.0f}}}});
    ac.layers[0].states.push_back({.name = "Rest"});
  });
  Steps(9);  // 1 s of a 2 s blend
  EXPECT_FLOAT_EQ(Normalized(), 0.5f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 2.0f);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);  // both motions halfway
  // A fade's duration is a fraction of the length of the state being left, not seconds.
  animator.CrossFade("Rest", 0.5f);  // half of the blend's 2 s
  // The first of these passes is the fade's time 0, so eight steps reach 0.875 s and the ninth
  // completes the full second.
  Steps(8);
  EXPECT_TRUE(animator.IsInTransition(0));
  Steps(1);
  EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(BlendStates, EventsFireFromTheHeaviestMotion) {
  // These clips have no curves, so their length is set by hand; otherwise it would follow from the
  // event's time.
  auto calling = [](float at, std::string word) {
    return AnimationClip::Make("say", [&](AnimationClip& c) {
      c.length = 1.0f;
      c.AddEvent(at, "Say", MethodArg(word));
    });
  };
  Use([&](AnimatorController& ac) {
    // 0.8 weighs the motions 0.2 and 0.8.
    ac.AddFloat("Speed", 0.8f);
    ac.AddLayer("Base").states.push_back(
        {.name = "Move",
         .blend = {.parameter = "Speed",
                   .motions = {{.clip = calling(0.25f, "light"), .threshold = 0.0f},
                               {.clip = calling(0.5f, "heavy"), .threshold = 1.0f}}}});
  });
  // Runs the full 1 s, past both event times, so a missing "light" is due to its weight and not to
  // its time.
  Steps(9);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Say heavy"}));
}

// Two states share a short name in different groups and hold different values, so x tells which
// one is playing. The flag picks whether the transition names its target by the ambiguous short
// name or by the full one.
std::shared_ptr<AnimatorController> Hanging(bool bare_transition) {
  return AnimatorController::Make("hang", [&](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "Idle", .clip = Hold(0.0f)});
    base.states.push_back({.name = "Hanging Movement", .clip = Hold(1.0f), .group = "Braced"});
    base.states.push_back({.name = "Hanging Movement", .clip = Hold(2.0f), .group = "Free"});
    base.transitions.push_back({.from = "Idle",
                                .to = bare_transition ? "Hanging Movement" : "Braced.Hanging Movement",
                                .hasExitTime = true});
  });
}

TEST_F(BlendStates, TwoStatesShareAShortNameInDifferentGroups) {
  LogCapture log;
  // The result is dropped: building the controller is enough to log the ambiguity, with no
  // animator involved.
  Hanging(true);
  EXPECT_TRUE(log.Contains("Animator controller 'hang': the state name 'Hanging Movement' is the short name of more "
                           "than one state; name it as group.name."));

  animator.SetController(Hanging(false));
  // Nine steps show 1 s, the whole length of Idle's clip, which brings the exit.
  Steps(9);
  EXPECT_TRUE(In("Hanging Movement"));
  // The short name fits both states, so the path hash and x are what prove that the braced one was
  // reached.
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Braced.Hanging Movement"));
  EXPECT_FLOAT_EQ(X(), 1.0f);

  // A fade of zero length is complete after a single step.
  animator.CrossFade("Free.Hanging Movement", 0.0f);
  Steps(1);
  EXPECT_TRUE(In("Hanging Movement"));
  EXPECT_FLOAT_EQ(X(), 2.0f);

  // Play cannot choose between the two states either, and reports it on the animator rather than
  // on the controller.
  animator.Play("Hanging Movement");
  EXPECT_TRUE(log.Contains(
      "Animator on rig (SceneObject): more than one state is named 'Hanging Movement'; name it as group.name."));
  animator.Play("Idle");  // a short name of one state alone still names it
  Steps(1);
  EXPECT_TRUE(In("Idle"));
}

// Walk holds the parameter at 1 and Jump has no curve for it. Halfway through the fade the value
// is 1 * 0.5 + 0 * 0.5 = 0.5, and after it 0 rather than the last value Walk wrote.
TEST_F(BlendStates, CurveFloatsBlendAcrossACrossFadeAndAClipWithoutTheCurveGivesZero) {
  Use([](AnimatorController& ac) {
    ac.AddFloat("LeftFootCurve");
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "Walk", .clip = AnimationClip::Make("walk", [](AnimationClip& c) {
                             c.loop = true;
                             c.AddCurve(CurveTarget::AnimatorFloat("LeftFootCurve"), {Key(0.0f, 1.0f), Key(2.0f, 1.0f)});
                           })});
    base.states.push_back({.name = "Jump", .clip = Hold(0.0f, 2.0f)});
  });
  Steps(2);
  EXPECT_FLOAT_EQ(animator.GetFloat("LeftFootCurve"), 1.0f);
  animator.CrossFade("Jump", 0.5f);  // 1 s: half of Walk's length
  Steps(5);                          // the fade's first pass, then 0.5 s
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_NEAR(animator.GetFloat("LeftFootCurve"), 0.5f, 1e-5f);
  // Brings the fade to its full 1 s, so that Jump alone sets the value.
  Steps(4);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_FLOAT_EQ(animator.GetFloat("LeftFootCurve"), 0.0f);
}

}  // namespace
}  // namespace platform::animation_test
