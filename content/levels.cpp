#include "content/levels.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/course_pieces.hpp"
#include "content/scenery.hpp"
#include "game/level/course_path.hpp"
#include "game/state/level_detail.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Each level is a line of course pieces, laid one after the other from the start:
//   Sn  road, n metres          Nn  narrow road, n metres       Pn  pipe, n metres
//   Un  ramp up, n metres       Dn  ramp down, n metres
//   Ln / Rn  bend left / right by n degrees
//   Jn  a jump pad and a gap of n metres
//   H   saws on the next piece   X  crates on the next piece    K  a key on the next piece
//   C   a checkpoint here
// Every level starts on a short road, and ends on a road with the finish. Roads, bends and
// pipes carry a line of coins. Rails line the roads of the first levels.
struct LevelRow {
  const char* course;
  bool rails;
};

constexpr LevelRow kLevels[] = {
    {"S40 K S30 R45 S30 C S40 L45 S40", true},
    {"S40 X S30 L60 S30 C K S30 R60 S40", true},
    {"S30 U16 S20 D16 C S30 K S30 R90 S40", true},
    {"S30 H S40 C S20 L90 K S30 X S30 R45 S30", true},
    {"S30 N24 S20 C R60 S30 K S30 L60 U12 S20 D12 S30", true},
    {"S30 J6 S30 C L45 K S30 H S40 R45 S40", true},
    {"S30 P40 S20 C R90 S30 K X S40 L90 S30 J6 S30", true},
    {"S30 H S40 L60 N24 C S30 K S30 R60 U16 S20 D16 S30", true},
    {"S20 U12 S10 J7 S30 C K P40 S20 L90 S30 H S40", true},
    {"S30 N30 S20 C R90 K S30 J7 S30 X S30 L45 P40 S30", true},
    {"S30 H S40 L90 S20 C N28 S20 K R90 S30 J7 S30 U16 S20 D16 S30", false},
    {"S30 P50 S20 C L60 S20 H S40 K R60 N28 S30 C J8 S40", false},
    {"S20 J7 S30 R90 S20 N30 C S30 K H S40 L45 P40 S20 L45 S30", false},
    {"S30 U20 S20 D20 C H S40 R60 K N30 S20 L60 S30 C J8 S30 X S30", false},
    {"S30 N32 S20 L90 P40 C S20 J8 S30 K R90 H S40 S20 L45 S30", false},
    {"S30 H S40 C R45 N30 L45 S30 K J8 S30 C P50 S20 R90 S30 H S40", false},
    {"S20 U16 S10 J8 S30 C L90 N32 S20 K R90 H S40 C P40 S20 L60 S30", false},
    {"S30 P60 S20 C H S40 R60 N34 K S20 L60 J8 S30 C X U20 S20 D20 S30", false},
    {"S30 N34 S20 C L90 H S40 R45 K S20 J9 S30 C P50 S20 R90 N30 S30", false},
    {"S30 H S40 L60 N34 C S20 J9 S30 K R60 P50 C S20 L90 H S40 U16 S20 D16 S30", false},
    {"S20 J8 S30 N34 C R90 H S40 L45 K S20 P50 C S20 J9 S30 L90 N30 S30", false},
    {"S30 U20 S20 D20 C N36 R60 H S40 K L60 S20 J9 S30 C P60 S20 R90 H S40", false},
    {"S30 H S40 C L90 N36 S20 J9 S30 K R45 P50 C S20 L45 H S40 N30 S30", false},
    {"S30 P60 C S20 R90 N36 S20 H S40 K J10 S30 C L90 N32 S20 R60 H S40", false},
    {"S20 J9 S30 N38 C L60 H S40 R60 K P60 C S20 J10 S30 L90 N34 S20 H S40", false},
    {"S30 H S40 N38 C R90 S20 J10 S30 K L45 P60 C S20 R45 H S40 N34 J9 S30", false},
    {"S30 N40 C L90 H S40 R90 J10 S30 K P60 C S20 L60 N36 S20 H S40 R60 S30", false},
    {"S20 U20 S20 D20 J10 S30 C N40 R60 H S40 K L90 P60 C S20 J10 S30 N36 H S40", false},
    {"S30 H S40 C N40 L90 J10 S30 R90 K P60 S20 C H S40 N38 L45 J10 S30 R45 N34 S30", false},
    {"S30 N40 C H S40 R90 J10 S30 L90 K P70 C S20 N40 H S40 R60 J10 S30 C L60 N38 H S40", false},
};
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));
static_assert(kLevelCount == 30);

