#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/figure/skeleton.hpp"
#include "platform/animation/clip.hpp"
#include "platform/math/math.hpp"

// Clips written as key poses: bone rotations at normalized times, turned into smooth curves.
namespace content::figure {

// One key: every bone's rotation away from rest in Euler degrees (the engine's order: yaw, then
// pitch, then roll), the hips' offset from their rest position, and the figure's travel since
// the clip began (its root curve), all in figure space.
struct Pose {
  std::array<platform::Vec3, kBoneCount> euler{};
  platform::Vec3 hips{0.0f};
  platform::Vec3 root{0.0f};

  platform::Vec3& operator[](Bone b) { return euler[Index(b)]; }
  platform::Vec3 operator[](Bone b) const { return euler[Index(b)]; }
  Pose& Set(Bone b, platform::Vec3 degrees) {
    euler[Index(b)] = degrees;
    return *this;
  }
  // Left and right swapped and reflected through the figure's middle plane (x to -x).
  Pose Mirrored() const;
  // Sets the bones of `side` from the other side, reflected: a symmetric stance.
  Pose& Symmetric(Side from);
};

// Where the bones of a pose are, in figure space (root travel left out).
struct BoneFrame {
  platform::Vec3 position{0.0f};
  platform::Quat rotation = platform::math::kIdentity;
};
using Frames = std::array<BoneFrame, kBoneCount>;
Frames Solve(const Pose& pose);

// The Euler angles of `q` nearest to `hint`, among the equivalent triples: keys that follow a
// turn stay continuous rather than jumping by whole turns or through the pitch pole.
platform::Vec3 EulerNear(platform::Quat q, platform::Vec3 hint);

// Turns a limb's upper and lower bones so that the end bone's joint (wrist, ankle) reaches
// `target` (figure space), the middle joint (knee, elbow) bending toward `pole`; a target out of
// reach straightens the limb toward it. With `end`, the end bone takes that figure-space
// rotation; without, it keeps its local rotation.
void Reach(Pose& pose, Limb limb, platform::Vec3 target, platform::Vec3 pole,
           std::optional<platform::Quat> end = std::nullopt);
// A foot placed with its ankle at `ankle`, turned by `yaw` and pitched by `pitch` degrees (toe
// down positive), the knee toward the figure's front.
void PlaceFoot(Pose& pose, Side side, platform::Vec3 ankle, float pitch = 0.0f, float yaw = 0.0f);
// A hand's wrist at `wrist`, the elbow toward `pole`, the palm turned by `rotation` (figure space).
void PlaceHand(Pose& pose, Side side, platform::Vec3 wrist, platform::Vec3 pole,
               std::optional<platform::Quat> rotation = std::nullopt);

// A clip being written: key poses, float curves and events at normalized times.
class KeyClip {
 public:
  KeyClip(std::string name, float seconds, bool loop) : name_(std::move(name)), seconds_(seconds), loop_(loop) {}

  KeyClip& Key(float normalized_time, const Pose& pose);
  // Keys at `count` + 1 even steps from 0 to 1, each the pose `at` gives for its time.
  template <class F>
  KeyClip& Sample(int count, F&& at) {
    for (int k = 0; k <= count; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(count);
      Key(t, at(t));
    }
    return *this;
  }
  // An animator float driven by the clip ("LeftFootCurve"): (normalized time, value) pairs,
  // held from one key to the next (`steps`) or eased between them.
  KeyClip& Curve(std::string parameter, std::vector<std::pair<float, float>> keys, bool steps = false);
  KeyClip& Event(float normalized_time, std::string method);
  // The same move to the other side: poses mirrored, left and right curves swapped.
  KeyClip Mirrored(std::string name) const;

  const std::string& name() const { return name_; }
  float seconds() const { return seconds_; }
  bool loop() const { return loop_; }
  const std::vector<std::pair<float, Pose>>& keys() const { return keys_; }

  // The clip: a rotation curve per bone, the hips' position curve, the root curve when the
  // figure travels, the float curves and the events. Keys ease in and out of one-shot clips and
  // run on through the end of a loop.
  std::shared_ptr<platform::AnimationClip> Build() const;

 private:
  struct FloatCurve {
    std::string parameter;
    std::vector<std::pair<float, float>> keys;
    bool steps;
  };
  std::string name_;
  float seconds_;
  bool loop_;
  std::vector<std::pair<float, Pose>> keys_;
  std::vector<FloatCurve> curves_;
  std::vector<std::pair<float, std::string>> events_;
};

// Smooth keys through (time, value) samples: tangents from the neighbours, flat at a turning
// point or a hold so the curve never overshoots a key; a loop's ends share their slope.
std::vector<platform::Keyframe> SmoothKeys(const std::vector<std::pair<float, float>>& samples, bool loop,
                                           float period);

}  // namespace content::figure
