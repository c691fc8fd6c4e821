#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"

// Stand-in for the consent-management SDK: a consent-information update, the form-availability
// test, the consent status, and a consent form that loads and shows. Each step completes later
// on the frame loop with an error or nothing, as a test scripts it. A shown form is a small
// dialog on screen (plain UI objects, headless too) whose two buttons answer it.
namespace platform::sdk {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentSdk;

class ConsentForm {
 public:
  explicit ConsentForm(ConsentSdk& sdk) : sdk_(sdk) {}
  // Shows the dialog; `on_closed` gets an error, or nothing once the player has answered.
  void Show(std::function<void(std::optional<FormError>)> on_closed);

 private:
  ConsentSdk& sdk_;
};

class ConsentSdk final : public WorldService {
 public:
  explicit ConsentSdk(World& world);
  static ConsentSdk& Of(World& world) { return world.Service<ConsentSdk>(); }

  void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<FormError>)> on_updated);
  bool IsConsentFormAvailable() const { return form_available_; }
  ConsentStatus consentStatus() const { return status_; }
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> on_loaded);

  // ---- Stand-in controls ---------------------------------------------------------------------
  // What the next updates, loads and shows end with; each completes `delay` real seconds on.
  void SetUpdateError(std::optional<FormError> error) { update_error_ = std::move(error); }
  void SetFormAvailable(bool available) { form_available_ = available; }
  void SetStatus(ConsentStatus status) { status_ = status; }
  void SetLoadError(std::optional<FormError> error) { load_error_ = std::move(error); }
  void SetShowError(std::optional<FormError> error) { show_error_ = std::move(error); }
  void SetDelay(float delay) { delay_ = delay; }

  // The player answers the open form (what the dialog's buttons do): the status becomes
  // Obtained and the form closes without an error.
  void Answer(bool consent);
  bool formShowing() const;
  std::optional<bool> lastAnswer() const { return answer_; }

  const std::optional<ConsentRequestParameters>& lastParameters() const { return parameters_; }
  int updates() const { return updates_; }
  int formLoads() const { return loads_; }
  int formShows() const { return shows_; }

  Ref<SceneObject> dialog;
  Ref<Button> consentButton;
  Ref<Button> declineButton;

 private:
  friend class ConsentForm;
  void ShowForm(std::function<void(std::optional<FormError>)> on_closed);
  void BuildDialog();

  std::optional<FormError> update_error_;
  std::optional<FormError> load_error_;
  std::optional<FormError> show_error_;
  bool form_available_ = true;
  ConsentStatus status_ = ConsentStatus::Required;
  float delay_ = 0.0f;
  std::optional<ConsentRequestParameters> parameters_;
  std::optional<bool> answer_;
  std::function<void(std::optional<FormError>)> on_closed_;
  int updates_ = 0;
  int loads_ = 0;
  int shows_ = 0;
};

}  // namespace platform::sdk
