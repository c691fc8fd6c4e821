#include "content/figure/clips.hpp"

namespace content::figure {

void AddLedgeClips(std::vector<KeyClip>&) {}

}  // namespace content::figure
