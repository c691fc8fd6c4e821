/*
 * Answers review requests and launches from one process-wide state that the controls write and the
 * flows read. A request takes its error and delay from that state, while a launch either completes
 * after the same delay or waits for a click in a prompt built on its own canvas. The counters and
 * the last answer are shared by every manager, whichever world it belongs to.
 */
#include "platform/sdk/review.hpp"

#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/complete_later.hpp"
#include "platform/sdk/standin_ui.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform::sdk {
namespace {

struct State {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  float delay = 0.0f;
  int requests = 0;
  int launches = 0;
  int next_info = 1;
  bool show_dialog = false;
  std::string last_answer;
};

State& S() {
  static State state;
  return state;
}

// Assigning a fresh State resets everything together: counters go to 0, ids restart at 1, and the
// dialog is switched off again.
const StaticReset reset([] { S() = State{}; });

constexpr int kDialogSortingOrder = 1100;  // over the game's screens and the test ads
constexpr Color kFace{0.55f, 0.75f, 1.0f, 1.0f};

// The prompt: a card with the question and two answers; either one closes it and completes the
// launch.
void ShowDialog(World& world, Operation<ReviewErrorCode> op) {
  SceneObject& canvas = CreateCanvas(world, "ReviewPrompt", kDialogSortingOrder);
  canvas.MarkPersistent();
  SceneObject& shade = CreateUiObject(canvas.transform(), "Shade");
  shade.GetComponent<UiRect>()->Stretch();
  shade.AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.55f};
  SceneObject& card = CreateUiObject(shade.transform(), "Card");
  card.GetComponent<UiRect>()->SetSizeDelta(Vec2(820, 560));
  card.AddComponent<Image>().color = Color{0.97f, 0.97f, 0.97f, 1.0f};
  detail::AddLabel(card.transform(), "Title", "Rate this game", 72, Vec2(0, 170), Vec2(760, 120)).color = Color::Black();
  detail::AddLabel(card.transform(), "Body", "Enjoying it? A rating helps a lot.", 40, Vec2(0, 60), Vec2(760, 90))
      .color = Color::Black();
  // Each button stores its own copy of this closure, so each holds its own reference to the prompt
  // and its own handle on the operation.
  Ref<SceneObject> prompt(canvas);
  auto answer = [prompt, op](const char* text) mutable {
    if (!prompt) return;
    S().last_answer = text;
    prompt->world().Destroy(*prompt);
    // Cleared before completing, so whatever the completion triggers finds this closure already
    // spent.
    prompt = nullptr;
    op.Complete(ReviewErrorCode::NoError);
  };
  detail::AddButton(card.transform(), "RateButton", "Rate", Vec2(-190, -150), Vec2(320, 120), kFace,
                    [answer]() mutable { answer("rated"); });
  detail::AddButton(card.transform(), "NotNowButton", "Not now", Vec2(190, -150), Vec2(320, 120), kFace,
                    [answer]() mutable { answer("not now"); });
}

}  // namespace

Operation<ReviewRequest> ReviewManager::RequestReviewFlow() {
  ++S().requests;
  ReviewRequest result;
  result.error = S().error;
  // Only a successful request uses up an id: success, failure, success gives 1, none, 2.
  if (result.error == ReviewErrorCode::NoError) result.info = ReviewInfo{S().next_info++};
  Operation<ReviewRequest> op;
  Forget(world_, detail::CompleteLater(op, result, S().delay));
  return op;
}

// The info argument is ignored and the configured error is not consulted, so a launch ends in
// NoError on both paths.
Operation<ReviewErrorCode> ReviewManager::LaunchReviewFlow(ReviewInfo) {
  ++S().launches;
  Operation<ReviewErrorCode> op;
  if (S().show_dialog) {
    ShowDialog(world_, op);
  } else {
    Forget(world_, detail::CompleteLater(op, ReviewErrorCode::NoError, S().delay));
  }
  return op;
}

void ReviewManager::SetRequestOutcome(ReviewErrorCode error, float delay) {
  // Later calls read these values when they are made; the delay also applies to launches without
  // the dialog.
  S().error = error;
  S().delay = delay;
}

int ReviewManager::requests() { return S().requests; }
int ReviewManager::launches() { return S().launches; }
void ReviewManager::SetShowDialog(bool show) { S().show_dialog = show; }
const std::string& ReviewManager::lastAnswer() { return S().last_answer; }

}  // namespace platform::sdk
