/*
 * The overrides write through Note, which does nothing until a journal is attached. Where a hook
 * exists it runs after the entry is written, so the entry stands even if the hook throws.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace platform::testing {

// Records every run point it receives as "name:RunPoint" into a shared journal; hooks let a
// test act from inside a run point.
class Recorder : public Behaviour {
 public:
  // Not owned. It has to outlive the component, because OnDisabled and OnDestroyed write to it
  // too.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::function<void(Recorder&)> on_first_frame;
  std::function<void(Recorder&)> on_frame;
  std::function<void(Recorder&)> on_enabled;
  int value = 0;
  // Stays -1 until OnCreated runs, then holds what value was at that moment.
  int value_seen_at_creation = -1;

  void OnCreated() override {
    value_seen_at_creation = value;
    Note("OnCreated");
  }
  void OnEnabled() override {
    Note("OnEnabled");
    if (on_enabled) on_enabled(*this);
  }
  void OnDisabled() override { Note("OnDisabled"); }
  void OnFirstFrame() override {
    Note("OnFirstFrame");
    if (on_first_frame) on_first_frame(*this);
  }
  void OnFrame() override {
    Note("OnFrame");
    if (on_frame) on_frame(*this);
  }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnDestroyed() override { Note("OnDestroyed"); }
  void OnFocusChanged(bool focus) override { Note(focus ? "OnFocusChanged(true)" : "OnFocusChanged(false)"); }
  void OnQuitting() override { Note("OnQuitting"); }

 private:
  void Note(const char* what) {
    // A label that is set replaces the object's name. The name is read at each call, so renaming
    // the object changes later entries.
    if (journal != nullptr) journal->push_back((label.empty() ? gameObject().name : label) + ":" + what);
  }
};

}  // namespace platform::testing
