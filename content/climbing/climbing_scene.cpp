// The climbing course: from the start arch over kerbs, up a slope onto a platform with a rim to
// slide along, down its stairs, through the vault lanes (vault, jump over, slide, reach and high
// reach), the drop section (a step and a drop to jump down), the ledge section and the jump
// section to the goal arch. A painted path joins the stops and a pad marks where each move
// starts; every block the character can get onto has steps back down.
#include <algorithm>
#include <cmath>

#include "content/climbing/climbing.hpp"
#include "content/climbing/course.hpp"
#include "content/scene_parts.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"

namespace content::climbing {

void RegisterCameraRig();

namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kKerbHeight = 0.3f;
constexpr float kPlatformHeight = 1.2f;
constexpr float kTread = 0.8f;  // of the steps down off a block
constexpr Vec3 kPlatform{-18.0f, kPlatformHeight / 2, 0.5f};  // 5 x 5, its north rim at z 3
constexpr float kSlopeLength = 6.0f;                          // down from the platform's south rim
// The vault section's lanes (see BuildVaultSection): x of each lane, z of its two obstacles.
constexpr float kVaultLane = kVaultSectionOrigin.x;
constexpr float kOverLane = kVaultSectionOrigin.x + 3.0f;
constexpr float kSlideLane = kVaultSectionOrigin.x + 6.0f;
constexpr float kReachLane = kVaultSectionOrigin.x + 9.0f;
constexpr float kFirstZ = kVaultSectionOrigin.z + 4.0f;
constexpr float kSecondZ = kVaultSectionOrigin.z + 10.0f;
// The drop section (see BuildDropSection): the low deck right of its origin, the tower left, rims
// along z; their stairs climb toward +z from behind them; a gap between them to walk along.
constexpr Vec3 kStepDeck = kDropSectionOrigin + Vec3(3.0f, 0.0f, 0.0f);
constexpr Vec3 kTower = kDropSectionOrigin - Vec3(3.0f, 0.0f, 0.0f);
constexpr float kDecksBack = kDropSectionOrigin.z - 2.5f;  // behind the decks
constexpr float kTowerBack = kDropSectionOrigin.z - 6.1f;  // the foot of the tower's stairs
constexpr Vec3 kBetweenDecks{kDropSectionOrigin.x, 0.0f, kTowerBack - 1.5f};
// The jump section (see BuildJumpSection): the deck's back rim at kJ, its poles' tops and the
// far deck's spot.
constexpr Vec3 kJ = kJumpSectionOrigin;
// The ledge section's origin: its ledges' faces 2 ahead along z (see BuildLedgeSection).
constexpr Vec3 kL = kLedgeSectionOrigin;
constexpr Vec3 kPoleA = kJ + Vec3(-2.5f, 0.9f, 4.5f);
constexpr Vec3 kPoleB = kJ + Vec3(-2.5f, 1.2f, 6.5f);
constexpr Vec3 kPoleC = kJ + Vec3(-2.5f, 0.9f, 8.5f);
constexpr Vec3 kFarSpot = kJ + Vec3(-2.5f, 0.6f, 11.0f);

constexpr CourseStop kStops[] = {
    {"walk over the kerbs", Move::Walk, kCourseStart + Vec3(0, 0, 1), {}, {-18.0f, 0.0f, -9.5f}},
    {"run up the slope", Move::Run, {-18.0f, 0.0f, -9.5f}, {}, {-18.0f, kPlatformHeight, 0.5f}},
    {"slide along the rim", Move::Rim, {-20.0f, kPlatformHeight, 2.0f}, {-14.0f, kPlatformHeight, 5.5f},
     {-17.0f, kPlatformHeight, 2.7f}},
    // Well back from the east rim before the turn: pushed into an edge, the character jumps down.
    {"walk down the stairs", Move::Walk, {-17.0f, kPlatformHeight, 1.0f}, {}, {-12.5f, 0.0f, 1.0f}},
    {"run to the vault lane", Move::Run, {-12.5f, 0.0f, 0.5f}, {}, {-12.5f, 0.0f, -9.0f}},
    {"vault the first box", Move::Vault, {kVaultLane, 0.0f, -9.0f}, {kVaultLane, 0.0f, kFirstZ - 0.2f},
     {kVaultLane, 0.0f, kFirstZ + 2.0f}},
    {"vault the second box", Move::Vault, {kVaultLane, 0.0f, kFirstZ + 3.0f}, {kVaultLane, 0.0f, kSecondZ - 0.2f},
     {kVaultLane, 0.0f, kSecondZ + 3.0f}},
    {"jump over the first bench", Move::JumpOver, {kOverLane, 0.0f, kSecondZ + 3.5f},
     {kOverLane, 0.0f, kSecondZ + 0.6f}, {kOverLane, 0.0f, kSecondZ - 2.0f}},
    {"jump over the second bench", Move::JumpOver, {kOverLane, 0.0f, kFirstZ + 3.0f},
     {kOverLane, 0.0f, kFirstZ + 0.6f}, {kOverLane, 0.0f, -9.0f}},
    {"slide under the first bar", Move::Slide, {kSlideLane, 0.0f, -9.5f}, {kSlideLane, 0.0f, kFirstZ - 0.15f},
     {kSlideLane, 0.0f, kFirstZ + 2.5f}},
    {"slide under the second bar", Move::Slide, {kSlideLane, 0.0f, kFirstZ + 3.0f},
     {kSlideLane, 0.0f, kSecondZ - 0.15f}, {kSlideLane, 0.0f, kSecondZ + 6.0f}},
    {"run back beside the lanes", Move::Run, {kReachLane + 2.5f, 0.0f, kSecondZ + 6.0f}, {},
     {kReachLane + 2.5f, 0.0f, -9.5f}},
    {"reach onto the block", Move::Reach, {kReachLane, 0.0f, -9.5f}, {kReachLane, 0.0f, kFirstZ - 0.5f},
     {kReachLane, 0.9f, kFirstZ + 0.7f}},
    {"walk down its steps", Move::Walk, {kReachLane, 0.9f, kFirstZ + 1.0f}, {}, {kReachLane, 0.0f, kFirstZ + 3.6f}},
    {"reach onto the high block", Move::ReachHigh, {kReachLane, 0.0f, kFirstZ + 3.6f},
     {kReachLane, 0.0f, kSecondZ - 0.5f}, {kReachLane, 1.4f, kSecondZ + 0.7f}},
    {"walk down its steps", Move::Walk, {kReachLane, 1.4f, kSecondZ + 1.0f}, {}, {kReachLane, 0.0f, kSecondZ + 5.6f}},
    // The drop section: up the low deck's stairs and off its rim, round between the decks, up the
    // tower's stairs and off its rim.
    {"run to the drop section", Move::Run, {kReachLane, 0.0f, kSecondZ + 5.8f}, {}, kBetweenDecks},
    {"walk up the step deck's stairs", Move::Walk, {kStepDeck.x, 0.0f, kDecksBack - 2.0f}, {},
     {kStepDeck.x, kDropStepHeight, kDropSectionOrigin.z - 1.5f}},
    {"jump down the step", Move::JumpDownStep, {kStepDeck.x, kDropStepHeight, kDropSectionOrigin.z - 1.5f},
     {kStepDeck.x, kDropStepHeight, kDropSectionOrigin.z}, {kStepDeck.x, 0.0f, kDropSectionOrigin.z + 2.0f}},
    {"run back between the decks", Move::Run, {kDropSectionOrigin.x, 0.0f, kDropSectionOrigin.z + 2.0f}, {},
     kBetweenDecks},
    {"climb the tower's stairs", Move::Walk, {kTower.x, 0.0f, kTowerBack - 1.0f}, {},
     {kTower.x, kDropTowerHeight, kDropSectionOrigin.z - 1.5f}},
    {"jump down the drop", Move::JumpDownDrop, {kTower.x, kDropTowerHeight, kDropSectionOrigin.z - 1.5f},
     {kTower.x, kDropTowerHeight, kDropSectionOrigin.z}, {kTower.x, 0.0f, kDropSectionOrigin.z + 2.5f}},
    {"run past the low deck", Move::Run, {kTower.x, 0.0f, kDropSectionOrigin.z + 3.0f}, {},
     kStepDeck + Vec3(3.5f, 0.0f, 2.8f)},
    // The jump section (the pads clear of its spots' discs): up its stairs, a jump to a spot on the terrace and back up the side
    // stairs, a jump to the ground ahead and back round the terrace, then along the poles to the
    // far deck's spot, off its step to the goal.
    // The ledge section: a braced grab, along the joined ledges, up and down the stacked ones,
    // across the gap and back, onto the wall's top, down into a hang from it, a let-go, up again
    // and off the back; a free hang from the overhang and up onto it, off its back.
    {"grab the ledge from below", Move::GrabBraced, kL + Vec3(-1.7f, 0.0f, -0.5f), kL + Vec3(-1.7f, 0.0f, 2.0f),
     kL + Vec3(-1.7f, 0.0f, 1.6f)},
    {"shimmy along the joined ledges", Move::Shimmy, {}, {}, kL + Vec3(-3.4f, 0.0f, 1.6f)},
    {"hop up to the ledge above", Move::HopUp, {}, {}, kL + Vec3(-3.4f, 0.0f, 1.6f)},
    {"hop back down", Move::HopDown, {}, {}, kL + Vec3(-3.4f, 0.0f, 1.6f)},
    {"shimmy back along the ledges", Move::Shimmy, {}, {}, kL + Vec3(-0.7f, 0.0f, 1.6f)},
    {"hop right across the gap", Move::HopRight, {}, {}, kL + Vec3(1.4f, 0.0f, 1.6f)},
    {"hop back left", Move::HopLeft, {}, {}, kL + Vec3(-0.5f, 0.0f, 1.6f)},
    {"climb up onto the wall", Move::ClimbUp, {}, {}, kL + Vec3(-0.5f, kLedgeSectionLow, 2.6f)},
    // The wall's top is 2 wide: its two pads (the drop into a hang, the jump off its back) stand
    // a pad apart across it, and so do the two grabs' on the ground.
    {"drop back into a hang", Move::DropToHang, kL + Vec3(-1.65f, kLedgeSectionLow, 2.95f),
     kL + Vec3(-1.65f, kLedgeSectionLow, 2.15f), kL + Vec3(-1.65f, 0.0f, 1.6f)},
    {"let go", Move::LetGo, {}, {}, kL + Vec3(-1.65f, 0.0f, 1.4f)},
    // Up again and off the wall's back holding drop (no ledge below there to drop into).
    {"grab the ledge again", Move::GrabBraced, kL + Vec3(-0.5f, 0.0f, -0.5f), kL + Vec3(-0.5f, 0.0f, 2.0f),
     kL + Vec3(-0.5f, 0.0f, 1.6f)},
    {"climb up onto the wall again", Move::ClimbUp, {}, {}, kL + Vec3(-0.5f, kLedgeSectionLow, 2.6f)},
    {"jump down off the wall's back", Move::JumpDownDrop, kL + Vec3(-0.5f, kLedgeSectionLow, 2.7f),
     kL + Vec3(-0.5f, kLedgeSectionLow, 3.5f), kL + Vec3(-0.5f, 0.0f, 5.0f)},
    {"walk round the walls", Move::Walk, kL + Vec3(8.0f, 0.0f, 5.0f), {}, kL + Vec3(8.0f, 0.0f, 0.0f)},
    {"grab the overhang into a free hang", Move::GrabFree, kL + Vec3(5.5f, 0.0f, -0.5f), kL + Vec3(5.5f, 0.0f, 2.0f),
     kL + Vec3(5.5f, 0.0f, 1.6f)},
    {"climb up onto the overhang", Move::FreeClimbUp, {}, {}, kL + Vec3(5.5f, kLedgeSectionOverhang, 2.6f)},
    {"jump down off its back", Move::JumpDownDrop, kL + Vec3(5.5f, kLedgeSectionOverhang, 2.7f),
     kL + Vec3(5.5f, kLedgeSectionOverhang, 3.5f), kL + Vec3(5.5f, 0.0f, 5.0f)},
    {"run round to the jump section", Move::Run, {kJ.x + 9.5f, 0.0f, kJ.z + 18.0f}, {}, {kJ.x + 8.5f, 0.0f, kJ.z - 3.0f}},
    {"walk up the jump deck's stairs", Move::Walk, kJ + Vec3(0.0f, 0.0f, -2.8f), {}, kJ + Vec3(0.0f, kJumpDeckHeight, 0.8f)},
    {"jump to the terrace's spot", Move::SpotJump, kJ + Vec3(1.7f, kJumpDeckHeight, 2.2f), kJ + Vec3(1.7f, 0.3f, 5.5f),
     kJ + Vec3(1.7f, 0.3f, 5.5f)},
    {"walk off the terrace", Move::Walk, kJ + Vec3(2.5f, 0.3f, 6.4f), {}, kJ + Vec3(5.2f, 0.0f, 5.5f)},
    {"walk round to the side stairs", Move::Walk, kJ + Vec3(7.5f, 0.0f, 4.0f), {}, kJ + Vec3(7.5f, 0.0f, 1.5f)},
    {"walk up the side stairs", Move::Walk, kJ + Vec3(7.5f, 0.0f, 1.5f), {}, kJ + Vec3(3.0f, kJumpDeckHeight, 1.5f)},
    {"jump to the ground ahead", Move::GroundJump, kJ + Vec3(0.0f, kJumpDeckHeight, 2.2f), kJ + Vec3(0.0f, 0.0f, 5.5f),
     kJ + Vec3(0.0f, 0.0f, 5.0f)},
    {"walk round the terrace", Move::Walk, kJ + Vec3(0.5f, 0.0f, 8.5f), {}, kJ + Vec3(5.5f, 0.0f, 8.5f)},
    {"walk back to the side stairs", Move::Walk, kJ + Vec3(7.5f, 0.0f, 4.0f), {}, kJ + Vec3(7.5f, 0.0f, 1.5f)},
    {"walk up the side stairs again", Move::Walk, kJ + Vec3(7.5f, 0.0f, 1.5f), {}, kJ + Vec3(3.0f, kJumpDeckHeight, 1.5f)},
    {"jump to the first pole", Move::PoleJump, kJ + Vec3(-2.5f, kJumpDeckHeight, 2.2f), kPoleA, kPoleA},
    {"jump to the next pole", Move::PoleToPole, kPoleA, kPoleB, kPoleB},
    {"jump to the last pole", Move::PoleToPole, kPoleB, kPoleC, kPoleC},
    {"jump to the far deck's spot", Move::PoleToSpot, kPoleC, kFarSpot, kFarSpot},
    {"walk off the far deck's step", Move::Walk, kFarSpot + Vec3(1.0f, 0.0f, 0.0f), {}, kJ + Vec3(5.7f, 0.0f, 11.5f)},
    {"run to the goal", Move::Run, kJ + Vec3(6.0f, 0.0f, 11.5f), {}, kCourseGoal},
};

// A solid, painted box; `pitch` tilts it about its x axis.
SceneObject& Block(platform::World& world, const char* name, Vec3 centre, Vec3 size,
                   const std::shared_ptr<platform::Material>& paint, float pitch = 0.0f) {
  SceneObject& o = world.CreateObject(name);
  o.transform().SetPosition(centre);
  o.transform().SetRotation(platform::math::Euler(pitch, 0.0f, 0.0f));
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", Vec3(0.0f), size);
  return o;
}

// Paint on a surface: no collider, no shadow of its own.
void Decal(platform::World& world, platform::Transform* parent, PrimitiveType type, const std::string& name, Vec3 at,
           Vec3 size, const std::shared_ptr<platform::Material>& paint, float yaw = 0.0f) {
  SceneObject& o = Shape(world, parent, type, paint, name, at, size);
  o.transform().SetRotation(platform::math::Euler(0.0f, yaw, 0.0f));
  if (auto* r = o.GetComponent<platform::MeshRenderer>()) r->castShadows = false;
}

// Kerb-high steps from `top` (the edge of a block `height` high) down along `down`, each deeper
// than the mover's edge probe reaches ahead (0.5 from the feet): from the edge of one step it sees
// the next, never the one after, and walks down rather than stopping at an edge.
void StepsDown(platform::World& world, const char* name, Vec3 top, Vec3 down, float height, float width,
               const std::shared_ptr<platform::Material>& paint) {
  const bool alongZ = std::abs(down.z) > 0.5f;
  int i = 0;
  for (float h = height - kKerbHeight; h > 0.05f; h -= kKerbHeight, ++i) {
    const Vec3 centre = top + down * (kTread * (0.5f + static_cast<float>(i))) + Vec3(0.0f, h / 2, 0.0f);
    const Vec3 size = alongZ ? Vec3(width, h, kTread) : Vec3(kTread, h, width);
    Block(world, name, centre, size, paint);
  }
}

// Two bright posts and a banner across the path at `at`, the path running along the arch's z
// turned by `yaw`.
void Arch(platform::World& world, const char* name, Vec3 at, float yaw, const std::shared_ptr<platform::Material>& posts,
          const std::shared_ptr<platform::Material>& banner) {
  SceneObject& arch = world.CreateObject(name);
  arch.transform().SetPosition(at);
  arch.transform().SetRotation(platform::math::Euler(0.0f, yaw, 0.0f));
  for (float side : {-1.8f, 1.8f}) {
    SceneObject& post = world.CreateObject(std::string(name) + " Post", &arch.transform());
    post.transform().SetLocalPosition({side, 1.5f, 0.0f});
    auto& capsule = post.AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(0.15f);
    capsule.SetHeight(3.0f);
    Shape(world, &post.transform(), PrimitiveType::Cylinder, posts, "Post Look", Vec3(0.0f), {0.3f, 1.5f, 0.3f});
  }
  Shape(world, &arch.transform(), PrimitiveType::Cube, banner, "Banner", {0.0f, 2.9f, 0.0f}, {3.9f, 0.5f, 0.12f});
}

// The markings: a path painted from each stop's end to the next one's start and along its own
// way, and a pad of the move's colour where it starts.
void PaintCourse(platform::World& world) {
  const auto path = Paint("CoursePath", Color{0.96f, 0.86f, 0.6f, 1});
  // One colour per kind of move: walking, running, the rim, the obstacle jumps, the slide, the
  // reaches, the jumps down, the ledges and the predicted jumps.
  const std::shared_ptr<platform::Material> pads[] = {
      Paint("PadWalk", Color{0.98f, 0.98f, 0.95f, 1}),  Paint("PadRun", Color{0.3f, 0.75f, 1.0f, 1}),
      Paint("PadRim", Color{0.62f, 0.45f, 0.95f, 1}),   Paint("PadVault", Color{1.0f, 0.55f, 0.2f, 1}),
      Paint("PadSlide", Color{0.95f, 0.3f, 0.35f, 1}),  Paint("PadReach", Color{0.35f, 0.85f, 0.45f, 1}),
      Paint("PadJumpDown", Color{0.25f, 0.85f, 0.85f, 1}), Paint("PadLedge", Color{0.95f, 0.5f, 0.75f, 1}),
      Paint("PadJump", Color{1.0f, 0.85f, 0.2f, 1}),
  };
  const auto padOf = [&](Move m) -> const std::shared_ptr<platform::Material>& {
    switch (m) {
      case Move::Walk: return pads[0];
      case Move::Run: return pads[1];
      case Move::Rim: return pads[2];
      case Move::Vault:
      case Move::JumpOver: return pads[3];
      case Move::Slide: return pads[4];
      case Move::Reach:
      case Move::ReachHigh: return pads[5];
      case Move::JumpDownStep:
      case Move::JumpDownDrop: return pads[6];
      case Move::PoleJump:
      case Move::PoleToPole:
      case Move::PoleToSpot:
      case Move::SpotJump:
      case Move::GroundJump: return pads[8];
      default: return pads[7];
    }
  };
  SceneObject& marks = world.CreateObject("Course Markings");
  const auto strip = [&](Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const float length = std::hypot(d.x, d.z);
    if (length < 0.3f || std::abs(d.y) > 0.05f) return;  // slopes and steps carry no paint
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    Decal(world, &marks.transform(), PrimitiveType::Cube, "Path", (a + b) * 0.5f + Vec3(0.0f, 0.006f, 0.0f),
          {0.5f, 0.012f, length}, path, yaw);
  };
  Vec3 last = kCourseStart;
  for (const CourseStop& s : kStops) {
    // A stop that starts where an earlier one did (back up the same stairs) shares its pad.
    const bool marked = std::any_of(kStops, &s, [&](const CourseStop& e) { return e.from == s.from; });
    strip(last, s.from);
    if (s.move == Move::Walk || s.move == Move::Run) strip(s.from, s.to);
    // Hanging and pole moves start off the ground: their pads are on the way to them.
    const bool inAir = s.move == Move::PoleToPole || s.move == Move::PoleToSpot || s.move == Move::Shimmy ||
                       s.move == Move::HopUp || s.move == Move::HopDown || s.move == Move::HopLeft ||
                       s.move == Move::HopRight || s.move == Move::ClimbUp || s.move == Move::FreeClimbUp ||
                       s.move == Move::LetGo;
    if (!inAir && !marked)
      Decal(world, &marks.transform(), PrimitiveType::Cylinder, s.name, s.from + Vec3(0.0f, 0.008f, 0.0f),
            {1.1f, 0.008f, 1.1f}, padOf(s.move));
    last = s.to;
  }
}

void BuildCourse(platform::World& world) {
  BuildLightAndSky(world);
  auto ground = Paint("ClimbingYard", Color::White());
  ground->mainTexture = platform::textures::Checker("Textures/ClimbingYard", 64, 8, Color{0.47f, 0.74f, 0.36f, 1},
                                                    Color{0.42f, 0.68f, 0.32f, 1});
  ground->mainTextureScale = {10.0f, 8.0f};
  Block(world, "Ground", {1.0f, -0.1f, -2.0f}, {60, 0.2f, 48}, ground);
  // A hedge round the yard's rim: the ground ends over the void, and the drop control jumps
  // down from any edge but not into a wall just ahead.
  const auto hedge = Paint("ClimbingHedge", Color{0.24f, 0.56f, 0.3f, 1});
  Block(world, "Hedge", {1.0f, 0.6f, 21.7f}, {60, 1.2f, 0.6f}, hedge);
  Block(world, "Hedge", {1.0f, 0.6f, -25.7f}, {60, 1.2f, 0.6f}, hedge);
  Block(world, "Hedge", {-28.7f, 0.6f, -2.0f}, {0.6f, 1.2f, 46.8f}, hedge);
  Block(world, "Hedge", {30.7f, 0.6f, -2.0f}, {0.6f, 1.2f, 46.8f}, hedge);

  const auto kerb = Paint("ClimbingKerb", Color{0.95f, 0.93f, 0.88f, 1});
  const auto stone = Paint("ClimbingBlock", Color{0.98f, 0.68f, 0.42f, 1});
  const auto ramp = Paint("ClimbingRamp", Color{1.0f, 0.82f, 0.35f, 1});
  const auto steps = Paint("ClimbingSteps", Color{0.85f, 0.88f, 0.95f, 1});

  // Two kerbs across the first stretch.
  Block(world, "Kerb", {kCourseStart.x, kKerbHeight / 2, -13.5f}, {4, kKerbHeight, 0.5f}, kerb);
  Block(world, "Kerb", {kCourseStart.x, kKerbHeight / 2, -11.5f}, {4, kKerbHeight, 0.5f}, kerb);

  // The platform, the slope up to its south rim and the stairs down its east side.
  Block(world, "Platform", kPlatform, {5, kPlatformHeight, 5}, stone);
  const float pitch = std::atan2(kPlatformHeight, kSlopeLength);
  const float thickness = 0.2f;
  const Vec3 top{kPlatform.x, kPlatformHeight / 2, kPlatform.z - 2.5f - kSlopeLength / 2};
  const Vec3 normal{0, std::cos(pitch), -std::sin(pitch)};
  Block(world, "Slope", top - normal * (thickness / 2), {3, thickness, std::hypot(kSlopeLength, kPlatformHeight)},
        ramp, -glm::degrees(pitch));
  StepsDown(world, "Stairs", {kPlatform.x + 2.5f, 0.0f, 1.0f}, {1, 0, 0}, kPlatformHeight, 2.0f, steps);

  BuildVaultSection(world, kVaultSectionOrigin);

  BuildJumpSection(world, kJumpSectionOrigin);
  BuildDropSection(world, kDropSectionOrigin);
  BuildLedgeSection(world, kLedgeSectionOrigin);

  const auto red = Paint("ArchRed", Color{0.95f, 0.28f, 0.3f, 1});
  const auto green = Paint("ArchGreen", Color{0.3f, 0.82f, 0.4f, 1});
  const auto gold = Paint("ArchGold", Color{1.0f, 0.78f, 0.15f, 1});
  Arch(world, "Start Arch", kCourseStart + Vec3(0.0f, 0.0f, 0.5f), 0.0f, red, green);
  Arch(world, "Goal Arch", kCourseGoal, 90.0f, red, gold);
  PaintCourse(world);
  BuildControlsLine(world);

  SceneObject& rig = world.Instantiate(*platform::Resources::Load<platform::Template>(kCameraRig));
  SceneObject& character = world.Instantiate(*platform::Resources::Load<platform::Template>(kCharacter),
                                             kCourseStart, platform::math::kIdentity);
  character.name = "Climbing Character";
  AttachCharacter(character, rig);
}

}  // namespace

std::span<const CourseStop> CourseStops() { return kStops; }

void RegisterClimbing() {
  RegisterCameraRig();
  RegisterCharacter();
  RegisterVaultSettings();
  platform::Scenes::Register(kScene, BuildCourse);
}

}  // namespace content::climbing
