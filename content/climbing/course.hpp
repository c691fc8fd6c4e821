#pragma once

#include <span>

#include "platform/math/math.hpp"

// The climbing course as level data: where it starts and ends and, in the order a player meets
// them, where each move is. The scene builds its markings from it and the automatic run steers
// by it.
namespace content::climbing {

enum class Move {
  Walk,       // walk from `from` to `to` (over kerbs, down steps)
  Run,        // run from `from` to `to` (up the slope, back along the lanes)
  Rim,        // push toward `at`, over a rim, from `from`: the rim holds the body, which slides along it past `to`
  Vault,      // jump at the box whose near face is `at`
  JumpOver,   // jump at the long low box
  Slide,      // drop (slide) under the bar
  Reach,      // jump onto the block, 0.9 high
  ReachHigh,  // jump onto the block, 1.4 high
  JumpDownStep,  // walk into the edge of a low step at `at`: the character jumps down by itself
  JumpDownDrop,  // hold drop walking into the edge of a drop too deep for that
  GrabBraced,    // jump at the ledge whose face is `at`, a wall under it: a braced hang
  GrabFree,      // the same at an overhang: a free hang
  Shimmy,        // hanging, push sideways until the body is at `to` along the ledge
  HopUp,         // hanging: up with jump, to the ledge above
  HopDown,       // hanging: down with drop, to the ledge below
  HopLeft,       // hanging: left with jump, across a gap
  HopRight,      // hanging: right with jump
  ClimbUp,       // hanging braced: up with jump, onto the top
  FreeClimbUp,   // hanging free: the same
  DropToHang,    // on a top, walk toward its edge `at`, stop and hold drop: down into a hang
  LetGo,         // hanging: drop with the stick at rest
  PoleJump,      // at a rim, push toward the pole top `at` holding jump: a predicted jump onto it
  PoleToPole,    // standing on a pole, the same toward the next
  PoleToSpot,    // standing on a pole, the same toward a ground spot
  SpotJump,      // at a rim, the same toward a ground spot
  GroundJump,    // at a rim with nothing to jump to ahead: a jump to the ground near `to`
};

struct CourseStop {
  const char* name;  // what the player does there, for the run's lines and its trace
  Move move;
  platform::Vec3 from;  // where the move starts (its marking); the feet's height there
  platform::Vec3 at;    // the obstacle's near face on the way, or the point the input aims at
  platform::Vec3 to;    // where the body ends up (hanging: only its place along the ledge counts)
};

inline constexpr platform::Vec3 kCourseStart{-18.0f, 0.0f, -17.0f};  // facing +z
inline constexpr platform::Vec3 kCourseGoal{28.5f, 0.0f, 9.5f};

// Every stop, start to goal.
std::span<const CourseStop> CourseStops();

// Room kept for the sections that bring the ledges (braced and free hangs, shimmy, hops,
// climb-up, let-go) and the drops (from an edge into a hang, down a step and down a drop).
inline constexpr platform::Vec3 kLedgeSectionOrigin{20.0f, 0.0f, 14.0f};
inline constexpr platform::Vec3 kDropSectionOrigin{6.0f, 0.0f, 15.0f};
inline constexpr platform::Vec3 kJumpSectionOrigin{20.0f, 0.0f, -2.0f};
inline constexpr platform::Vec3 kVaultSectionOrigin{-10.0f, 0.0f, -10.0f};

}  // namespace content::climbing
