// The grab-point graph, built with edit-mode frames as a designer would: each edge's
// HandlePoints sits under a ledge that is moved and turned.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "climbing/grab_points.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Climbing {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// Allows for float rounding on ledges turned by 30 degrees. Checks that sit exactly on a bound use
// a half turn or an unturned parent instead and compare without a tolerance.
constexpr float kTolerance = 1e-5f;

// Templates are registered through static calls and so outlive a test: the constructor adds the
// grab-point template and the destructor takes it out again, a second time if the test already
// removed it.
struct GraphTest : ::testing::Test {
  platform::World world;

  GraphTest() {
    platform::Resources::AddTemplate(std::string(kGrabPointTemplate),
                                     [](SceneObject& root) { root.AddComponent<Point>(); });
    world.SetPlaying(false);
  }
  ~GraphTest() override { platform::Resources::Remove(kGrabPointTemplate); }

  // A ledge at a pose of its own, with the edge's HandlePoints on a child off its origin.
  HandlePoints& Edge(float yaw = 30.0f, Vec3 at = {5.0f, 2.0f, -3.0f}) {
    // The ledge carries a position and a turn, the child a further offset, so mixing up local and
    // world space puts points visibly off the line. The world owns both objects.
    SceneObject& ledge = world.CreateObject("ledge");
    ledge.transform().SetPositionAndRotation(at, platform::math::Euler(0.0f, yaw, 0.0f));
    SceneObject& points = world.CreateObject("points", &ledge.transform());
    points.transform().SetLocalPosition({0.0f, 0.5f, -0.2f});
    return points.AddComponent<HandlePoints>();
  }
  void Frame() { world.Step(0.02f); }
  // Reads the hierarchy, not pointsInOrder, so a point object left behind or made twice shows even
  // when the list looks right.
  static std::vector<Point*> Active(const HandlePoints& h) { return h.gameObject().GetComponentsInChildren<Point>(); }
};

// Distances of the listed points from the first.
std::vector<float> Offsets(const HandlePoints& h) {
  std::vector<float> out;
  // front() needs a non-empty list; the caller asserts that first.
  const Vec3 start = h.pointsInOrder.front()->transform().position();
  for (const Ref<Point>& p : h.pointsInOrder) out.push_back(glm::distance(p->transform().position(), start));
  return out;
}

struct LayCase {
  const char* name;
  float apart;  // ends this far apart; 0: as createIndicators leaves them
  float yaw;
  std::vector<float> offsets;  // of the list, the right end last
};
void PrintTo(const LayCase& c, std::ostream* os) { *os << c.name; }

class LayPoints : public GraphTest, public ::testing::WithParamInterface<LayCase> {};

TEST_P(LayPoints, PointsStandOneSpacingApartAndTheRightEndIsPulledBackOntoTheLastWholeStep) {
  const LayCase& c = GetParam();
  HandlePoints& h = Edge(c.yaw);
  h.createIndicators = true;
  Frame();
  // With apart 0 the one createIndicators request must already have laid the list: 0.8 holds one
  // whole step of 0.5, so the right end moves from local x 0.4 to 0.1.
  if (c.apart > 0.0f) {
    // For 2.3 the ends go to local x -1.0 and 1.3. Four whole steps fit, so the update brings the
    // right end back to 1.0, which is offset 2.0.
    h.furthestLeft->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    h.furthestRight->transform().SetLocalPosition({-1.0f + c.apart, 0.0f, 0.0f});
    if (c.yaw == 180.0f) {
      // A half turn keeps the arithmetic exact, so the ends are exactly this far apart.
      ASSERT_EQ(glm::distance(h.furthestLeft->transform().position(), h.furthestRight->transform().position()),
                c.apart);
    }
    h.updatePoints = true;
    Frame();
  }
  ASSERT_FALSE(h.pointsInOrder.empty());
  EXPECT_EQ(h.pointsInOrder.front(), h.furthestLeft.get());
  EXPECT_EQ(h.pointsInOrder.back(), h.furthestRight.get());
  const std::vector<float> offsets = Offsets(h);
  ASSERT_EQ(offsets.size(), c.offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.offsets[i], kTolerance) << i;
  // Every point is listed once, on the line between the ends, turned as the left end, typed.
  EXPECT_EQ(Active(h).size(), c.offsets.size());
  const Vec3 left = h.furthestLeft->transform().position();
  const Vec3 along = h.transform().right();
  for (const Ref<Point>& p : h.pointsInOrder) {
    EXPECT_EQ(&p->transform().parent()->gameObject(), &h.gameObject());
    // The axis has unit length, so the length of this cross product is the point's distance from
    // the line through the left end.
    EXPECT_LT(glm::length(glm::cross(p->transform().position() - left, along)), kTolerance);
    EXPECT_LT(glm::length(p->transform().rotation() * Vec3(1, 0, 0) - along), kTolerance);
    EXPECT_EQ(p->type, h.pointType);
  }
}

