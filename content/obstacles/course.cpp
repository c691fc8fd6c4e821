// The obstacle course: start pad, shuttling platforms over a gap, a pad with turntables and
// cannons rolling balls across it, a swinging hammer, trap doors over a pit beside a narrow
// walkway, and the goal; respawn zones under everything and balloons bobbing out of step.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "content/obstacles/obstacles.hpp"
#include "content/scene_parts.hpp"
#include "obstacles/obstacles.hpp"
#include "platform/animation/animator.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"

namespace content::obstacles {

// Builds the obstacle scene in code and registers it with the templates it spawns. Build lays the
// course along +z with the pads' walking surfaces at y = 0, then adds the respawn trigger,
// balloons, character and camera. Block makes solid pieces and Shape makes look-only ones, while
// moving pieces carry kinematic bodies turned by Spin and Swing or given to the kit's own
// components. Build loads the character and cannonball by key, so RegisterObstacles must have run
// before the scene is built. Animation curves and the camera find children by name, so those
// object names are part of the wiring.
void RegisterCharacter();

namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::Quat;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;
using platform::World;

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// RegisterObstacles stores the template under this key and Build loads it by the same key.
constexpr const char* kCannonball = "Obstacles/Cannonball";

// Turns its object's kinematic body about its up axis at the rate and in the sense its Rotator
// reports: a point's carrying velocity rotationSpeed × Cross(up, position − point) is the
// angular velocity −rotationSpeed × up.
class Spin final : public platform::Behaviour {
 public:
  // Both lookups are made once here and used on each physics step, so the object needs a Rigidbody
  // and a Rotator by its first frame.
  void OnFirstFrame() override {
    body_ = GetComponent<platform::Rigidbody>();
    rotator_ = GetComponent<Tinplate::Rotator>();
  }
  void OnPhysicsStep() override {
    // rotationSpeed is in radians per second. At 1.2 and a 0.02 s step this gives -1.2 * 0.02 *
    // 57.3, about -1.38 degrees. The minus sign makes the disc turn the way the Rotator says it
    // carries things.
    const float degrees = -rotator_->rotationSpeed * world().time().deltaTime() * kRadToDeg;
    // The axis is the up vector in world space, so the step's turn multiplies from the left,
    // before the body's present rotation.
    body_->MoveRotation(platform::math::AngleAxis(degrees, transform().up()) * body_->rotation());
  }

 private:
  platform::Ref<platform::Rigidbody> body_;
  platform::Ref<Tinplate::Rotator> rotator_;
};

// Swings its object's kinematic body about its own z axis as a pendulum.
class Swing final : public platform::Behaviour {
 public:
  float amplitude = 60.0f;  // degrees
  float period = 3.0f;      // seconds

  void OnFirstFrame() override {
    body_ = GetComponent<platform::Rigidbody>();
    // The swing is measured from this pose, so any tilt given to the object at build time is kept
    // as the middle of the swing.
    rest_ = transform().rotation();
  }
  void OnPhysicsStep() override {
    // The pose of the step's end, so the body's speed is the pendulum's over the step.
    const float t = world().time().time() + world().time().deltaTime();
    // With the defaults the angle is 0 at t = 0, +60 at 0.75 s, 0 at 1.5 s and -60 at 2.25 s. It
    // is worked out afresh from the world clock, so no error builds up, and two swings with the
    // same period move in step. The period is a divisor and must not be zero.
    const float angle = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * t / period);
    body_->MoveRotation(rest_ * platform::math::AngleAxis(angle, platform::math::kForward));
  }

 private:
  platform::Ref<platform::Rigidbody> body_;
  Quat rest_ = platform::math::kIdentity;
};

// Channels run from 0 to 255 and are not clamped; 51 becomes 0.2. Alpha is fixed at 1.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// A static block: its look and its collider.
SceneObject& Block(World& world, Transform* parent, const std::shared_ptr<platform::Material>& paint, const char* name,
                   Vec3 centre, Vec3 size) {
  // With a parent, centre is an offset from it, as for the cannon's base and the hammer's head;
  // with a null parent it is a place in the world.
  SceneObject& o = Shape(world, parent, PrimitiveType::Cube, paint, name, centre, size);
  o.AddComponent<platform::BoxCollider>();
  return o;
}

