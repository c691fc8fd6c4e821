/*
 * Checks that animation curves reach what they are bound to: UI positions, image colour and fill,
 * child transforms, active flags, exposed floats, controller parameters and a physics body. The
 * tests build the objects that the curve paths name, play a controller with a single state, step
 * the world and compare with values interpolated by hand. Paths are relative to the object that
 * holds the animator. Properties without a curve are given distinct values first, so that a stray
 * write to them would show.
 */
#include "platform/physics/physics.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"
#include "tests/platform/animation/animation_fixture.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::animation_test {
namespace {

using Bindings = AnimatorFixture;

// The layer's only state is also the one it starts in, so the clip runs from the first step with
// no transitions.
void PlayOnly(Animator& a, std::shared_ptr<AnimationClip> clip) {
  a.SetController(AnimatorController::Make("one", [&](AnimatorController& ac) {
    ac.AddLayer("Base").states.push_back({.name = "S", .clip = clip});
  }));
}

TEST_F(Bindings, AClipSweepsAUiNeedleAndTintsAndFillsImagesBelowIt) {
  SceneObject& canvas = CreateCanvas(world);
  SceneObject& meter = CreateUiObject(canvas.transform(), "Meter");
  Animator& sweep = meter.AddComponent<Animator>();
  SceneObject& needle = CreateUiObject(meter.transform(), "Needle");
  // The x curve must leave this 40 alone, although both axes belong to one anchored position.
  needle.GetComponent<UiRect>()->SetAnchoredPosition({0.0f, 40.0f});
  SceneObject& bar = CreateUiObject(meter.transform(), "Bar");
  Image& fill = bar.AddComponent<Image>();
  PlayOnly(sweep, AnimationClip::Make("sweep", [](AnimationClip& c) {
             c.loop = true;
             // This curve's last key at 2 s sets the length of the loop. The two bar curves end at
             // 1 s and hold their last value for the second half.
             c.AddCurve(CurveTarget::Of(Property::UiPositionX, "Needle"),
                        {Key(0.0f, -300.0f), Key(1.0f, 300.0f), Key(2.0f, -300.0f)});
             c.AddCurve(CurveTarget::Of(Property::ColorA, "Bar"), {Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
             c.AddCurve(CurveTarget::Of(Property::FillAmount, "Bar"), {Key(0.0f, 0.5f), Key(1.0f, 1.5f)});
           }));
  // Only the difference from this start is compared, so the test does not depend on where the
  // canvas places the needle.
  const Vec3 needle_start = needle.transform().localPosition();
  // A quarter of the way to the second key: x is -300 + 600 * 0.25 = -150, alpha is 0.25 and fill
  // is 0.5 + 0.25 = 0.75. Red keeps its 1 because only alpha has a curve.
  Steps(3);  // 0.25 s
  const UiRect& rect = *needle.GetComponent<UiRect>();
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -150.0f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 40.0f);                                // y is not animated
  EXPECT_FLOAT_EQ(needle.transform().localPosition().x - needle_start.x, -150.0f);  // its pixels move with it
  EXPECT_FLOAT_EQ(fill.color.a, 0.25f);
  EXPECT_FLOAT_EQ(fill.color.r, 1.0f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f);
  // Thirteen steps in all. Halfway from 300 back to -300 gives 0, and the fill curve holds its
  // last key of 1.5.
  Steps(10);  // 1.5 s: on the way back, the fill past 1 shows full
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);

  sweep.SetEnabled(false);  // a stopped sweep leaves the needle where it is
  Steps(4);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0.0f);
}

