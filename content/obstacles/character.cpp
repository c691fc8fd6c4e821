// The kit's character template: the humanoid figure under a capsule body, with its own
// locomotion controller by "Speed".
#include <memory>
#include <string>
#include <string_view>

#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "content/obstacles/obstacles.hpp"
#include "obstacles/character.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content::obstacles {

void RegisterCharacter();

namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr float kHeight = 1.8f, kRadius = 0.3f, kWalkingSpeed = 5.0f;

// "Speed" is the walk's share of full deflection, so the blend's thresholds are the clips'
// stride speeds over the walking speed: the feet keep pace with the ground.
std::shared_ptr<platform::AnimatorController> KitController() {
  return platform::AnimatorController::Make("KitCharacter", [](platform::AnimatorController& ac) {
    ac.AddFloat("Speed");
    for (std::string_view curve : figure::kCurveFloats) ac.AddFloat(std::string(curve));
    auto& base = ac.AddLayer("Base");
    base.states.push_back({.name = "Locomotion",
                           .blend = figure::LocomotionBlend("Speed", figure::kWalkSpeed / kWalkingSpeed,
                                                            figure::kRunSpeed / kWalkingSpeed)});
  });
}

void Build(SceneObject& root) {
  root.tag = "Player";
  auto& capsule = root.AddComponent<platform::CapsuleCollider>();
  capsule.SetRadius(kRadius);
  capsule.SetHeight(kHeight);
  capsule.SetCenter({0.0f, kHeight * 0.5f, 0.0f});
  auto& body = root.AddComponent<platform::Rigidbody>();
  body.SetMass(kCharacterMass);
  body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
  body.interpolation = platform::RigidbodyInterpolation::Extrapolate;

  static const auto controller = KitController();
  figure::Look look;
  look.name = "KitCharacter";
  look.shirt = {0.2f, 0.72f, 0.95f, 1.0f};
  look.cap = {1.0f, 0.8f, 0.15f, 1.0f};
  SceneObject& fig = figure::BuildFigure(root.world(), &root.transform(), look);
  platform::Animator& animator = figure::AddAnimator(fig, controller);

  auto& character = root.AddComponent<Tinplate::Character>();
  character.animator = animator;
  character.capsuleCollider = capsule;
  character.rigidbody = body;
  character.movementSpeed = kWalkingSpeed;

  SceneObject& chest = root.world().CreateObject("Look At", &root.transform());
  chest.transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
}

}  // namespace

void RegisterCharacter() { platform::Resources::AddTemplate(kCharacter, Build); }

}  // namespace content::obstacles