// A checkered pad; `tile` is the width in metres of one repeat of the 8 x 8 checker.
SceneObject& Pad(World& world, const char* name, Vec3 centre, Vec3 size, Color a, Color b, float tile = 2.0f) {
  auto paint = Paint(std::string("Obstacles/") + name, Color::White());
  paint->mainTexture = platform::textures::Checker(std::string("Textures/Obstacles/") + name, 64, 8, a, b);
  // Repeats follow the pad's size, so squares keep their width: an 8 m pad with a 2 m tile repeats
  // 4 times, making 0.25 m squares. The goal's 8 m tile makes 1 m squares. The scale is set on the
  // material, so each pad passes a name of its own.
  paint->mainTextureScale = {size.x / tile, size.z / tile};
  return Block(world, nullptr, paint, name, centre, size);
}

void ShuttlePlatform(World& world, float x, bool startFar, float speed) {
  const float depth = 3.0f;
  // Half the deck's depth is taken off at each end, so the deck stops with its edge at the gap's
  // edge. Its centre at -0.2 and height of 0.4 put the top at y = 0, level with the pads.
  const Vec3 a{x, -0.2f, kGapNear + depth * 0.5f}, b{x, -0.2f, kGapFar - depth * 0.5f};
  // The end points are separate root objects. As children of the deck they would move along with
  // it and never be reached.
  SceneObject& end_a = world.CreateObject("Point A");
  end_a.transform().SetPosition(a);
  SceneObject& end_b = world.CreateObject("Point B");
  end_b.transform().SetPosition(b);
  // startFar changes only where the deck begins; point A stays the near end and B the far end.
  // Build starts one lane at each end, so the two decks begin on opposite sides.
  SceneObject& deck = Shape(world, nullptr, PrimitiveType::Cube, Paint("Obstacles/Platform", Rgb(255, 190, 40)),
                            "Movable Platform", startFar ? b : a, {2.6f, 0.4f, depth});
  deck.AddComponent<platform::BoxCollider>();
  deck.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  auto& mover = deck.AddComponent<Tinplate::MovablePlatform>();
  mover.speed = speed;
  mover.pauseDuration = 1.0f;
  mover.pointA = end_a.transform();
  mover.pointB = end_b.transform();
  // The rim is a child of the scaled deck, so its numbers are shares of the deck's size: 1.02 of
  // 2.6 m makes it slightly wider than the deck.
  Shape(world, &deck.transform(), PrimitiveType::Cube, Paint("Obstacles/PlatformRim", Rgb(255, 120, 60)), "Rim",
        {0, -0.35f, 0}, {1.02f, 0.4f, 1.02f});
}

// The rate is in radians per second: 1.2 is about 69 degrees a second, or one turn in 5.2 s, and
// moves the middle of an edge, 2 m out, at 2.4 m/s.
void Turntable(World& world, Vec3 centre, float rate) {
  SceneObject& disc = Shape(world, nullptr, PrimitiveType::Cube, Paint("Obstacles/Turntable", Rgb(255, 105, 180)),
                            "Spinning Disc", centre, {4.0f, 0.2f, 4.0f});
  disc.AddComponent<platform::BoxCollider>();
  disc.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  disc.AddComponent<Tinplate::Rotator>().rotationSpeed = rate;
  disc.AddComponent<Spin>();
  Shape(world, &disc.transform(), PrimitiveType::Cube, Paint("Obstacles/TurntableStripe", Color::White()), "Stripe",
        {0, 0.3f, 0}, {0.9f, 0.5f, 0.12f});
}

std::shared_ptr<platform::AnimatorController> CannonController() {
  // The controller is made on the first call and shared by all cannons.
  static const auto controller = platform::AnimatorController::Make("Cannon", [](platform::AnimatorController& ac) {
    auto recoil = platform::AnimationClip::Make("Shoot", [](platform::AnimationClip& c) {
      // The curve finds its target by the child name "Barrel", which CannonAt must keep. It kicks
      // the barrel back 0.35 m in 0.06 s and eases it home by 0.4 s.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionZ, "Barrel"),
                 {{0.0f, 0.0f}, {0.06f, -0.35f}, {0.4f, 0.0f}});
    });
    auto& base = ac.AddLayer("Base");
    base.states.push_back({.name = "Idle"});
    base.states.push_back({.name = "Shoot", .clip = recoil, .loop = false});
  });
  return controller;
}

