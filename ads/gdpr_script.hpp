#pragma once

#include <memory>
#include <optional>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/sdk/consent.hpp"

// Runs the consent SDK's form: updates the consent information, loads the form when one is
// available and shows it while the player's consent is still required; after each close a fresh
// form is loaded. Nothing else reads the outcome.
class GDPRScript : public platform::Behaviour {
 public:
  // The test device the consent request names in its debug settings.
  static constexpr const char* kTestDeviceId = "BALLCOURSE-TEST-DEVICE";

  std::shared_ptr<platform::sdk::ConsentForm> _consentForm;  // the last form that loaded

  void OnFirstFrame() override;

 private:
  platform::sdk::ConsentSdk& Sdk() { return platform::sdk::ConsentSdk::Of(world()); }
  void OnConsentInfoUpdated(std::optional<platform::sdk::FormError> error);
  void LoadForm();
  void OnFormLoaded(std::shared_ptr<platform::sdk::ConsentForm> form, std::optional<platform::sdk::FormError> error);
  void OnFormClosed(std::optional<platform::sdk::FormError> error);
};
