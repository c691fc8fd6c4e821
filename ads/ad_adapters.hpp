#pragma once

// The two network adapters behind the facade.
#include "ads/applovin_ad.hpp"
#include "ads/gam_ad_controller.hpp"
