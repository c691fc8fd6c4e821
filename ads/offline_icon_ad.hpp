#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/ui/graphic.hpp"

// One of the publisher's other apps, as a house ad shows it.
struct AdDetails {
  std::shared_ptr<platform::Sprite> adIcon;
  std::string appName;
  std::string appUrl;  // what a tap opens
};

// A house-ad icon: starts at a random entry and then walks the list in order, every 3 s of real
// time (also while the game is paused); a tap opens the shown entry's link.
class OfflineIconAd : public platform::Behaviour {
 public:
  static constexpr float kRefreshSeconds = 3.0f;

  platform::Ref<platform::Image> iconImage;
  platform::Ref<platform::Text> appNameTxt;
  std::vector<AdDetails> adDetails;
  std::string appUrl;  // link of the entry shown now
  int currentAd = -1;

  // Opens appUrl (empty before any entry has been shown).
  void OpenUrl();
  // Shows the next entry, wrapping at the end of the list.
  void Ad();

  const platform::MethodTable* Methods() const override;
  void OnEnabled() override;

 private:
  platform::Routine RefreshAds();
};
