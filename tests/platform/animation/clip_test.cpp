/*
 * Tests clip data without running an animator: how a curve is evaluated between and outside its
 * keys, how a clip orders and measures what is added to it, and how clips and controllers are
 * loaded by path. Builders may add keys and events in any order, and the checks read the finished
 * clip.
 */
#include "tests/platform/animation/animation_fixture.hpp"

namespace platform::animation_test {
namespace {

TEST(Curves, KeysInterpolateByTheModeOfTheKeyTheyLeave) {
  struct Case {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
  };
  // The smooth cases are cubic Hermite curves. With flat tangents at 0.25 the value is 3 * 0.0625
  // - 2 * 0.015625 = 0.15625. From 0 to 8 over 2 s the chord's slope is 4, so tangents of 4 give
  // the straight line. Between equal keys, tangents of 4 and -4 add 0.125 * 4 twice, which makes 1
  // in the middle.
  const Case cases[] = {
      {"constant holds until the next key", {Key(0, 1, KeyMode::Constant), Key(1, 3)}, 0.99f, 1.0f},
      {"linear", {Key(0, 1), Key(2, 5)}, 0.5f, 2.0f},
      {"smooth with flat tangents eases in", {Key(0, 0, KeyMode::Smooth), Key(1, 1)}, 0.25f, 0.15625f},
      {"smooth is symmetric at the middle", {Key(0, 0, KeyMode::Smooth), Key(1, 1)}, 0.5f, 0.5f},
      {"smooth with the chord's slope is a line",
       {{0, 0, KeyMode::Smooth, 0, 4}, {2, 8, KeyMode::Smooth, 4, 0}},
       0.5f,
       2.0f},
      {"smooth rises between equal keys by their tangents",
       {{0, 0, KeyMode::Smooth, 0, 4}, {1, 0, KeyMode::Smooth, -4, 0}},
       0.5f,
       1.0f},
      {"before the first key", {Key(1, 2), Key(2, 4)}, 0.0f, 2.0f},
      {"after the last key", {Key(1, 2), Key(2, 4)}, 9.0f, 4.0f},
      {"a single key", {Key(1, 7)}, 0.5f, 7.0f},
      {"the segment after a middle key", {Key(0, 0), Key(1, 10, KeyMode::Constant), Key(2, 0)}, 1.5f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(EvaluateCurve(c.keys, c.time), c.expected, 1e-5f);
  }
}

TEST(Curves, ClipsSortTheirKeysAndEventsAndMeasureTheirLength) {
  auto clip = AnimationClip::Make("c", [](AnimationClip& c) {
    c.AddCurve(CurveTarget::Of(Property::PositionX), {Key(2, 4), Key(0, 0)});
    c.AddEvent(2.5f, "Late");
    c.AddEvent(0.5f, "Early");
  });
  // The last event at 2.5 lies beyond the last key at 2, and the length covers both.
  EXPECT_FLOAT_EQ(clip->length, 2.5f);
  // Evaluation needs keys in time order; they were added in reverse, and halfway from 0 to 4 must
  // still give 2.
  EXPECT_FLOAT_EQ(EvaluateCurve(clip->Keys(clip->curves()[0]), 1.0f), 2.0f);
  EXPECT_EQ(clip->events()[0].method, "Early");
}

TEST(Curves, ClipsAndControllersAreRegisteredByPath) {
  AnimationClip::Register("Tests/Anim/Open", [](AnimationClip& c) { c.length = 0.75f; });
  AnimatorController::Register("Tests/Anim/Chest", [](AnimatorController& ac) {
    // This nested load needs the clip's path to be registered by the time the controller is built.
    ac.AddLayer("Base").states.push_back(
        {.name = "Open", .clip = Resources::Load<AnimationClip>("Tests/Anim/Open")});
  });
  auto chest = Resources::Load<AnimatorController>("Tests/Anim/Chest");
  ASSERT_NE(chest, nullptr);
  // The name is the last part of the path.
  EXPECT_EQ(chest->name, "Chest");
  EXPECT_FLOAT_EQ(chest->compiledLayers()[0].states[0].length, 0.75f);
  // The type is part of the lookup: the path exists, but as a controller, so asking for a clip
  // gives null.
  EXPECT_EQ(Resources::Load<AnimationClip>("Tests/Anim/Chest"), nullptr);
}

}  // namespace
}  // namespace platform::animation_test
