// The boot scene drawn by the GL backend (under Xvfb; skipped without a display).
#include <gtest/gtest.h>

#include "app/boot.hpp"
#include "content/content.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"
#include "tests/platform/render/gl_fixture.hpp"

namespace {

using platform::testing::GlFixture;

struct GlBootScreen : GlFixture {};

TEST_F(GlBootScreen, ThePrivacyPanelShowsItsTextOverThePanelFill) {
  platform::TempDataDir data_dir;
  // The phone layout, drawn at half size: the canvas scales to the output.
  world->screen().width = 1080;
  world->screen().height = 1920;
  gl->SetOutputSize(540, 960);
  constexpr float kScale = 0.5f;
  const app::BootedRun boot = app::Boot(*world, {});
  ASSERT_TRUE(boot.ok()) << boot.error;
  world->StepFor(0.5f);
  // The consent SDK's form comes up over the panel first; the player answers it.
  platform::sdk::ConsentSdk& form = platform::sdk::ConsentSdk::Of(*world);
  ASSERT_TRUE(form.formShowing());
  form.Answer(true);
  world->StepFor(0.1f);
  ASSERT_TRUE(world->Find("PrivacyPanel") != nullptr);
  const platform::PixelImage image = Frame();

  // Inside the body text's rect some pixels are glyphs, so they differ from the panel's fill
  // (the fill is what the panel's corner shows).
  const platform::Color32 fill = image.At(2, image.height - 2);
  const auto corners = world->Find("Body")->GetComponent<platform::UiRect>()->GetWorldCorners();
  int differing = 0, total = 0;
  for (int y = static_cast<int>(corners[0].y * kScale); y < static_cast<int>(corners[2].y * kScale); ++y)
    for (int x = static_cast<int>(corners[0].x * kScale); x < static_cast<int>(corners[2].x * kScale); ++x, ++total)
      if (!platform::testing::Near(image.At(x, y), fill, 24)) ++differing;
  ASSERT_EQ(image.width, 540);
  ASSERT_GT(total, 0);
  EXPECT_GT(differing, total / 50) << "no text drawn in the body's rect";
  EXPECT_LT(differing, total / 2) << "the rect should mostly show the panel";

  // The accept button shows its face colour inside its left edge, away from the caption.
  const auto button = world->Find("AcceptButton")->GetComponent<platform::UiRect>()->GetWorldCorners();
  const platform::Color32 face = image.At(static_cast<int>(button[0].x * kScale) + 6,
                                          static_cast<int>((button[0].y + button[2].y) * 0.5f * kScale));
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.r, face.b + 100);
}

}  // namespace
