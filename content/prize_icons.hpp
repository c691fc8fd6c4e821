#pragma once

#include <memory>

#include "platform/ui/graphic.hpp"

// Pictures painted in code for the rewards: the prizes of the chest room, the daily reward and
// the wheel, and the chest room's chests and keys. White-tinted sprites on a clear ground.
namespace content {

enum class Picture { Coin, Magnet, Key, Ball, Chest, ChestLid };

std::shared_ptr<platform::Sprite> PictureSprite(Picture picture);

}  // namespace content