// At exactly 2.0 the right end is itself the fifth point, and no other may be laid on top of it.
// At 0.3 no whole step fits, and the right end keeps its place rather than collapsing onto the
// left one.
INSTANTIATE_TEST_SUITE_P(
    Ends, LayPoints,
    ::testing::Values(LayCase{"the default ends, 0.8 apart", 0.0f, 30.0f, {0.0f, 0.5f}},
                      LayCase{"2.3 apart", 2.3f, 30.0f, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}},
                      LayCase{"exactly 2.0 apart", 2.0f, 180.0f, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}},
                      LayCase{"under 0.5 apart", 0.3f, 30.0f, {0.0f, 0.3f}}));

TEST_F(GraphTest, ASpacingOfZeroOrLessOrNotANumberLaysNoPoint) {
  // 1e-30 is positive, but over the default 0.8 it would ask for about 8e29 points. NaN makes
  // every ordered comparison false, so a check for "zero or less" alone would let it through.
  for (float spacing : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1e-30f}) {
    HandlePoints& h = Edge();
    h.posInterval = spacing;
    h.createIndicators = true;
    Frame();
    ASSERT_EQ(h.pointsInOrder.size(), 2u) << spacing;
    EXPECT_EQ(h.pointsInOrder.back(), h.furthestRight.get());
    EXPECT_NEAR(h.furthestRight->transform().localPosition().x, 0.4f, kTolerance) << "the right end stays";
    EXPECT_EQ(Active(h).size(), 2u);
  }
}

TEST_F(GraphTest, AMissingTemplateLogsAndLosesNothing) {
  HandlePoints& h = Edge();
  h.createIndicators = true;
  Frame();
  // From -0.4 to 1.6 is 2.0, which gives five points. A fresh set of ends would be only two, so
  // losing the laid points would show.
  h.furthestRight->transform().SetLocalPosition({1.6f, 0.0f, 0.0f});
  h.updatePoints = true;
  Frame();
  const std::vector<Point*> before = Active(h);
  ASSERT_EQ(before.size(), 5u);

  platform::Resources::Remove(kGrabPointTemplate);
  platform::LogCapture log;
  h.createIndicators = true;
  Frame();
  h.updatePoints = true;
  Frame();
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "No Point Prefab Found"), 2);
  // Compares pointers, not just the count, so points deleted and made anew would fail as well.
  EXPECT_EQ(Active(h), before);
  EXPECT_EQ(h.pointsInOrder.size(), 5u);
  EXPECT_FALSE(h.createIndicators || h.updatePoints) << "the switches clear themselves";
}

TEST_F(GraphTest, UpdatingWithAnEndGoneOrNoPointsLogsAndChangesNothing) {
  HandlePoints& h = Edge();
  platform::LogCapture log;
  h.updatePoints = true;
  Frame();
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "No edges Indicators Found"), 1);

  h.createIndicators = true;
  Frame();
  h.furthestRight->transform().SetLocalPosition({1.6f, 0.0f, 0.0f});
  h.updatePoints = true;
  Frame();
  // Destroyed at once, so left_over is read without the left end; the four points that remain must
  // survive the refused update.
  world.DestroyImmediate(h.furthestLeft->gameObject());
  const std::vector<Point*> left_over = Active(h);
  h.updatePoints = true;
  Frame();
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "No edges Indicators Found"), 2);
  EXPECT_EQ(Active(h), left_over);
}