TEST_F(Bindings, ChildTransformsActiveFlagsExposedFloatsAndParametersFollowTheirCurves) {
  // Covers both ways to expose a float: level is bound as a plain member, gain through its getter
  // and setter.
  struct Dial : Behaviour {
    float level = 0.0f;
    float gain_ = 3.0f;
    float gain() const { return gain_; }
    void SetGain(float g) { gain_ = g; }
  };
  SceneObject& arm = world.CreateObject("Arm", &rig.transform());
  SceneObject& hand = world.CreateObject("Hand", &arm.transform());
  SceneObject& flag = world.CreateObject("Flag", &rig.transform());
  Dial& dial = hand.AddComponent<Dial>();
  // Only z has a curve, so x and y must still be 1 and 2 at the end.
  hand.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  Use([](AnimatorController& ac) {
    ac.AddFloat("LeftFootCurve");
    ac.AddLayer("Base").states.push_back(
        {.name = "S",
         .clip = AnimationClip::Make("many", [](AnimationClip& clip) {
           clip.AddCurve(CurveTarget::Of(Property::RotationZ, "Arm"), {Key(0.0f, 0.0f), Key(1.0f, 90.0f)});
           clip.AddCurve(CurveTarget::Of(Property::ScaleY, "Arm/Hand"), {Key(0.0f, 1.0f), Key(1.0f, 3.0f)});
           clip.AddCurve(CurveTarget::Of(Property::PositionZ, "Arm/Hand"),
                         {Key(0.0f, 3.0f), Key(1.0f, 7.0f)});
           // The constant key keeps the flag on until exactly 0.5 s. The steps are a power of two,
           // so the test lands on that key without rounding and sees the flag off.
           clip.AddCurve(CurveTarget::Of(Property::Active, "Flag"),
                         {Key(0.0f, 1.0f, KeyMode::Constant), Key(0.5f, 0.0f)});
           clip.AddCurve(CurveTarget::Exposed(ExposeFloat("level", &Dial::level), "Arm/Hand"),
                         {Key(0.0f, 0.0f), Key(1.0f, 2.0f)});
           clip.AddCurve(CurveTarget::Exposed(ExposeFloat("gain", &Dial::gain, &Dial::SetGain), "Arm/Hand"),
                         {Key(0.0f, 3.0f), Key(1.0f, 5.0f)});
           // Drives the controller parameter declared above, which is read back through GetFloat.
           clip.AddCurve(CurveTarget::AnimatorFloat("LeftFootCurve"), {Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
           // Nothing matches this path. It must cost one log message and leave the other curves
           // working.
           clip.AddCurve(CurveTarget::Of(Property::PositionX, "Missing/Leg"), {Key(0.0f, 1.0f)});
         })});
  });
  // Opened after the controller is set: the message about the missing path is expected from the
  // steps.
  LogCapture log;
  // All curves are at their middle: 90 / 2 = 45 degrees, scale 1 + 1 = 2, z 3 + 2 = 5, level 1,
  // gain 3 + 1 = 4, parameter 0.5.
  Steps(5);  // 0.5 s
  EXPECT_TRUE(log.Contains("Animator on rig (SceneObject): nothing to animate at 'Missing/Leg'."));
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hand.transform().localScale().y, 2.0f);
  EXPECT_FLOAT_EQ(hand.transform().localScale().x, 1.0f);
  EXPECT_EQ(hand.transform().localPosition(), Vec3(1.0f, 2.0f, 5.0f));
  EXPECT_FALSE(flag.activeSelf());
  EXPECT_FLOAT_EQ(dial.level, 1.0f);
  EXPECT_FLOAT_EQ(dial.gain(), 4.0f);
  EXPECT_FLOAT_EQ(animator.GetFloat("LeftFootCurve"), 0.5f);
}

// A swinging ball: the animator carries a kinematic body into a trigger, then lets it drop.
TEST(AnimatedBody, AKinematicBodyMovedByItsAnimatorMeetsATriggerAndFallsFromWhereItWasLeft) {
  physics_test::Scene scene;
  World& world = scene.world;
  scene.Listen(scene.Box("zone", {0, 0, 0}, {1, 1, 1}, true));
  SceneObject& ball = world.CreateObject("ball");
  ball.transform().SetPosition({-4.0f, 0.0f, 0.0f});
  Rigidbody& rb = ball.AddComponent<Rigidbody>();
  // Kinematic, so that gravity does not compete with the clip for the ball's position.
  rb.SetIsKinematic(true);
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  Animator& swing = ball.AddComponent<Animator>();
  PlayOnly(swing, AnimationClip::Make("swing", [](AnimationClip& c) {
             c.AddCurve(CurveTarget::Of(Property::PositionX), {Key(0.0f, -4.0f), Key(1.0f, 4.0f)});
           }));
  // The clip moves 8 units a second, so x is about -0.8 here. With its radius of 0.25 the ball
  // reaches only to -0.55, short of the zone.
  world.StepFor(0.4f);
  EXPECT_EQ(scene.Count("zone enter ball"), 0);
  world.StepFor(0.2f);  // x from -0.8 to 0.8: through the zone
  EXPECT_EQ(scene.Count("zone enter ball"), 1);
  // x is now about 2.4, well clear of the zone on the far side.
  world.StepFor(0.2f);
  EXPECT_EQ(scene.Count("zone exit ball"), 1);
  EXPECT_NEAR(rb.position().x, ball.transform().position().x, 0.2f);  // physics is a frame behind at most

  // The animator stops before the body is released; otherwise the clip would go on writing x while
  // physics moves the ball.
  swing.SetEnabled(false);
  rb.SetIsKinematic(false);
  const float left_at = ball.transform().position().x;
  world.StepFor(0.5f);
  // The swing's speed is not carried over: at 8 units a second the ball would have gone another 4
  // units sideways.
  EXPECT_NEAR(ball.transform().position().x, left_at, 1e-3f);
  EXPECT_LT(ball.transform().position().y, -0.5f);
}

}  // namespace
}  // namespace platform::animation_test
