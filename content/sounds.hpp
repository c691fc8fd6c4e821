#pragma once

// The game's sounds, made in code at start-up (there are no sound files), by resource path.
namespace content::sounds {

inline constexpr const char* kCoin = "Sounds/Coin";
inline constexpr const char* kCheckpoint = "Sounds/Checkpoint";
inline constexpr const char* kFinish = "Sounds/Finish";
inline constexpr const char* kButtonClick = "Sounds/ButtonClick";
inline constexpr const char* kWallHit = "Sounds/WallHit";  // pipe walls and crates
inline constexpr const char* kRolling = "Sounds/Rolling";  // made to loop

}  // namespace content::sounds
