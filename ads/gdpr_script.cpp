/*
 * Walks the consent flow as a chain of SDK callbacks: update the information, load a form, show it
 * if required, and load another after a close. An error at any step is logged and ends the chain.
 */
#include "ads/gdpr_script.hpp"

#include <utility>

#include "platform/core/world.hpp"
#include "platform/core/log.hpp"

using platform::sdk::ConsentForm;
using platform::sdk::FormError;

namespace {

// SDK callbacks reach the script only while it exists.
template <class F>
auto WhileAlive(GDPRScript& script, F f) {
  // Both the Ref and `f` are captured by value, because the callback can fire after the method
  // that registered it has returned.
  return [self = platform::Ref<GDPRScript>(script), f](auto&&... args) {
    if (GDPRScript* s = self.get()) f(*s, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

void GDPRScript::OnFirstFrame() {
  // The object must outlive scene changes, or answers that arrive after one would find the script
  // gone and be dropped.
  gameObject().MarkPersistent();
  platform::sdk::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugSettings.debugGeography = platform::sdk::DebugGeography::EEA;
  parameters.debugSettings.testDeviceHashedIds = {kTestDeviceId};
  Sdk().Update(parameters, WhileAlive(*this, [](GDPRScript& s, std::optional<FormError> error) {
                 s.OnConsentInfoUpdated(std::move(error));
               }));
}

void GDPRScript::OnConsentInfoUpdated(std::optional<FormError> error) {
  if (error) {
    platform::Log::Info(error->message);
    return;
  }
  if (Sdk().IsConsentFormAvailable()) LoadForm();
}

void GDPRScript::LoadForm() {
  Sdk().LoadForm(WhileAlive(*this, [](GDPRScript& s, std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    s.OnFormLoaded(std::move(form), std::move(error));
  }));
}

void GDPRScript::OnFormLoaded(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
  if (error) {
    platform::Log::Info(error->message);
    return;
  }
  _consentForm = std::move(form);
  // This check ends the cycle: the form loaded after a close is shown only if consent is still
  // required, otherwise it is just held.
  if (Sdk().consentStatus() == platform::sdk::ConsentStatus::Required) {
    _consentForm->Show(WhileAlive(*this, [](GDPRScript& s, std::optional<FormError> closed) {
      s.OnFormClosed(std::move(closed));
    }));
  }
}

void GDPRScript::OnFormClosed(std::optional<FormError> error) {
  if (error) {
    platform::Log::Error(error->message);
    return;
  }
  LoadForm();
}
