// Rigidbody.interpolation: what a body's transform shows in frames that fall between steps.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

constexpr float kDisplayFrame = 1.0f / 60.0f;  // a window's frame over the 50 Hz step

const char* Name(RigidbodyInterpolation mode) {
  switch (mode) {
    case RigidbodyInterpolation::None:
      return "None";
    case RigidbodyInterpolation::Interpolate:
      return "Interpolate";
    case RigidbodyInterpolation::Extrapolate:
      return "Extrapolate";
  }
  return "?";
}

// A body drifting without gravity or drag: along x at 3 m/s, turning about y at 2 rad/s.
Rigidbody& Drifter(Scene& s, RigidbodyInterpolation mode) {
  auto& rb = *s.Ball("drifter", {0, 1, 0}).GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.angularDrag = 0.0f;
  rb.interpolation = mode;
  rb.SetVelocity({3, 0, 0});
  rb.SetAngularVelocity({0, 2, 0});
  return rb;
}

// Yaw in radians, unwrapped by the caller's small per-frame turns.
float Yaw(Quat q) {
  const Vec3 f = math::Rotate(q, math::kForward);
  return std::atan2(f.x, f.z);
}

// Real frame times vary: each frame should move by the speed times its own length.
const std::vector<float> kSteadyFrames{kDisplayFrame};
const std::vector<float> kUnevenFrames{0.013f, 0.031f, 0.004f, 0.027f, 0.05f, 0.017f};

struct MotionCase {
  RigidbodyInterpolation mode;
  const char* frames_name;
  const std::vector<float>* frames;  // repeated
};
std::string CaseName(const MotionCase& c) { return std::string(Name(c.mode)) + "_" + c.frames_name; }
void PrintTo(const MotionCase& c, std::ostream* os) { *os << CaseName(c); }

class SmoothedMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(SmoothedMotion, FramesBetweenStepsShowEvenMotion) {
  const MotionCase& c = GetParam();
  const std::vector<float>& frames = *c.frames;
  Scene s;
  Rigidbody& rb = Drifter(s, c.mode);
  Transform& t = rb.transform();
  for (int i = 0; i < 5; ++i) s.world.Step(kDisplayFrame);  // in play and moving
  Vec3 last = t.position();
  float last_yaw = Yaw(t.rotation());
  for (std::size_t i = 0; i < 30; ++i) {
    const float dt = frames[i % frames.size()];
    s.world.Step(dt);
    const float yaw = Yaw(t.rotation());
    EXPECT_NEAR(t.position().x - last.x, 3.0f * dt, 1e-4f) << "frame " << i;
    EXPECT_NEAR(std::remainder(yaw - last_yaw, 2.0f * math::kPi), 2.0f * dt, 1e-4f) << "frame " << i;
    last = t.position();
    last_yaw = yaw;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SmoothedMotion,
    ::testing::Values(MotionCase{RigidbodyInterpolation::Interpolate, "60Hz", &kSteadyFrames},
                      MotionCase{RigidbodyInterpolation::Extrapolate, "60Hz", &kSteadyFrames},
                      MotionCase{RigidbodyInterpolation::Interpolate, "Uneven", &kUnevenFrames},
                      MotionCase{RigidbodyInterpolation::Extrapolate, "Uneven", &kUnevenFrames}),
    [](const auto& p) { return CaseName(p.param); });

TEST(SmoothedMotionTest, WithoutSmoothingDisplayFramesMoveByNothingOrAWholeStep) {
  Scene s;
  Rigidbody& rb = Drifter(s, RigidbodyInterpolation::None);
  Transform& t = rb.transform();
  for (int i = 0; i < 5; ++i) s.world.Step(kDisplayFrame);
  int still = 0;
  for (int i = 0; i < 30; ++i) {
    const float x = t.position().x;
    s.world.Step(kDisplayFrame);
    const float move = t.position().x - x;
    if (move == 0.0f) {
      ++still;
    } else {
      EXPECT_NEAR(move, 3.0f * kDt, 1e-4f);
    }
  }
  EXPECT_EQ(still, 5);  // 30 frames of 1/60 s owe 25 steps
}

// Frames that match the step: Extrapolate is exactly the unsmoothed run, Interpolate exactly what
// the unsmoothed run showed a step before.
TEST(SmoothedMotionTest, FramesOnTheStepShowPhysicsPosesExactly) {
  struct Run {
    Scene s;
    Rigidbody* rb = nullptr;
    explicit Run(RigidbodyInterpolation mode) {
      s.Floor();
      rb = s.Ball("ball", {0, 2, 0}).GetComponent<Rigidbody>();
      rb->interpolation = mode;
      rb->SetVelocity({2, 0, 1});
      rb->SetAngularVelocity({1, 3, 0});
    }
  };
  Run plain(RigidbodyInterpolation::None);
  Run extrapolated(RigidbodyInterpolation::Extrapolate);
  Run interpolated(RigidbodyInterpolation::Interpolate);
  for (int i = 0; i < 120; ++i) {
    const Vec3 before = plain.rb->transform().position();
    const Quat turned = plain.rb->transform().rotation();
    for (Run* r : {&plain, &extrapolated, &interpolated}) r->s.world.Step(kDt);
    const Transform& e = extrapolated.rb->transform();
    ASSERT_EQ(e.position(), plain.rb->transform().position()) << "frame " << i;
    ASSERT_EQ(e.rotation(), plain.rb->transform().rotation()) << "frame " << i;
    ASSERT_EQ(e.position(), extrapolated.rb->position()) << "frame " << i;
    if (i == 0) continue;  // no step behind the first yet
    ASSERT_EQ(interpolated.rb->transform().position(), before) << "frame " << i;
    ASSERT_EQ(interpolated.rb->transform().rotation(), turned) << "frame " << i;
  }
}

// Checks in every physics step that the transform shows the body's true pose.
class StepProbe : public Behaviour {
 public:
  int steps = 0;
  int off = 0;
  void OnPhysicsStep() override {
    ++steps;
    const auto& rb = *GetComponent<Rigidbody>();
    // Transforms keep their rotations normalised.
    if (transform().position() != rb.position() || transform().rotation() != math::Normalize(rb.rotation())) ++off;
  }
};

// The same steps from any pattern of frames give the same physics, bit for bit: the smoothed
// poses never reach the bodies, not through the step's push nor through SyncTransforms.
TEST(SmoothedMotionTest, SmoothingNeverFeedsBackIntoThePhysics) {
  struct Case {
    RigidbodyInterpolation mode;
    std::vector<float> frames;  // repeated
  };
  const Case cases[] = {
      {RigidbodyInterpolation::None, {kDt}},
      {RigidbodyInterpolation::Extrapolate, {kDisplayFrame}},
      {RigidbodyInterpolation::Extrapolate, kUnevenFrames},
      {RigidbodyInterpolation::Interpolate, kUnevenFrames},
  };
  constexpr int kSteps = 150;
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  for (const Case& c : cases) {
    Scene s;
    s.Floor();
    SceneObject& ball = s.Ball("ball", {0, 3, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.interpolation = c.mode;
    rb.SetVelocity({1.5f, 2, -1});
    rb.SetAngularVelocity({4, 0, 1});
    auto& probe = ball.AddComponent<StepProbe>();
    for (std::size_t i = 0; probe.steps < kSteps; ++i) {
      const float left = static_cast<float>(kSteps - probe.steps) * kDt;
      s.world.Step(std::min(c.frames[i % c.frames.size()], left));
      s.physics().SyncTransforms();
    }
    EXPECT_EQ(probe.off, 0) << Name(c.mode);
    positions.push_back(rb.position());
    rotations.push_back(rb.rotation());
  }
  for (std::size_t i = 1; i < positions.size(); ++i) {
    EXPECT_EQ(positions[i], positions[0]) << "case " << i;
    EXPECT_EQ(rotations[i], rotations[0]) << "case " << i;
  }
}

// Runs display frames until the next one owes no step, so a write lands in a frame without one.
void UntilAFrameWithoutStep(World& world) {
  while (world.time().fixedAccumulator() + kDisplayFrame + Time::kDueTolerance >= world.time().fixedDeltaTime())
    world.Step(kDisplayFrame);
}

TEST(SmoothedMotionTest, GameCodeMovesASmoothedBodyAndTheMoveStays) {
  struct Case {
    const char* name;
    void (*move)(Rigidbody&, Vec3);
    bool moves_body_at_once;
  };
  const Case cases[] = {
      {"transform", [](Rigidbody& rb, Vec3 p) { rb.transform().SetPosition(p); }, false},
      {"body", [](Rigidbody& rb, Vec3 p) { rb.SetPosition(p); }, true},
  };
  const Vec3 target{10, 5, 0};
  for (const Case& c : cases) {
    Scene s;
    Rigidbody& rb = Drifter(s, RigidbodyInterpolation::Extrapolate);
    Transform& t = rb.transform();
    for (int i = 0; i < 10; ++i) s.world.Step(kDisplayFrame);
    UntilAFrameWithoutStep(s.world);
    c.move(rb, target);
    const float fixed_time = s.world.time().fixedTime();
    s.world.Step(kDisplayFrame);
    ASSERT_EQ(s.world.time().fixedTime(), fixed_time) << c.name << ": the frame owes no step";
    if (c.moves_body_at_once) {
      EXPECT_EQ(rb.position(), target) << c.name;
      EXPECT_NEAR(t.position().x, target.x + 3.0f * static_cast<float>(s.world.time().fixedAccumulator()), 1e-4f)
          << c.name << ": smoothed from the new place";
    } else {
      EXPECT_EQ(t.position(), target) << c.name << ": the smoothing leaves the write alone";
    }
    // The next steps start from the target and keep going.
    for (int i = 0; i < 6; ++i) s.world.Step(kDisplayFrame);
    const float since = s.world.time().fixedTime() - fixed_time;
    EXPECT_NEAR(rb.position().x, target.x + 3.0f * since, 1e-4f) << c.name;
    EXPECT_NEAR(rb.position().y, target.y, 1e-5f) << c.name;
    EXPECT_NEAR(t.position().x, rb.position().x + 3.0f * static_cast<float>(s.world.time().fixedAccumulator()), 1e-4f)
        << c.name;
  }
}

// A body that stops being smoothed shows its physics pose again, in the same frame.
TEST(SmoothedMotionTest, ABodyThatStopsBeingSmoothedShowsItsPhysicsPose) {
  struct Case {
    const char* name;
    void (*stop)(Rigidbody&);
  };
  const Case cases[] = {
      {"kinematic", [](Rigidbody& rb) { rb.SetIsKinematic(true); }},
      {"no interpolation", [](Rigidbody& rb) { rb.interpolation = RigidbodyInterpolation::None; }},
      {"asleep", [](Rigidbody& rb) { rb.Sleep(); }},
  };
  for (const Case& c : cases) {
    Scene s;
    Rigidbody& rb = Drifter(s, RigidbodyInterpolation::Extrapolate);
    for (int i = 0; i < 10; ++i) s.world.Step(kDisplayFrame);
    UntilAFrameWithoutStep(s.world);
    s.world.Step(kDisplayFrame);
    ASSERT_NE(rb.transform().position(), rb.position()) << c.name << ": smoothed";
    c.stop(rb);
    s.world.Step(kDisplayFrame);
    EXPECT_EQ(rb.transform().position(), rb.position()) << c.name;
    EXPECT_EQ(rb.transform().rotation(), math::Normalize(rb.rotation())) << c.name;
  }
}

}  // namespace
}  // namespace platform::physics_test