void CannonAt(World& world, Vec3 at, float yaw, std::shared_ptr<platform::Template> ball) {
  SceneObject& gun = world.CreateObject("Cannon");
  gun.transform().SetPositionAndRotation(at, platform::math::FromYaw(yaw));
  auto navy = Paint("Obstacles/CannonBody", Rgb(52, 70, 140));
  Block(world, &gun.transform(), Paint("Obstacles/CannonBase", Rgb(240, 70, 70)), "Base", {0, 0.3f, 0},
        {1.4f, 0.6f, 1.4f});
  // The recoil curve writes this object's z outright, so it stays at the origin and the tube's 0.2
  // m offset lives on the child.
  SceneObject& barrel = world.CreateObject("Barrel", &gun.transform());
  SceneObject& tube =
      Shape(world, &barrel.transform(), PrimitiveType::Cylinder, navy, "Tube", {0, 0.9f, 0.2f}, {0.8f, 0.7f, 0.8f});
  // The cylinder's long axis is y; a quarter turn about x lays it along the gun's z, the firing
  // direction.
  tube.transform().SetLocalRotation(platform::math::AngleAxis(90.0f, platform::math::kRight));
  // The muzzle hangs from the gun, not the barrel, so the recoil does not shift the point where
  // balls appear.
  SceneObject& muzzle = world.CreateObject("Muzzle", &gun.transform());
  muzzle.transform().SetLocalPosition({0, 0.9f, 1.6f});
  gun.AddComponent<platform::Animator>().SetController(CannonController());
  auto& cannon = gun.AddComponent<Tinplate::Cannon>();
  cannon.shootingPosition = muzzle.transform();
  cannon.projectilePrefab = std::move(ball);
  cannon.betweenShootDelay = 2.2f;
  cannon.projectileSpeed = 3.0f;
  cannon.projectileScale = 1.2f;
}

void BuildCannonball(SceneObject& root) {
  root.name = "Cannonball";
  auto& look = root.AddComponent<platform::MeshRenderer>();
  look.sharedMesh = platform::Mesh::BuiltIn(PrimitiveType::Sphere);
  look.sharedMaterial = Paint("Obstacles/Cannonball", Rgb(40, 40, 60));
  root.AddComponent<platform::SphereCollider>();
  // The body is left non-kinematic, so once fired the ball is moved by physics.
  root.AddComponent<platform::Rigidbody>();
}

void Hammer(World& world) {
  auto post = Paint("Obstacles/HammerFrame", Rgb(120, 200, 255));
  Block(world, nullptr, post, "Hammer Post", {-4.5f, 2.6f, kHammerZ}, {0.5f, 5.2f, 0.5f});
  Block(world, nullptr, post, "Hammer Post", {4.5f, 2.6f, kHammerZ}, {0.5f, 5.2f, 0.5f});
  Shape(world, nullptr, PrimitiveType::Cube, post, "Hammer Beam", {0, 5.0f, kHammerZ}, {9.5f, 0.5f, 0.6f});
  // Body, Stunner and Swing sit on the pivot at the beam's height, and arm and head follow as
  // children. Hanging straight down, the head's underside is at 4.8 - 3.9 - 0.55 = 0.35 m. Only
  // the head has a collider; the arm is just a look.
  SceneObject& pivot = world.CreateObject("Swinging Hammer");
  pivot.transform().SetPosition({0, 4.8f, kHammerZ});
  pivot.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  pivot.AddComponent<Tinplate::Stunner>();
  pivot.AddComponent<Swing>();
  Shape(world, &pivot.transform(), PrimitiveType::Cylinder, Paint("Obstacles/HammerArm", Rgb(250, 240, 220)), "Arm",
        {0, -1.8f, 0}, {0.2f, 1.8f, 0.2f});
  Block(world, &pivot.transform(), Paint("Obstacles/HammerHead", Rgb(235, 60, 60)), "Head", {0, -3.9f, 0},
        {1.6f, 1.1f, 1.1f});
}

