/*
 * Draws test ads on one persistent canvas per world: a full-screen panel that serves one ad at a
 * time and a banner strip shared by named owners. Showing an ad stores its two callbacks, and a
 * countdown routine or the close button later takes them out and runs them. The strip stays up
 * until its last owner has hidden it.
 */
#include "platform/sdk/test_ad_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scheduling/waits.hpp"
#include "platform/sdk/standin_ui.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform::sdk {
namespace {

using detail::AddButton;
using detail::AddLabel;

void Build(SceneObject& root, TestAdScreen& screen) {
  // Banner first: the full-screen panel, later in the hierarchy, covers it.
  SceneObject& strip = CreateUiObject(root.transform(), "TestBanner");
  UiRect* strip_rect = strip.GetComponent<UiRect>();
  // Anchored along the bottom edge, so the zero width delta means the parent's full width and only
  // the height is a real size.
  strip_rect->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  strip_rect->SetPivot(Vec2(0.5f, 0));
  strip_rect->SetSizeDelta(Vec2(0, TestAdScreen::kBannerHeight));
  strip_rect->SetAnchoredPosition(Vec2(0, 0));
  strip.AddComponent<Image>().color = Color{0.85f, 0.85f, 0.2f, 1.0f};
  screen.bannerText = AddLabel(strip.transform(), "Label", "Test banner", 48, Vec2(0, 0), Vec2(1000, 120));
  strip.SetActive(false);
  screen.bannerStrip = strip;

  SceneObject& panel = CreateUiObject(root.transform(), "TestAdPanel");
  panel.GetComponent<UiRect>()->Stretch();
  panel.AddComponent<Image>().color = Color{0.1f, 0.12f, 0.3f, 1.0f};  // blocks taps beneath it
  AddLabel(panel.transform(), "Heading", "Test ad", 110, Vec2(0, 300), Vec2(1000, 160));
  screen.titleText = AddLabel(panel.transform(), "Title", "", 56, Vec2(0, 120), Vec2(1000, 120));
  screen.countdownText = AddLabel(panel.transform(), "Countdown", "", 56, Vec2(0, -60), Vec2(1000, 120));

  // Capturing the screen by reference relies on it living on the root, above this button in the
  // hierarchy.
  Button& button = AddButton(panel.transform(), "CloseButton", "Close", Vec2(0, -400), Vec2(420, 150),
                             Color{0.95f, 0.95f, 0.95f, 1.0f}, [&screen] { screen.Close(); });
  screen.closeButton = button;
  panel.SetActive(false);
  screen.panel = panel;
}

}  // namespace

TestAdScreen& TestAdScreen::Of(World& world) {
  if (TestAdScreen* found = world.FindObjectOfType<TestAdScreen>(true)) return *found;
  SceneObject& root = CreateCanvas(world, "TestAds", kSortingOrder);
  root.MarkPersistent();
  // The component must exist before Build, which fills in its references.
  TestAdScreen& screen = root.AddComponent<TestAdScreen>();
  Build(root, screen);
  return screen;
}

bool TestAdScreen::ShowFullScreen(std::string title, float countdown, std::function<void()> on_countdown_done,
                                  std::function<void()> on_close) {
  // Tested before any member is touched, so the ad already up keeps its title and callbacks.
  if (fullScreenShowing()) return false;
  titleText->text = std::move(title);
  on_close_ = std::move(on_close);
  on_countdown_done_ = std::move(on_countdown_done);
  panel->SetActive(true);
  // With a countdown of zero or less the button works at once, no routine starts, and
  // on_countdown_done is not run.
  closeButton->interactable = countdown <= 0.0f;
  countdownText->text.clear();
  if (countdown > 0.0f) countdown_ = StartRoutine(*this, Countdown(countdown));
  return true;
}

bool TestAdScreen::fullScreenShowing() const {
  const SceneObject* p = panel.get();
  return p != nullptr && p->activeSelf();
}

Routine TestAdScreen::Countdown(float seconds) {
  // Rounding up keeps the text from reaching 0 early. From 2.5 it shows 3, 2, 1 and waits 1, 1 and
  // 0.5 seconds.
  for (float left = seconds; left > 0.0f; left -= 1.0f) {
    countdownText->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    co_await WaitForSecondsRealtime(std::min(1.0f, left));
  }
  countdownText->text = "Reward earned";
  closeButton->interactable = true;
  if (auto done = std::exchange(on_countdown_done_, nullptr)) done();
}

// Works during the countdown too, whatever the button's state. The pending countdown callback is
// then dropped, so on_close runs without it.
void TestAdScreen::Close() {
  if (!fullScreenShowing()) return;
  StopRoutine(*this, countdown_);
  on_countdown_done_ = nullptr;
  panel->SetActive(false);
  // The panel is already hidden and the member emptied, so the callback can show the next ad
  // without losing that ad's own on_close.
  if (auto closed = std::exchange(on_close_, nullptr)) closed();
}

void TestAdScreen::ShowBanner(std::string_view owner, std::string label) {
  // Owners form a set, so showing twice still needs only one hide.
  banner_owners_.emplace(owner);
  bannerText->text = std::move(label);
  bannerStrip->SetActive(true);
}

void TestAdScreen::HideBanner(std::string_view owner) {
  // The set's transparent comparison finds a string_view without building a string. An unknown
  // owner removes nothing.
  if (auto it = banner_owners_.find(owner); it != banner_owners_.end()) banner_owners_.erase(it);
  if (banner_owners_.empty()) bannerStrip->SetActive(false);
}

bool TestAdScreen::bannerShowing() const {
  const SceneObject* s = bannerStrip.get();
  return s != nullptr && s->activeSelf();
}

}  // namespace platform::sdk
