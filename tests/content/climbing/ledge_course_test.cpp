// The ledge course: its grab graph built with edit-mode frames once the scene is loaded, and
// what its debug view shows in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "climbing/detection_character_controller.hpp"
#include "climbing/grab_points.hpp"
#include "content/climbing/grab_graph.hpp"
#include "content/content.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/debug_view.hpp"

namespace {

using Climbing::HandlePointConnection;
using Climbing::HandlePoints;
using platform::Vec3;

// Each test gets its own world with the scene loaded and the grab graph built before its body
// runs, so nothing one test steps or draws reaches the other. The order in the constructor
// matters: the graph is built from ledges that must already be in the world. Edge looks a ledge up
// by its object name and expects a HandlePoints at or below it, without a null check.
struct LedgeCourse : ::testing::Test {
  platform::World world;
  LedgeCourse() {
    content::RegisterAll();
    world.LoadScene(content::kLedgeCourseScene);
    content::BuildGrabGraphs(world);
  }
  HandlePoints& Edge(const char* ledge) { return *world.Find(ledge)->GetComponentInChildren<HandlePoints>(); }
};

TEST_F(LedgeCourse, EachLedgeGetsItsPointsAlongItsTopFrontEdgeAndTheAreaLinksThem) {
  EXPECT_TRUE(world.isPlaying()) << "the builder gives the world back in play";
  struct Expected {
    const char* ledge;
    std::size_t points;
    Vec3 left, right;
  };
  // The ledges' boxes: 3 and 2 long, their top front edges 0.25 in from each end.
  for (const Expected& e : {Expected{"Low Ledge", 6, {-1.25f, 1.7f, 2.8f}, {1.25f, 1.7f, 2.8f}},
                            Expected{"High Ledge", 4, {2.25f, 2.7f, 2.8f}, {3.75f, 2.7f, 2.8f}}}) {
    // The counts fit a spacing of 0.5: the low ledge has 3 - 2 * 0.25 = 2.5 between its end
    // points, five gaps and so 6 points; the high one has 1.5, three gaps and 4 points.
    HandlePoints& h = Edge(e.ledge);
    // Must stop the test on a mismatch, as front() and back() below need a list that isn't empty.
    ASSERT_EQ(h.pointsInOrder.size(), e.points) << e.ledge;
    EXPECT_LT(glm::distance(h.pointsInOrder.front()->transform().position(), e.left), 1e-5f) << e.ledge;
    EXPECT_LT(glm::distance(h.pointsInOrder.back()->transform().position(), e.right), 1e-5f) << e.ledge;
    // Counts the components in the hierarchy, not the list, so a point left over from an earlier
    // build would show here.
    EXPECT_EQ(h.gameObject().GetComponentsInChildren<Climbing::Point>().size(), e.points) << "old points are gone";
  }
  // The low ledge's right end reaches the high ledge's left end up and to the right.
  const Climbing::Point& low_right = *Edge("Low Ledge").furthestRight;
  // From (1.25, 1.7, 2.8) to (2.25, 2.7, 2.8) is one right, one up and nothing in depth, hence (1,
  // 1, 0).
  const Climbing::Neighbour* up = low_right.ReturnNeighbour(Edge("High Ledge").furthestLeft.get());
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->direction, Vec3(1, 1, 0));

  // Play changes none of it.
  const auto links = world.FindObjectOfType<HandlePointConnection>()->GetAllConnections().size();
  world.StepFor(0.2f);
  EXPECT_EQ(Edge("Low Ledge").pointsInOrder.size(), 6u);
  EXPECT_EQ(world.FindObjectOfType<HandlePointConnection>()->GetAllConnections().size(), links);
}

TEST_F(LedgeCourse, TheDebugViewShowsTheStandInsProbeRaysAndTheGraph) {
  auto* probes = world.FindObjectOfType<Climbing::DetectionCharacterController>();
  ASSERT_NE(probes, nullptr);
  platform::RaycastHit hit;
  ASSERT_TRUE(probes->FindLedgeCollision(hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Low Ledge");

  // Enabled before the step, so that the frame read back is one drawn with the view on.
  platform::DebugView::Of(world).SetEnabled(true);
  world.Step(0.02f);
  const platform::DebugDrawList& frame = platform::DebugView::Of(world).lastFrame();
  auto count = [&](platform::Color c) {
    // Colour is the only thing that tells the kinds of line apart, and it is matched exactly.
    return std::count_if(frame.lines.begin(), frame.lines.end(), [&](const auto& l) { return l.color == c; });
  };
  EXPECT_GE(count({0.0f, 1.0f, 0.0f, 1.0f}), 6) << "the ledge rays up to the ledge, the climb rays";
  EXPECT_EQ(count(platform::Color::White()), 8) << "the drop-ledge rays";
  // 6 points on the low ledge and 4 on the high one.
  EXPECT_EQ(frame.spheres.size(), 10u) << "one for each grab point";
  const auto links = world.FindObjectOfType<HandlePointConnection>()->GetAllConnections().size();
  EXPECT_EQ(count({0.35f, 0.7f, 1.0f, 1.0f}), static_cast<long>(links));
}

}  // namespace
