#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/methods.hpp"

namespace platform {

class Collider;
struct Collision;

// A component with an enabled flag and run points. The world calls the run points; game code
// overrides the ones it needs. A behaviour is "live" while it is enabled on an object that is
// active in the hierarchy: only live behaviours get per-frame calls.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // OnEnabled / OnDisabled run only on a real change of the live state.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool HasStarted() const { return started_; }

  // This class's methods callable by name. Override with a static table that chains to the
  // base class's table.
  virtual const MethodTable* Methods() const { return nullptr; }
  // Runs a method from the table; false when the name is unknown.
  bool InvokeMethod(std::string_view name, const MethodArg& arg = {});

  // Run points, called by the world. See docs/ARCHITECTURE.md for the frame order.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  // The base per-frame run points note that the class does not use them, and the world stops
  // calling them. An override never calls these.
  virtual void OnFrame() { base_run_points_ |= kBaseFrame; }
  virtual void OnLateFrame() { base_run_points_ |= kBaseLateFrame; }
  virtual void OnPhysicsStep() { base_run_points_ |= kBasePhysicsStep; }
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnTriggerExited(Collider& /*other*/) {}
  virtual void OnCollided(const Collision& /*collision*/) {}
  virtual void OnCollisionExited(const Collision& /*collision*/) {}
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnDrawGizmos() {}
  // Classes that run in edit mode too (World::SetPlaying(false)) say so here.
  virtual bool RunsInEditMode() const { return false; }
  virtual void OnValuesEdited() {}
  virtual void OnDestroyed() {}
  virtual void OnFocusChanged(bool /*has_focus*/) {}
  virtual void OnQuitting() {}

 private:
  friend class World;
  enum : std::uint8_t { kBaseFrame = 1, kBaseLateFrame = 2, kBasePhysicsStep = 4 };
  std::uint8_t base_run_points_ = 0;
  bool enabled_ = true;
  bool created_ = false;       // OnCreated has run
  bool started_ = false;       // OnFirstFrame has run
  bool live_ = false;          // OnEnabled delivered and not yet undone by OnDisabled
  bool start_queued_ = false;  // waiting in the world's first-frame queue
  std::size_t world_index_ = 0;
};

}  // namespace platform
