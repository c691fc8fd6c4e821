/*
 * Pins down which run points an object gets when another object creates, disables, enables or
 * destroys it in the middle of a frame. An Actor performs one action at a chosen stage, and a
 * Target notes its own callbacks in a journal. Each table row gives the action, the stage and the
 * journal expected for that frame and for the next. The actor has to be created before the target,
 * since the expected lists depend on it running first within a stage.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/world.hpp"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// The enumerators of Stage and Action index the text arrays in Name, so their order must match
// there.
enum class Stage { FirstFrame, PhysicsStep, Frame, LateFrame };
enum class Action { Create, Disable, Enable, Destroy };

// Records its own run points; the actor below makes it act on a target at one stage.
class Target : public Behaviour {
 public:
  Journal* journal = nullptr;
  void OnCreated() override { Note("OnCreated"); }
  void OnEnabled() override { Note("OnEnabled"); }
  void OnDisabled() override { Note("OnDisabled"); }
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnDestroyed() override { Note("OnDestroyed"); }

 private:
  void Note(const char* what) {
    // With no journal set the callbacks go unrecorded, which keeps the target's setup out of the
    // expected lists.
    if (journal != nullptr) journal->push_back(what);
  }
};

class Actor : public Behaviour {
 public:
  Stage stage = Stage::Frame;
  std::function<void()> act;
  void OnFirstFrame() override { At(Stage::FirstFrame); }
  void OnPhysicsStep() override { At(Stage::PhysicsStep); }
  void OnFrame() override { At(Stage::Frame); }
  void OnLateFrame() override { At(Stage::LateFrame); }

 private:
  void At(Stage s) {
    // The exchange empties act before the call runs, so the action happens once even though the
    // stage comes round again in the second frame.
    if (s == stage && act) std::exchange(act, nullptr)();
  }
};

struct OrderCase {
  Action action;
  Stage stage;
  Journal frame1;  // what the target records in the frame the action happens
  Journal frame2;
};

// A started object's frame. The 0.02 step used here brings one physics step.
const Journal kRunning{"OnPhysicsStep", "OnFrame", "OnLateFrame"};
const Journal kStarting{"OnFirstFrame", "OnPhysicsStep", "OnFrame", "OnLateFrame"};
// Destruction is deferred: the target still runs its remaining stages and is torn down after the
// late frame, so the stage of the Destroy call makes no difference.
const Journal kGone{"OnPhysicsStep", "OnFrame", "OnLateFrame", "OnDisabled", "OnDestroyed"};

// Gives names such as "CreateInFirstFrame". They also serve as test names, which GoogleTest
// requires to be unique and made of letters, digits and underscores.
std::string Name(const OrderCase& c) {
  static const char* const kActions[] = {"Create", "Disable", "Enable", "Destroy"};
  static const char* const kStages[] = {"InFirstFrame", "InPhysicsStep", "InFrame", "InLateFrame"};
  return std::string(kActions[static_cast<int>(c.action)]) + kStages[static_cast<int>(c.stage)];
}
void PrintTo(const OrderCase& c, std::ostream* os) { *os << Name(c); }

class FrameOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FrameOrder, RunPointsOfAnObjectActedOnAtEachStage) {
  const OrderCase& c = GetParam();
  // Declared before the world, so the target's pointer to it stays valid until the world is gone.
  Journal journal;
  World world;
  // The actor is older than the target, so it runs first within each stage; it is enabled only
  // for frame 1 so that its own first frame falls there.
  Actor& actor = world.CreateObject("actor").AddComponent<Actor>();
  actor.SetEnabled(false);
  Target* target = nullptr;
  if (c.action != Action::Create) {
    target = &world.CreateObject("target").AddComponent<Target>();
    world.Step(0.02f);  // the target has started
    // Disabled before the journal is attached, so this OnDisabled is not recorded. The first frame
    // was already spent in the step above, which is why the Enable rows have no OnFirstFrame.
    if (c.action == Action::Enable) target->SetEnabled(false);
    target->journal = &journal;
  }
  actor.stage = c.stage;
  actor.act = [&] {
    switch (c.action) {
      case Action::Create: {
        // Holds back OnCreated and OnEnabled until the scope closes at the break, by which time
        // the journal is set and can record them.
        World::ConstructionScope scope(world);
        target = &world.CreateObject("target").AddComponent<Target>();
        target->journal = &journal;
        break;
      }
      case Action::Disable: target->SetEnabled(false); break;
      case Action::Enable: target->SetEnabled(true); break;
      case Action::Destroy: world.Destroy(target->gameObject()); break;
    }
  };
  actor.SetEnabled(true);
  world.Step(0.02f);
  // The exchange also empties the journal, so the second comparison sees frame 2 alone.
  EXPECT_EQ(std::exchange(journal, {}), c.frame1);
  world.Step(0.02f);
  EXPECT_EQ(journal, c.frame2);
}

// An object created during the first-frame stage still joins that frame; created any later, it
// waits for the next frame to start. An enabled target has already started, so it joins at the
// very stage in which it is enabled: in Frame it misses only the physics step. A disabled one
// loses its run of the current stage too, because the actor goes first: disabled in Frame, it
// records OnPhysicsStep and OnDisabled but no OnFrame.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameOrder,
    ::testing::Values(
        OrderCase{Action::Create, Stage::FirstFrame, {"OnCreated", "OnEnabled", "OnFirstFrame", "OnPhysicsStep",
                                                      "OnFrame", "OnLateFrame"}, kRunning},
        OrderCase{Action::Create, Stage::PhysicsStep, {"OnCreated", "OnEnabled"}, kStarting},
        OrderCase{Action::Create, Stage::Frame, {"OnCreated", "OnEnabled"}, kStarting},
        OrderCase{Action::Create, Stage::LateFrame, {"OnCreated", "OnEnabled"}, kStarting},
        OrderCase{Action::Disable, Stage::FirstFrame, {"OnDisabled"}, {}},
        OrderCase{Action::Disable, Stage::PhysicsStep, {"OnDisabled"}, {}},
        OrderCase{Action::Disable, Stage::Frame, {"OnPhysicsStep", "OnDisabled"}, {}},
        OrderCase{Action::Disable, Stage::LateFrame, {"OnPhysicsStep", "OnFrame", "OnDisabled"}, {}},
        OrderCase{Action::Enable, Stage::FirstFrame, {"OnEnabled", "OnPhysicsStep", "OnFrame", "OnLateFrame"},
                  kRunning},
        OrderCase{Action::Enable, Stage::PhysicsStep, {"OnEnabled", "OnPhysicsStep", "OnFrame", "OnLateFrame"},
                  kRunning},
        OrderCase{Action::Enable, Stage::Frame, {"OnEnabled", "OnFrame", "OnLateFrame"}, kRunning},
        OrderCase{Action::Enable, Stage::LateFrame, {"OnEnabled", "OnLateFrame"}, kRunning},
        OrderCase{Action::Destroy, Stage::FirstFrame, kGone, {}},
        OrderCase{Action::Destroy, Stage::PhysicsStep, kGone, {}},
        OrderCase{Action::Destroy, Stage::Frame, kGone, {}},
        OrderCase{Action::Destroy, Stage::LateFrame, kGone, {}}),
    [](const auto& p) { return Name(p.param); });

}  // namespace
}  // namespace platform