constexpr float kBallHeight = 0.5f;  // a resting ball's centre above the road
constexpr float kRoadWidth = 6.0f;
constexpr float kNarrowWidth = 2.6f;
constexpr float kPipeRadius = 3.0f;
constexpr float kBendRadius = 12.0f;
constexpr float kRampPitch = 12.0f;
constexpr float kPathStep = 2.0f;
constexpr float kSawSpacing = 10.0f;
constexpr float kSawOffset = 1.6f;  // from the centre line; the ball passes on the other side
constexpr float kLengthScale = 1.25f;  // the table's road lengths, stretched to the play time
constexpr float kSlowest = 6.0f;       // m/s: a ball this slow still clears a gap
constexpr float kGravity = 9.81f;
constexpr float kRunUp = 10.0f;  // metres of straight road before a jump pad

struct Level {
  std::shared_ptr<platform::Template> tmpl;
  std::vector<Vec3> path;
};

// A course under construction: the pen's position on the road surface and its heading, the
// path so far, and the builder's next steps (run again for each instance).
class CourseWriter {
 public:
  CourseWriter(bool rails, std::vector<Vec3>& path) : rails_(rails), path_(path) {}

  using Step = std::function<void(platform::Transform&)>;
  std::vector<Step> steps;

  Vec3 at() const { return pos_; }
  float heading() const { return yaw_; }
  Vec3 Forward() const { return Dir(yaw_); }
  Vec3 Right() const { return Dir(yaw_ + 90.0f); }
  float lowest() const { return lowest_; }
  Vec3 min() const { return min_; }
  Vec3 max() const { return max_; }

  void Road(float length, float width, bool hazards, bool crates, bool key) {
    const Vec3 start = pos_;
    const float yaw = yaw_;
    const bool rails = rails_ && width >= kRoadWidth;
    steps.push_back([=](platform::Transform& root) {
      course::BuildRoad(root, start + Dir(yaw) * (length * 0.5f), yaw, length, width, 0.0f, rails);
    });
    // The path weaves round the saws, which stand on alternate sides, and is back on the centre
    // line at both ends of the piece.
    std::vector<std::pair<float, float>> knots{{0.0f, 0.0f}};
    if (hazards) {
      float side = 1.0f;
      for (float z = kSawSpacing * 0.5f + 2.0f; z < length - 6.0f; z += kSawSpacing, side = -side) {
        knots.emplace_back(z, -side * kSawOffset);
        steps.push_back([=](platform::Transform& root) {
          course::BuildHazard(root, start + Dir(yaw) * z + Dir(yaw + 90.0f) * (side * kSawOffset), yaw, 1.6f);
        });
      }
    }
    knots.emplace_back(length, 0.0f);
    auto lateral = [knots](float z) {
      for (std::size_t i = 1; i < knots.size(); ++i)
        if (z <= knots[i].first) {
          const auto [z0, x0] = knots[i - 1];
          const auto [z1, x1] = knots[i];
          return x0 + (x1 - x0) * (z - z0) / (z1 - z0);
        }
      return 0.0f;
    };
    for (float z = kPathStep; z <= length + 1e-3f; z += kPathStep) Mark(start + Dir(yaw) * z + Dir(yaw + 90.0f) * lateral(z));
    if (crates)
      for (float z = 6.0f; z < length - 4.0f; z += 9.0f) {
        const float side = std::fmod(z, 18.0f) < 9.0f ? 1.0f : -1.0f;
        const float edge = width * 0.5f - 0.6f;
        steps.push_back([=](platform::Transform& root) {
          course::BuildBox(root, start + Dir(yaw) * z + Dir(yaw + 90.0f) * (side * edge), 0.8f);
        });
      }
    Coins(start, yaw, length, lateral, key);
    pos_ = start + Dir(yaw) * length;
    Grow(pos_, width);
    width_ = width;
  }

  void Ramp(float length, float sign) {
    const Vec3 start = pos_;
    const float yaw = yaw_;
    const float pitch = sign * kRampPitch;
    const float rise = length * std::tan(pitch * platform::math::kDeg2Rad);
    const float slope = length / std::cos(pitch * platform::math::kDeg2Rad);
    const bool rails = rails_;
    steps.push_back([=](platform::Transform& root) {
      course::BuildRoad(root, start + Dir(yaw) * (length * 0.5f) + Vec3(0.0f, rise * 0.5f, 0.0f), yaw, slope,
                        kRoadWidth, pitch, rails);
    });
    for (float z = kPathStep; z <= length + 1e-3f; z += kPathStep)
      Mark(start + Dir(yaw) * z + Vec3(0.0f, rise * z / length, 0.0f));
    pos_ = start + Dir(yaw) * length + Vec3(0.0f, rise, 0.0f);
    Grow(pos_, kRoadWidth);
    width_ = kRoadWidth;
  }

