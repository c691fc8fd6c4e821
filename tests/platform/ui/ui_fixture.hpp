#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform::testing {

// A world with scripted input, the UI service and helpers to lay out pixel rects.
struct UiFixture : ::testing::Test {
  World world;
  ScriptedInput& script = Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  UiSystem& ui = world.Service<UiSystem>();

  // An element whose rect is (x, y, w, h) in its parent, from the parent's bottom-left corner.
  static SceneObject& Element(Transform& parent, const std::string& name, float x, float y, float w, float h) {
    SceneObject& o = CreateUiObject(parent, name);
    UiRect& r = *o.GetComponent<UiRect>();
    r.SetAnchor(Vec2(0.0f));
    r.SetPivot(Vec2(0.0f));
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return o;
  }
  static Image& ImageAt(Transform& parent, const std::string& name, float x, float y, float w, float h) {
    return Element(parent, name, x, y, w, h).AddComponent<Image>();
  }
  static Button& ButtonAt(Transform& parent, const std::string& name, float x, float y, float w, float h) {
    Image& image = ImageAt(parent, name, x, y, w, h);
    Button& b = image.gameObject().AddComponent<Button>();
    b.targetGraphic = image;
    return b;
  }

  // A tap of finger 0 at `p`, pressed in the next frame and released in the one after.
  void Tap(Vec2 p) {
    const std::int64_t f = world.time().frameCount() + 1;
    script.At(f).TouchBegin(0, p).At(f + 1).TouchEnd(0);
    Run(2);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
  }
};

}  // namespace platform::testing
