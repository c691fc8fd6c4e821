#pragma once

#include <functional>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Text;
}

// The window that offers rewarded videos toward unlocking a locked shop item. It keeps the
// unlock step of whoever opened it last and runs it once per rewarded video.
class PurchaseWindow : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> purchaseWindow;
  platform::Ref<platform::Text> labelText;
  std::function<void()> onVideoAdComplete;

  // Writes the label, shows the window and keeps the callback in place of any earlier one.
  void PopulatePurchaseWindow(std::string labelText, std::function<void()> onVideoAdComplete);
  void OnClickWatchVideo();
  void OnVideoComplete();

  const platform::MethodTable* Methods() const override;
};