TEST_F(GraphTest, EditFramesServeTheSwitchesInOrderAndPlayFramesWithNoneSetChangeNothing) {
  HandlePoints& h = Edge();
  // Both in one frame: the ends are made, then everything is deleted.
  h.createIndicators = true;
  // If deletion were served before creation, the two new ends would still stand after the frame.
  h.deleteAll = true;
  Frame();
  EXPECT_TRUE(Active(h).empty());
  EXPECT_TRUE(h.pointsInOrder.empty());

  h.createIndicators = true;
  Frame();
  h.furthestRight->transform().SetLocalPosition({1.6f, 0.0f, 0.0f});
  h.updatePoints = true;
  Frame();
  const std::vector<Point*> laid = Active(h);
  world.SetPlaying(true);
  world.StepFor(0.2f);
  EXPECT_EQ(Active(h), laid);
  EXPECT_EQ(h.pointsInOrder.size(), laid.size());
}

TEST_F(GraphTest, TheClosestPointSkipsMissingEntriesAndTheEarlierOfTwoEquallyNearWins) {
  HandlePoints& h = Edge(0.0f, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(h.GetClosestPoint({0, 0, 0}), nullptr);
  h.createIndicators = true;
  Frame();  // ends at x -0.4 and 0.1 (pulled back), at height 0.5, depth -0.2
  ASSERT_EQ(h.pointsInOrder.size(), 2u);
  // 0.25 from either end, at x -0.4 and 0.1. The left end comes first in the list and so wins the
  // tie.
  const Vec3 middle{-0.15f, 0.5f, -0.2f};
  EXPECT_EQ(h.GetClosestPoint(middle), h.furthestLeft.get());
  EXPECT_EQ(h.GetClosestPoint({0.3f, 0.5f, -0.2f}), h.furthestRight.get());
  h.deleteAll = true;
  h.pointsInOrder = {h.furthestLeft, h.furthestRight};  // stale entries
  Frame();
  EXPECT_EQ(h.GetClosestPoint(middle), nullptr);
}

// ---- Links ----------------------------------------------------------------------------------

struct LinkTest : GraphTest {
  // Declared before links, which is built on it. The base class has by then made the world and
  // switched it to edit mode.
  SceneObject& area = world.CreateObject("area");
  HandlePointConnection& links = area.AddComponent<HandlePointConnection>();

  // On an unturned parent at a representable place, so offsets stay exact.
  LinkTest() { area.transform().SetPosition({2.0f, 1.0f, 0.0f}); }
  Point& At(Vec3 local) {
    SceneObject& o = world.CreateObject("point", &area.transform());
    o.transform().SetLocalPosition(local);
    return o.AddComponent<Point>();
  }
  void Link() {
    links.updateConnections = true;
    Frame();
  }
  // Keeps the list's order and its repeats, since one target can be listed under two sectors or
  // again after a second link request.
  static std::vector<Vec3> Directions(const Point& from, const Point& to) {
    std::vector<Vec3> out;
    for (const Neighbour& n : from.neighbours)
      if (n.target.get() == &to) out.push_back(n.direction);
    return out;
  }
};

TEST_F(LinkTest, PointsExactlyTheMinimumOrMaximumApartAreNotLinked) {
  Point& from = At({0.0f, 0.0f, 0.0f});
  Point& near = At({0.5f, 0.0f, 0.0f});
  // One unit away, inside the open range from 0.5 to 1.5. Its link shows that the request ran,
  // without which the two empty results would prove nothing.
  Point& mid = At({-1.0f, 0.0f, 0.0f});
  Point& far = At({0.0f, -1.5f, 0.0f});
  ASSERT_EQ(glm::distance(from.transform().position(), near.transform().position()), 0.5f);
  ASSERT_EQ(glm::distance(from.transform().position(), far.transform().position()), 1.5f);
  Link();
  EXPECT_TRUE(Directions(from, near).empty());
  EXPECT_TRUE(Directions(from, far).empty());
  EXPECT_EQ(Directions(from, mid), (std::vector<Vec3>{{-1, 0, 0}}));
}

// Headings are degrees from straight up, growing toward +x, so (-1, -1) gives 225. A heading on
// the border of two sectors, such as 22.5, belongs to both.
struct SectorCase {
  const char* name;
  float x, y;
  float heading;  // as computed, asserted first
  std::vector<Vec3> directions;
};
void PrintTo(const SectorCase& c, std::ostream* os) { *os << c.name; }

class Sectors : public LinkTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(Sectors, ATargetIsLinkedUnderEverySectorWhoseRangeHoldsItsHeading) {
  const SectorCase& c = GetParam();
  // Must be exact: a heading rounded just past 22.5 would fall in a single sector and leave the
  // shared border untested.
  ASSERT_EQ(Heading({c.x, c.y, 0.0f}), c.heading);
  Point& from = At({0.0f, 0.0f, 0.0f});
  // Even the longest case, (-1, -1) with this depth, is about 1.446 away and under the 1.5 limit,
  // so range does not decide the result.
  Point& target = At({c.x, c.y, 0.3f});  // the depth toward the wall is ignored
  Link();
  EXPECT_EQ(Directions(from, target), c.directions);
}

// The up sector runs from 337.5 through 0 to 22.5, which one low-to-high comparison cannot
// express; the 350 and 337.5 cases cover the part before the wrap.
INSTANTIATE_TEST_SUITE_P(
    Headings, Sectors,
    ::testing::Values(SectorCase{"straight up", 0.0f, 1.0f, 0.0f, {{0, 1, 0}}},
                      SectorCase{"heading 350", -0.171875f, 1.0f, 350.247589f, {{0, 1, 0}}},
                      SectorCase{"exactly 22.5", 3363.0f / 8192.0f, 8119.0f / 8192.0f, 22.5f, {{0, 1, 0}, {1, 1, 0}}},
                      SectorCase{"exactly 337.5, across 0", -408.0f / 1024.0f, 985.0f / 1024.0f, 337.5f,
                                 {{0, 1, 0}, {-1, 1, 0}}},
                      SectorCase{"down and left", -1.0f, -1.0f, 225.0f, {{-1, -1, 0}}}));

TEST_F(LinkTest, RequestsAppendLinksAndAResetEmptiesEveryList) {
  Point& a = At({0.0f, 0.0f, 0.0f});
  Point& b = At({1.0f, 0.0f, 0.0f});
  DrawLine& draw = area.AddComponent<DrawLine>();
  // A hand-made pair that serves as a mark: it is gone later only if the link requests really
  // refreshed the DrawLine.
  draw.ConnectedPoints.push_back({a, b});
  Link();
  Link();
  EXPECT_EQ(Directions(a, b), (std::vector<Vec3>{{1, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(Directions(b, a), (std::vector<Vec3>{{-1, 0, 0}, {-1, 0, 0}}));
  // The second request left a duplicate entry, and the first match is returned. It points into the
  // vector, so it holds only until that list grows or is emptied.
  EXPECT_EQ(a.ReturnNeighbour(&b), &a.neighbours[0]);
  EXPECT_EQ(a.ReturnNeighbour(&a), nullptr);
  Frame();
  EXPECT_TRUE(draw.ConnectedPoints.empty()) << "a link request refreshes the DrawLine beside it";
  EXPECT_FALSE(draw.refresh);

  links.resetConnections = true;
  Frame();
  EXPECT_TRUE(a.neighbours.empty());
  EXPECT_TRUE(b.neighbours.empty());

  // Both in one frame: linked, then reset.
  links.updateConnections = true;
  // Served the other way round, the pair would still be linked after the frame.
  links.resetConnections = true;
  Frame();
  EXPECT_TRUE(a.neighbours.empty());
  EXPECT_FALSE(links.updateConnections || links.resetConnections);
}

TEST_F(LinkTest, AllConnectionsListATwoWayLinkOnceInTheDirectionMetFirst) {
  Point& a = At({0.0f, 0.0f, 0.0f});
  Point& b = At({1.0f, 0.0f, 0.0f});
  Point& c = At({1.0f, 1.0f, 0.0f});
  // The pairs are 1, 1 and about 1.414 apart, all in range, so six neighbour entries must come
  // down to three connections.
  Link();
  const std::vector<Connection> all = links.GetAllConnections();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].target1.get(), &a);
  EXPECT_EQ(all[0].target2.get(), &b);
  // Asked with the ends swapped, as the link is met from b first; the lookup has to match either
  // direction.
  EXPECT_TRUE(HandlePointConnection::ContainsConnection(all, {c, b}));
  EXPECT_TRUE(HandlePointConnection::ContainsConnection(all, {a, c}));
}

}  // namespace
}  // namespace Climbing
