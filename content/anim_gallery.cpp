// The animation gallery: the figure on a lit floor with a metre grid, playing each of its clips
// in turn with the clip's name above it, so the clips can be judged by eye. Held on one clip
// (SetGalleryClip), it plays that clip from the scene's start and again after each pause.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/graphic.hpp"

namespace content {

using platform::Vec3;

namespace {

std::string held_clip;
const platform::StaticReset reset_clip([] { held_clip.clear(); });

// What a clip is shown against: where the figure starts, and a block (a ledge, a vault box, a
// pole) when the move needs one to read.
struct Stage {
  Vec3 start{0.0f};
  Vec3 boxCentre{0.0f};
  Vec3 boxSize{0.0f};  // zero: no block
  bool pole = false;
  Vec3 look{0.0f, 1.0f, 0.0f};  // what the camera looks at
  float distance = 4.4f;
  Vec3 view{0.0f};  // the way from `look` to the camera; zero: the side behind a block, else in front
};

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

Stage StageFor(std::string_view clip) {
  using namespace figure;
  const float braced_back = kBracedWallDistance + 0.5f, free_back = kFreeWallDistance + 0.5f;
  const Vec3 hang_look{0.0f, 1.35f, 0.3f};
  if (Has(clip, "Drop To"))
    return {{0.0f, kBracedLedgeHeight, 0.0f},
            {0.0f, kBracedLedgeHeight * 0.5f, 0.25f - 0.7f},
            {2.4f, kBracedLedgeHeight, 1.4f},
            false,
            {0.0f, 1.3f, 0.3f},
            5.4f,
            {0.75f, 0.15f, 0.8f}};
  if (Has(clip, "Climb") || Has(clip, "To Crouch")) {
    const bool free = Has(clip, "Free");
    const float back = free ? free_back : braced_back, height = free ? kFreeLedgeHeight : kBracedLedgeHeight;
    return {Vec3(0.0f), {0.0f, height * 0.5f, back}, {2.4f, height, 1.0f}, false, {0.0f, 1.8f, 0.5f}, 5.4f};
  }
  if (Has(clip, "Free") && !Has(clip, "To Braced"))
    return {Vec3(0.0f), {0.0f, kFreeLedgeHeight - 0.1f, free_back}, {2.4f, 0.2f, 1.0f}, false, hang_look};
  if (Has(clip, "Braced") || Has(clip, "Let Go") || Has(clip, "Hop"))
    return {
        Vec3(0.0f), {0.0f, kBracedLedgeHeight * 0.5f, braced_back}, {2.4f, kBracedLedgeHeight, 1.0f}, false, hang_look};
  if (clip == "Vaulting" || clip == "Deep Jump")
    return {Vec3(0.0f), {0.0f, 0.5f, 0.75f}, {1.6f, 1.0f, 0.4f}, false, {0.0f, 0.9f, 0.8f}, 5.0f};
  if (clip == "Running Slide")
    return {Vec3(0.0f), {0.0f, 1.25f, 2.0f}, {1.6f, 0.5f, 0.3f}, false, {0.0f, 0.7f, 2.0f}, 6.5f};
  if (clip == "Reach") return {Vec3(0.0f), {0.0f, 0.45f, 1.2f}, {2.0f, 0.9f, 1.5f}, false, {0.0f, 1.2f, 0.4f}};
  if (clip == "Reach High")
    return {Vec3(0.0f), {0.0f, 0.7f, 1.2f}, {2.0f, 1.4f, 1.5f}, false, {0.0f, 1.5f, 0.4f}, 5.0f};
  if (clip == "Pole Stand")
    return {{0.0f, 1.2f, 0.0f}, {0.0f, 0.6f, 0.0f}, {0.24f, 0.6f, 0.24f}, true, {0.0f, 1.6f, 0.0f}, 5.0f};
  return {};
}

constexpr float kRampTime = 8.0f;  // the locomotion blend's ramp up to a run and down again
constexpr float kMinShow = 2.4f;   // seconds each clip shows at least
constexpr float kPause = 0.8f;     // a one-shot clip holds its last pose this long

// Plays the clips one after another on the figure, putting the figure back on its mark and
// writing the clip's name on the label at each change.
class AnimGallery final : public platform::Behaviour {
 public:
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Text> label;
  platform::Ref<platform::Transform> box, pole, camera;
  std::vector<std::string> clips;

  void OnFirstFrame() override { Show(0); }

  // The climbs' and the let-go's events: the label names them as they fire.
  void EnableController() { Note("EnableController"); }
  void EnableIKSolver() { Note("EnableIKSolver"); }
  const platform::MethodTable* Methods() const override {
    static const platform::MethodTable table{{"EnableController", platform::Bind(&AnimGallery::EnableController)},
                                             {"EnableIKSolver", platform::Bind(&AnimGallery::EnableIKSolver)}};
    return &table;
  }

  void OnFrame() override {
    shown_ += world().time().deltaTime();
    // The locomotion blend ramps from standing to a run and back.
    if (clips[index_] == figure::kLocomotionState)
      animator->SetFloat("Velocity",
                         figure::kRunSpeed * std::sin(platform::math::kPi * std::min(1.0f, shown_ / until_)));
    // A drop turns to the wall from 0.3 on, as the climbing code turns the body.
    if (clips[index_].starts_with("Drop To")) {
      const float n = shown_ / figure::Clip(clips[index_])->length;
      animator->transform().SetRotation(
          platform::math::Euler(0.0f, 180.0f * platform::math::SmoothStep(0.0f, 1.0f, (n - 0.3f) / 0.15f), 0.0f));
    }
    if (shown_ >= until_) Show(clips.size() == 1 ? 0 : (index_ + 1) % clips.size());
  }

