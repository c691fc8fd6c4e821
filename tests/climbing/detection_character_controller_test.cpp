// The probes, cast against the physics world: a character at the origin facing +z, ledges on
// layer 10 and climbable walls on layer 11.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "climbing/detection_character_controller.hpp"
#include "climbing/grab_points.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/debug_view.hpp"

namespace Climbing {
namespace {

using platform::Color;
using platform::RaycastHit;
using platform::SceneObject;
using platform::Vec3;

constexpr int kLedge = 10;
constexpr int kClimb = 11;
// The limits feed the ray counts. A comparison such as i < NaN is false at once, while i <
// infinity never turns false, so a plain counting loop would not end on it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Each test gets a fresh world holding one character at the origin with the probes attached. The
// world must stay declared first, because the two references below are initialised from it in
// declaration order. Tests add boxes, call a probe directly and read back either the hit record or
// the lines drawn.
struct ProbesTest : ::testing::Test {
  platform::World world;
  SceneObject& character = world.CreateObject("character");
  DetectionCharacterController& probes = character.AddComponent<DetectionCharacterController>();

  ProbesTest() {
    // The ledge and climb probes look through these masks, so a box left on layer 0 can serve as
    // an obstacle, floor or ground without counting as a ledge or a wall.
    probes.ledgeLayer = platform::LayerMask::Layer(kLedge);
    probes.climbLayer = platform::LayerMask::Layer(kClimb);
  }

