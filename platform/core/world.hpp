#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/frame_profile.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"

namespace platform {

class World;

// Where each engine service runs within a frame hook (lower first).
namespace service_order {
inline constexpr int kInput = 50;
inline constexpr int kInputActions = 51;  // reads the devices the input service sampled just before
inline constexpr int kScheduler = 100;  // routines, delayed calls, tasks, posted actions
inline constexpr int kTweens = 200;
inline constexpr int kPhysics = 300;  // after routines that wait for the physics step
inline constexpr int kUi = 400;
inline constexpr int kAnimation = 500;
inline constexpr int kAudio = 600;
inline constexpr int kCameraRig = 900;  // writes the live virtual camera to the real one before drawing
inline constexpr int kRender = 1000;
}  // namespace service_order

// An engine subsystem that lives in a world and takes part in its frame (scheduler, tweens,
// physics, input, animation, rendering). Made on first use by World::Service<S>().
// Within each hook, services run in ascending order().
class WorldService {
 public:
  explicit WorldService(World& world) : world_(world) {}
  WorldService(const WorldService&) = delete;
  WorldService& operator=(const WorldService&) = delete;
  virtual ~WorldService() = default;

  World& world() const { return world_; }
  virtual int order() const { return 0; }

  // Frame hooks, in frame order. An override need not call these.
  virtual void FixedStep(float /*fixed_dt*/) { NoHook(FrameProfile::Stage::kPhysicsSteps); }  // after OnPhysicsStep
  // Around the frame's physics steps, booked with FixedStep: before the first step (only in a
  // frame that steps) and after the last (every frame; time().fixedAccumulator() then holds the
  // game time owed to the next step).
  virtual void BeforePhysicsSteps() { NoHook(kBeforeStepsHook); }
  virtual void AfterPhysicsSteps() { NoHook(kAfterStepsHook); }
  virtual void SampleInput() { NoHook(FrameProfile::Stage::kInput); }
  virtual void AfterFrame() { NoHook(FrameProfile::Stage::kAfterFrame); }  // after OnFrame
  virtual void Animate() { NoHook(FrameProfile::Stage::kAnimate); }
  virtual void Render() { NoHook(FrameProfile::Stage::kRender); }
  virtual void EndOfFrame() { NoHook(FrameProfile::Stage::kEndOfFrame); }  // after deferred destruction
  // A behaviour stopped being live (disabled, deactivated or about to be destroyed).
  virtual void BehaviourDisabled(Behaviour& /*behaviour*/) {}
  // A component or scene object is about to be deleted.
  virtual void ObjectDestroying(Object& /*object*/) {}

 private:
  friend class World;
  // The base hooks run only for services without a hook of their own: the profile lists a
  // service only under the stages it takes part in. One bit a stage, and one for each hook that
  // shares the physics-steps stage with FixedStep.
  static constexpr unsigned kBeforeStepsHook = FrameProfile::kStageCount;
  static constexpr unsigned kAfterStepsHook = FrameProfile::kStageCount + 1;
  void NoHook(unsigned hook) { no_hook_ |= 1u << hook; }
  void NoHook(FrameProfile::Stage stage) { NoHook(static_cast<unsigned>(stage)); }
  bool HasHook(unsigned hook) const { return (no_hook_ & (1u << hook)) == 0; }

  World& world_;
  std::size_t profile_index_ = 0;  // the service's row in the world's frame profile
  std::uint32_t no_hook_ = 0;
};

// Screen size in pixels (portrait phone by default).
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 420.0f;
};

