#include "content/content.hpp"

namespace content {

void RegisterAll() {
  static const bool done = [] {
    RegisterAdsTemplate();
    return true;
  }();
  (void)done;
}

}  // namespace content
