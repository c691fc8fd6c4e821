#pragma once

#include <span>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/color.hpp"
#include "platform/physics/physics.hpp"

namespace Climbing {

class HandlePoints;

// The climbing character's probes: each call casts its rays (or one sphere query) against the
// physics world at once and answers; nothing is kept between calls. Positions are world
// positions; the character's origin is at its feet. Sits on the character object beside the
// hub, which requires it and hands it to the other components; the probes never read the hub.
//
// With showDebug set the probes draw their rays in the debug view; the drop-ledge search
// draws its white lines whatever showDebug says.
class DetectionCharacterController : public platform::Behaviour {
 public:
  // The hub.
  static std::span<const platform::ComponentRequirement> RequiredComponents();

  bool showDebug = true;
  // Layers
  platform::LayerMask ledgeLayer = platform::LayerMask::Nothing();
  platform::LayerMask climbLayer = platform::LayerMask::Nothing();

  // Ground under the feet: one ray from 0.3 above the feet, 0.7 long.
  bool IsGrounded();
  // A ledge face ahead; the hit is that face, empty on failure.
  bool FindLedgeCollision(platform::RaycastHit& hit);
  bool ThrowRayToLedge(platform::Vec3 origin, platform::RaycastHit& hit);
  // A ledge face below the edge ahead; the hit is that face, empty on failure.
  bool FindDropLedgeCollision(platform::RaycastHit& hit);
  // A wall under both feet of a hang at the target pose, along -normal.
  bool FindFootCollision(platform::Vec3 targetPos, platform::Quat rot, platform::Vec3 normal);
  // Room for head and body, and a surface to stand on just beyond the edge.
  bool ThrowClimbRay(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit);
  // Directions in the character's local axes.
  bool ThrowHandRayToLedge(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit);
  bool ThrowFootRayToLedge(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit);
  // World directions.
  bool ThrowRayOnDirection(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit,
                           platform::LayerMask layer);
  bool ThrowRayOnDirection(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit);
  bool ThrowRayOnDirection(platform::Vec3 origin, platform::Vec3 direction, float length);
  // Appends the grab-point groups on or below every collider within 5 of the character.
  void FindAheadPoints(std::vector<HandlePoints*>& list);

  // Rays (private values the scene sets).
  platform::Vec3 OriginLedgeRay{0.0f};
  platform::Vec3 OriginFeetRay{0.0f};
  float LedgeRayLength = 1.5f;
  float FeetRayLength = 0.6f;
  float FindLedgeNumRays = 7.0f;
  float DropLedgeNumRays = 8.0f;

 private:
  bool Cast(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit,
            platform::LayerMask mask);
  void DrawRay(platform::Vec3 origin, platform::Vec3 direction, float length, platform::Color color);
  void DrawHitNormal(const platform::RaycastHit& hit);
};

// How many rays a float count casts: every i = 0, 1, ... below it; none for a count that is
// not a finite number.
int RayCount(float count);

}  // namespace Climbing
