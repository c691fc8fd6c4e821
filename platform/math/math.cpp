#include "platform/math/math.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>

namespace platform::math {
namespace {

// f must already be integral (or NaN / inf). float(INT_MAX) rounds up to 2^31, so compare there.
int SaturatingToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return INT_MAX;
  if (f < -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

// A unit vector perpendicular to unit v, preferring the vertical so half-turns read as turning
// around rather than flipping over.
Vec3 AnyPerpendicular(Vec3 v) {
  Vec3 p = kUp - v * v.y;
  if (glm::dot(p, p) < 1e-6f) p = kRight - v * v.x;
  return glm::normalize(p);
}

// Below this, the cross product of two unit vectors is rounding noise, not an axis.
constexpr float kParallelCut = 1e-6f;

// Rotation axis (times sin of the angle) between unit vectors. Near-opposite inputs would lose
// their bits to cancellation in cross(a, b); cross(a, a + b) is the same vector computed from
// the small difference directly.
Vec3 CrossForAxis(Vec3 a, Vec3 b, float dot) { return dot >= 0.0f ? glm::cross(a, b) : glm::cross(a, a + b); }

}  // namespace

// ---- Comparisons -------------------------------------------------------------------------

bool Approximately(float a, float b) {
  if (a == b) return true;  // also equal infinities
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

bool Approximately(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// ---- Scalars -----------------------------------------------------------------------------

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // Rounding can land exactly on length (e.g. a tiny negative t); the clamp keeps it in range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxDelta) return target;
  return current + Sign(delta) * maxDelta;
}

float WrapAngle360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r = 0.0f;  // -tiny + 360 rounds to 360
  return r + 0.0f;            // no -0
}

float WrapAngle180(float degrees) {
  const float r = WrapAngle360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

int FloorToInt(float v) { return SaturatingToInt(std::floor(v)); }
int CeilToInt(float v) { return SaturatingToInt(std::ceil(v)); }
int RoundToInt(float v) { return SaturatingToInt(std::round(v)); }

// ---- Vectors -----------------------------------------------------------------------------

Vec3 Normalize(Vec3 v) {
  const float len = glm::length(v);
  return len <= kNormalizeCut ? kZero3 : v / len;
}

Vec2 Normalize(Vec2 v) {
  const float len = glm::length(v);
  return len <= kNormalizeCut ? Vec2(0.0f) : v / len;
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  const float lenA = glm::length(a);
  const float lenB = glm::length(b);
  if (lenA <= kNormalizeCut || lenB <= kNormalizeCut) return LerpUnclamped(a, b, t);
  if (t == 1.0f) return b;  // exact end, even where the axis below is a guess

  const Vec3 dirA = a / lenA;
  const Vec3 dirB = b / lenB;
  const float cosAngle = glm::dot(dirA, dirB);
  Vec3 axis = CrossForAxis(dirA, dirB, cosAngle);
  const float sinAngle = glm::length(axis);
  Vec3 dir;
  if (sinAngle > kParallelCut) {
    const float angle = std::atan2(sinAngle, cosAngle);
    dir = glm::angleAxis(angle * t, axis / sinAngle) * dirA;
  } else if (cosAngle > 0.0f) {
    dir = dirA;
  } else {
    dir = glm::angleAxis(kPi * t, AnyPerpendicular(dirA)) * dirA;
  }
  return dir * LerpUnclamped(lenA, lenB, t);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 delta = target - current;
  const float dist = glm::length(delta);
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  maxLength = std::max(maxLength, 0.0f);
  const float sq = glm::dot(v, v);
  if (sq <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sq));
}

float Angle(Vec3 from, Vec3 to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (a == kZero3 || b == kZero3) return 0.0f;
  // atan2 stays accurate near 0 and 180 where acos(dot) does not.
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float angle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  const float sq = glm::dot(onNormal, onNormal);
  if (sq <= kNormalizeCut * kNormalizeCut) return kZero3;
  return onNormal * (glm::dot(v, onNormal) / sq);
}

// ---- Smooth damping ----------------------------------------------------------------------
// Exact critical damping needs exp(-omega * dt); the rational approximation below is accurate
// to well under 1% for omega * dt < 1 and stays stable for large steps.

namespace {
struct Damping {
  float smoothTime;
  float omega;
  float decay;
};
Damping DampingFor(float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  return {smoothTime, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}
}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  const auto [time, omega, decay] = DampingFor(smoothTime, deltaTime);
  smoothTime = time;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = reachable + (change + temp) * decay;
  if ((target > current && output > target) || (target < current && output < target)) {
    output = target;
    currentVelocity = 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& currentVelocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  const auto [time, omega, decay] = DampingFor(smoothTime, deltaTime);
  smoothTime = time;
  const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vec3 reachable = current - change;
  const Vec3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vec3 output = reachable + (change + temp) * decay;
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = kZero3;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime,
                    maxSpeed, deltaTime);
}

// ---- Rotations ---------------------------------------------------------------------------

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = Normalize(axis);
  if (n == kZero3) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

// With half angles A (pitch), B (yaw), C (roll), q = qy * qx * qz expands to
//   w + x = (cos A + sin A) cos(B - C)     y - z = (cos A + sin A) sin(B - C)
//   w - x = (cos A - sin A) cos(B + C)     y + z = (cos A - sin A) sin(B + C)
// and both (cos A +- sin A) are >= 0 for pitch in [-90, 90], so atan2 recovers B - C and B + C
// without ever dividing by cos(pitch). At +90 pitch only B - C is defined, at -90 only B + C;
// there roll is pinned to 0 so the answer does not depend on rounding noise.
Vec3 EulerAngles(Quat q) {
  q = Normalize(q);
  const float plus = std::sqrt((q.w + q.x) * (q.w + q.x) + (q.y - q.z) * (q.y - q.z));
  const float minus = std::sqrt((q.w - q.x) * (q.w - q.x) + (q.y + q.z) * (q.y + q.z));
  // Rounding in a quaternion built at a pole leaves ~1e-7 here; this cut also pins pitch within
  // ~1e-3 degrees of the pole, which changes the rotation by less than Approximately can see.
  constexpr float kPoleCut = 1e-5f;
  float pitch, yaw, roll = 0.0f;
  if (minus < kPoleCut) {
    pitch = kPi / 2.0f;
    yaw = 2.0f * std::atan2(q.y - q.z, q.w + q.x);
  } else if (plus < kPoleCut) {
    pitch = -kPi / 2.0f;
    yaw = 2.0f * std::atan2(q.y + q.z, q.w - q.x);
  } else {
    // sin(pitch) = 2(wx - yz) exactly cancels for pure yaw/roll, so those keep pitch 0.
    pitch = std::atan2(2.0f * (q.w * q.x - q.y * q.z), plus * minus);
    const float diff = std::atan2(q.y - q.z, q.w + q.x);
    const float sum = std::atan2(q.y + q.z, q.w - q.x);
    yaw = sum + diff;
    roll = sum - diff;
  }
  return {WrapAngle360(pitch * kRad2Deg), WrapAngle360(yaw * kRad2Deg), WrapAngle360(roll * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalize(forward);
  if (f == kZero3) return kIdentity;
  const Vec3 right = Normalize(glm::cross(Normalize(up), f));
  // Looking along up leaves no roll reference; the smallest turn gives straight up a
  // pitched-back camera (its up = back) and straight down a pitched-forward one.
  if (right == kZero3) return FromToRotation(kForward, f);
  const Vec3 trueUp = glm::cross(f, right);
  return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (a == kZero3 || b == kZero3) return kIdentity;
  const float d = glm::dot(a, b);
  const Vec3 axis = CrossForAxis(a, b, d);
  const float axisSq = glm::dot(axis, axis);
  if (d < 0.0f && axisSq < kParallelCut * kParallelCut) {
    return Quat(0.0f, AnyPerpendicular(a));  // half turn
  }
  // (1 + cos, sin * axis) normalises to the half-angle quaternion. For obtuse angles
  // 1 + cos = sin^2 / (1 - cos) avoids the cancellation in 1 + d.
  const float w = d >= 0.0f ? 1.0f + d : axisSq / (1.0f - d);
  return Normalize(Quat(w, axis));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  if (glm::dot(a, b) < 0.0f) b = -b;
  // Half the 4D angle between them; atan2 keeps small angles accurate.
  const float theta = 2.0f * std::atan2(glm::length(a - b), glm::length(a + b));
  if (theta < 1e-4f) return Normalize(a + (b - a) * t);
  const float s = std::sin(theta);
  return Normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return Normalize(a * (1.0f - t) + b * t);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return Normalize(to);
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(Quat a, Quat b) {
  const Quat r = glm::conjugate(a) * b;
  return 2.0f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::fabs(r.w)) * kRad2Deg;
}

Quat Normalize(Quat q) {
  const float len = glm::length(q);
  return len <= kNormalizeCut ? kIdentity : q / len;
}

// ---- Matrices ----------------------------------------------------------------------------

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(Normalize(rotation));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return glm::ortho(left, right, bottom, top, zNear, zFar);
}

Vec3 TransformPoint(const Mat4& m, Vec3 point) {
  const Vec4 h = m * Vec4(point, 1.0f);
  return h.w != 0.0f ? Vec3(h) / h.w : Vec3(h);
}

}  // namespace platform::math
