/*
 * Steps a collider-less 2D body and compares its spin with values worked out by hand. Angular
 * velocity and rotation are in degrees, and the same angle must show up in the transform's Euler
 * z. Data flows both ways: steps write the pose to the transform, and a transform write is picked
 * up by the next step.
 */
#include <cmath>

#include "platform/physics/rigidbody2d.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

using Physics2D = PhysicsFixture;

TEST_F(Physics2D, NeedleSpinsDownUnderAngularDragByTheClosedForm) {
  SceneObject& needle = world.CreateObject("needle");
  needle.transform().SetPosition({1, 2, 0});
  auto& rb = needle.AddComponent<Rigidbody2D>();
  rb.SetAngularDrag(0.8f);
  rb.SetAngularVelocity(720.0f);
  const int n = 60;
  Steps(n);
  // ω_k = ω_{k-1} / (1 + dt·drag), and the angle is the sum of ω_k·dt.
  const float factor = 1.0f / (1.0f + kDt * 0.8f);
  EXPECT_NEAR(rb.angularVelocity(), 720.0f * std::pow(factor, n), 1e-2f);
  // This is the geometric series of the per-step angles; the leading factor is there because drag
  // acts before the angle advances.
  const float angle = 720.0f * kDt * factor * (1.0f - std::pow(factor, n)) / (1.0f - factor);
  EXPECT_NEAR(rb.rotation(), angle, 0.05f);
  // The body's rotation keeps counting past a full turn, so the two angles are compared modulo
  // 360.
  EXPECT_NEAR(math::DeltaAngle(needle.transform().eulerAngles().z, angle), 0.0f, 0.05f);
  EXPECT_TRUE(math::Approximately(needle.transform().position(), Vec3(1, 2, 0))) << "position frozen under gravity";
}

TEST_F(Physics2D, TorqueActsOverOneStepAndEulerWritesReachTheBody) {
  SceneObject& needle = world.CreateObject("needle");
  auto& rb = needle.AddComponent<Rigidbody2D>();
  rb.SetInertia(2.0f);
  rb.SetAngularDrag(0.0f);
  world.Step(kDt);
  rb.AddTorque(10.0f);
  world.Step(kDt);
  // Torque over inertia is in radians, 10 / 2 = 5 rad/s², hence the conversion.
  const float expected = 10.0f / 2.0f * kDt * math::kRad2Deg;  // deg/s
  EXPECT_NEAR(rb.angularVelocity(), expected, 1e-3f);
  world.Step(kDt);
  EXPECT_NEAR(rb.angularVelocity(), expected, 1e-3f) << "the torque lasted one step";

  rb.SetAngularVelocity(0.0f);
  needle.transform().SetEulerAngles({0, 0, 90});
  world.Step(kDt);
  EXPECT_NEAR(rb.rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(needle.transform().eulerAngles().z, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace platform::physics_test