void TrapDoors(World& world) {
  auto wood = Paint("Obstacles/TrapDoor", Rgb(255, 150, 70));
  auto stripe = Paint("Obstacles/TrapDoorStripe", Rgb(255, 230, 120));
  // Three doors share the pit's length equally. For a 9 m pit each takes 3 m, with centres 1.5,
  // 4.5 and 7.5 m from the near edge.
  const float length = (kPitFar - kPitNear) / 3.0f, width = 3.6f;
  for (int i = 0; i < 3; ++i) {
    // The hinge runs along the door's left edge; the leaf drops on its right.
    SceneObject& hinge = world.CreateObject("Trap Door");
    hinge.transform().SetPosition({-width * 0.5f, -0.1f, kPitNear + length * (i + 0.5f)});
    hinge.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    auto& door = hinge.AddComponent<Tinplate::TrapDoor>();
    door.rotationRoot = hinge.transform();
    door.rotationAxis = {0, 0, 1};
    // A negative turn about +z drops the leaf. At -80 degrees its centre, 1.8 m from the hinge,
    // hangs about 1.77 m below it and 0.31 m to the right.
    door.openPosition = -80.0f;
    door.openDuration = 0.5f;
    door.openedDuration = 1.2f;
    // The leaf is offset by half the width so that it turns about its edge, not its middle. Taking
    // 0.1 m off leaves a gap between neighbouring doors; the top is at y = 0 when shut.
    Block(world, &hinge.transform(), wood, "Leaf", {width * 0.5f, 0, 0}, {width - 0.1f, 0.2f, length - 0.1f});
    Shape(world, &hinge.transform(), PrimitiveType::Cube, stripe, "Stripe", {width * 0.5f, 0.11f, 0},
          {width - 0.6f, 0.02f, 0.3f});
  }
  auto rail = Paint("Obstacles/Walkway", Rgb(150, 230, 120));
  Block(world, nullptr, rail, "Walkway", {kWalkwayX, -0.25f, (kPitNear + kPitFar) * 0.5f},
        {1.6f, 0.5f, kPitFar - kPitNear});
  // The pit's floor far below, to give the drop a bottom to look at.
  Shape(world, nullptr, PrimitiveType::Cube, Paint("Obstacles/PitFloor", Rgb(70, 90, 190)), "Pit Floor",
        {0, -14.0f, 30.0f}, {60, 1, 90});
}

std::shared_ptr<platform::AnimatorController> BalloonController() {
  static const auto controller = platform::AnimatorController::Make("Balloon", [](platform::AnimatorController& ac) {
    auto bob = platform::AnimationClip::Make("Bob", [](platform::AnimationClip& c) {
      c.loop = true;
      // The heights are absolute and start at the 2.6 m where Balloon places the sphere. The first
      // and last keys match, so the loop has no jump.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionY, "Balloon"),
                 {{0.0f, 2.6f, platform::KeyMode::Smooth},
                  {1.2f, 3.1f, platform::KeyMode::Smooth},
                  {2.4f, 2.6f, platform::KeyMode::Smooth}});
    });
    ac.AddLayer("Base").states.push_back({.name = "Bob", .clip = bob});
  });
  return controller;
}

// n goes into the material's name, so calls with the same n should pass the same colour.
void Balloon(World& world, Vec3 at, Color colour, int n) {
  SceneObject& deco = world.CreateObject("Balloon Post");
  deco.transform().SetPosition(at);
  Shape(world, &deco.transform(), PrimitiveType::Cylinder, Paint("Obstacles/String", Color::White()), "String",
        {0, 1.3f, 0}, {0.04f, 1.3f, 0.04f});
  Shape(world, &deco.transform(), PrimitiveType::Sphere, Paint("Obstacles/Balloon" + std::to_string(n), colour),
        "Balloon", {0, 2.6f, 0}, {0.8f, 1.0f, 0.8f});
  deco.AddComponent<Tinplate::AnimationRandomizer>();  // brings the animator it requires
  deco.GetComponent<platform::Animator>()->SetController(BalloonController());
}

void Goal(World& world) {
  Pad(world, "GoalPad", {kGoal.x, -0.5f, kGoal.z}, {10, 1, 8}, Color::White(), Rgb(40, 40, 50), 8.0f);
  auto gold = Paint("Obstacles/Gold", Rgb(255, 200, 36));
  Block(world, nullptr, gold, "Goal Post", {-3.5f, 1.75f, kGoal.z}, {0.5f, 3.5f, 0.5f});
  Block(world, nullptr, gold, "Goal Post", {3.5f, 1.75f, kGoal.z}, {0.5f, 3.5f, 0.5f});
  Shape(world, nullptr, PrimitiveType::Cube, Paint("Obstacles/Banner", Rgb(240, 70, 70)), "Goal Banner",
        {0, 3.6f, kGoal.z}, {7.5f, 0.8f, 0.3f});
  SceneObject& goal = world.CreateObject("Goal");
  goal.transform().SetPosition(kGoal + Vec3(0, 1, 0));
  auto& zone = goal.AddComponent<platform::BoxCollider>();
  // The posts' inner faces are 6.5 m apart, so with kGoal.x at 0 the 7 m trigger reaches into both
  // and leaves no way through the gate beside it.
  zone.SetSize({7, 2, 2});
  zone.SetIsTrigger(true);
}

