#pragma once

#include <array>
#include <memory>

#include "platform/math/color.hpp"
#include "platform/ui/graphic.hpp"

// Pictures painted in code for the rewards: the prizes of the chest room, the daily reward and
// the wheel, the chest room's chests and keys, and the wheel's face. White-tinted sprites on a
// clear ground.
namespace content {

// LuckyLevel is the wheel's lucky level: a four-leaf clover.
enum class Picture { Coin, Magnet, Key, Ball, Chest, ChestLid, LuckyLevel };

std::shared_ptr<platform::Sprite> PictureSprite(Picture picture);

// The wheel's face: eight coloured sectors of 45 degrees, the first beginning `firstSector`
// degrees anticlockwise from straight up, white lines between them and a gold rim with lights.
// Painted once; one wheel asks for it.
std::shared_ptr<platform::Sprite> WheelFaceSprite(float firstSector, const std::array<platform::Color, 8>& colours);

}  // namespace content