  // A static box on `layer`, turned `yaw` degrees about up.
  SceneObject& Box(const char* name, Vec3 centre, Vec3 size, int layer = 0, float yaw = 0.0f,
                   platform::Transform* parent = nullptr) {
    // The position is set after parenting and is meant in world space: the turned face below is
    // given z = 1.0 under a parent already at z = 1.0 and must still lie within a 1.5 ray.
    SceneObject& o = world.CreateObject(name, parent);
    o.layer = layer;
    o.transform().SetPosition(centre);
    o.transform().SetRotation(platform::math::Euler(0.0f, yaw, 0.0f));
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
  }
  // The lines the debug view holds so far (the probes are called between frames).
  const std::vector<platform::DebugLine>& Lines() { return platform::DebugView::Of(world).current().lines; }
  int LinesOfColor(Color c) {
    int n = 0;
    // Exact float equality works here because the colours compared are plain constants, never
    // computed values.
    for (const auto& l : Lines()) n += l.color == c ? 1 : 0;
    return n;
  }
};

// A failed search must leave the record as if newly made, so a caller that ignores the return
// value cannot act on an earlier hit. The values are compared exactly because they are reset, not
// calculated.
void ExpectEmpty(const RaycastHit& hit) {
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.point, Vec3(0.0f));
  EXPECT_EQ(hit.normal, Vec3(0.0f));
  EXPECT_EQ(hit.distance, 0.0f);
}

struct RayCountCase {
  // The count is a float, and a ray is cast for each whole i from 0 that is below it: 6.5 and 7.0
  // both give i = 0 to 6, seven rays, while 7.5 adds i = 7.
  float count;
  int rays;
  bool found;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Failures then show the count instead of raw bytes.
void PrintTo(const RayCountCase& c, std::ostream* os) { *os << "count " << c.count; }

class LedgeRayCounts : public ProbesTest, public ::testing::WithParamInterface<RayCountCase> {};

// A face from 1.0 to 1.1 above the feet: only the eighth ray (i = 7, at 1.05) reaches it.
TEST_P(LedgeRayCounts, EveryIBelowTheCountCastsAndAFaceOnlyTheEighthReachesNeedsMoreThanSeven) {
  // Rays rise in steps of 0.15 from the feet, so i = 6 passes at 0.90, under the face, and i = 7
  // meets it at 7 * 0.15 = 1.05. The near side stands at z = 1.0.
  Box("ledge", {0.0f, 1.05f, 1.1f}, {1.0f, 0.1f, 0.2f}, kLedge);
  // Must be on before the search, since the number of rays is read from the lines they draw.
  platform::DebugView::Of(world).SetEnabled(true);
  probes.FindLedgeNumRays = GetParam().count;
  RaycastHit hit;
  hit.distance = 9.0f;  // a stale record must not survive a failure
  EXPECT_EQ(probes.FindLedgeCollision(hit), GetParam().found);
  // Every ray cast draws one green line, including the one that hits, so the 7.5 case expects
  // eight.
  EXPECT_EQ(LinesOfColor(kGreen), GetParam().rays) << "rays cast";
  if (GetParam().found) {
    EXPECT_NEAR(hit.point.y, 1.05f, 1e-5f);
    EXPECT_EQ(hit.collider->gameObject().name, "ledge");
  } else {
    ExpectEmpty(hit);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, LedgeRayCounts,
                         ::testing::Values(RayCountCase{0.0f, 0, false}, RayCountCase{6.5f, 7, false},
                                           RayCountCase{7.0f, 7, false}, RayCountCase{7.5f, 8, true},
                                           RayCountCase{-2.0f, 0, false}, RayCountCase{kNaN, 0, false},
                                           RayCountCase{kInf, 0, false}));

TEST_F(ProbesTest, ANonFiniteDropCountCastsNoRay) {
  platform::DebugView::Of(world).SetEnabled(true);
  for (float count : {kInf, -kInf, kNaN}) {
    probes.DropLedgeNumRays = count;
    RaycastHit hit;
    EXPECT_FALSE(probes.FindDropLedgeCollision(hit));
    // Any line at all fails this, whatever its colour, because the drop search draws in white
    // rather than green. Lines are not cleared between rounds, so one stray ray would also fail
    // the counts after it.
    EXPECT_TRUE(Lines().empty()) << count;
  }
}

struct AlignmentCase {
  const char* name;
  bool drop;  // the drop-ledge search, else the ledge search
  float yaw;  // of the ledge object: 0 has its forward (+z) pointing away from the character
  // The test compares the hit normal with the object's forward axis. Turning the box by 180
  // degrees leaves its shape in place and flips only that axis, which isolates the sign rule.
  bool accepted;
};
void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

class FaceAlignment : public ProbesTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(FaceAlignment, TheLedgeSearchTakesEitherSenseOfTheForwardAxisAndTheDropSearchOnlyMinus) {
  const AlignmentCase& c = GetParam();
  // Ahead of the feet at chest height for the ledge search; below the edge, facing the drop
  // (its face at z = 0.3 looks back toward the character's side), for the drop search.
  if (c.drop) {
    // The box spans z = -0.7 to 0.3 and y = -0.6 to -0.4. Drop rays run back toward the character,
    // so the one at y = -0.45 meets the face at z = 0.3 with normal +z. At yaw 0 that is along
    // forward and refused; at 180 it is opposite and accepted.
    Box("ledge", {0.0f, -0.5f, -0.2f}, {1.0f, 0.2f, 1.0f}, kLedge, c.yaw);
  } else {
    // The near face has normal -z and is met by the ray at y = 0.45. At yaw 90 forward points
    // along x, so the side met is an end face at right angles to it, and neither sense matches.
    Box("ledge", {0.0f, 0.5f, 1.0f}, {1.0f, 0.4f, 0.2f}, kLedge, c.yaw);
  }
  RaycastHit hit;
  const bool found = c.drop ? probes.FindDropLedgeCollision(hit) : probes.FindLedgeCollision(hit);
  EXPECT_EQ(found, c.accepted);
  if (c.accepted) {
    EXPECT_EQ(hit.collider->gameObject().name, "ledge");
  } else {
    ExpectEmpty(hit);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceAlignment,
    ::testing::Values(AlignmentCase{"ledge search, normal opposite forward", false, 0.0f, true},
                      AlignmentCase{"ledge search, normal along forward", false, 180.0f, true},
                      AlignmentCase{"drop search, normal opposite forward", true, 180.0f, true},
                      AlignmentCase{"drop search, normal along forward", true, 0.0f, false},
                      AlignmentCase{"ledge search, an end face", false, 90.0f, false}));

TEST_F(ProbesTest, AFaceTurnedTenDegreesFromItsObjectsForwardIsPassedForAHigherAlignedOne) {
  // The lower face belongs to a body whose forward axis it no longer follows.
  SceneObject& ledge = world.CreateObject("turned ledge");
  ledge.transform().SetPosition({0.0f, 0.0f, 1.0f});
  ledge.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  // The collider hangs under the body, so the hit normal turns by 10 degrees while the body's
  // forward stays +z. The face covers y = -0.05 to 0.25, which puts the rays at 0 and 0.15 on it
  // and the one at 0.30 above it.
  SceneObject& face = Box("turned face", {0.0f, 0.1f, 1.0f}, {1.0f, 0.3f, 0.2f}, kLedge, 10.0f, &ledge.transform());
  face.layer = kLedge;
  // Spans y = 0.65 to 0.85, so the ray at 5 * 0.15 = 0.75 is the first to reach it. The search
  // must carry on past the refused hits to get there.
  Box("aligned", {0.0f, 0.75f, 1.2f}, {1.0f, 0.2f, 0.2f}, kLedge);
  world.Step(0.02f);

  RaycastHit lowest;
  // Proves first that the lowest ray really meets the turned face; otherwise the search could pass
  // simply by missing it.
  ASSERT_TRUE(probes.ThrowRayOnDirection({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.5f, lowest,
                                         platform::LayerMask::Layer(kLedge)));
  ASSERT_EQ(&lowest.transform->gameObject(), &ledge) << "the record's object is the body's";
  RaycastHit hit;
  ASSERT_TRUE(probes.FindLedgeCollision(hit));
  EXPECT_EQ(hit.collider->gameObject().name, "aligned");
  EXPECT_NEAR(hit.point.y, 0.75f, 1e-5f);

  // With only the turned face left the search has to fail, and it must also wipe the record still
  // filled by the success above.
  world.DestroyImmediate(*world.Find("aligned"));
  EXPECT_FALSE(probes.FindLedgeCollision(hit));
  ExpectEmpty(hit);
}

TEST_F(ProbesTest, AWallUnderOnlyOneFootGivesAFreeHang) {
  // The hang faces +z; the normal is the ledge face's, back toward the character.
  const Vec3 normal{0.0f, 0.0f, -1.0f};
  // The wall covers x = -0.40 to -0.10, to one side of the hang point, so just one foot finds it.
  // Widened to 2.0 about the same centre it covers x = -1.25 to 0.75 and both feet do.
  SceneObject& wall = Box("wall", {-0.25f, -0.1f, 0.4f}, {0.3f, 0.5f, 0.2f}, kClimb);
  EXPECT_FALSE(probes.FindFootCollision({0.0f, 0.0f, 0.0f}, platform::math::kIdentity, normal));
  wall.GetComponent<platform::BoxCollider>()->SetSize({2.0f, 0.5f, 0.2f});
  EXPECT_TRUE(probes.FindFootCollision({0.0f, 0.0f, 0.0f}, platform::math::kIdentity, normal));
}

struct ClimbCase {
  const char* name;
  bool headBlock;
  bool bodyBlock;
  bool floor;
  bool room;
};
void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }

class ClimbRoom : public ProbesTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(ClimbRoom, HeadAndBodyMustBeFreeAndAFloorMustLieJustBeyond) {
  const ClimbCase& c = GetParam();
  // The blocks stand at z = 0.5 to 0.7, inside the 1.0 reach. Both blocked cases keep the floor,
  // so the refusal can only come from the block.
  if (c.headBlock) Box("head block", {0.0f, 1.8f, 0.6f}, {1.0f, 0.2f, 0.2f});
  if (c.bodyBlock) Box("body block", {0.0f, 0.5f, 0.6f}, {1.0f, 0.2f, 0.2f});
  if (c.floor) Box("floor", {0.0f, -0.1f, 1.0f}, {1.0f, 0.2f, 2.0f});
  RaycastHit hit;
  EXPECT_EQ(probes.ThrowClimbRay({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, hit), c.room);
  if (c.room) {
    EXPECT_EQ(hit.collider->gameObject().name, "floor");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    // The floor is sought 0.15 along the direction from the origin, not at the far end of the 1.0
    // reach.
    EXPECT_NEAR(hit.point.z, 0.15f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Room, ClimbRoom,
                         ::testing::Values(ClimbCase{"blocked 1.8 above, floor beyond", true, false, true, false},
                                           ClimbCase{"blocked at 0.5", false, true, true, false},
                                           ClimbCase{"no floor beyond", false, false, false, false},
                                           ClimbCase{"floor found", false, false, true, true}));

struct GroundCase {
  float groundTop;  // relative to the feet
  bool grounded;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << "ground top " << c.groundTop; }

class Grounded : public ProbesTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Grounded, GroundUpTo04BelowAndFeetSunkUpTo03Count) {
  const float top = GetParam().groundTop;
  // The box is 2 high, so a centre 1 below the wanted height puts its top there: for 0.29 the
  // centre is at -0.71.
  Box("ground", {0.0f, top - 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  EXPECT_EQ(probes.IsGrounded(), GetParam().grounded);
}

// Each pair brackets a limit by 0.01 on either side, -0.4 below the feet and 0.3 above, which
// keeps the cases clear of rounding at the exact edge.
INSTANTIATE_TEST_SUITE_P(Depths, Grounded,
                         ::testing::Values(GroundCase{-0.39f, true}, GroundCase{-0.41f, false},
                                           GroundCase{0.29f, true}, GroundCase{0.31f, false}));

TEST_F(ProbesTest, AheadPointsAreAppendedOncePerColliderFromActiveDescendantsOnly) {
  SceneObject& ledge = Box("ledge", {0.0f, 1.0f, 2.0f}, {2.0f, 0.2f, 0.2f}, kLedge);
  // The search works per collider, so two on one object make its handle points appear twice in the
  // list. Callers must accept duplicates.
  ledge.AddComponent<platform::BoxCollider>().SetCenter({0.0f, 0.5f, 0.0f});  // a second collider
  HandlePoints& edge = world.CreateObject("edge", &ledge.transform()).AddComponent<HandlePoints>();
  SceneObject& hidden = Box("hidden", {2.0f, 1.0f, 2.0f}, {1.0f, 0.2f, 0.2f}, kLedge);
  SceneObject& off = world.CreateObject("off", &hidden.transform());
  off.AddComponent<HandlePoints>();
  // The object's box stays active and within the search, so only the inactive child keeps these
  // points out.
  off.SetActive(false);
  SceneObject& far = Box("far", {0.0f, 0.0f, 8.0f}, {1.0f, 1.0f, 1.0f});
  world.CreateObject("far edge", &far.transform()).AddComponent<HandlePoints>();

  HandlePoints& earlier = world.CreateObject("earlier").AddComponent<HandlePoints>();
  // The list starts non-empty to show that the search appends and leaves earlier entries, and
  // their order, alone.
  std::vector<HandlePoints*> list{&earlier};
  probes.FindAheadPoints(list);
  EXPECT_EQ(list, (std::vector<HandlePoints*>{&earlier, &edge, &edge}));
}

TEST_F(ProbesTest, WithShowDebugOffOnlyTheWhiteDropLinesAreDrawn) {
  platform::DebugView::Of(world).SetEnabled(true);
  probes.showDebug = false;
  RaycastHit hit;
  probes.IsGrounded();
  probes.FindLedgeCollision(hit);
  probes.ThrowClimbRay({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, hit);
  probes.ThrowRayOnDirection({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
  probes.FindDropLedgeCollision(hit);
  // The world holds no ledge, so the drop search runs through all its default rays: eight lines,
  // from y = 0 down to -1.05. The other four probes must add none.
  ASSERT_EQ(Lines().size(), 8u);
  for (std::size_t i = 0; i < Lines().size(); ++i) {
    const float down = 0.15f * static_cast<float>(i);
    EXPECT_EQ(Lines()[i].color, Color::White());
    EXPECT_NEAR(glm::distance(Lines()[i].start, Vec3(0.0f, -down, 0.8f)), 0.0f, 1e-6f) << i;
    EXPECT_NEAR(glm::distance(Lines()[i].end, Vec3(0.0f, -down, 0.0f)), 0.0f, 1e-6f) << i;
  }

  // With it on, the ground probe's line runs from 0.5 above the feet, 0.8 down.
  probes.showDebug = true;
  // Drops the white lines recorded so far, so that the single line expected next is the ground
  // probe's.
  platform::DebugView::Of(world).current().Clear();
  probes.IsGrounded();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].start, Vec3(0.0f, 0.5f, 0.0f));
  // The drawn line stops at 0.5 - 0.8 = -0.3, although ground down to about -0.4 still counts, so
  // it does not show the probe's full reach.
  EXPECT_NEAR(Lines()[0].end.y, -0.3f, 1e-6f);
  EXPECT_EQ(Lines()[0].color, kGreen);
}

}  // namespace
}  // namespace Climbing