void Build(World& world) {
  // Holds back the components' start until the scope ends, so they first run with their fields and
  // references set.
  World::ConstructionScope scope(world);
  BuildLightAndSky(world);
  const Color grass_a = Rgb(140, 220, 110), grass_b = Rgb(120, 205, 95);
  Pad(world, "StartPad", {0, -0.5f, 0}, {8, 1, 8}, grass_a, grass_b);
  ShuttlePlatform(world, kPlatformLaneX, false, 2.0f);
  ShuttlePlatform(world, -kPlatformLaneX, true, 2.0f);
  // Centre and depth come from the two edges, so the pad fills the space between gap and pit:
  // edges at 10 and 30 would give centre 20 and depth 20.
  Pad(world, "MiddlePad", {0, -0.5f, (kGapFar + kPitNear) * 0.5f}, {14, 1, kPitNear - kGapFar}, grass_a, grass_b);
  // At y = -0.09 a 0.2 m thick disc shows 1 cm above the pad. The discs' centres are about 6.1 m
  // apart and their corners reach 2.83 m, so they clear each other at any angle.
  Turntable(world, {-1.2f, -0.09f, 18.0f}, 1.2f);
  Turntable(world, {1.4f, -0.09f, 23.5f}, -1.0f);
  auto ball = platform::Resources::Load<platform::Template>(kCannonball);
  // A yaw of -90 turns the gun from +z to -x, so it fires inward from the right edge, its muzzle
  // at x = 6.0. The second gun mirrors it from the left.
  CannonAt(world, {7.6f, 0.0f, 20.8f}, -90.0f, ball);
  CannonAt(world, {-7.6f, 0.0f, 26.8f}, 90.0f, ball);
  Hammer(world);
  TrapDoors(world);
  Goal(world);

  SceneObject& respawn = world.CreateObject("Respawn Zone");
  // The trigger spans y = -10 to -8, above the pit floor's top at -13.5, so a falling body meets
  // it first.
  respawn.transform().SetPosition({0, -9.0f, 25.0f});
  auto& zone = respawn.AddComponent<platform::BoxCollider>();
  zone.SetSize({120, 2, 160});
  zone.SetIsTrigger(true);
  respawn.AddComponent<Tinplate::RespawnZone>();

  const Color balloons[] = {Rgb(255, 80, 90), Rgb(255, 210, 60), Rgb(90, 170, 255), Rgb(180, 110, 255)};
  const Vec3 posts[] = {{-3.5f, 0, -3.5f}, {3.5f, 0, -3.5f}, {-6.5f, 0, 16},
                        {6.5f, 0, 31},     {-4.5f, 0, 53},   {4.5f, 0, 53}};
  // Six posts share four colours; posts 4 and 5 reuse colours 0 and 1 with the matching material
  // names.
  for (int i = 0; i < 6; ++i) Balloon(world, posts[i], balloons[i % 4], i % 4);

  SceneObject& character =
      world.Instantiate(*platform::Resources::Load<platform::Template>(kCharacter), kStart, platform::math::kIdentity);
  character.name = "Kit Character";

  SceneObject& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  // The same offset as followOffset below, so the camera begins where the follow camera will hold
  // it.
  cam.transform().SetPosition(kStart + Vec3(0, 4.5f, -7.0f));
  cam.AddComponent<platform::Camera>().fieldOfView = 55.0f;
  cam.AddComponent<platform::CameraBrain>().blendTime = 0.0f;
  SceneObject& follow = world.CreateObject("Follow Camera");
  auto& vcam = follow.AddComponent<platform::VirtualCamera>();
  vcam.Follow = character.transform();
  // The character's template makes this child 1.3 m up; its name must match for the camera to aim
  // at the chest and not the feet.
  vcam.LookAt = character.transform().Find("Look At");
  vcam.followOffset = {0, 4.5f, -7.0f};
  vcam.fieldOfView = 55.0f;
}

}  // namespace

// RegisterCharacter is defined in character.cpp, which is why its declaration stays outside the
// unnamed namespace.
void RegisterObstacles() {
  RegisterCharacter();
  platform::Resources::AddTemplate(kCannonball, BuildCannonball);
  platform::Scenes::Register(kScene, Build);
}

}  // namespace content::obstacles