  void Bend(float degrees) {
    const Vec3 from = pos_;
    const float yaw = yaw_;
    const bool rails = rails_;
    steps.push_back([=](platform::Transform& root) {
      course::BuildBend(root, from, yaw, degrees, kBendRadius, kRoadWidth, rails);
    });
    // The path and the coins follow the chords of the arc.
    const int pieces = std::max(2, static_cast<int>(std::round(std::abs(degrees) / 10.0f)));
    const float turn = degrees / static_cast<float>(pieces);
    const float chord = 2.0f * kBendRadius * std::sin(std::abs(turn) * 0.5f * platform::math::kDeg2Rad);
    for (int i = 0; i < pieces; ++i) {
      pos_ += Dir(yaw_ + turn * 0.5f) * chord;
      yaw_ += turn;
      Mark(pos_);
      if (i % 2 == 1) Coin(pos_);
      Grow(pos_, kRoadWidth);
    }
    width_ = kRoadWidth;
  }

  void Pipe(float length, bool key) {
    const Vec3 start = pos_;
    const float yaw = yaw_;
    steps.push_back([=](platform::Transform& root) {
      course::BuildPipe(root, start + Dir(yaw) * (length * 0.5f), yaw, length, kPipeRadius);
    });
    for (float z = kPathStep; z <= length + 1e-3f; z += kPathStep) Mark(start + Dir(yaw) * z);
    Coins(start, yaw, length, [](float) { return 0.0f; }, key);
    pos_ = start + Dir(yaw) * length;
    Grow(pos_, kPipeRadius * 2.0f);
    width_ = kRoadWidth;
  }

  // A pad on the last metres of a straight run-up, then nothing for `gap` metres. The pad
  // throws high enough for a slow ball to clear the gap. The ball's ground balancer would flatten the throw, so it
  // is off from just before the pad until well after the landing.
  void Jump(float gap) {
    // A straight run-up first: a ball that comes out of a bend or a weave round saws still
    // drifts sideways, and would carry the drift across the gap.
    Road(kRunUp, kRoadWidth, false, false, false);
    const Vec3 pad = pos_ - Forward() * 1.5f;
    const Vec3 off = pos_ - Forward() * 4.0f;
    const float yaw = yaw_;
    const float power = std::max(7.0f, kGravity * (gap + 3.0f) / (2.0f * kSlowest));
    steps.push_back([=](platform::Transform& root) {
      course::BuildBalancerSwitch(root, off, yaw, kRoadWidth, false);
      course::BuildJumpPad(root, pad, yaw, kRoadWidth, power);
    });
    pos_ = pos_ + Forward() * gap;
    const Vec3 on = pos_ + Forward() * 24.0f;
    steps.push_back([=](platform::Transform& root) { course::BuildBalancerSwitch(root, on, yaw, kRoadWidth, true); });
  }

  // On the last metres of the piece laid last, across its width.
  void CheckPoint() {
    const Vec3 at = pos_ - Forward() * 1.5f;
    const float yaw = yaw_;
    const float width = width_;
    steps.push_back([=](platform::Transform& root) { course::BuildCheckPoint(root, at, yaw, width); });
  }

  // The last road, the finish gate on it, and the path's end at the gate's finish point.
  Vec3 Finish(float length) {
    Road(length, kRoadWidth, false, false, false);
    const Vec3 gate = pos_ - Forward() * 10.0f;
    const float yaw = yaw_;
    steps.push_back([=](platform::Transform& root) { course::BuildFinish(root, gate, yaw, kRoadWidth); });
    const Vec3 point = gate + Forward() * 3.0f + Vec3(0.0f, kBallHeight, 0.0f);
    while (!path_.empty() && glm::dot(path_.back() - point, Forward()) >= -0.5f) path_.pop_back();
    path_.push_back(point);
    return point;
  }

 private:
  static Vec3 Dir(float yaw) {
    const float r = yaw * platform::math::kDeg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
  }

  void Mark(Vec3 surface) { path_.push_back(surface + Vec3(0.0f, kBallHeight, 0.0f)); }

  void Coin(Vec3 surface) {
    steps.push_back([=](platform::Transform& root) { course::BuildCoin(root, surface); });
  }

  // A line of five coins along the path in the middle of the piece; a key after them.
  template <class Lateral>
  void Coins(Vec3 start, float yaw, float length, Lateral&& lateral, bool key) {
    if (length >= 12.0f)
      for (int i = 0; i < 5; ++i) {
        const float z = length * 0.5f + (static_cast<float>(i) - 2.0f) * 1.5f;
        Coin(start + Dir(yaw) * z + Dir(yaw + 90.0f) * lateral(z));
      }
    if (key) {
      const float z = std::min(length - 2.0f, length * 0.5f + 5.0f);
      const Vec3 at = start + Dir(yaw) * z + Dir(yaw + 90.0f) * lateral(z);
      steps.push_back([=](platform::Transform& root) { course::BuildKey(root, at); });
    }
  }

