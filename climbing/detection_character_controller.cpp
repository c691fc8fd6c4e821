/*
 * Answers the climb's questions about its surroundings with physics rays cast from the character
 * or from points the caller gives. The two ledge searches sweep a fan of parallel rays and hand
 * back an empty hit on failure, while the hand, foot and direction casts all end in Cast, which
 * applies a layer mask. Hands look for ledgeLayer and feet for climbLayer; the ground, foothold
 * and climb-up tests use the default layers. No member is written here, so the calls can come in
 * any order.
 */
#include "climbing/detection_character_controller.hpp"

#include <cmath>
#include <limits>

#include "climbing/grab_points.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/render/debug_view.hpp"

namespace Climbing {

using platform::Color;
using platform::LayerMask;
using platform::Physics;
using platform::RaycastHit;
using platform::Vec3;

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
// Vertical gap between neighbouring rays: five rays span 0.6.
constexpr float kFanStep = 0.15f;
constexpr float kDropAhead = 0.8f;
constexpr float kAheadRadius = 5.0f;
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// Within 1e-10 in squared length.
bool Same(Vec3 a, Vec3 b) {
  // The squared limit means a distance of 1e-5, so two unit normals must be practically parallel
  // to match.
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// A zero vector comes back as zero instead of dividing by its length.
Vec3 Unit(Vec3 v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : Vec3(0.0f);
}

}  // namespace

std::span<const platform::ComponentRequirement> DetectionCharacterController::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {platform::Require<ThirdPersonController>()};
  return kRequired;
}

// Rounds up, so 2.1 gives 3 rays, the same as counting i = 0, 1, 2 while i < 2.1. NaN, infinity,
// zero and negatives give none.
int RayCount(float count) {
  if (!std::isfinite(count) || count <= 0.0f) return 0;
  const float rays = std::ceil(count);
  // The largest int becomes 2^31 as a float, which no longer fits an int. The strict comparison
  // keeps that value out of the cast, which would be undefined.
  return rays < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(rays)
                                                                     : std::numeric_limits<int>::max();
}

bool DetectionCharacterController::Cast(Vec3 origin, Vec3 direction, float length, RaycastHit& hit, LayerMask mask) {
  return Physics::Raycast(world(), origin, direction, hit, length, mask);
}

void DetectionCharacterController::DrawRay(Vec3 origin, Vec3 direction, float length, Color color) {
  if (showDebug) platform::Debug::DrawRay(world(), origin, Unit(direction) * length, color);
}

void DetectionCharacterController::DrawHitNormal(const RaycastHit& hit) {
  if (showDebug && hit.collider) platform::Debug::DrawRay(world(), hit.point, hit.normal, kCyan);
}

bool DetectionCharacterController::IsGrounded() {
  const Vec3 feet = transform().position();
  if (showDebug) platform::Debug::DrawLine(world(), feet + kUp * 0.5f, feet + kUp * 0.5f + kDown * 0.8f, kGreen);
  // Starts 0.3 above the feet so that the ray does not begin inside the floor, and reaches 0.4
  // below them.
  return Physics::Raycast(world(), feet + kUp * 0.3f, kDown, 0.7f);
}

// Sweeps from the lowest ray upwards, so the lowest acceptable ledge wins. The start offset turns
// with the character; the steps go along world up.
bool DetectionCharacterController::FindLedgeCollision(RaycastHit& hit) {
  const Vec3 base = transform().position() + transform().TransformDirection(OriginLedgeRay);
  const int rays = RayCount(FindLedgeNumRays);
  for (int i = 0; i < rays; ++i)
    if (ThrowRayToLedge(base + Vec3(0.0f, kFanStep * static_cast<float>(i), 0.0f), hit)) return true;
  // A ray may have filled hit with a surface whose face was then refused. Clearing it keeps
  // callers from using that.
  hit = RaycastHit{};
  return false;
}

bool DetectionCharacterController::ThrowRayToLedge(Vec3 origin, RaycastHit& hit) {
  const Vec3 forward = transform().forward();
  DrawRay(origin, forward, LedgeRayLength, kGreen);
  if (!Cast(origin, forward, LedgeRayLength, hit, ledgeLayer)) return false;
  DrawHitNormal(hit);
  const Vec3 face = hit.transform->forward();
  // Only the faces across the object's own z axis can be grabbed; its top, bottom and ends are
  // refused.
  return Same(hit.normal, face) || Same(hit.normal, -face);
}