// Owns every scene object and runs the frame. See docs/ARCHITECTURE.md for the frame order and
// the lifetime rules.
class World {
 public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects -------------------------------------------------------------------------------
  SceneObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);
  // Deferred to the end of the frame, or after `delay_seconds` of game time. Destroying an
  // object takes its children and components with it; destroying a Transform is refused.
  void Destroy(Object& target, float delay_seconds = 0.0f);
  void Destroy(Object* target, float delay_seconds = 0.0f) {
    if (target != nullptr) Destroy(*target, delay_seconds);
  }
  // For tools and teardown: destroys at once.
  void DestroyImmediate(Object& target);

  // ---- Templates -----------------------------------------------------------------------------
  // As a new root at the template's own pose.
  SceneObject& Instantiate(const Template& tmpl);
  SceneObject& Instantiate(const Template& tmpl, Vec3 position, Quat rotation);
  // Under `parent`; the template's pose becomes the local pose unless world_position_stays.
  SceneObject& Instantiate(const Template& tmpl, Transform& parent, bool world_position_stays = false);
  SceneObject& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform& parent);

  // Objects and components made while a scope is open get their first run points (OnCreated,
  // OnEnabled) when the outermost scope closes, after their builder has set their values.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world) : world_(world) { ++world_.construction_depth_; }
    ~ConstructionScope() { world_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& world_;
  };

  // ---- Frame ---------------------------------------------------------------------------------
  // Runs one frame of `dt` real seconds; in edit mode, one edit-mode frame.
  void Step(float dt);
  // Play (the default) or edit mode, the stand-in for a scene open in an editor. An edit-mode
  // frame runs OnFirstFrame, OnFrame and OnLateFrame only on behaviours that run in edit mode,
  // lets no game time pass and steps no physics; the render stage and deferred destruction run
  // as in play. Other behaviours keep their first frame for play.
  bool isPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }
  // Runs whole frames of `dt` for `seconds` (rounded to the nearest frame count).
  void StepFor(float seconds, float dt = 0.02f);
  bool inFrame() const { return in_frame_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Screen& screen() { return screen_; }
  // How long each stage of the frames took (see FrameProfile).
  FrameProfile& profile() { return profile_; }
  const FrameProfile& profile() const { return profile_; }

  // ---- App -----------------------------------------------------------------------------------
  void SetFocus(bool has_focus);
  bool hasFocus() const { return has_focus_; }
  // Runs OnQuitting once on every live behaviour, then raises the quit request.
  void Quit();
  bool quitRequested() const { return quit_requested_; }
  // The world is being destroyed: objects are winding down and services should stop reporting.
  bool tearingDown() const { return tearing_down_; }

  // ---- Scenes --------------------------------------------------------------------------------
  // Replaces every non-persistent root with the named scene: at the end of the current frame,
  // or at once between frames. An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  const std::string& activeSceneName() const { return active_scene_; }
  std::int64_t sceneLoadCount() const { return scene_loads_; }
  bool RunLoadHooks() { return LoadHooks::RunAll(*this); }

  // ---- Finding -------------------------------------------------------------------------------
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (const auto& o : objects_) {
      if (!o || (!include_inactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, include_inactive);
    return out;
  }
  // Into a caller's buffer, so a per-frame search allocates nothing once the buffer has grown.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool include_inactive = false) const {
    out.clear();
    for (const auto& o : objects_) {
      if (!o || (!include_inactive && !o->activeInHierarchy())) continue;
      for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Active objects only, in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view name) const;
  std::vector<SceneObject*> RootObjects() const;
  std::size_t objectCount() const;
  // Bumped whenever what is live, active or attached may have changed: activation, enabling,
  // components attached or destroyed, objects destroyed, reparenting, scene loads. A cache of
  // a search over the scene that keeps this value stays exact, even within a frame.
  std::uint64_t structureVersion() const { return structure_version_; }

  // ---- Services ------------------------------------------------------------------------------
  template <class S>
  S& Service() {
    static_assert(std::is_base_of_v<WorldService, S>);
    if (S* found = FindService<S>()) return *found;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    AddService(std::type_index(typeid(S)), std::move(owned));
    return ref;
  }
  template <class S>
  S* FindService() const {
    const std::type_index key(typeid(S));
    for (const auto& s : services_)
      if (s.type == key) return static_cast<S*>(s.service.get());
    return nullptr;
  }

 private:
  // The engine's own entry points: objects, transforms and behaviours report changes here.
  friend class Behaviour;
  friend class SceneObject;
  friend class Transform;
  void RefreshLive(Behaviour& behaviour);
  void HierarchyChanged(SceneObject& object);
  void ComponentAttached(Component& component);

  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<WorldService> service;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };

  void AddService(std::type_index type, std::unique_ptr<WorldService> service);
  void EndConstruction();
  void Awaken(Behaviour& behaviour);
  void RefreshSubtree(SceneObject& object);
  void RunFirstFrames(bool edit_mode = false);
  void RunPhysicsSteps();
  void EditFrame();
  void EndFrame();
  void ProcessDestruction();
  void DestroyNow(Object& target);
  void DestroyTree(SceneObject& root);
  void DestroyComponent(Component& component);
  void DeleteObject(SceneObject& object);
  void ForgetBehaviour(Behaviour& behaviour);
  void Compact();
  void DoLoadScene(const std::string& name);

  // Every Instantiate: build the copy inside a construction scope, then `place` its transform.
  template <class Place>
  SceneObject& InstantiateAs(const Template& tmpl, Place&& place) {
    ConstructionScope scope(*this);
    SceneObject& root = CreateObject(tmpl.name);
    tmpl.Build(root);
    place(root.transform());
    return root;
  }

  // Calls `f(behaviour)` on every started, live behaviour in creation order, guarded, except
  // those whose run point `base` is known to be the base's empty one. Reads the packed
  // dispatch list, so behaviours that are skipped are not touched.
  // With kEditMode, only behaviours that run in edit mode.
  template <bool kEditMode = false, class F>
  void Dispatch(const char* what, std::uint8_t base, F&& f) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      if ((dispatch_[i] & (kDispatchRuns | base)) != kDispatchRuns) continue;
      Behaviour* b = behaviours_[i];
      if constexpr (kEditMode) {
        if (!b->RunsInEditMode()) continue;
      }
      Guard(b, what, [&] { f(*b); });
      if (behaviours_[i] == b) dispatch_[i] |= b->base_run_points_;
    }
  }
  static constexpr std::uint8_t kDispatchRuns = 0x80;
  void SyncDispatch(const Behaviour& b) {
    dispatch_[b.world_index_] = static_cast<std::uint8_t>((b.live_ && b.started_ ? kDispatchRuns : 0) | b.base_run_points_);
  }
  // A service made inside a hook joins the order once the outermost walk is over.
  template <class F>
  void ForEachService(F&& f) {
    ++walking_services_;
    for (std::size_t i = 0; i < service_order_.size(); ++i) f(*service_order_[i]);
    if (--walking_services_ == 0 && !joining_services_.empty()) JoinServices();
  }
  void JoinServices();
  // A frame hook: each service in order, its time booked to its row for `stage`. `hook` names the
  // hook where several share a stage.
  template <class F>
  void RunHook(FrameProfile::Stage stage, F&& f, unsigned hook = ~0u) {
    if (hook == ~0u) hook = static_cast<unsigned>(stage);
    FrameProfile::Nanos mark = profile_.Now();
    ForEachService([&](WorldService& s) {
      if (!s.HasHook(hook)) return;  // known to be the base hook, which does nothing
      f(s);
      const FrameProfile::Nanos now = profile_.Now();
      if (s.HasHook(hook)) profile_.AddServiceTime(s.profile_index_, stage, now - mark);
      mark = now;
    });
  }

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null once destroyed
  std::vector<Behaviour*> behaviours_;                 // creation order; null once destroyed
  std::vector<std::uint8_t> dispatch_;                 // per behaviour, see Dispatch
  std::vector<Ref<Behaviour>> start_queue_;
  std::vector<Ref<Component>> pending_awake_;
  std::vector<Ref<Object>> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<ServiceSlot> services_;
  std::vector<WorldService*> service_order_;
  std::vector<WorldService*> joining_services_;
  int walking_services_ = 0;
  bool needs_compact_ = false;

  Time time_;
  FrameProfile profile_;
  Random random_;
  Screen screen_;
  int construction_depth_ = 0;
  bool in_frame_ = false;
  bool playing_ = true;
  bool has_focus_ = true;
  bool quit_requested_ = false;
  bool tearing_down_ = false;
  std::string active_scene_;
  std::string pending_scene_;
  std::int64_t scene_loads_ = 0;
  std::uint64_t structure_version_ = 1;
};

}  // namespace platform
