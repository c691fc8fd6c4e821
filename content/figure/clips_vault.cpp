#include "content/figure/clips.hpp"

namespace content::figure {

void AddVaultClips(std::vector<KeyClip>&) {}

}  // namespace content::figure
