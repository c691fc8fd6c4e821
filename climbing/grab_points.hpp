#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"

// The grab-point graph: points laid along ledge edges, poles and ground spots, linked into a
// directed graph of neighbours in eight direction sectors. The tools below act when one of
// their request switches is set, in edit mode as in play, and clear the switch; a scene builds
// its graph with edit-mode frames before play, and play only reads it.
namespace Climbing {

// Where the packed grab-point template lives.
inline constexpr std::string_view kGrabPointTemplate = "Climbing/GPoint";

enum class PointType : int { Ledge = 0, Pole = 1, Ground = 2 };

class Point;

// One link of a point: the sector it was made under (one of the eight directions, in the
// owning point's local frame) and the point it leads to.
struct Neighbour {
  platform::Vec3 direction{0.0f};
  platform::Ref<Point> target;
};

// One undirected link, for drawing.
struct Connection {
  platform::Ref<Point> target1;
  platform::Ref<Point> target2;
};

class Point : public platform::Behaviour {
 public:
  std::vector<Neighbour> neighbours;
  PointType type = PointType::Ledge;

  // The first link to `target`; null when there is none.
  const Neighbour* ReturnNeighbour(const Point* target) const;

  // A small sphere coloured by the point's type.
  void OnDrawGizmos() override;
};

// The points of one edge, from its left end to its right end, as children of this object.
class HandlePoints : public platform::Behaviour {
 public:
  PointType pointType = PointType::Ledge;
  std::shared_ptr<platform::Template> pointPrefab;
  float posInterval = 0.5f;
  bool deleteAll = false;
  bool createIndicators = false;
  bool updatePoints = false;
  platform::Ref<Point> furthestLeft;
  platform::Ref<Point> furthestRight;
  std::vector<platform::Ref<Point>> pointsInOrder;

  // Serves the request switches: createIndicators, then updatePoints, then deleteAll.
  void OnFrame() override;
  bool RunsInEditMode() const override { return true; }

  // Loads the packed grab-point template into pointPrefab; false (and a log line) when the
  // store has none.
  bool HandlePrefab();
  void DeteleAll();
  void CreateIndicators();
  void UpdatePoints();
  void DeletePrevious(const std::vector<Point*>& ps, const Point* left, const Point* right);
  void CreatePoints(Point& left, Point& right);
  // The listed point nearest to `playerPos` (the earliest of equally near ones); null when
  // none is left.
  Point* GetClosestPoint(platform::Vec3 playerPos) const;

 private:
  std::vector<Point*> ActivePoints() const;
  Point& MakePoint(platform::Vec3 position, platform::Quat rotation);
};

// Links every point below its object to the points around it.
class HandlePointConnection : public platform::Behaviour {
 public:
  float maxDistance = 1.5f;
  float minDistance = 0.5f;
  float validAngleRange = 22.5f;
  bool updateConnections = false;
  bool resetConnections = false;
  std::vector<platform::Ref<Point>> allPoints;
  std::array<platform::Vec3, 8> availableDirections{};

  // Serves updateConnections, then resetConnections.
  void OnFrame() override;
  bool RunsInEditMode() const override { return true; }

  void GetPoints();
  void CreateDirections();
  void CreateConnections();
  void RefreshAll();
  void CandidatePointsOnDirection(Point& from);
  bool IsDirectionValid(platform::Vec3 targetDirection, platform::Vec3 candidate) const;
  void AddNeighbour(Point& from, Point& target, platform::Vec3 direction);
  // Every link once, in the direction it was met first.
  std::vector<Connection> GetAllConnections() const;
  static bool ContainsConnection(const std::vector<Connection>& l, const Connection& c);

  // The links of GetAllConnections as lines.
  void OnDrawGizmos() override;
};

// A list of links kept for drawing; a refresh empties it.
template <class Entry>
class LinkList : public platform::Behaviour {
 public:
  std::vector<Entry> ConnectedPoints;
  bool refresh = false;
  void OnFrame() override {
    if (!refresh) return;
    ConnectedPoints.clear();
    refresh = false;
  }
  bool RunsInEditMode() const override { return true; }
};

class DrawLine : public LinkList<Connection> {};
class DrawLineIndividual : public LinkList<Neighbour> {};

// The heading of a vector in its x-y plane: atan2(x, y) in degrees, in [0, 360); 0 is +y, 90 is +x.
float Heading(platform::Vec3 v);

}  // namespace Climbing
