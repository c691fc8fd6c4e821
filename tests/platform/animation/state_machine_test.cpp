/*
 * Drives the animator's state machine with small controllers and checks which state it is in, how
 * far it has played and what value reaches the rig's position. Each test builds its controller
 * through Use, sets parameters or calls Play and CrossFade, then advances a counted number of
 * passes. The first pass shows time 0, so n passes put a state at (n - 1) x 0.125 s. Clips move
 * the object along x, which lets one number tell which state or blend is showing. The last tests
 * cover IK passes, reported errors and the order of stages within a frame.
 */
#include "platform/tween/tween.hpp"
#include "tests/platform/animation/animation_fixture.hpp"

namespace platform::animation_test {
namespace {

using StateMachine = AnimatorFixture;

TEST_F(StateMachine, TransitionFiresInThePassThatReachesItsExitTime) {
  struct Case {
    const char* name;
    bool loop;
    float exitTime;
    // For an exit time of 0.75, six passes reach 5 x 0.125 = 0.625 and the seventh reaches 0.75.
    // For 1.5, twelve reach 1.375.
    int passesBefore;  // passes still in A; the next one enters B
  };
  // A is 1 s long; the first pass shows time 0, each later pass adds 0.125 s.
  const Case cases[] = {
      {"within a clip that plays once", false, 0.75f, 6},
      {"past the end of a clip that plays once", false, 1.5f, 12},
      {"in the second loop", true, 1.5f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new controller for each case starts the state again from time 0, so nothing carries over
    // from the case before.
    Use([&](AnimatorController& ac) {
      AnimatorLayer& base = ac.AddLayer("Base");
      base.states.push_back({.name = "A", .clip = Slide(0.0f, 1.0f, 1.0f, c.loop)});
      base.states.push_back({.name = "B", .clip = Hold(10.0f)});
      base.transitions.push_back({.from = "A", .to = "B", .hasExitTime = true, .exitTime = c.exitTime});
    });
    Steps(c.passesBefore);
    EXPECT_TRUE(In("A"));
    EXPECT_FLOAT_EQ(Normalized(), (c.passesBefore - 1) * kDt);
    Steps(1);
    EXPECT_TRUE(In("B"));
    // The transition has no duration, so the pass that fires it already shows B from its start,
    // with B's value on the rig.
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
  }
}

TEST_F(StateMachine, ExitTimeBelowOneWaitsForTheNextLoopWhenItsConditionComesLate) {
  Use([](AnimatorController& ac) {
    ac.AddBool("Go");
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "A", .clip = Slide(0.0f, 1.0f, 1.0f, true)});
    base.states.push_back({.name = "B", .clip = Hold(10.0f)});
    base.transitions.push_back({.from = "A",
                                .to = "B",
                                .conditions = {{ConditionMode::If, "Go"}},
                                .hasExitTime = true,
                                .exitTime = 0.5f});
  });
  Steps(6);  // normalized 0.625: the first loop's exit point has gone by
  // The condition holds from here on, but the exit point at 0.5 was passed without it. The
  // transition has to wait until the time crosses 1.5.
  animator.SetBool("Go", true);
  Steps(6);
  EXPECT_TRUE(In("A"));
  EXPECT_FLOAT_EQ(Normalized(), 1.375f);
  Steps(1);  // crosses 1.5
  EXPECT_TRUE(In("B"));
}

TEST_F(StateMachine, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
  Use([](AnimatorController& ac) {
    ac.AddTrigger("Go");
    // Both layers have the same states and compete for one trigger. The transition back from B
    // makes it visible if a trigger were used twice.
    for (const char* layer_name : {"Base", "Upper"}) {
      AnimatorLayer& l = ac.AddLayer(layer_name);
      l.states.push_back({.name = "A"});
      l.states.push_back({.name = "B"});
      l.transitions.push_back({.from = "A", .to = "B", .conditions = {{ConditionMode::If, "Go"}}});
      l.transitions.push_back({.from = "B", .to = "A", .conditions = {{ConditionMode::If, "Go"}}});
    }
  });
  animator.SetTrigger("Go");
  // A waiting trigger reads as true through GetBool, and as false once a transition has used it.
  EXPECT_TRUE(animator.GetBool("Go"));
  // More passes than the one change needs, so that a trigger left set would have time to act
  // again.
  Steps(3);
  EXPECT_TRUE(In("B", 0));  // did not bounce back to A on the same trigger
  EXPECT_TRUE(In("A", 1));  // the base layer took it first
  EXPECT_FALSE(animator.GetBool("Go"));

  animator.SetTrigger("Go");
  // Withdrawn before a pass has seen it, so the way back from B stays shut.
  animator.ResetTrigger("Go");
  Steps(2);
  EXPECT_TRUE(In("B", 0));
}

TEST_F(StateMachine, ConditionsReadFloatIntAndBoolParameters) {
  struct Case {
    const char* name;
    // The threshold is a float for integer parameters too, so the int cases compare 2 with 2.0f.
    AnimatorCondition condition;
    float speed;
    int climb;
    bool hanging;
    bool fires;
  };
  // The cases at the limit matter most: 0.5 is not Greater than 0.5. Parameters that a case does
  // not test are still set, but have no bearing on it.
  const Case cases[] = {
      {"float above", {ConditionMode::Greater, "Speed", 0.5f}, 0.6f, 0, false, true},
      {"float not above", {ConditionMode::Greater, "Speed", 0.5f}, 0.5f, 0, false, false},
      {"float below", {ConditionMode::Less, "Speed", 0.5f}, 0.4f, 0, false, true},
      {"int equal", {ConditionMode::Equals, "Climb State", 2.0f}, 0.0f, 2, false, true},
      {"int not equal", {ConditionMode::NotEqual, "Climb State", 2.0f}, 0.0f, 2, false, false},
      {"int above", {ConditionMode::Greater, "Climb State", 1.0f}, 0.0f, 2, false, true},
      {"bool set", {ConditionMode::If, "Hanging"}, 0.0f, 0, true, true},
      {"bool clear", {ConditionMode::IfNot, "Hanging"}, 0.0f, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use([&](AnimatorController& ac) {
      ac.AddFloat("Speed");
      ac.AddInt("Climb State");
      ac.AddBool("Hanging");
      AnimatorLayer& base = ac.AddLayer("Base");
      base.states.push_back({.name = "A"});
      base.states.push_back({.name = "B"});
      base.transitions.push_back({.from = "A", .to = "B", .conditions = {c.condition}});
    });
    animator.SetFloat("Speed", c.speed);
    animator.SetInteger("Climb State", c.climb);
    animator.SetBool("Hanging", c.hanging);
    // The cases that must not fire are given a second pass too, so they show A being kept and not
    // merely a late change.
    Steps(2);
    EXPECT_EQ(In("B"), c.fires);
  }
}

TEST_F(StateMachine, AnyStateTransitionsComeFirstAndMayKeepOutOfTheirOwnTarget) {
  Use([](AnimatorController& ac) {
    ac.AddTrigger("Hit");
    ac.AddBool("Fall");
    AnimatorLayer& base = ac.AddLayer("Base");
    // Walk is listed first, so starting in Idle shows that the named default is used and not the
    // order of the list.
    base.defaultState = "Idle";
    for (const char* name : {"Walk", "Idle", "Hurt", "Fall"}) base.states.push_back({.name = name});
    base.transitions.push_back({.from = "Idle", .to = "Walk", .conditions = {{ConditionMode::If, "Hit"}}});
    // A transition without a from state applies in any state. It wins over the one from Idle
    // although that was added earlier and has the same condition.
    base.transitions.push_back({.to = "Hurt", .conditions = {{ConditionMode::If, "Hit"}}});
    // A bool is not used up like a trigger, so the condition still holds once Fall is entered.
    // Without the last flag the state would restart on each pass.
    base.transitions.push_back(
        {.to = "Fall", .conditions = {{ConditionMode::If, "Fall"}}, .canTransitionToSelf = false});
  });
  Steps(1);
  EXPECT_TRUE(In("Idle"));
  animator.SetTrigger("Hit");
  Steps(1);
  EXPECT_TRUE(In("Hurt"));
  animator.SetBool("Fall", true);
  Steps(2);
  EXPECT_TRUE(In("Fall"));
  EXPECT_FLOAT_EQ(Normalized(), kDt);  // entered once, not again every pass
}

TEST_F(StateMachine, CrossFadeIsHalfWayAtHalfItsDuration) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> start;
    // Half the fade in steps of 0.125 s: one second takes 8 passes, so 4, and half a second takes
    // 4, so 2.
    int halfPasses;  // passes after the first one of the fade
  };
  // A lasts 2 s, so a normalized duration of 0.5 is one second.
  const Case cases[] = {
      {"normalized", [](Animator& a) { a.CrossFade("B", 0.5f); }, 4},
      {"fixed", [](Animator& a) { a.CrossFadeInFixedTime("B", 0.5f); }, 2},
      {"by a transition", [](Animator& a) { a.SetTrigger("Go"); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts y back to 2 for each case, since the one before ends on B's y of 4. The value checked
    // at half-way depends on this start: (2 + 4) / 2 = 3.
    rig.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    Use([](AnimatorController& ac) {
      ac.AddTrigger("Go");
      AnimatorLayer& base = ac.AddLayer("Base");
      base.states.push_back({.name = "A", .clip = Hold(0.0f, 2.0f)});
      base.states.push_back(
          {.name = "B", .clip = AnimationClip::Make("b", [](AnimationClip& clip) {
                          clip.AddCurve(CurveTarget::Of(Property::PositionX), {Key(0.0f, 10.0f)});
                          clip.AddCurve(CurveTarget::Of(Property::PositionY), {Key(0.0f, 4.0f)});
                          clip.length = 1.0f;
                        })});
      base.transitions.push_back(
          {.from = "A", .to = "B", .conditions = {{ConditionMode::If, "Go"}}, .duration = 0.5f});
    });
    Steps(1);
    c.start(animator);
    Steps(1);  // the fade's first pass shows the state being left
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(animator.IsInTransition(0));
    Steps(c.halfPasses);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FLOAT_EQ(Pos().y, 3.0f);  // A has no y curve: it blends from the value the rig had
    // Until the fade is over the state being left counts as the current one, and the one being
    // entered is reported as next.
    EXPECT_TRUE(In("A"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("B"));
    // The other half of the fade. Afterwards B is the current state and its value shows unblended.
    Steps(c.halfPasses);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(In("B"));
    EXPECT_FLOAT_EQ(X(), 10.0f);
  }
}

TEST_F(StateMachine, PlayJumpsToANormalizedTime) {
  Use([](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "Idle", .clip = Hold(0.0f)});
    base.states.push_back({.name = "Run", .clip = Slide(0.0f, 8.0f, 2.0f, true)});
  });
  Steps(2);
  // Starting at 0.25 of a slide from 0 to 8 gives x = 2. The next pass shows exactly the time
  // asked for, without adding a step.
  animator.Play("Run", 0, 0.25f);
  EXPECT_TRUE(In("Run"));  // at once, for readers this frame
  Steps(1);
  EXPECT_FLOAT_EQ(Normalized(), 0.25f);
  EXPECT_FLOAT_EQ(X(), 2.0f);

  // The hash of the name works like the name itself. Times above 1 are kept whole, while the pose
  // uses the fraction: 0.5 x 8 = 4.
  animator.Play(Animator::StringToHash("Run"), 0, 1.5f);
  Steps(1);
  EXPECT_FLOAT_EQ(Normalized(), 1.5f);
  EXPECT_FLOAT_EQ(X(), 4.0f);  // half-way through its second loop
  Steps(1);
  // The clip lasts 2 s, so a step of 0.125 s adds 0.0625 to the normalized time.
  EXPECT_FLOAT_EQ(Normalized(), 1.5625f);

  LogCapture log;
  // An unknown name is logged and leaves the playing state alone.
  animator.Play("Fly");
  EXPECT_TRUE(log.Contains("Animator on rig (SceneObject): no state 'Fly'."));
  EXPECT_TRUE(In("Run"));
}

TEST_F(StateMachine, DisablingFreezesThePoseAndEnablingReplaysTheDefaultState) {
  Use([](AnimatorController& ac) {
    ac.AddBool("Kept");
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back(
        {.name = "Open",
         .clip = AnimationClip::Make("open", [](AnimationClip& c) {
           c.AddCurve(CurveTarget::Of(Property::PositionX), {Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
           c.AddEvent(0.5f, "Hit");
         })});
  });
  // Reaches 2 x 0.125 = 0.25 s, well before the event at 0.5.
  Steps(3);
  EXPECT_FLOAT_EQ(X(), 0.25f);
  animator.SetBool("Kept", true);

  for (auto off :
       {+[](Animator& a) { a.SetEnabled(false); }, +[](Animator& a) { a.gameObject().SetActive(false); }}) {
    off(animator);
    // One second, enough to pass the event at 0.5 if the clock went on while the animator is off.
    Steps(8);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_TRUE(receiver.calls.empty());
    // Both switches are turned on whichever one was off, so one block serves both ways of
    // disabling.
    animator.SetEnabled(true);
    animator.gameObject().SetActive(true);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    // Brings x back to 0.25, the value that the next round expects to find frozen.
    Steps(2);
  }
  EXPECT_TRUE(animator.GetBool("Kept"));
  // From 0.25 to 0.5, which reaches the event for the first time. The restarts before it never got
  // that far, so a single call is recorded.
  Steps(2);
  EXPECT_EQ(receiver.calls, std::vector<std::string>{"Hit"});
}

TEST_F(StateMachine, DampedFloatReachesItsTargetWithoutOvershoot) {
  Use([](AnimatorController& ac) {
    ac.AddFloat("Speed");
    ac.AddLayer("Base").states.push_back({.name = "Idle"});
  });
  float last = 0.0f;
  for (int i = 0; i < 100; ++i) {
    // The last two arguments are the damping time and the step. The value moves by the step passed
    // in, so the world need not advance here.
    animator.SetFloat("Speed", 1.0f, 0.15f, 0.02f);
    const float v = animator.GetFloat("Speed");
    // Never falling and never above 1 rules out overshoot at each call, not just at the end.
    EXPECT_GE(v, last);
    EXPECT_LE(v, 1.0f);
    last = v;
  }
  EXPECT_NEAR(last, 1.0f, 1e-3f);
  animator.SetFloat("Speed", 0.0f, 0.15f, 0.02f);
  EXPECT_GT(animator.GetFloat("Speed"), 0.5f);  // one step of 0.02 s does not undo it
}

TEST_F(StateMachine, StateInfoReportsTagSpeedAndLengthAndTheClockItRunsOn) {
  auto controller = Use([](AnimatorController& ac) {
    ac.AddFloat("AnimSpeed", 0.5f);
    ac.AddLayer("Base").states.push_back({.name = "Running Slide",
                                          .clip = Slide(0.0f, 1.0f, 2.0f, true),
                                          .speed = 2.0f,
                                          .speedParameter = "AnimSpeed",
                                          .tag = "Root"});
  });
  Animator& unscaled = world.CreateObject("unscaled").AddComponent<Animator>();
  // Shares the controller with the fixture's animator but runs on the clock that ignores the time
  // scale.
  unscaled.updateMode = Animator::UpdateMode::UnscaledTime;
  unscaled.SetController(controller);
  // The first pass shows time 0, so 16 steps count: 2 s at a rate of 1 through a 2 s clip gives a
  // normalized time of 1.
  Steps(17);  // 2 s at speed 2 × 0.5
  AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Running Slide"));
  EXPECT_TRUE(info.IsTag("Root"));
  EXPECT_FALSE(info.IsTag("Drop"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Running Slide"));
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  // The state's own speed and the parameter's factor are reported apart, and the length above is
  // not divided by them.
  EXPECT_FLOAT_EQ(info.speed, 2.0f);
  EXPECT_FLOAT_EQ(info.speedMultiplier, 0.5f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);

  world.time().SetTimeScale(0.0f);
  // Doubling a stopped clock still adds nothing. The other animator keeps its speed of 1 and gains
  // 1 s / 2 s = 0.5.
  animator.speed = 2.0f;
  Steps(8);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_FLOAT_EQ(unscaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
}

class IkListener : public Behaviour {
 public:
  std::vector<int> layers;
  void OnAnimatorIK(int layer) override { layers.push_back(layer); }
};

TEST_F(StateMachine, UpperLayersOverrideByTheirWeightAndRunTheirIkPass) {
  IkListener& ik = rig.AddComponent<IkListener>();
  Use([](AnimatorController& ac) {
    ac.AddLayer("Base").states.push_back({.name = "Stand", .clip = Hold(0.0f)});
    // At weight 0.25 the upper layer's 8 over the base's 0 gives 0.75 x 0 + 0.25 x 8 = 2, and at
    // weight 1 it hides the base.
    AnimatorLayer& arms = ac.AddLayer("Arms", 0.25f);
    arms.ikPass = true;
    arms.states.push_back({.name = "Wave", .clip = Hold(8.0f)});
  });
  Steps(1);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  animator.SetLayerWeight(1, 1.0f);
  Steps(1);
  EXPECT_FLOAT_EQ(X(), 8.0f);
  // One entry for each of the two steps. The index is the layer's own, and the base layer without
  // the pass adds nothing.
  EXPECT_EQ(ik.layers, (std::vector<int>{1, 1}));
}

TEST_F(StateMachine, BadNamesAreReported) {
  // Has to exist before Make, because the bad transitions are reported while the controller is
  // being built.
  LogCapture log;
  auto c = AnimatorController::Make("broken", [](AnimatorController& ac) {
    ac.AddFloat("Speed");
    AnimatorLayer& base = ac.AddLayer("Base");
    base.states.push_back({.name = "A"});
    base.transitions.push_back({.from = "A", .to = "Nowhere", .hasExitTime = true});
    // If needs a parameter that can be true or false, and Speed is a float.
    base.transitions.push_back({.from = "A", .to = "A", .conditions = {{ConditionMode::If, "Speed"}}});
  });
  EXPECT_TRUE(
      log.Contains("Animator controller 'broken': a transition goes to the unknown state 'Nowhere'."));
  EXPECT_TRUE(
      log.Contains("Animator controller 'broken': the transition to 'A' tests 'Speed', which is no parameter "
                   "of a fitting type."));
  // Both faulty transitions are dropped, while the state itself stays and the controller can still
  // be played.
  EXPECT_TRUE(c->compiledLayers()[0].states[0].transitions.empty());

  animator.SetController(c);
  // The name exists but the type does not fit, so the call is logged and the float keeps its 0.
  animator.SetBool("Speed", true);
  animator.SetInteger("Missing", 1);
  EXPECT_TRUE(log.Contains("Animator on rig (SceneObject): no parameter 'Speed' of that type."));
  EXPECT_TRUE(log.Contains("Animator on rig (SceneObject): no parameter 'Missing' of that type."));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
}

class Journal : public Behaviour {
 public:
  std::vector<std::string> entries;
  void OnFrame() override { entries.push_back("OnFrame"); }
  void OnLateFrame() override { entries.push_back("OnLateFrame"); }
  void OnAnimatorIK(int layer) override { entries.push_back("OnAnimatorIK " + std::to_string(layer)); }
  void Mark() { entries.push_back("event"); }
  const MethodTable* Methods() const override {
    // The clip's event looks up Mark by name here. One static table serves all instances of the
    // class.
    static const MethodTable table{{"Mark", Bind(&Journal::Mark)}};
    return &table;
  }
};

TEST_F(StateMachine, TheAnimatorStageRunsAfterFrameAndTweensAndBeforeLateFrame) {
  Journal& journal = rig.AddComponent<Journal>();
  Use([](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.ikPass = true;
    base.states.push_back({.name = "S", .clip = AnimationClip::Make("s", [](AnimationClip& c) {
                                          c.loop = true;
                                          c.AddCurve(CurveTarget::Of(Property::PositionX), {Key(0.0f, 1.0f)});
                                          c.AddEvent(0.0f, "Mark");
                                          // The loop is exactly one step long, so its event at
                                          // time 0 comes round again in each frame.
                                          c.length = kDt;
                                        })});
  });
  float seen_by_tween = -1.0f;
  tween::Float(
      rig.transform(), [&] { return 0.0f; },
      [&](float) {
        journal.entries.push_back("tween");
        // Read before the tween writes its own 5, so it still holds what the animator left in the
        // frame before.
        seen_by_tween = X();
        rig.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
      },
      1.0f, 10.0f);
  Steps(3);
  const std::vector<std::string> frame{"OnFrame", "tween", "OnAnimatorIK 0", "event", "OnLateFrame"};
  // Five entries for each of three frames. The last five are then compared, to check the order
  // within a single frame.
  ASSERT_EQ(journal.entries.size(), 15u);
  EXPECT_EQ(std::vector<std::string>(journal.entries.end() - 5, journal.entries.end()), frame);
  EXPECT_FLOAT_EQ(seen_by_tween, 1.0f);  // the animator wrote after the tween in the frame before
  // The tween wrote 5 earlier in this same frame, so finding 1 shows that the animator had the
  // last word.
  EXPECT_FLOAT_EQ(X(), 1.0f);
}

}  // namespace
}  // namespace platform::animation_test
