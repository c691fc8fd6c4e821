/*
 * Creation reads the stored consent and either accepts at once or shows the panel. Acceptance,
 * from there or through Methods, stores the consent and starts a routine that waits and then loads
 * NextScene.
 */
#include "game/boot/consent_manager.hpp"

#include "game/state/ad_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scheduling/waits.hpp"

namespace {
constexpr const char* kConsentKey = "Consent";
}

const platform::MethodTable* ConsentManager::Methods() const {
  static const platform::MethodTable table{
      {"AcceptPrivacyBtn", platform::Bind(&ConsentManager::AcceptPrivacyBtn)},
      {"LoadScene", platform::Bind(&ConsentManager::LoadScene)},
      {"OpenPolicyBtn", platform::Bind(&ConsentManager::OpenPolicyBtn)},
      {"OpenTerms", platform::Bind(&ConsentManager::OpenTerms)},
  };
  return &table;
}

void ConsentManager::OnCreated() {
  platform::Device::SetSleepTimeout(platform::Device::kNeverSleep);

  bool accepted = false;
  if (!platform::Prefs::HasKey(kConsentKey)) platform::Prefs::SetInt(kConsentKey, 0);
  if (platform::Prefs::GetInt(kConsentKey) == 1) {
    AcceptPrivacyBtn();
    accepted = true;
  } else {
    // 0, or any stray value: not accepted, so the player is asked rather than stuck here.
    if (platform::SceneObject* panel = ConsentPanel.get()) panel->SetActive(true);
  }
  // The flag keeps a stored consent from being accepted a second time, which would start two
  // loading routines. Without a stored consent, the panel shown above is hidden again within this
  // call.
  if (autoLoadNextScene && !accepted) AcceptPrivacyBtn();

  platform::Log::SetEnabled(useLogs);
  if (platform::Text* label = appVersionText.get()) label->text = "VERSION " + platform::Device::version();
}

void ConsentManager::AcceptPrivacyBtn() {
  platform::Prefs::SetInt(kConsentKey, 1);
  // The facade may be absent. The consent is written first, so it already reads 1 when
  // ConsentChanged runs.
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ConsentChanged();
  // The wait in LoadNExtScene counts game time, so a time scale of 0 would hold it forever.
  time().SetTimeScale(1.0f);
  if (platform::SceneObject* panel = ConsentPanel.get()) panel->SetActive(false);
  LoadScene();
}

void ConsentManager::LoadScene() { platform::StartRoutine(*this, LoadNExtScene()); }

platform::Routine ConsentManager::LoadNExtScene() {
  if (platform::SceneObject* panel = loadingPanel.get()) panel->SetActive(true);
  co_await platform::WaitForSeconds(kLoadingPause);
  world().LoadScene(NextScene);
}

void ConsentManager::OpenPolicyBtn() { platform::Device::OpenURL(PrivacyUrl); }
void ConsentManager::OpenTerms() { platform::Device::OpenURL(Terms_Condition); }
