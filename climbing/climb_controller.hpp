#pragma once

#include <vector>

#include "climbing/animation_character_controller.hpp"
#include "climbing/grab_points.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/physics.hpp"

namespace Climbing {

class DetectionCharacterController;
class ThirdPersonController;

// Grabs ledges, hangs on them, shimmies along and hops between them, climbs up and lets go.
// It has no run point of its own: the climb-ledge action calls ClimbCheck while no action
// runs, ClimbUpdate each frame while the climb runs, onAnimatorIK from the animator's IK pass.
// The hub stays disabled from the grab until an animation event enables it again.
class ClimbController : public platform::Behaviour {
 public:
  using ClimbState = Climbing::ClimbState;

  bool debug = false;
  platform::Vec3 FreeHangOffset{0.0f};    // the left hand from the hold, in targetRot's frame
  platform::Vec3 BracedHangOffset{0.0f};
  platform::Vec3 originHandIKBracedOffset{0.0f};
  platform::Vec3 originHandIKFreeOffset{0.0f};
  platform::Vec3 originFootIKOffset{0.0f};
  float IKHandRayLength = 0.5f;
  float IKFootRayLength = 0.5f;
  bool AutoSearchBones = false;
  platform::Ref<platform::Transform> LHand;
  platform::Ref<platform::Transform> RHand;
  platform::Ref<platform::Transform> LFoot;
  platform::Ref<platform::Transform> RFoot;

  const float smallHopMaxDistance = 0.35f;
  const float distanceToLedgeBraced = 0.3f;
  const float distanceToLedgeFree = 0.1f;

  ClimbState curClimbState = ClimbState::None;
  bool active = false;
  bool toLedge = false;
  bool onLedge = false;
  bool jumping = false;
  bool wallFound = false;
  bool reachedEnd = false;
  float horizontalMovement = 0.0f;
  float startTime = 0.0f;
  float endTime = 0.0f;
  float rotTime = 0.0f;

  ThirdPersonController* characterController = nullptr;
  DetectionCharacterController* characterDetection = nullptr;
  AnimationCharacterController* characterAnimation = nullptr;

  platform::Ref<platform::SceneObject> curLedge;
  platform::Ref<Point> currentPoint;
  platform::Ref<Point> targetPoint;
  platform::Vec3 target{0.0f};
  platform::Quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Vec3 curOriginGrabOffset{0.0f};
  platform::Vec3 HandPosition{0.0f};
  platform::Vec3 leftHandPosition{0.0f};
  platform::Vec3 rightHandPosition{0.0f};
  platform::Vec3 leftFootPosition{0.0f};
  platform::Vec3 rightFootPosition{0.0f};

  void OnFirstFrame() override;

  bool ClimbCheck();
  bool ClimbUpdate();
  void onAnimatorIK(int layerIndex);
  void onDrawGizmos();

  void ClimbMovement(platform::Vec2 direction);
  bool CheckValidMovement(float translation);
  void IKSolver();
  void ChangeBracedFreeHang();
  bool ClimbFromLedge();
  void JumpToLedge(float horizontal, float vertical, bool drop);
  const Neighbour* CandidatePointOnDirection(platform::Vec3 inputDirection, const Point* from,
                                             const std::vector<Neighbour>& candidatePoints, float& xDistance,
                                             bool drop) const;
  void CalculateIKPositions(platform::AvatarIKGoal IKGoal, platform::Vec3 IKPosition);

 private:
  platform::Vec3 ReachLedge(const platform::RaycastHit& hit);
  // The point of the hit ledge's set nearest to the character; null when it has none.
  Point* HoldOf(const platform::RaycastHit& hit) const;
  bool BonesSet() const;
  void NewOffset(bool on);
};

// The first HandlePoints on the object or below it; null when there is none.
HandlePoints* LedgePoints(platform::SceneObject* ledge);

}  // namespace Climbing
