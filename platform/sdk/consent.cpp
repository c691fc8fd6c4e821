/*
 * Walks through the consent steps with configured errors and a small dialog. Update and LoadForm
 * answer through detail::DeliverLater; a loaded form's Show leads into ShowForm, which switches
 * the dialog on, and its buttons call Answer, which switches it off and runs the stored close
 * callback at once. The dialog's active flag is the only record of whether a form is open.
 */
#include "platform/sdk/consent.hpp"

#include <utility>

#include "platform/scheduling/scheduler.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/standin_ui.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform::sdk {
namespace {

using detail::AddButton;
using detail::AddLabel;

constexpr int kDialogSortingOrder = 1100;  // above the test ads
constexpr Color kFace{0.55f, 0.75f, 1.0f, 1.0f};

}  // namespace

void ConsentForm::Show(std::function<void(std::optional<FormError>)> on_closed) { sdk_.ShowForm(std::move(on_closed)); }

// Creating the scheduler here makes it older than this service, so it outlives it at teardown.
ConsentSdk::ConsentSdk(World& world) : WorldService(world) { world.Service<Scheduler>(); }

void ConsentSdk::Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> on_updated) {
  ++updates_;
  parameters_ = parameters;
  // The error is copied at the call, so changing it later affects only later updates. The consent
  // status is left as it was.
  detail::DeliverLater(world(), delay_, [error = update_error_, done = std::move(on_updated)] {
    if (done) done(error);
  });
}

void ConsentSdk::LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> on_loaded) {
  ++loads_;
  // The form is null exactly when there is an error, so the callback gets one or the other.
  std::shared_ptr<ConsentForm> form = load_error_ ? nullptr : std::make_shared<ConsentForm>(*this);
  detail::DeliverLater(world(), delay_, [form, error = load_error_, done = std::move(on_loaded)] {
    if (done) done(form, error);
  });
}

void ConsentSdk::ShowForm(std::function<void(std::optional<FormError>)> on_closed) {
  ++shows_;
  if (show_error_ || formShowing()) {
    // A configured error wins over the busy one: with code 7 set while a form is open, the caller
    // gets 7 and not 2. The open form and its callback are left alone.
    const FormError error = show_error_.value_or(FormError{2, "A consent form is already showing"});
    detail::DeliverLater(world(), delay_, [error, done = std::move(on_closed)] {
      if (done) done(error);
    });
    return;
  }
  if (!dialog) BuildDialog();
  on_closed_ = std::move(on_closed);
  // The delay applies only to failures; a form that opens is showing when this returns.
  dialog->SetActive(true);
}

bool ConsentSdk::formShowing() const {
  const SceneObject* d = dialog.get();
  return d != nullptr && d->activeSelf();
}

void ConsentSdk::Answer(bool consent) {
  if (!formShowing()) return;
  answer_ = consent;
  // Declining gives Obtained as well, as the player has answered; the choice itself is in
  // lastAnswer.
  status_ = ConsentStatus::Obtained;
  dialog->SetActive(false);
  // The dialog is already off and the callback taken out, so it may show the form again without
  // losing the new callback.
  if (auto done = std::exchange(on_closed_, nullptr)) done(std::nullopt);
}

void ConsentSdk::BuildDialog() {
  SceneObject& canvas = CreateCanvas(world(), "ConsentForm", kDialogSortingOrder);
  canvas.MarkPersistent();
  SceneObject& panel = CreateUiObject(canvas.transform(), "ConsentDialog");
  panel.GetComponent<UiRect>()->Stretch();
  panel.AddComponent<Image>().color = Color{0.96f, 0.96f, 0.96f, 1.0f};
  AddLabel(panel.transform(), "Title", "Consent", 90, Vec2(0, 420), Vec2(1000, 140)).color = Color::Black();
  AddLabel(panel.transform(), "Body", "This test form asks whether ads may use your data.", 44, Vec2(0, 180),
          Vec2(960, 260))
      .color = Color::Black();
  consentButton = AddButton(panel.transform(), "ConsentButton", "Consent", Vec2(0, -150), Vec2(480, 130), kFace,
                            [this] { Answer(true); });
  declineButton = AddButton(panel.transform(), "DeclineButton", "Do not consent", Vec2(0, -320), Vec2(480, 130), kFace,
                            [this] { Answer(false); });
  // The canvas is kept, not the panel, so one switch covers the whole form.
  dialog = canvas;
}

}  // namespace platform::sdk
