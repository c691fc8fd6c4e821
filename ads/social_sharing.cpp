/*
 * Gives the rate, share and link buttons their handlers, which build or pick a link and pass it to
 * the device.
 */
#include "ads/social_sharing.hpp"

#include "platform/core/world.hpp"
#include "platform/device/device.hpp"

using platform::Device;

const platform::MethodTable* SocialSharing::Methods() const {
  // Built on the first call and shared by all instances, so the returned pointer stays valid. The
  // strings are the names handlers are looked up by, so renaming a method must not change them
  // unnoticed.
  static const platform::MethodTable table{
      {"OpenPrivacyPolicy", platform::Bind(&SocialSharing::OpenPrivacyPolicy)},
      {"RateUS", platform::Bind(&SocialSharing::RateUS)},
      {"ShareAapp", platform::Bind(&SocialSharing::ShareAapp)},
      {"OnClickMoreGames", platform::Bind(&SocialSharing::OnClickMoreGames)},
      {"OnClickInsta", platform::Bind(&SocialSharing::OnClickInsta)},
      {"OnClickFB", platform::Bind(&SocialSharing::OnClickFB)},
      {"OnClickYoutube", platform::Bind(&SocialSharing::OnClickYoutube)},
  };
  return &table;
}

std::string SocialSharing::GoogleStoreLink() {
  return std::string(kGoogleStore) + "/store/apps/details?id=" + Device::identifier();
}

void SocialSharing::OpenPrivacyPolicy() { Device::OpenURL(privacyPolicyUrl); }
void SocialSharing::OnClickMoreGames() { Device::OpenURL(moreGameUrl); }
void SocialSharing::OnClickInsta() { Device::OpenURL(instagramUrl); }
void SocialSharing::OnClickFB() { Device::OpenURL(faceBookUrl); }
void SocialSharing::OnClickYoutube() { Device::OpenURL(youTubeUrl); }

void SocialSharing::RateUS() {
  switch (platform) {
    case Platform::Apple:
      // The "id" prefix is added here, so appleRateUsId holds only what follows it: 123 gives a
      // path ending in /us/app/id123.
      Device::OpenURL(std::string(kAppleStore) + "/us/app/id" + appleRateUsId);
      break;
    case Platform::Google:
      Device::OpenURL(GoogleStoreLink());
      break;
  }
}

void SocialSharing::ShareAapp() {
  // In the editor the button does nothing, and no share text is built.
  if (Device::isEditor()) return;
  // Always the Google store's link, whatever `platform` says.
  Device::ShareText("Share", "Check out " + Device::productName() + "? \n" + GoogleStoreLink());
}
