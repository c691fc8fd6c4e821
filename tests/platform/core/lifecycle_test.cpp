/*
 * Steps a World frame by frame and compares the run points its behaviours receive with an exact
 * expected order. Recorder components append "name:RunPoint" strings to a journal shared by the
 * test, and taking the journal empties it, so a check covers just what happened since the last
 * take. A recorder starts without a journal, so whatever runs inside AddComponent goes unrecorded
 * unless a ConstructionScope holds it back. Later tests cover deferred, delayed and immediate
 * destruction, exceptions thrown from run points, teardown of a whole world, and handles whose
 * target is missing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "recorder.hpp"

namespace platform {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal is attached after AddComponent returns, so an OnCreated or OnEnabled that ran
  // inside that call leaves no entry. Under an inactive parent OnEnabled has not run yet, and it
  // is recorded when it comes later.
  Recorder& Make(const std::string& name, Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    Recorder& r = o.AddComponent<Recorder>();
    r.journal = &journal;
    return r;
  }
  // std::exchange returns the entries and leaves an empty journal behind, so a bare Take() throws
  // away what setup produced.
  Journal Take() { return std::exchange(journal, {}); }

  Journal journal;  // outlives the world: teardown still records
  World world;
};

TEST_F(LifecycleTest, ObjectMadeBetweenFramesRunsEveryRunPointInFrameOrder) {
  SceneObject& o = world.CreateObject("a");
  Recorder& r = o.AddComponent<Recorder>();
  r.journal = &journal;  // set after creation: only the per-frame part is seen here
  world.Step(0.02f);
  // One step of 0.02 brings exactly one physics step here, and OnFirstFrame comes ahead of it. The
  // second step has no OnFirstFrame, since it runs once per behaviour.
  EXPECT_EQ(Take(), (Journal{"a:OnFirstFrame", "a:OnPhysicsStep", "a:OnFrame", "a:OnLateFrame"}));
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnPhysicsStep", "a:OnFrame", "a:OnLateFrame"}));
}

TEST_F(LifecycleTest, ConstructionScopeDefersCreatedAndEnabledUntilValuesAreSet) {
  Recorder* r = nullptr;
  {
    // While the scope lives, the world holds back OnCreated and OnEnabled; they run when it closes
    // at the inner brace. That leaves time to attach the journal and set value, so OnCreated
    // copies 7 rather than the default 0.
    World::ConstructionScope scope(world);
    r = &world.CreateObject("b").AddComponent<Recorder>();
    r->journal = &journal;
    r->value = 7;
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(Take(), (Journal{"b:OnCreated", "b:OnEnabled"}));
  EXPECT_EQ(r->value_seen_at_creation, 7);
}

TEST_F(LifecycleTest, AddComponentOutsideAScopeRunsCreatedAndEnabledAtOnce) {
  Recorder& r = world.CreateObject("a").AddComponent<Recorder>();
  // The field starts at -1, so reading 0 proves that OnCreated has already run inside AddComponent
  // and copied the default value.
  EXPECT_EQ(r.value_seen_at_creation, 0);
  EXPECT_TRUE(r.isActiveAndEnabled());
}

// Which run points fire, and when, for objects that appear or change state at each stage.
struct StageCase {
  // Printed when a check fails. The test's suffix is made from stage instead, because this text
  // has spaces.
  const char* name;
  // Acts on the world from inside the given stage of frame 1 ("setup" = before frame 1).
  const char* stage;
  Journal frame1;  // what the new object "n" records during frame 1 (after its creation)
  // OnFirstFrame turns up here when the object was made too late in frame 1 to start there.
  Journal frame2;
  // gtest finds this friend through argument-dependent lookup and prints the name instead of the
  // struct's raw bytes.
  friend void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }
};

class MidFrameCreation : public LifecycleTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(MidFrameCreation, NewObjectStartsBeforeItsFirstFrameCall) {
  const StageCase& c = GetParam();
  Recorder& host = Make("host");
  host.journal = nullptr;  // only "n" is recorded
  // Runs from inside a run point of host, so the new component joins while the world is in the
  // middle of a pass over its behaviours.
  auto spawn = [this](Recorder&) { Make("n"); };
  const std::string stage = c.stage;
  if (stage == "first frame") host.on_first_frame = spawn;
  // This hook fires in both steps, so step 2 makes a second "n". It adds nothing to frame2,
  // because it too has to wait for the start of the next step.
  if (stage == "frame") host.on_frame = spawn;
  world.Step(0.02f);
  // Creation itself delivers OnCreated/OnEnabled outside the journal (attached after AddComponent).
  EXPECT_EQ(Take(), c.frame1) << c.name;
  world.Step(0.02f);
  EXPECT_EQ(Take(), c.frame2) << c.name;
}

// gtest accepts only letters, digits and underscores in a test name, so the last lambda maps the
// stage to a short suffix.
INSTANTIATE_TEST_SUITE_P(
    Stages, MidFrameCreation,
    ::testing::Values(
        StageCase{"made in a first frame starts in the same pass", "first frame",
                  {"n:OnFirstFrame", "n:OnPhysicsStep", "n:OnFrame", "n:OnLateFrame"},
                  {"n:OnPhysicsStep", "n:OnFrame", "n:OnLateFrame"}},
        StageCase{"made in a frame waits for the next frame's start", "frame", {},
                  {"n:OnFirstFrame", "n:OnPhysicsStep", "n:OnFrame", "n:OnLateFrame"}}),
    [](const auto& p) { return std::string(p.param.stage) == "frame" ? "InFrame" : "InFirstFrame"; });

TEST_F(LifecycleTest, PerFrameRunPointsReachEveryLiveBehaviourAfterOthersAreDestroyed) {
  // A class with only one per-frame run point of its own, among plain behaviours; destroying
  // earlier behaviours moves the later ones down the world's list.
  struct LateOnly : Behaviour {
    Journal* journal = nullptr;
    void OnLateFrame() override { journal->push_back("late:OnLateFrame"); }
  };
  Recorder& a = Make("a");
  world.CreateObject("plain").AddComponent<Behaviour>();
  Make("b");
  world.CreateObject("late").AddComponent<LateOnly>().journal = &journal;
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnFirstFrame", "b:OnFirstFrame", "a:OnPhysicsStep", "b:OnPhysicsStep", "a:OnFrame",
                             "b:OnFrame", "a:OnLateFrame", "b:OnLateFrame", "late:OnLateFrame"}));
  // Both calls are deferred: the objects go during the next step, whose entries are dropped. The
  // two steps after that must still reach b and late, in their old order.
  world.Destroy(a.gameObject());
  world.Destroy(world.Find("plain"));
  world.Step(0.02f);
  Take();
  for (int frame = 0; frame < 2; ++frame) {
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Journal{"b:OnPhysicsStep", "b:OnFrame", "b:OnLateFrame", "late:OnLateFrame"}));
  }
  Recorder& c = Make("c");
  // Disabled before it has started, c stays silent for a whole step. Once enabled it gets its
  // first frame ahead of b's physics step, and within each later pass it comes last because it was
  // made last.
  c.SetEnabled(false);
  world.Step(0.02f);
  c.SetEnabled(true);
  Take();
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"c:OnFirstFrame", "b:OnPhysicsStep", "c:OnPhysicsStep", "b:OnFrame", "c:OnFrame",
                             "b:OnLateFrame", "late:OnLateFrame", "c:OnLateFrame"}));
}

TEST_F(LifecycleTest, ActiveAndEnabledTransitionsFireOnlyOnRealChanges) {
  Recorder& r = Make("a");
  world.Step(0.02f);
  Take();
  r.gameObject().SetActive(true);  // already active
  r.SetEnabled(true);              // already enabled
  EXPECT_TRUE(Take().empty());

  r.SetEnabled(false);
  // A behaviour is live when it is enabled and its object is active in the hierarchy. Disabling it
  // already ended that, so of these three calls the first alone leaves an entry.
  r.gameObject().SetActive(false);  // already not live: nothing more
  r.SetEnabled(true);               // object still inactive: nothing
  EXPECT_EQ(Take(), (Journal{"a:OnDisabled"}));
  world.Step(0.02f);
  EXPECT_TRUE(Take().empty());
  // Both conditions hold again from here, so OnEnabled fires inside this call without waiting for
  // a step.
  r.gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a:OnEnabled"}));
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnPhysicsStep", "a:OnFrame", "a:OnLateFrame"}));  // no second first frame
}

TEST_F(LifecycleTest, FirstFrameWaitsUntilTheBehaviourIsFirstLive) {
  SceneObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  // With the parent already inactive, AddComponent does not enable the child. Its own flag stays
  // true; it is the parent that keeps it from being active in the hierarchy.
  Recorder& child = Make("child", &parent.transform());
  EXPECT_FALSE(child.isActiveAndEnabled());
  EXPECT_TRUE(child.gameObject().activeSelf());
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  // Steps that pass while the child is not live do not use up its first frame: OnFirstFrame still
  // arrives in the first step after the parent is activated.
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"child:OnEnabled"}));
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"child:OnFirstFrame", "child:OnPhysicsStep", "child:OnFrame", "child:OnLateFrame"}));
}

TEST_F(LifecycleTest, DisabledBeforeItsFirstFrameNeverStartsUntilEnabled) {
  Recorder& r = Make("a");
  // Make has already enabled the recorder, so this is a real change and gives OnDisabled even
  // though no frame has run.
  r.SetEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnDisabled"}));
  r.SetEnabled(true);
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnEnabled", "a:OnFirstFrame", "a:OnPhysicsStep", "a:OnFrame", "a:OnLateFrame"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  SceneObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  Recorder& r = Make("a");
  Take();
  // The object's own active flag is untouched; the new parent alone makes it inactive in the
  // hierarchy. OnDisabled fires inside SetParent, and moving back to the root gives OnEnabled just
  // as directly.
  r.transform().SetParent(&hidden.transform());
  EXPECT_EQ(Take(), (Journal{"a:OnDisabled"}));
  r.transform().SetParent(nullptr);
  EXPECT_EQ(Take(), (Journal{"a:OnEnabled"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDisablesFirst) {
  Recorder& victim = Make("victim");
  Recorder& killer = Make("killer");
  killer.journal = nullptr;
  world.Step(0.02f);
  Take();
  // Handles are needed for the checks after the step, because the plain reference victim dangles
  // once the component is destroyed.
  Ref<Recorder> ref(victim);
  Ref<SceneObject> object_ref(victim.gameObject());
  killer.on_frame = [&](Recorder&) {
    // The killer lives on and runs this hook again in the next step. Without the test, reaching
    // through the missing ref would throw there.
    if (ref) world.Destroy(ref->gameObject());
  };
  world.Step(0.02f);
  // The victim was marked for destruction during the frame pass, yet it still gets its
  // OnLateFrame; OnDisabled and OnDestroyed follow after that.
  EXPECT_EQ(Take(), (Journal{"victim:OnPhysicsStep", "victim:OnFrame", "victim:OnLateFrame", "victim:OnDisabled",
                             "victim:OnDestroyed"}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.IsMissing());
  EXPECT_FALSE(object_ref);
  world.Step(0.02f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndLeavesNoDanglingHandles) {
  Recorder& parent = Make("parent");
  Recorder& child = Make("child", &parent.transform());
  Recorder& grandchild = Make("grandchild", &child.transform());
  Ref<Recorder> refs[] = {parent, child, grandchild};
  Take();
  // Takes effect inside the call, with no step needed. The whole subtree is disabled first, parent
  // before child, and only then does the first OnDestroyed run.
  world.DestroyImmediate(parent.gameObject());
  EXPECT_EQ(Take(), (Journal{"parent:OnDisabled", "child:OnDisabled", "grandchild:OnDisabled", "parent:OnDestroyed",
                             "child:OnDestroyed", "grandchild:OnDestroyed"}));
  for (const auto& r : refs) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
  world.Step(0.02f);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Recorder& r = Make("a");
  SceneObject& o = r.gameObject();
  Take();
  // Names the component, not its object. The removal waits for the end of the next step, so the
  // recorder still gets a full frame, including its first one.
  world.Destroy(r);
  world.Step(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:OnFirstFrame", "a:OnPhysicsStep", "a:OnFrame", "a:OnLateFrame", "a:OnDisabled",
                             "a:OnDestroyed"}));
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Recorder& r = Make("a");
  r.journal = nullptr;
  Ref<Recorder> ref(r);
  world.Destroy(r.gameObject(), 1.0f);
  // 49 steps of 0.02 come to 0.98, just short of the delay of 1. Ten steps at time scale 0 add
  // nothing, and one more at scale 1 reaches 1.00.
  for (int i = 0; i < 49; ++i) world.Step(0.02f);
  EXPECT_TRUE(ref);
  world.time().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_TRUE(ref);  // paused game time holds it
  world.time().SetTimeScale(1.0f);
  world.Step(0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AFailingRunPointIsLoggedAndEndsOnlyThatStep) {
  LogCapture log;
  Recorder& bad = Make("bad");
  Recorder& good = Make("good");
  // Throws in both steps, hence two logged errors. The exception ends just this OnFrame call: bad
  // still gets OnLateFrame, and good still gets OnFrame.
  bad.on_frame = [](Recorder&) { throw std::runtime_error("boom"); };
  good.journal = &journal;
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 2);
  EXPECT_TRUE(log.Contains("OnFrame of bad (Recorder)"));
  Journal j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "good:OnFrame"), 2);
  EXPECT_EQ(std::count(j.begin(), j.end(), "bad:OnLateFrame"), 2);
}

TEST_F(LifecycleTest, FocusAndQuitReachLiveBehaviours) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  b.gameObject().SetActive(false);
  (void)a;
  Take();
  world.SetFocus(false);
  world.Quit();
  // A second request adds no second OnQuitting. Object b is inactive, so it hears neither the
  // focus change nor the quit.
  world.Quit();
  EXPECT_EQ(Take(), (Journal{"a:OnFocusChanged(false)", "a:OnQuitting"}));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(LifecycleTest, TeardownWindsEverythingDown) {
  // A world of its own lets the test destroy it while the journal is still there to be read.
  auto w = std::make_unique<World>();
  Recorder& r = w->CreateObject("a").AddComponent<Recorder>();
  r.journal = &journal;
  w.reset();
  EXPECT_EQ(Take(), (Journal{"a:OnDisabled", "a:OnDestroyed"}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(RefTest, ReachingThroughAMissingHandleThrowsInsteadOfCrashing) {
  World world;
  LogCapture log;
  Ref<Transform> never_set;
  EXPECT_THROW(never_set->position(), NullReference);
  testing::Recorder& r = world.CreateObject("a").AddComponent<testing::Recorder>();
  // Recorder lets the exception through, so it is the world that catches it and logs one error.
  r.on_frame = [&](testing::Recorder&) { never_set->SetPosition({1, 2, 3}); };
  world.Step(0.02f);  // the failure ends that step only
  EXPECT_EQ(log.Count(LogLevel::Error, "null reference"), 1);
}

struct Hub : Behaviour {};

TEST(RequireTest, ReachesAPresentSingletonAndNamesAMissingOne) {
  World world;
  Ref<Hub> ref;
  std::shared_ptr<int> shared;
  // Turns the outcome into text: the exception's message, or "no throw" if the call succeeds, so a
  // wrong success shows up in the comparison.
  auto message = [](auto&& reach) {
    try {
      reach();
    } catch (const NullReference& e) {
      return std::string(e.what());
    }
    return std::string("no throw");
  };
  EXPECT_EQ(message([&] { Require(ref); }), "Hub.Instance is missing");
  EXPECT_EQ(message([&] { Require(shared); }), "int.Instance is missing");
  Hub& hub = world.CreateObject("hub").AddComponent<Hub>();
  ref = hub;
  shared = std::make_shared<int>(7);
  // Comparing addresses proves that Require returns the hub itself and not a copy.
  EXPECT_EQ(&Require(ref), &hub);
  EXPECT_EQ(Require(shared), 7);
  // A handle that was set and then lost its target must fail in the same way as one never set.
  world.DestroyImmediate(hub.gameObject());
  EXPECT_THROW(Require(ref), NullReference);
}

}  // namespace
}  // namespace platform
