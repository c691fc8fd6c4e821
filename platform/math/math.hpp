#pragma once

// The engine's math vocabulary: GLM types plus the helpers gameplay code expects.
//
// Frame: x right, y up, z forward. Angles at this API are degrees. A positive rotation turns
// forward (+z) towards right (+x) about up, forward towards down (-y) about right, and
// right (+x) towards up (+y) about forward; with GLM's standard quaternion algebra these are
// exactly glm::angleAxis with a positive angle, so no sign flips happen anywhere.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kZero3{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kOne3{1.0f, 1.0f, 1.0f};
inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)
inline constexpr Vec3 kInfinity3{std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::infinity()};
inline constexpr Vec3 kNegInfinity3{-std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Vectors no longer than this have no usable direction.
inline constexpr float kNormalizeCut = 1e-5f;
// Vectors whose squared difference is below this are equal.
inline constexpr float kEqualSquaredCut = 1e-10f;

// ---- Comparisons -------------------------------------------------------------------------

// The engine's vector equality: close enough that gameplay cannot tell them apart.
inline bool Approximately(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kEqualSquaredCut;
}
inline bool Approximately(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return glm::dot(d, d) < kEqualSquaredCut;
}
inline bool IsZero(Vec3 v) { return glm::dot(v, v) < kEqualSquaredCut; }
// Relative for large values, a few ulps near zero.
bool Approximately(float a, float b);
// q and -q are the same rotation, so the sign of the dot product is ignored.
bool Approximately(Quat a, Quat b);

// ---- Scalars -----------------------------------------------------------------------------

inline float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where v sits between a and b, clamped to [0, 1]; 0 when the range is empty.
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Hermite ease (3t^2 - 2t^3) from `from` to `to`; t is clamped.
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}
// t wrapped into [0, length] (length itself only through rounding). length <= 0 gives 0.
float Repeat(float t, float length);
// Goes 0 -> length -> 0 as t grows by 2 * length.
float PingPong(float t, float length);
// Shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shorter arc; t is clamped.
float LerpAngle(float a, float b, float t);
// Steps at most maxDelta towards target, never past it. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// MoveTowards along the shorter arc; returns target itself once within reach.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Zero counts as positive.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float SafeDivide(float a, float b, float fallback = 0.0f) { return b != 0.0f ? a / b : fallback; }
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) * kRad2Deg; }
// The input is clamped first, so a dot product that rounded past +-1 still gives an angle.
inline float AcosDeg(float x) { return std::acos(Clamp(x, -1.0f, 1.0f)) * kRad2Deg; }
// Angle in [0, 360).
float WrapAngle360(float degrees);
// Angle in (-180, 180].
float WrapAngle180(float degrees);
// Float to int without undefined behaviour: NaN gives 0, out-of-range values saturate.
int FloorToInt(float v);
int CeilToInt(float v);
// Halves round away from zero.
int RoundToInt(float v);

// ---- Vectors -----------------------------------------------------------------------------

// Vectors at or below kNormalizeCut in length give zero rather than a noisy direction.
Vec3 Normalize(Vec3 v);
Vec2 Normalize(Vec2 v);
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Treats a and b as arrows from the origin: the direction turns through the angle between them
// while the length is lerped. t is clamped. A zero end falls back to a straight lerp; opposite
// directions turn about the vertical when they can.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
// Moves at most maxDistance towards target, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Shortens v to maxLength if it is longer; a negative maxLength counts as 0.
Vec3 ClampMagnitude(Vec3 v, float maxLength);
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
inline float Magnitude(Vec3 v) { return glm::length(v); }
inline float Distance(Vec3 a, Vec3 b) { return glm::length(b - a); }
// Unsigned angle in degrees, [0, 180]; 0 when either vector has no direction.
float Angle(Vec3 from, Vec3 to);
// Angle(from, to), signed so that AngleAxis(result, axis) turns from towards to.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Component of v along onNormal (which need not be unit); zero for a zero normal.
Vec3 Project(Vec3 v, Vec3 onNormal);
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
// Mirrors direction off a surface; normal must be unit length.
inline Vec3 Reflect(Vec3 direction, Vec3 normal) {
  return direction - 2.0f * glm::dot(direction, normal) * normal;
}
// Drops the vertical part.
inline Vec3 Flatten(Vec3 v) { return {v.x, 0.0f, v.z}; }
inline Vec3 Scale(Vec3 a, Vec3 b) { return a * b; }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool HasNaN(Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// ---- Smooth damping ----------------------------------------------------------------------
// Critically damped spring towards target. currentVelocity is carried between calls by the
// caller. smoothTime is roughly the time to reach the target (clamped to >= 0.0001); the change
// per call is limited to maxSpeed * smoothTime (pass infinity for no limit). A step never
// overshoots the target; a non-positive deltaTime changes nothing.

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& currentVelocity, float smoothTime,
                float maxSpeed, float deltaTime);
// Follows the shorter arc; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// ---- Rotations ---------------------------------------------------------------------------

// A zero axis gives identity.
Quat AngleAxis(float degrees, Vec3 axis);
// Yaw about y, then pitch about x, then roll about z, applied to the object as
// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// Inverse of Euler, each angle in [0, 360); pitch comes out in [0, 90] or [270, 360).
// At the pitch poles (straight up or down) yaw and roll blur into one angle; roll is then 0.
Vec3 EulerAngles(Quat q);
// Maps +z onto forward, keeping +y as close to up as possible. A zero forward gives identity;
// a forward parallel to up gives the smallest turn from +z onto forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Smallest rotation taking from's direction onto to's; opposite vectors turn 180 degrees about
// the vertical when it is perpendicular to them. A zero input gives identity.
Quat FromToRotation(Vec3 from, Vec3 to);
// Shortest-path interpolations; the unclamped one extrapolates past the ends.
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
// Normalised lerp: cheaper than Slerp, not constant speed. t is clamped.
Quat Lerp(Quat a, Quat b, float t);
// Turns at most maxDegrees from `from` towards `to`, never past it.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Degrees needed to turn a into b, in [0, 180].
float Angle(Quat a, Quat b);
inline float Dot(Quat a, Quat b) { return glm::dot(a, b); }
inline Quat Inverse(Quat q) { return glm::inverse(q); }
// The zero quaternion (no rotation information) gives identity.
Quat Normalize(Quat q);
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
inline Vec3 Forward(Quat q) { return q * kForward; }
inline Vec3 Right(Quat q) { return q * kRight; }
inline Vec3 Up(Quat q) { return q * kUp; }
inline Quat FromYaw(float degrees) { return AngleAxis(degrees, kUp); }

// ---- Matrices ----------------------------------------------------------------------------

// Scale first, then rotate, then translate.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
inline Mat4 Inverse(const Mat4& m) { return glm::inverse(m); }
// OpenGL convention: maps the box onto [-1, 1]^3, looking down -z.
Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
// Full transform with the homogeneous divide (skipped when w is 0), so projections work too.
Vec3 TransformPoint(const Mat4& m, Vec3 point);
// Rotation and scale only; translation does not apply to directions.
inline Vec3 TransformDirection(const Mat4& m, Vec3 direction) { return Vec3(m * Vec4(direction, 0.0f)); }

}  // namespace math
}  // namespace platform