// Looks for the face of whatever the character stands on: the rays start 0.8 ahead, over the edge,
// and run back towards the body, each 0.15 lower than the last. Unlike the upward search, it
// accepts only the face opposite the object's forward.
bool DetectionCharacterController::FindDropLedgeCollision(RaycastHit& hit) {
  const Vec3 feet = transform().position();
  const Vec3 forward = transform().forward();
  const int rays = RayCount(DropLedgeNumRays);
  for (int i = 0; i < rays; ++i) {
    const Vec3 down = Vec3(0.0f, kFanStep * static_cast<float>(i), 0.0f);
    const Vec3 origin = feet + forward * kDropAhead - down;
    // Drawn whatever showDebug says.
    platform::Debug::DrawLine(world(), origin, feet - down, Color::White());
    if (!Cast(origin, -forward, kDropAhead, hit, ledgeLayer)) continue;
    DrawHitNormal(hit);
    if (Same(hit.normal, -hit.transform->forward())) return true;
  }
  hit = RaycastHit{};
  return false;
}

// Both rays must hit for a braced hang. They start on either side of the hold, at slightly
// different heights, and run against the given normal, so that a ledge with wall under one foot
// only counts as free.
bool DetectionCharacterController::FindFootCollision(Vec3 targetPos, platform::Quat rot, Vec3 normal) {
  const Vec3 first = targetPos + platform::math::Rotate(rot, OriginFeetRay + Vec3(-0.15f, -0.1f, 0.0f));
  const Vec3 second = targetPos + platform::math::Rotate(rot, OriginFeetRay + Vec3(0.1f, 0.0f, 0.0f));
  const bool a = Physics::Raycast(world(), first, -normal, FeetRayLength);
  const bool b = Physics::Raycast(world(), second, -normal, FeetRayLength);
  return a && b;
}

// Checks for room before looking for a floor: the rays at 1.8 and 0.5 above the hands must both
// miss, then a third goes down from just past the edge. With a length of 0.5 it covers the space
// from 0.5 above the hands down to their height. On success hit holds the floor point.
bool DetectionCharacterController::ThrowClimbRay(Vec3 origin, Vec3 direction, float length, RaycastHit& hit) {
  const Vec3 head = origin + kUp * 1.8f;
  DrawRay(head, direction, length, kGreen);
  if (Cast(head, direction, length, hit, LayerMask::DefaultRaycast())) return false;
  const Vec3 body = origin + kUp * 0.5f;
  DrawRay(body, direction, length, kGreen);
  if (Cast(body, direction, length, hit, LayerMask::DefaultRaycast())) return false;
  const Vec3 beyond = origin + direction * 0.15f + kUp * 0.5f;
  DrawRay(beyond, kDown, length, kCyan);
  return Cast(beyond, kDown, length, hit, LayerMask::DefaultRaycast());
}

// Takes a direction in the character's frame, whereas ThrowRayOnDirection expects one in world
// space.
bool DetectionCharacterController::ThrowHandRayToLedge(Vec3 origin, Vec3 direction, float length, RaycastHit& hit) {
  return ThrowRayOnDirection(origin, transform().TransformDirection(direction), length, hit, ledgeLayer);
}

// Same conversion as for the hands, but against climbLayer, so a foot can rest on a wall that is
// not a ledge.
bool DetectionCharacterController::ThrowFootRayToLedge(Vec3 origin, Vec3 direction, float length, RaycastHit& hit) {
  return ThrowRayOnDirection(origin, transform().TransformDirection(direction), length, hit, climbLayer);
}

bool DetectionCharacterController::ThrowRayOnDirection(Vec3 origin, Vec3 direction, float length, RaycastHit& hit,
                                                       LayerMask layer) {
  DrawRay(origin, direction, length, kGreen);
  return Cast(origin, direction, length, hit, layer);
}

bool DetectionCharacterController::ThrowRayOnDirection(Vec3 origin, Vec3 direction, float length, RaycastHit& hit) {
  return ThrowRayOnDirection(origin, direction, length, hit, LayerMask::DefaultRaycast());
}

bool DetectionCharacterController::ThrowRayOnDirection(Vec3 origin, Vec3 direction, float length) {
  RaycastHit hit;
  return ThrowRayOnDirection(origin, direction, length, hit, LayerMask::DefaultRaycast());
}

// Appends without clearing, so the caller supplies an empty list if it wants only this result. A
// set reached through two colliders is added twice.
void DetectionCharacterController::FindAheadPoints(std::vector<HandlePoints*>& list) {
  for (platform::Collider* c : Physics::OverlapSphere(world(), transform().position(), kAheadRadius))
    if (auto* points = c->gameObject().GetComponentInChildren<HandlePoints>()) list.push_back(points);
}

}  // namespace Climbing
