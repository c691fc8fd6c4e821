/*
 * Turns a needle on a canvas through four headings and checks that the dot follows at a fixed
 * radius.
 */
#include <gtest/gtest.h>

#include "game/economy/wheel_pointer.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace {

TEST(WheelPointerTest, TheDotSitsOnTheNeedlesHeadingAtItsRadius) {
  platform::World world;
  platform::SceneObject& canvas = platform::CreateCanvas(world, "Canvas", 0);
  platform::SceneObject& needle = platform::CreateUiObject(canvas.transform(), "Needle");
  platform::SceneObject& dot = platform::CreateUiObject(canvas.transform(), "Pointer");
  auto& pointer = needle.AddComponent<WheelPointer>();
  pointer.needle = needle.transform();
  pointer.dot = *dot.GetComponent<platform::UiRect>();
  pointer.radius = 100.0f;
  struct Case {
    float degrees;
    platform::Vec2 at;  // turning anticlockwise from straight up
  };
  // The dot belongs at radius * (-sin, cos) of the angle: at 90 degrees that is (-100, 0), to the
  // left.
  for (const Case& c : {Case{0, {0, 100}}, Case{90, {-100, 0}}, Case{180, {0, -100}}, Case{270, {100, 0}}}) {
    needle.transform().SetLocalEulerAngles(platform::Vec3(0, 0, c.degrees));
    // The pointer moves the dot during a frame, so a step must follow each turn.
    world.Step(0.02f);
    const platform::Vec2 at = dot.GetComponent<platform::UiRect>()->anchoredPosition();
    EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.degrees;
    EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.degrees;
  }
}

}  // namespace
