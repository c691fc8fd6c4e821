// The animation gallery: the figure on a lit floor with a metre grid, playing each of its clips
// in turn with the clip's name above it, so the clips can be judged by eye. Held on one clip
// (SetGalleryClip), it plays that clip from the scene's start and again after each pause.
#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/graphic.hpp"

namespace content {

using platform::Vec3;

namespace {

std::string held_clip;
const platform::StaticReset reset_clip([] { held_clip.clear(); });

constexpr float kMinShow = 2.4f;  // seconds each clip shows at least
constexpr float kPause = 0.8f;    // a one-shot clip holds its last pose this long

// Plays the clips one after another on the figure, putting the figure back on its mark and
// writing the clip's name on the label at each change.
class AnimGallery final : public platform::Behaviour {
 public:
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Text> label;
  std::vector<std::string> clips;

  void OnFirstFrame() override { Show(0); }

  void OnFrame() override {
    shown_ += world().time().deltaTime();
    if (shown_ >= until_) Show(clips.size() == 1 ? 0 : (index_ + 1) % clips.size());
  }

 private:
  void Show(std::size_t i) {
    index_ = i;
    shown_ = 0.0f;
    const auto clip = figure::Clip(clips[i]);
    const float length = clip ? clip->length : 1.0f;
    until_ = clip && clip->loop ? std::max(kMinShow, length * std::ceil(kMinShow / length)) : length + kPause;
    platform::Animator& a = *animator;
    a.transform().SetLocalPosition(Vec3(0.0f));
    a.transform().SetLocalRotation(platform::math::kIdentity);
    a.Play(clips[i], 0, 0.0f);
    label->text = clips[i];
  }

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
  platform::Animator& animator = fig.AddComponent<platform::Animator>();
  animator.SetController(figure::MakeClipController());

  platform::SceneObject& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({2.5f, 1.45f, 3.4f});
  cam.transform().LookAt(Vec3(0.0f, 1.0f, 0.0f));
  cam.AddComponent<platform::Camera>().fieldOfView = 42.0f;

  platform::SceneObject& canvas = platform::CreateCanvas(world, "GalleryCanvas", 0);
  platform::SceneObject& name = Label(canvas.transform(), "ClipName", "", 40, {0.0f, 0.0f}, {520.0f, 60.0f});
  Pin(name, {0.5f, 1.0f}, {0.0f, -60.0f});
  platform::Text& text = *name.GetComponent<platform::Text>();
  text.color = {0.12f, 0.16f, 0.24f, 1.0f};

  AnimGallery& gallery = fig.AddComponent<AnimGallery>();
  gallery.animator = animator;
  gallery.label = text;
  if (!held_clip.empty()) {
    gallery.clips = {held_clip};
  } else {
    for (const figure::KeyClip& c : figure::Authored()) gallery.clips.push_back(c.name());
  }
}

}  // namespace

bool SetGalleryClip(std::string_view clip) {
  if (!clip.empty() && !figure::Clip(clip)) return false;
  held_clip = clip;
  return true;
}

std::vector<std::string> GalleryClips() {
  std::vector<std::string> out;
  for (const figure::KeyClip& c : figure::Authored()) out.push_back(c.name());
  return out;
}

void RegisterAnimGallery() { platform::Scenes::Register(kAnimGalleryScene, Build); }

}  // namespace content