 private:
  void Note(const char* event) {
    events_.append(events_.empty() ? "" : ", ").append(event);
    label->text = clips[index_] + " (" + events_ + ")";
  }

  void Show(std::size_t i) {
    index_ = i;
    shown_ = 0.0f;
    events_.clear();
    const auto clip = figure::Clip(clips[i]);
    const float length = clip ? clip->length : 1.0f;
    until_ = clip && clip->loop ? std::max(kMinShow, length * std::ceil(kMinShow / length)) : length + kPause;
    if (clips[i] == figure::kLocomotionState) until_ = kRampTime;
    const Stage stage = StageFor(clips[i]);
    platform::Animator& a = *animator;
    a.transform().SetLocalPosition(stage.start);
    a.transform().SetLocalRotation(platform::math::kIdentity);
    // A clip that travels moves the figure, so a climb ends on top of its ledge.
    a.applyRootMotion = false;
    if (clip)
      for (const auto& c : clip->curves())
        if (c.target.property == platform::Property::RootY || c.target.property == platform::Property::RootX ||
            c.target.property == platform::Property::RootZ)
          a.applyRootMotion = true;
    const bool block = !platform::math::IsZero(stage.boxSize);
    box->gameObject().SetActive(block && !stage.pole);
    pole->gameObject().SetActive(stage.pole);
    platform::Transform& prop = stage.pole ? *pole : *box;
    prop.SetLocalPosition(stage.boxCentre);
    prop.SetLocalScale(stage.boxSize);
    // A block in front would hide the figure: those clips are seen from the side, a little behind.
    const bool side = block && !stage.pole;
    const Vec3 from = !platform::math::IsZero(stage.view) ? stage.view
                      : side                              ? Vec3(0.82f, 0.16f, -0.55f)
                                                          : Vec3(0.58f, 0.1f, 0.8f);
    camera->SetPosition(stage.look + platform::math::Normalize(from) * stage.distance);
    camera->LookAt(stage.look);
    a.Play(clips[i], 0, 0.0f);
    label->text = clips[i];
  }

  std::string events_;  // fired since the clip began
  std::size_t index_ = 0;
  float shown_ = 0.0f;
  float until_ = 0.0f;
};

void BuildFloor(platform::World& world) {
  platform::SceneObject& floor = world.CreateObject("Floor");
  Shape(world, &floor.transform(), platform::PrimitiveType::Cube, Paint("Gallery/Floor", {0.86f, 0.88f, 0.9f, 1}),
        "Ground", {0.0f, -0.05f, 0.0f}, {14.0f, 0.1f, 14.0f});
  // A line every metre, so sizes and travel read against it.
  const auto line = Paint("Gallery/Grid", {0.55f, 0.6f, 0.68f, 1});
  for (int i = -7; i <= 7; ++i) {
    const float at = static_cast<float>(i);
    Shape(world, &floor.transform(), platform::PrimitiveType::Cube, line, "GridX", {at, 0.001f, 0.0f},
          {0.015f, 0.002f, 14.0f});
    Shape(world, &floor.transform(), platform::PrimitiveType::Cube, line, "GridZ", {0.0f, 0.001f, at},
          {14.0f, 0.002f, 0.015f});
  }
}

void Build(platform::World& world) {
  platform::World::ConstructionScope scope(world);
  BuildLightAndSky(world);
  BuildFloor(world);

  platform::SceneObject& fig = figure::BuildFigure(world);
  platform::Animator& animator = figure::AddAnimator(fig, figure::MakeClipController());

  platform::SceneObject& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({2.5f, 1.45f, 3.4f});
  cam.transform().LookAt(Vec3(0.0f, 1.0f, 0.0f));
  cam.AddComponent<platform::Camera>().fieldOfView = 42.0f;

  platform::SceneObject& canvas = platform::CreateCanvas(world, "GalleryCanvas", 0);
  platform::SceneObject& name = Label(canvas.transform(), "ClipName", "", 44, {0.0f, 0.0f}, {900.0f, 60.0f});
  Pin(name, {0.5f, 1.0f}, {0.0f, -60.0f});
  platform::Text& text = *name.GetComponent<platform::Text>();
  text.color = {0.12f, 0.16f, 0.24f, 1.0f};

  AnimGallery& gallery = fig.AddComponent<AnimGallery>();
  const auto stone = Paint("Gallery/Block", {0.62f, 0.58f, 0.72f, 1});
  gallery.box =
      Shape(world, nullptr, platform::PrimitiveType::Cube, stone, "Block", Vec3(0.0f), Vec3(1.0f)).transform();
  gallery.pole =
      Shape(world, nullptr, platform::PrimitiveType::Cylinder, stone, "Pole", Vec3(0.0f), Vec3(1.0f)).transform();
  gallery.animator = animator;
  gallery.label = text;
  gallery.camera = cam.transform();
  if (!held_clip.empty()) {
    gallery.clips = {held_clip};
  } else {
    gallery.clips = GalleryClips();
  }
}

}  // namespace

bool SetGalleryClip(std::string_view clip) {
  if (!clip.empty() && !figure::Clip(clip) && clip != figure::kLocomotionState) return false;
  held_clip = clip;
  return true;
}

std::vector<std::string> GalleryClips() {
  std::vector<std::string> out;
  for (const figure::KeyClip& c : figure::Authored()) out.push_back(c.name());
  out.emplace_back(figure::kLocomotionState);
  return out;
}

void RegisterAnimGallery() { platform::Scenes::Register(kAnimGalleryScene, Build); }

}  // namespace content
