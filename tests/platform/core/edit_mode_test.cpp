// Edit mode: only behaviours that run in edit mode get per-frame runs, no game time passes,
// "is playing" is false, and the others start when play does.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/edit_values.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

// Writes a line per callback to a log shared by several objects, each prefixed with the object's
// name, so one list comparison checks both which callbacks ran and their order across objects.
// Write uses the log pointer unchecked, so it must be set before the first callback.
class Runs : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  bool editMode = false;
  bool RunsInEditMode() const override { return editMode; }
  void OnFirstFrame() override { Write("first"); }
  void OnFrame() override { Write(world().isPlaying() ? "frame" : "edit frame"); }
  void OnLateFrame() override { Write("late"); }
  void OnPhysicsStep() override { Write("step"); }
  void OnValuesEdited() override {
    Write(("edited " + std::to_string(value)).c_str());
    // Thrown after the write, so the log still gains the entry for the failing edit.
    if (value < 0) throw std::runtime_error("no negative values");
  }
  int value = 0;

 private:
  void Write(const char* what) { log->push_back(gameObject().name + " " + what); }
};

struct EditModeTest : ::testing::Test {
  // Declared before the world and so destroyed after it: the behaviours hold a pointer to this
  // list.
  std::vector<std::string> log;
  World world;
  Runs& Make(const char* name, bool edit_mode) {
    // Runs overrides no creation hook, so nothing is written before the log is set on the next
    // line.
    auto& r = world.CreateObject(name).AddComponent<Runs>();
    r.log = &log;
    r.editMode = edit_mode;
    return r;
  }
};

TEST_F(EditModeTest, OnlyEditModeBehavioursRunAndTheOthersStartWithPlay) {
  Make("tool", true);
  Make("game", false);
  world.SetPlaying(false);
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"tool first", "tool edit frame", "tool late", "tool edit frame",
                                           "tool late"}));
  EXPECT_EQ(world.time().time(), 0.0f) << "no game time passes in edit mode";
  EXPECT_FALSE(world.isPlaying());

  log.clear();
  world.SetPlaying(true);
  world.Step(0.02f);
  // "tool first" is absent because the tool had its first frame in edit mode. Each stage runs for
  // both objects before the next stage begins.
  EXPECT_EQ(log, (std::vector<std::string>{"game first", "tool step", "game step", "tool frame", "game frame",
                                           "tool late", "game late"}));
}

TEST_F(EditModeTest, DeferredDestructionHappensAtTheEndOfAnEditFrame) {
  Runs& tool = Make("tool", true);
  SceneObject& doomed = world.CreateObject("doomed");
  world.SetPlaying(false);
  world.Destroy(doomed);
  Ref<Runs> ref(tool);
  world.Step(0.02f);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  EXPECT_TRUE(ref);
}

TEST_F(EditModeTest, AValuesEditChangesTheValuesThenRunsOnValuesEditedGuardedLiveOrNot) {
  Runs& tool = Make("tool", true);
  EditValues(tool, [](Runs& r) { r.value = 3; });
  tool.SetEnabled(false);
  EditValues(tool, [](Runs& r) { r.value = 4; });
  LogCapture capture;
  // EditValues returns normally although the callback throws: the error is logged with the
  // exception's text, the callback, the object and the type.
  EditValues(tool, [](Runs& r) { r.value = -1; });
  EXPECT_EQ(log, (std::vector<std::string>{"tool edited 3", "tool edited 4", "tool edited -1"}));
  EXPECT_EQ(capture.Count(LogLevel::Error, "no negative values (in OnValuesEdited of tool (Runs))"), 1);
}

}  // namespace
}  // namespace platform
