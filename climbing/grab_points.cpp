/*
 * Lays a row of points between two end markers and links points into the neighbour graph.
 * HandlePoints, driven by its switches, loads the template, makes the two ends, fills the gap
 * between them at a fixed spacing and records the row in pointsInOrder. HandlePointConnection
 * gathers the points below its own object and links them by distance and local heading. Points
 * have to be laid before they are linked, because linking sees just those present when its switch
 * is served.
 */
#include "climbing/grab_points.hpp"

#include <cmath>
#include <limits>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/gizmos.hpp"

namespace Climbing {

using platform::Vec3;

namespace {

constexpr float kPointGizmoRadius = 0.06f;
constexpr platform::Color kLinkColor{0.35f, 0.7f, 1.0f, 1.0f};

platform::Color ColorOf(PointType type) {
  switch (type) {
    case PointType::Pole:
      return {1.0f, 0.3f, 0.9f, 1.0f};
    case PointType::Ground:
      return {0.3f, 1.0f, 0.6f, 1.0f};
    case PointType::Ledge:
      break;
  }
  // Ledge leaves the switch to end here, so a value outside the enum gets the ledge colour too.
  return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
}

// The active points below `root`, its own object first, depth-first in child order.
std::vector<Point*> PointsBelow(const platform::Component& root) {
  return root.gameObject().GetComponentsInChildren<Point>();
}

}  // namespace

// The arguments of atan2 are swapped so that angles run clockwise from +y. For (-1, 1, 0) it
// yields -45, which becomes 315.
float Heading(Vec3 v) {
  float degrees = glm::degrees(std::atan2(v.x, v.y));
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

// ---- Point ---------------------------------------------------------------------------------------

const Neighbour* Point::ReturnNeighbour(const Point* target) const {
  // Links are compared by the object they lead to. A null target matches a link whose own point is
  // gone.
  for (const Neighbour& n : neighbours)
    if (n.target.get() == target) return &n;
  return nullptr;
}

void Point::OnDrawGizmos() {
  platform::Gizmos::color = ColorOf(type);
  platform::Gizmos::DrawSphere(transform().position(), kPointGizmoRadius);
}

// ---- HandlePoints ---------------------------------------------------------------------------------

void HandlePoints::OnFrame() {
  // A missing template stops a request before it destroys anything.
  if (createIndicators) {
    // Cleared before the work, so a failed load is logged once per request and not on every frame.
    createIndicators = false;
    if (HandlePrefab()) {
      // The order matters: the old ends go with the other points, CreateIndicators makes new ones,
      // and UpdatePoints needs both to lay the row.
      DeteleAll();
      CreateIndicators();
      UpdatePoints();
    }
  }
  if (updatePoints) {
    updatePoints = false;
    if (HandlePrefab()) UpdatePoints();
  }
  // Served last, so when it is set together with the other switches the object ends up without
  // points.
  if (deleteAll) {
    deleteAll = false;
    DeteleAll();
  }
}

bool HandlePoints::HandlePrefab() {
  // A failed load overwrites an earlier template with null, which CreateIndicators and
  // CreatePoints test before they instantiate.
  pointPrefab = platform::Resources::Load<platform::Template>(kGrabPointTemplate);
  if (!pointPrefab) platform::Log::Info("No Point Prefab Found");
  return pointPrefab != nullptr;
}

std::vector<Point*> HandlePoints::ActivePoints() const { return PointsBelow(*this); }

void HandlePoints::DeteleAll() {
  // Held as handles: destroying one point's object may take another's with it.
  std::vector<platform::Ref<Point>> points;
  for (Point* p : ActivePoints()) points.emplace_back(p);
  for (const platform::Ref<Point>& p : points)
    if (p) world().DestroyImmediate(p->gameObject());
  pointsInOrder.clear();
}

Point& HandlePoints::MakePoint(Vec3 position, platform::Quat rotation) {
  platform::SceneObject& made = world().Instantiate(*pointPrefab, position, rotation);
  made.transform().SetParent(&transform(), true);
  Point* point = made.GetComponent<Point>();
  if (point == nullptr) point = &made.AddComponent<Point>();
  // The set's type replaces whatever the template carried, so all points made here share it.
  point->type = pointType;
  return *point;
}

void HandlePoints::CreateIndicators() {
  if (!pointPrefab) return;  // called without HandlePrefab, or the store has none
  // The ends start 0.4 to either side of the origin on the local x axis, which gives an edge to
  // drag out before the next update.
  for (platform::Ref<Point>* end : {&furthestLeft, &furthestRight}) {
    const float side = end == &furthestLeft ? -0.4f : 0.4f;
    platform::SceneObject& made = world().Instantiate(*pointPrefab, transform());
    made.transform().SetLocalPosition({side, 0.0f, 0.0f});
    made.transform().SetLocalRotation(platform::math::kIdentity);
    Point* point = made.GetComponent<Point>();
    if (point == nullptr) point = &made.AddComponent<Point>();
    point->type = pointType;
    *end = point;
  }
}

void HandlePoints::UpdatePoints() {
  // Taken before CreatePoints runs, so DeletePrevious can't reach the points about to be laid.
  const std::vector<Point*> points = ActivePoints();
  // Both ends are needed to lay the edge; a destroyed end reads as missing.
  if (points.empty() || !furthestLeft || !furthestRight) {
    platform::Log::Info("No edges Indicators Found");
    return;
  }
  DeletePrevious(points, furthestLeft.get(), furthestRight.get());
  CreatePoints(*furthestLeft, *furthestRight);
}

// Spares the two ends, which CreatePoints measures from next. Entries of pointsInOrder are left
// alone here, since CreatePoints rebuilds that list.
void HandlePoints::DeletePrevious(const std::vector<Point*>& ps, const Point* left, const Point* right) {
  for (Point* p : ps)
    if (p != nullptr && p != left && p != right) world().Destroy(p->gameObject());
}

// Walks from the left end in steps of posInterval and pulls the right end in to the last whole
// step, so the spacing stays even. With ends 2.2 apart and a spacing of 0.5, n is 4: new points go
// at 0.5, 1.0 and 1.5, and the right end moves from 2.2 to 2.0.
void HandlePoints::CreatePoints(Point& left, Point& right) {
  const Vec3 start = left.transform().position();
  const float d = glm::distance(start, right.transform().position());
  // floor(d / posInterval) steps, none when the quotient is not a finite number that fits an
  // int (a spacing of 0 or less included): converting one to int is undefined.
  const float quotient = d / posInterval;
  int n = 0;
  if (posInterval > 0.0f && std::isfinite(quotient) &&
      quotient < static_cast<float>(std::numeric_limits<int>::max()))
    n = static_cast<int>(std::floor(quotient));
  // Ends that coincide have no direction; zero avoids dividing by a distance of nothing.
  const Vec3 u = d > 0.00001f ? (right.transform().position() - start) / d : Vec3(0.0f);
  const platform::Quat rotation = left.transform().rotation();

  pointsInOrder.clear();
  pointsInOrder.emplace_back(&left);
  bool right_listed = false;
  for (int i = 1; i <= n; ++i) {
    const Vec3 p = start + u * (static_cast<float>(i) * posInterval);
    // Less than one step remains, so the right end takes this place and no new point is made for
    // it.
    if (glm::distance(p, right.transform().position()) < posInterval) {
      // p is a world point: its local position is p in this object's frame.
      right.transform().SetLocalPosition(transform().InverseTransformPoint(p));
      pointsInOrder.emplace_back(&right);
      right_listed = true;
      break;
    }
    if (!pointPrefab) break;
    pointsInOrder.emplace_back(&MakePoint(p, rotation));
  }
  // Ends closer than the spacing lay nothing; the list still ends with the right end.
  if (!right_listed) pointsInOrder.emplace_back(&right);
}

Point* HandlePoints::GetClosestPoint(Vec3 playerPos) const {
  Point* best = nullptr;
  float best_distance = 0.0f;
  for (const platform::Ref<Point>& entry : pointsInOrder) {
    Point* p = entry.get();
    // A point destroyed after the row was laid stays listed as an empty handle.
    if (p == nullptr) continue;
    const float dist = glm::distance(p->transform().position(), playerPos);
    if (best == nullptr || dist < best_distance) {
      best = p;
      best_distance = dist;
    }
  }
  return best;
}

// ---- HandlePointConnection --------------------------------------------------------------------------

void HandlePointConnection::OnFrame() {
  if (updateConnections) {
    GetPoints();
    CreateDirections();
    CreateConnections();
    RefreshAll();
    updateConnections = false;
  }
  // Comes after the update, so with both switches set in one frame the points finish without
  // links.
  if (resetConnections) {
    GetPoints();
    for (const platform::Ref<Point>& p : allPoints)
      if (p) p->neighbours.clear();
    RefreshAll();
    resetConnections = false;
  }
}

void HandlePointConnection::GetPoints() {
  allPoints.clear();
  for (Point* p : PointsBelow(*this)) allPoints.emplace_back(p);
}

// The eight headings lie 45 degrees apart, so the default range of 22.5 to each side covers the
// full circle. The diagonals need no normalising because IsDirectionValid compares headings alone.
void HandlePointConnection::CreateDirections() {
  availableDirections = {Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),  Vec3(0, -1, 0),
                         Vec3(-1, -1, 0), Vec3(1, 1, 0),  Vec3(1, -1, 0), Vec3(-1, 1, 0)};
}

void HandlePointConnection::CreateConnections() {
  for (std::size_t i = 0; i < allPoints.size(); ++i)
    if (Point* p = allPoints[i].get()) CandidatePointsOnDirection(*p);
}

void HandlePointConnection::RefreshAll() {
  if (auto* draw = GetComponent<DrawLine>()) draw->refresh = true;
}

// Each pair is examined from both sides, each time in the frame of the point that will own the
// link, so two points turned differently can file each other under sectors that aren't opposite.
void HandlePointConnection::CandidatePointsOnDirection(Point& from) {
  const Vec3 at = from.transform().position();
  for (std::size_t i = 0; i < allPoints.size(); ++i) {
    Point* target = allPoints[i].get();
    if (target == nullptr) continue;
    const float d = glm::distance(at, target->transform().position());
    // Both bounds are exclusive: by default a target at exactly 0.5 or 1.5 is not linked. A
    // minimum of zero or more also keeps a point from linking to itself.
    if (!(minDistance < d && d < maxDistance)) continue;
    const Vec3 v = from.transform().InverseTransformDirection(target->transform().position() - at);
    // Depth is dropped for the sector test, though it still counted in the distance above.
    const Vec3 candidate{v.x, v.y, 0.0f};
    for (const Vec3& direction : availableDirections)
      if (IsDirectionValid(direction, candidate)) AddNeighbour(from, *target, direction);
  }
}

bool HandlePointConnection::IsDirectionValid(Vec3 targetDirection, Vec3 candidate) const {
  float difference = std::fabs(Heading(targetDirection) - Heading(candidate));
  // Takes the shorter way round the circle. Headings of 0 and 350 differ by 350, which becomes 10
  // and passes the default range.
  if (difference > 180.0f) difference = 360.0f - difference;
  return difference <= validAngleRange;
}

void HandlePointConnection::AddNeighbour(Point& from, Point& target, Vec3 direction) {
  from.neighbours.push_back({direction, platform::Ref<Point>(&target)});
}

std::vector<Connection> HandlePointConnection::GetAllConnections() const {
  std::vector<Connection> out;
  for (const platform::Ref<Point>& p : allPoints) {
    if (!p) continue;
    for (const Neighbour& n : p->neighbours) {
      const Connection c{p, n.target};
      // A link and its way back count as one, so a mutual pair is drawn once.
      if (!ContainsConnection(out, c)) out.push_back(c);
    }
  }
  return out;
}

bool HandlePointConnection::ContainsConnection(const std::vector<Connection>& l, const Connection& c) {
  for (const Connection& e : l) {
    if ((e.target1 == c.target1 && e.target2 == c.target2) || (e.target1 == c.target2 && e.target2 == c.target1))
      return true;
  }
  return false;
}

void HandlePointConnection::OnDrawGizmos() {
  // A link may outlive its target, hence the test of both ends before drawing.
  platform::Gizmos::color = kLinkColor;
  for (const Connection& c : GetAllConnections())
    if (c.target1 && c.target2)
      platform::Gizmos::DrawLine(c.target1->transform().position(), c.target2->transform().position());
}

}  // namespace Climbing
