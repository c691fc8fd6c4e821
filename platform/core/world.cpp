/*
 * Owns the scene objects and services, and drives both through frames. Step advances time, then
 * runs first frames, physics steps, service hooks and behaviour dispatches, and closes with
 * destruction, scene loading and compaction. Changes to activity, enabling or attachment end in
 * RefreshLive, which decides whether a behaviour is live and keeps its dispatch byte in step. Run
 * points can change the world while it is being walked, so removal nulls list slots, loops go by
 * index, and Compact closes the gaps later. behaviours_ and dispatch_ are parallel: entry i of
 * both belongs to the behaviour whose world_index_ is i.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/assert.hpp"
#include "platform/core/log.hpp"

namespace platform {

World::World(std::uint64_t seed) : random_(seed) {}

// Objects are wound down while the services still exist, because DestroyTree reports each disabled
// behaviour and deleted object to them.
World::~World() {
  BALLCOURSE_ASSERT(construction_depth_ == 0 && !in_frame_);
  // Set ahead of the run points below, so code running in them already sees tearingDown() as true.
  tearing_down_ = true;
  // Wind every object down the way the end of play does: OnDisabled, then OnDestroyed.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    // Starting from roots is enough to cover children, as DestroyTree takes the whole subtree.
    // Slots emptied by an earlier tree are null here.
    if (o != nullptr && o->transform().parent() == nullptr) DestroyTree(*o);
  }
  objects_.clear();
  behaviours_.clear();
  dispatch_.clear();
  // Services go in reverse order of creation; later ones may lean on earlier ones.
  while (!services_.empty()) services_.pop_back();
  service_order_.clear();
}

// ---- Objects -----------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name)));
  SceneObject& object = *owned;
  // The index must match the slot filled next: DeleteObject uses it to find and reset the owning
  // pointer.
  object.world_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  // The transform is the first component, so it is the last one released when DeleteObject pops
  // from the back.
  object.AddComponent<Transform>();
  if (parent != nullptr) object.transform().SetParent(parent, false);
  return object;
}

// Registers a behaviour in both parallel lists with a zero dispatch byte, so it gets no frame
// calls until SyncDispatch marks it. With no construction scope open it is awakened at once;
// otherwise it waits in pending_awake_.
void World::ComponentAttached(Component& component) {
  ++structure_version_;
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (behaviour != nullptr) {
    behaviour->world_index_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    dispatch_.push_back(0);
  }
  if (construction_depth_ > 0) {
    // This flag holds RefreshLive back, so activating the object inside the scope does not bring
    // OnEnabled before OnCreated.
    component.awake_pending_ = true;
    pending_awake_.emplace_back(component);
  } else if (behaviour != nullptr) {
    Awaken(*behaviour);
  }
}

void World::Awaken(Behaviour& b) {
  if (b.created_ || b.dying_) return;
  // Set before the run point, so a nested Awaken returns early and RefreshLive can accept the
  // behaviour as created.
  b.created_ = true;
  Guard(&b, "OnCreated", [&] { b.OnCreated(); });
  RefreshLive(b);
}

void World::EndConstruction() {
  BALLCOURSE_ASSERT(construction_depth_ > 0);
  // Scopes nest by count: with two open, closing the inner one goes from 2 to 1 and returns, and
  // closing the outer one runs the batch.
  if (--construction_depth_ > 0) return;
  // Take the batch: run points below may build further objects with scopes of their own.
  std::vector<Ref<Component>> batch;
  batch.swap(pending_awake_);
  for (const Ref<Component>& ref : batch) {
    Component* c = ref.get();
    if (c == nullptr) continue;
    // Cleared one at a time, so components later in the batch stay held back while earlier ones
    // run OnCreated.
    c->awake_pending_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) Awaken(*b);
  }
}

// Recomputes whether the behaviour should be live and acts just on a change, so calling it again
// with nothing altered runs no run point. Disabling, deactivating a parent and destroying all
// reach OnDisabled through here.
void World::RefreshLive(Behaviour& b) {
  ++structure_version_;  // the enabled flag may have changed even when liveness does not
  const SceneObject& o = b.gameObject();
  const bool should = b.created_ && !b.awake_pending_ && !b.dying_ && b.enabled_ &&
                      o.active_in_hierarchy_ && !o.dying_;
  if (should == b.live_) return;
  // Stored before the run points, so a nested call compares with the new state: a behaviour that
  // disables itself in OnEnabled goes properly through OnDisabled.
  b.live_ = should;
  SyncDispatch(b);
  if (should) {
    // start_queued_ prevents a second entry when a behaviour is switched off and on again before
    // its first frame.
    if (!b.started_ && !b.start_queued_) {
      b.start_queued_ = true;
      start_queue_.emplace_back(b);
    }
    Guard(&b, "OnEnabled", [&] { b.OnEnabled(); });
  } else {
    Guard(&b, "OnDisabled", [&] { b.OnDisabled(); });
    ForEachService([&](WorldService& s) { s.BehaviourDisabled(b); });
  }
}

void World::HierarchyChanged(SceneObject& object) {
  ++structure_version_;
  RefreshSubtree(object);
}

// Works from the top down, because an object's state depends on its parent's refreshed flag. Under
// an inactive parent, a child with active_self_ true still gets active_in_hierarchy_ false, and so
// do its own children.
void World::RefreshSubtree(SceneObject& o) {
  const Transform* parent = o.transform().parent();
  o.active_in_hierarchy_ =
      o.active_self_ && (parent == nullptr || parent->gameObject().active_in_hierarchy_);
  // Index loops: run points below may add components or children.
  for (std::size_t i = 0; i < o.components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) RefreshLive(*b);
  const auto& children = o.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) RefreshSubtree(children[i]->gameObject());
}

void World::Destroy(Object& target, float delay_seconds) {
  if (target.dying_) return;
  if (dynamic_cast<Transform*>(&target) != nullptr) {
    Log::Error("Destroying a Transform is not allowed; destroy its object instead.");
    return;
  }
  // A delayed request leaves destroy_requested_ alone, so an undelayed Destroy can still overtake
  // it. At game time 10 a delay of 2 falls due at 12; a zero or negative delay goes straight to
  // the queue.
  if (delay_seconds > 0.0f) {
    delayed_destroys_.push_back({Ref<Object>(target), time_.time_ + delay_seconds});
    return;
  }
  // Keeps repeated requests from queueing the same target twice.
  if (target.destroy_requested_) return;
  target.destroy_requested_ = true;
  destroy_queue_.emplace_back(target);
}

void World::DestroyImmediate(Object& target) {
  if (dynamic_cast<Transform*>(&target) != nullptr) {
    Log::Error("Destroying a Transform is not allowed; destroy its object instead.");
    return;
  }
  DestroyNow(target);
}

void World::DestroyNow(Object& target) {
  if (target.dying_) return;
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    DestroyTree(*object);
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    DestroyComponent(*component);
  }
}

// Winds down a whole subtree in separate passes: mark and collect, disable, OnDestroyed, tell the
// services, delete. The entries are references, so an object deleted by a run point in between is
// skipped.
void World::DestroyTree(SceneObject& root) {
  ++structure_version_;
  // Collect first: the run points below may rearrange the hierarchy.
  std::vector<Ref<SceneObject>> tree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->dying_) continue;
    // Marking happens before any run point, so RefreshLive computes every collected object's
    // behaviours as not live and a nested destroy of them returns early.
    o->dying_ = true;
    tree.emplace_back(*o);
    const auto& children = o->transform().children();
    // Pushed in reverse so that the stack pops them in child order. A root with children A and B
    // is collected as root, A, A's descendants, B; the reversed walk at the end then meets
    // descendants before ancestors.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // Disable runs before destroy.
  for (const auto& ref : tree) {
    if (SceneObject* o = ref.get()) {
      for (std::size_t i = 0; i < o->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) RefreshLive(*b);
    }
  }
  for (const auto& ref : tree) {
    SceneObject* o = ref.get();
    if (o == nullptr) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->dying_ = true;
      // A behaviour that never reached OnCreated gets no OnDestroyed either.
      if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && b->created_)
        Guard(b, "OnDestroyed", [&] { b->OnDestroyed(); });
    }
  }
  for (const auto& ref : tree) {
    SceneObject* o = ref.get();
    if (o == nullptr) continue;
    // Services are told after the tree's OnDestroyed calls but before the deletions below, so the
    // references they receive are still valid.
    for (const auto& c : o->components_) ForEachService([&](WorldService& s) { s.ObjectDestroying(*c); });
    ForEachService([&](WorldService& s) { s.ObjectDestroying(*o); });
  }
  // Children before parents.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    if (SceneObject* o = it->get()) DeleteObject(*o);
}

void World::DeleteObject(SceneObject& object) {
  BALLCOURSE_ASSERT(object.world_index_ < objects_.size() && objects_[object.world_index_].get() == &object);
  // The raw pointers in behaviours_ must be cleared before the components they point to are freed.
  for (const auto& c : object.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(*b);
  }
  // Children go before parents, so the parent is still there to unlink from. Any child left
  // here was moved under this object during the run points above and survives as a root.
  Transform& t = object.transform();
  if (t.parent_ != nullptr) std::erase(t.parent_->children_, &t);
  for (Transform* child : t.children_) {
    child->parent_ = nullptr;
    child->MarkDirty();
  }
  // Slots are just nulled here; erasing them would shift the indices under a loop that is still
  // running.
  needs_compact_ = true;
  ++structure_version_;
  // Components go in reverse order, the transform last.
  while (!object.components_.empty()) object.components_.pop_back();
  objects_[object.world_index_].reset();
}

// The order matters: dying_ makes RefreshLive switch the behaviour off, and its slot must stay
// valid until then because SyncDispatch writes to it. The component is freed when it leaves the
// owner's list.
void World::DestroyComponent(Component& component) {
  SceneObject& owner = component.gameObject();
  component.dying_ = true;
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (b != nullptr) {
    RefreshLive(*b);
    if (b->created_) Guard(b, "OnDestroyed", [&] { b->OnDestroyed(); });
    ForgetBehaviour(*b);
    needs_compact_ = true;
  }
  ForEachService([&](WorldService& s) { s.ObjectDestroying(component); });
  auto& list = owner.components_;
  // Looked up by address after the run points, since they may have added or removed components.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);
  ++structure_version_;
}

// Moves delayed requests that have fallen due into destroy_queue_, then drains that queue in the
// same pass.
void World::ProcessDestruction() {
  const double now = time_.time_;
  for (std::size_t i = 0; i < delayed_destroys_.size();) {
    DelayedDestroy& d = delayed_destroys_[i];
    if (d.target.get() == nullptr) {
      delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (d.due <= now + Time::kDueTolerance) {
      // The target is taken out first, because erasing the entry invalidates `d`.
      Object& target = *d.target;
      delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<std::ptrdiff_t>(i));
      Destroy(target);
    } else {
      ++i;
    }
  }
  // Index loop: OnDestroyed may ask for more destruction, which is done in this same pass.
  for (std::size_t i = 0; i < destroy_queue_.size(); ++i) {
    // A copy, since DestroyNow can append to the queue and move its storage.
    Ref<Object> ref = destroy_queue_[i];
    if (Object* o = ref.get()) DestroyNow(*o);
  }
  destroy_queue_.clear();
}

void World::ForgetBehaviour(Behaviour& b) {
  BALLCOURSE_ASSERT(b.world_index_ < behaviours_.size() && behaviours_[b.world_index_] == &b);
  behaviours_[b.world_index_] = nullptr;
  // A zero byte lacks kDispatchRuns, so Dispatch passes over this slot without reading the null
  // pointer.
  dispatch_[b.world_index_] = 0;
}

// Closes the gaps and keeps creation order. Behaviours {A, null, C} become {A, C}, and C's
// world_index_ goes from 2 to 1. A frame gets here from EndFrame, once its dispatches are over,
// because the shift would disturb an index loop.
void World::Compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i] == nullptr) continue;
    behaviours_[kept] = behaviours_[i];
    dispatch_[kept] = dispatch_[i];
    behaviours_[kept]->world_index_ = kept;
    ++kept;
  }
  behaviours_.resize(kept);
  dispatch_.resize(kept);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o == nullptr; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->world_index_ = i;
}

// ---- Templates ---------------------------------------------------------------------------------

SceneObject& World::Instantiate(const Template& tmpl) {
  return InstantiateAs(tmpl, [](Transform&) {});
}

SceneObject& World::Instantiate(const Template& tmpl, Vec3 position, Quat rotation) {
  // The placing step runs inside the construction scope of InstantiateAs, so OnCreated already
  // finds the object at this pose.
  return InstantiateAs(tmpl, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

SceneObject& World::Instantiate(const Template& tmpl, Transform& parent, bool world_position_stays) {
  return InstantiateAs(tmpl, [&](Transform& t) { t.SetParent(&parent, world_position_stays); });
}

SceneObject& World::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform& parent) {
  return InstantiateAs(tmpl, [&](Transform& t) {
    // Parent first: reparenting with the local values kept after setting the world pose would move
    // the object.
    t.SetParent(&parent, false);
    t.SetPositionAndRotation(position, rotation);
  });
}

// ---- Frame -------------------------------------------------------------------------------------

void World::Step(float dt) {
  BALLCOURSE_ASSERT(!in_frame_ && walking_services_ == 0);
  if (!playing_) {
    EditFrame();
    return;
  }
  if (dt < 0.0f) dt = 0.0f;
  in_frame_ = true;
  time_.unscaled_delta_ = dt;
  // With a time scale of 0.5, a dt of 0.02 gives a delta of 0.01 while the unscaled delta stays
  // 0.02.
  time_.delta_ = dt * time_.time_scale_;
  time_.unscaled_time_ += dt;
  time_.time_ += time_.delta_;
  ++time_.frame_count_;

  using Stage = FrameProfile::Stage;
  profile_.BeginFrame();
  // Comes before physics and OnFrame, so a behaviour started here takes part in both within this
  // frame.
  RunFirstFrames();
  profile_.EndStage(Stage::kFirstFrames);
  RunPhysicsSteps();
  profile_.EndStage(Stage::kPhysicsSteps);
  RunHook(Stage::kInput, [](WorldService& s) { s.SampleInput(); });
  profile_.EndStage(Stage::kInput);
  Dispatch("OnFrame", Behaviour::kBaseFrame, [](Behaviour& b) { b.OnFrame(); });
  profile_.EndStage(Stage::kFrame);
  RunHook(Stage::kAfterFrame, [](WorldService& s) { s.AfterFrame(); });
  profile_.EndStage(Stage::kAfterFrame);
  RunHook(Stage::kAnimate, [](WorldService& s) { s.Animate(); });
  profile_.EndStage(Stage::kAnimate);
  Dispatch("OnLateFrame", Behaviour::kBaseLateFrame, [](Behaviour& b) { b.OnLateFrame(); });
  profile_.EndStage(Stage::kLateFrame);
  RunHook(Stage::kRender, [](WorldService& s) { s.Render(); });
  profile_.EndStage(Stage::kRender);
  EndFrame();
}

// A reduced frame: it skips physics and the input, after-frame and animate hooks, and leaves the
// frame count unchanged.
void World::EditFrame() {
  in_frame_ = true;
  // No game time passes: nothing that waits on time moves.
  time_.unscaled_delta_ = 0.0f;
  time_.delta_ = 0.0f;
  using Stage = FrameProfile::Stage;
  profile_.BeginFrame();
  RunFirstFrames(true);
  profile_.EndStage(Stage::kFirstFrames);
  Dispatch<true>("OnFrame", Behaviour::kBaseFrame, [](Behaviour& b) { b.OnFrame(); });
  profile_.EndStage(Stage::kFrame);
  Dispatch<true>("OnLateFrame", Behaviour::kBaseLateFrame, [](Behaviour& b) { b.OnLateFrame(); });
  profile_.EndStage(Stage::kLateFrame);
  RunHook(Stage::kRender, [](WorldService& s) { s.Render(); });
  profile_.EndStage(Stage::kRender);
  EndFrame();
}

// Deferred destruction, a pending scene load and the end-of-frame hook: the end of every frame.
void World::EndFrame() {
  using Stage = FrameProfile::Stage;
  ProcessDestruction();
  if (!pending_scene_.empty()) {
    std::string name;
    // Emptied before loading, so a LoadScene call made by the new scene's builder is kept for the
    // next frame.
    name.swap(pending_scene_);
    DoLoadScene(name);
  }
  Compact();
  profile_.EndStage(Stage::kDestruction);
  RunHook(Stage::kEndOfFrame, [](WorldService& s) { s.EndOfFrame(); });
  profile_.EndStage(Stage::kEndOfFrame);
  // Lowered last, so LoadScene called from an EndOfFrame hook is still deferred instead of
  // replacing the scene inside the hook.
  in_frame_ = false;
}

void World::StepFor(float seconds, float dt) {
  if (dt <= 0.0f) return;
  // One second at a dt of 0.03 is 33.3 frames, so 33 run.
  const long frames = std::lround(seconds / dt);
  for (long i = 0; i < frames; ++i) Step(dt);
}

// Drains start_queue_, giving each live behaviour its OnFirstFrame once. Entries that died are
// dropped.
void World::RunFirstFrames(bool edit_mode) {
  // In edit mode the behaviours that do not run there keep their place for play.
  std::size_t kept = 0;
  // Behaviours made during this pass (a level spawned from a first frame) start in it too.
  for (std::size_t i = 0; i < start_queue_.size(); ++i) {
    Ref<Behaviour> ref = start_queue_[i];
    Behaviour* b = ref.get();
    if (b == nullptr) continue;
    if (edit_mode && !b->RunsInEditMode()) {
      // kept is at most i, so this overwrites an entry that has already been read.
      start_queue_[kept++] = ref;
      continue;
    }
    b->start_queued_ = false;
    if (!b->live_ || b->started_) continue;  // re-queued when it next becomes live
    b->started_ = true;
    // Sets the run bit, which lets later Dispatch calls of this frame reach the behaviour.
    SyncDispatch(*b);
    Guard(b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
  }
  start_queue_.resize(kept);
}

// Turns the frame's game time into whole fixed steps and carries the rest over. With a step of
// 0.02 and a delta of 0.05 on an empty accumulator, two steps run and 0.01 remains, provided
// max_steps_ allows two.
void World::RunPhysicsSteps() {
  const float fixed = time_.fixed_delta_;
  time_.accumulator_ += time_.delta_;
  int steps = 0;
  // The tolerance keeps 0.02 s frames at one step each despite rounding.
  while (time_.accumulator_ + Time::kDueTolerance >= fixed && steps < time_.max_steps_) {
    time_.accumulator_ -= fixed;
    time_.fixed_time_ += fixed;
    if (steps++ == 0)
      RunHook(FrameProfile::Stage::kPhysicsSteps, [](WorldService& s) { s.BeforePhysicsSteps(); },
              WorldService::kBeforeStepsHook);
    time_.in_physics_step_ = true;
    Dispatch("OnPhysicsStep", Behaviour::kBasePhysicsStep, [](Behaviour& b) { b.OnPhysicsStep(); });
    RunHook(FrameProfile::Stage::kPhysicsSteps, [fixed](WorldService& s) { s.FixedStep(fixed); });
    time_.in_physics_step_ = false;
  }
  // Past the cap the backlog is dropped rather than carried into a spiral of catch-up frames.
  if (steps == time_.max_steps_ && time_.accumulator_ > fixed) time_.accumulator_ = 0.0;
  // A step taken within the tolerance can leave the accumulator slightly negative.
  if (time_.accumulator_ < 0.0) time_.accumulator_ = 0.0;
  // Placed after the trimming above, so services read the final leftover time.
  RunHook(FrameProfile::Stage::kPhysicsSteps, [](WorldService& s) { s.AfterPhysicsSteps(); },
          WorldService::kAfterStepsHook);
}

// ---- App ---------------------------------------------------------------------------------------

void World::SetFocus(bool has_focus) {
  has_focus_ = has_focus;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    // Live is enough here: a behaviour still waiting for its first frame is told as well.
    if (b != nullptr && b->live_) Guard(b, "OnFocusChanged", [&] { b->OnFocusChanged(has_focus); });
  }
}

void World::Quit() {
  if (quit_requested_) return;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b != nullptr && b->live_) Guard(b, "OnQuitting", [&] { b->OnQuitting(); });
  }
  quit_requested_ = true;
}

// ---- Scenes ------------------------------------------------------------------------------------

void World::LoadScene(std::string_view name) {
  // Checked at the call, so the error is logged right away even when the load itself is deferred.
  if (!Scenes::Contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered.");
    return;
  }
  if (in_frame_) {
    // A later request in the same frame replaces this one.
    pending_scene_ = std::string(name);
  } else {
    DoLoadScene(std::string(name));
  }
}

void World::DoLoadScene(const std::string& name) {
  const Scenes::Builder* build = Scenes::Find(name);
  if (build == nullptr) return;
  for (SceneObject* root : RootObjects())
    if (!root->persistent()) DestroyTree(*root);
  Compact();
  // Changed after the old roots are gone, so their OnDisabled and OnDestroyed still see the
  // previous scene name.
  active_scene_ = name;
  ++scene_loads_;
  ++structure_version_;
  // Holds back run points until the builder has returned, so the scene's behaviours awaken
  // together, in order of attachment.
  ConstructionScope scope(*this);
  (*build)(*this);
}

// ---- Finding -----------------------------------------------------------------------------------

SceneObject* World::FindWithTag(std::string_view tag) const {
  // Until Compact runs, the list can hold null slots and objects that are winding down; both are
  // passed over.
  for (const auto& o : objects_)
    if (o && !o->dying_ && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->dying_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

SceneObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->dying_ && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> out;
  // Activity is not tested, so inactive roots are included; DoLoadScene relies on that to clear
  // them too.
  for (const auto& o : objects_)
    if (o && !o->dying_ && o->transform().parent() == nullptr) out.push_back(o.get());
  return out;
}

std::size_t World::objectCount() const {
  return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) {
    return o != nullptr && !o->dying_;
  }));
}

// ---- Services ----------------------------------------------------------------------------------

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
  WorldService& s = *service;
  s.profile_index_ = profile_.AddService(detail::TypeNameOf(typeid(s)));
  joining_services_.push_back(service.get());
  services_.push_back({type, std::move(service)});
  // Inserting during a walk would shift service_order_ under its index, so the service then waits
  // until ForEachService ends its outermost walk.
  if (walking_services_ == 0) JoinServices();
}

void World::JoinServices() {
  for (WorldService* s : joining_services_) {
    // Stable: services of equal order keep their creation order.
    auto pos = std::upper_bound(service_order_.begin(), service_order_.end(), s,
                                [](const WorldService* a, const WorldService* b) { return a->order() < b->order(); });
    // With orders 100 and 300 present, a new 200 goes between them and a second 300 goes after the
    // first.
    service_order_.insert(pos, s);
  }
  joining_services_.clear();
}

}  // namespace platform
