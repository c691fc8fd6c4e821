#pragma once

#include "platform/core/world.hpp"
#include "platform/math/math.hpp"

// The obstacle kit's data: its character and the course it is tried out on.
namespace content::obstacles {

// The kit's character: the figure (idle, walk and run blended by "Speed") on a capsule and a
// rigid body of 1000 kg with its rotation frozen, walking relative to the main camera. Its
// "Look At" child is a point on its chest for cameras.
inline constexpr const char* kCharacter = "Obstacles/Character";
inline constexpr float kCharacterMass = 1000.0f;

// A course from a start pad to a goal pad: shuttling platforms over a gap, turntables, cannons
// across the path, a swinging hammer, trap doors over a pit beside a narrow walkway, respawn
// zones under everything, bobbing balloons, and a camera following the character.
inline constexpr const char* kScene = "Obstacles";

// Where things stand on the course (the character walks toward +z).
inline constexpr platform::Vec3 kStart{0.0f, 0.0f, 0.0f};
inline constexpr float kGapNear = 4.0f, kGapFar = 14.0f;  // the gap the platforms shuttle over
inline constexpr float kPlatformLaneX = -1.6f;            // the lane that starts at the near side
inline constexpr float kHammerZ = 31.0f;
inline constexpr float kPitNear = 34.0f, kPitFar = 46.0f;  // the trap doors over the pit
inline constexpr float kWalkwayX = 3.2f;                   // the narrow walkway beside them
inline constexpr platform::Vec3 kGoal{0.0f, 0.0f, 50.0f};

void RegisterObstacles();

}  // namespace content::obstacles
