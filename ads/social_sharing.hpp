#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

// Which store the rate button opens.
enum class Platform { Apple = 0, Google = 1 };

// The rate, share and link buttons: each handler opens its link through the device's URL
// opener (which passes on only http and https links) or offers the share sheet.
class SocialSharing : public platform::Behaviour {
 public:
  static constexpr const char* kAppleStore = "https://apps.apple.com";
  static constexpr const char* kGoogleStore = "https://play.google.com";

  Platform platform = Platform::Apple;
  std::string appleRateUsId;
  std::string instagramUrl;
  std::string youTubeUrl;
  std::string faceBookUrl;
  std::string moreGameUrl = std::string(kGoogleStore) + "/store/apps/developer?id=Ballcourse+Games";
  std::string privacyPolicyUrl;

  // The app's details page in the Google store, for the package identifier.
  static std::string GoogleStoreLink();

  void OpenPrivacyPolicy();
  void RateUS();
  void ShareAapp();
  void OnClickMoreGames();
  void OnClickInsta();
  void OnClickFB();
  void OnClickYoutube();

  const platform::MethodTable* Methods() const override;
};
