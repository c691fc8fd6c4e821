/*
 * Shows an offer text and holds the opener's callback until a rewarded video completes, when
 * OnVideoComplete runs it.
 */
#include "game/economy/purchase_window.hpp"

#include <utility>

#include "game/state/ad_services.hpp"
#include "platform/ui/graphic.hpp"

const platform::MethodTable* PurchaseWindow::Methods() const {
  static const platform::MethodTable table{
      {"OnClickWatchVideo", platform::Bind(&PurchaseWindow::OnClickWatchVideo)},
      {"OnVideoComplete", platform::Bind(&PurchaseWindow::OnVideoComplete)},
  };
  return &table;
}

void PurchaseWindow::PopulatePurchaseWindow(std::string text, std::function<void()> onComplete) {
  labelText->text = std::move(text);
  purchaseWindow->SetActive(true);
  // The callback is kept after it runs, so further videos from the same opening count too, until
  // the next opener replaces it.
  onVideoAdComplete = std::move(onComplete);
}

void PurchaseWindow::OnClickWatchVideo() {
  platform::Ref<PurchaseWindow> self(this);
  AdsFacade::ShowRewardedAdFor([self] { self->OnVideoComplete(); });
}

void PurchaseWindow::OnVideoComplete() {
  // Calling an empty std::function would throw, so a window nobody has filled does nothing.
  if (onVideoAdComplete) onVideoAdComplete();
}