  void Grow(Vec3 p, float width) {
    lowest_ = std::min(lowest_, p.y);
    min_ = glm::min(min_, p - Vec3(width));
    max_ = glm::max(max_, p + Vec3(width));
  }

  bool rails_;
  std::vector<Vec3>& path_;
  Vec3 pos_{0.0f};
  float yaw_ = 0.0f;
  float width_ = kRoadWidth;
  float lowest_ = 0.0f;
  Vec3 min_{0.0f};
  Vec3 max_{0.0f};
};

platform::Ref<platform::Transform> Point(SceneObject& root, const char* name, Vec3 position, float yaw) {
  SceneObject& o = root.world().CreateObject(name, &root.transform());
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalRotation(platform::math::FromYaw(yaw));
  return platform::Ref<platform::Transform>(o.transform());
}

Level MakeLevel(int index) {
  const LevelRow& row = kLevels[index];
  Level level;
  level.path.push_back({0.0f, kBallHeight, 0.0f});
  auto writer = std::make_shared<CourseWriter>(row.rails, level.path);
  CourseWriter& w = *writer;
  // The start: a little road behind the start point too.
  w.steps.push_back([](platform::Transform& root) { course::BuildRoad(root, {0.0f, 0.0f, -2.0f}, 0.0f, 4.0f, kRoadWidth); });
  w.steps.push_back([](platform::Transform& root) { course::BuildBalancerSwitch(root, {0.0f, 0.0f, 1.5f}, 0.0f, kRoadWidth, true); });

  bool hazards = false, crates = false, key = false;
  std::istringstream tokens(row.course);
  for (std::string t; tokens >> t;) {
    const float n = t.size() > 1 ? std::stof(t.substr(1)) : 0.0f;
    switch (t[0]) {
      case 'H': hazards = true; continue;
      case 'X': crates = true; continue;
      case 'K': key = true; continue;
      case 'C': w.CheckPoint(); continue;
      case 'S': w.Road(n * kLengthScale, kRoadWidth, hazards, crates, key); break;
      case 'N': w.Road(n * kLengthScale, kNarrowWidth, hazards, crates, key); break;
      case 'P': w.Pipe(n * kLengthScale, key); break;
      case 'U': w.Ramp(n, 1.0f); break;
      case 'D': w.Ramp(n, -1.0f); break;
      case 'L': w.Bend(-n); break;
      case 'R': w.Bend(n); break;
      case 'J': w.Jump(n); break;
      default: break;
    }
    hazards = crates = key = false;
  }
  const Vec3 finish = w.Finish(24.0f);
  const Vec3 skip = level.path[level.path.size() > 12 ? level.path.size() - 12 : 0];
  const float end_yaw = w.heading();

  // One fall-out zone under the whole course.
  const Vec3 lo = w.min() - Vec3(20.0f), hi = w.max() + Vec3(20.0f);
  const Vec3 zone_centre{(lo.x + hi.x) * 0.5f, w.lowest() - 12.0f, (lo.z + hi.z) * 0.5f};
  const Vec3 zone_size{hi.x - lo.x, 4.0f, hi.z - lo.z};

  level.tmpl = std::make_shared<platform::Template>(
      "Level" + std::to_string(index + 1),
      [writer, index, lowest = w.lowest(), path = level.path, finish, skip, end_yaw, zone_centre, zone_size](SceneObject& root) {
        for (const auto& step : writer->steps) step(root.transform());
        root.AddComponent<CoursePath>().points = path;
        scenery::Paint(root, index);
        scenery::ApplySky(root.world(), index);
        scenery::Build(root, index, path, lowest);
        course::BuildFailZone(root.transform(), zone_centre, zone_size);
        LevelDetail& detail = root.AddComponent<LevelDetail>();
        detail.SpawnPoint = Point(root, "Start", {0.0f, kBallHeight, 0.0f}, 0.0f);
        detail.FinishPoint = Point(root, "FinishPoint", finish, end_yaw);
        detail.skipPosition = Point(root, "Skip", skip, end_yaw);
      });
  return level;
}

const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> out;
    for (int i = 0; i < kLevelCount; ++i) out.push_back(MakeLevel(i));
    return out;
  }();
  return levels;
}

}  // namespace

const std::vector<std::shared_ptr<platform::Template>>& LevelTemplates() {
  static const std::vector<std::shared_ptr<platform::Template>> templates = [] {
    std::vector<std::shared_ptr<platform::Template>> out;
    for (const Level& l : Levels()) out.push_back(l.tmpl);
    return out;
  }();
  return templates;
}

const std::vector<Vec3>& LevelPath(int index) {
  static const std::vector<Vec3> none;
  if (index < 0 || index >= static_cast<int>(Levels().size())) return none;
  return Levels()[static_cast<std::size_t>(index)].path;
}

}  // namespace content
