#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

// A kinematic mover travels along x past a 2 m static box at the origin. After every step the
// trigger's events must say "inside" exactly while the two shapes overlap at the poses they
// stand at: entry and exit on the step the overlap begins and ends, none late, none missed.
enum class Mover { Sphere, Box, Capsule, TriggerOnBody };

struct OverlapCase {
  const char* name;
  Mover mover;
  std::vector<float> path;  // the mover's x at each step
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// How far from the box's centre the mover still overlaps it.
float Reach(Mover m) {
  switch (m) {
    case Mover::Sphere:
      return 1.5f;  // radius 0.5
    case Mover::Box:
    case Mover::TriggerOnBody:
      return 1.5f;  // a 1 m cube
    case Mover::Capsule:
      return 1.3f;  // radius 0.3, upright
  }
  return 0.0f;
}

std::vector<float> Straight(float from, float to, float per_step) {
  std::vector<float> xs;
  for (float x = from; x < to; x += per_step) xs.push_back(x);
  return xs;
}

// In through the -x face and out through the +x face, to rest `clearance` past touching.
std::vector<float> StopClear(float clearance) {
  std::vector<float> xs = Straight(-3.0f, 1.5f + clearance, 0.07f);
  for (int i = 0; i < 40; ++i) xs.push_back(1.5f + clearance);
  return xs;
}

class TriggerOverlap : public ::testing::TestWithParam<OverlapCase>, public Scene {};

TEST_P(TriggerOverlap, EventsFollowTheShapesStepByStep) {
  const OverlapCase& c = GetParam();
  // The box is the trigger unless the trigger rides on the moving body.
  const bool zone_is_trigger = c.mover != Mover::TriggerOnBody;
  SceneObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, zone_is_trigger);
  Listen(zone);
  SceneObject& mover = world.CreateObject("mover");
  mover.transform().SetPosition({c.path.front(), 0, 0});
  auto& rb = mover.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  switch (c.mover) {
    case Mover::Sphere:
      mover.AddComponent<SphereCollider>().SetRadius(0.5f);
      break;
    case Mover::Box:
      mover.AddComponent<BoxCollider>();
      break;
    case Mover::TriggerOnBody:
      mover.AddComponent<BoxCollider>().SetIsTrigger(true);
      break;
    case Mover::Capsule: {
      auto& cap = mover.AddComponent<CapsuleCollider>();
      cap.SetRadius(0.3f);
      cap.SetHeight(1.2f);
      break;
    }
  }
  for (std::size_t i = 0; i < c.path.size(); ++i) {
    rb.MovePosition({c.path[i], 0, 0});
    Steps(1);
    const bool overlapping = std::fabs(c.path[i]) < Reach(c.mover);
    const int inside = Count("zone enter mover") - Count("zone exit mover");
    ASSERT_EQ(inside, overlapping ? 1 : 0) << "step " << i << " at x = " << c.path[i];
    ASSERT_LE(Count("zone enter mover"), 1) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TriggerOverlap,
    ::testing::Values(OverlapCase{"SphereStraightThrough", Mover::Sphere, Straight(-3.0f, 3.0f, 0.07f)},
                      OverlapCase{"BoxStraightThrough", Mover::Box, Straight(-3.0f, 3.0f, 0.07f)},
                      OverlapCase{"CapsuleStraightThrough", Mover::Capsule, Straight(-3.0f, 3.0f, 0.07f)},
                      OverlapCase{"TriggerOnABodyThroughAStaticBox", Mover::TriggerOnBody,
                                  Straight(-3.0f, 3.0f, 0.07f)},
                      OverlapCase{"SphereStops2cmClear", Mover::Sphere, StopClear(0.02f)},
                      OverlapCase{"SphereStops4cmClear", Mover::Sphere, StopClear(0.04f)},
                      OverlapCase{"SphereStops6cmClear", Mover::Sphere, StopClear(0.06f)},
                      OverlapCase{"BoxStops3cmClear", Mover::Box, StopClear(0.03f)}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace platform::physics_test
