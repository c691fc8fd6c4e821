/*
 * Steps a world frame by frame and checks where tweens leave their targets, when they end, and
 * which callbacks and awaiting routines run. With the default step of 0.02 s, a 0.1 s tween takes
 * five frames. The tests keep two endings apart: completing, which runs OnComplete and makes
 * IsComplete true, and stopping through a plain kill, a lost target or a failing setter, which
 * does neither. A routine that awaits a tween goes on after either one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduling.hpp"
#include "platform/tween/tween.hpp"

namespace platform {
namespace {

class Gauge : public Component {
 public:
  float value = 0.0f;
};

struct TweenTest : ::testing::Test {
  World world;
  // Both references point into world, so world has to be declared before them.
  SceneObject& object = world.CreateObject("target");
  Transform& target = object.transform();

  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

TEST_F(TweenTest, EndValuesAreExactWhateverTheStepAndEase) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> start;
    std::function<void(Transform&)> set;  // the same end value, set directly
  };
  const Vec3 to{1.1f, -2.3f, 3.7f};
  const Quat turn = math::Euler(10.0f, 250.0f, -35.0f);
  const std::vector<Case> cases = {
      {"move", [&](Transform& t) { return tween::Move(t, to, 0.37f); }, [&](Transform& t) { t.SetPosition(to); }},
      {"local move", [&](Transform& t) { return tween::LocalMove(t, to, 0.37f); },
       [&](Transform& t) { t.SetLocalPosition(to); }},
      {"scale", [&](Transform& t) { return tween::Scale(t, to, 0.37f); }, [&](Transform& t) { t.SetLocalScale(to); }},
      {"rotate", [&](Transform& t) { return tween::Rotate(t, turn, 0.37f); }, [&](Transform& t) { t.SetRotation(turn); }},
      {"local rotate", [&](Transform& t) { return tween::LocalRotate(t, turn, 0.37f); },
       [&](Transform& t) { t.SetLocalRotation(turn); }},
  };
  for (const Case& c : cases) {
    for (float dt : {0.02f, 1.0f / 60.0f, 0.1f}) {
      SCOPED_TRACE(std::string(c.name) + " dt " + std::to_string(dt));
      // The parent is moved and turned, so a world-space end value has to be converted to a local
      // one. The sibling set directly goes through the same conversion, which allows an exact
      // comparison.
      SceneObject& parent = world.CreateObject("parent");
      parent.transform().SetPosition({5, 0, 0});
      parent.transform().SetRotation(math::Euler(0, 30, 0));
      Transform& t = world.CreateObject("t", &parent.transform()).transform();
      Transform& expected = world.CreateObject("expected", &parent.transform()).transform();
      c.set(expected);
      // OutBack runs past the end and comes back, so the last frame has to place the end value
      // itself.
      Tween tw = c.start(t).SetEase(Ease::OutBack);
      int frames = 0;
      // The cap of 100 frames keeps a tween that doesn't end from hanging the test.
      while (tw.IsRunning() && frames < 100) {
        world.Step(dt);
        ++frames;
      }
      EXPECT_TRUE(tw.IsComplete());
      EXPECT_EQ(t.localPosition(), expected.localPosition());
      EXPECT_EQ(t.localRotation(), expected.localRotation());
      EXPECT_EQ(t.localScale(), expected.localScale());
      // 0.37 s is 18.5, 22.2 or 3.7 steps, which makes 19, 23 or 4 frames. The 1e-4 keeps a
      // quotient that rounding put just above a whole number from adding a frame.
      EXPECT_EQ(frames, static_cast<int>(std::ceil(0.37f / dt - 1e-4f)));
      world.DestroyImmediate(parent);
    }
  }
}

TEST_F(TweenTest, FollowsItsEaseAndReadsItsStartWhenItStarts) {
  target.SetPosition({0, 0, 0});
  Tween tw = tween::Move(target, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  target.SetPosition({2, 0, 0});  // moved before the tween starts: the tween starts from here
  Run(2, 0.25f);
  EXPECT_EQ(target.position(), Vec3(2, 0, 0));  // still in its delay
  // The delay is used up, and these two frames cover 0.5 s of the 1 s move. Had the start been
  // read at creation, half way would be 5 instead of 6.
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(target.position().x, 6.0f);  // half way from 2 to 10
  Run(2, 0.25f);
  EXPECT_EQ(target.position(), Vec3(10, 0, 0));
  EXPECT_FALSE(tw.IsRunning());
}

TEST_F(TweenTest, DefaultEaseAppliesToTweensGivenNone) {
  tween::SetDefaultEase(Ease::InQuad);
  tween::Move(target, {4, 0, 0}, 1.0f);
  // OutQuad, the default otherwise, would give 4 × 0.75 = 3 here, so 1 shows that the new default
  // is in use.
  Run(1, 0.5f);
  EXPECT_FLOAT_EQ(target.position().x, 1.0f);  // 4 × 0.5²
}

TEST_F(TweenTest, MadeDuringAFrameItFirstMovesInTheNextFrame) {
  struct Starter : Behaviour {
    Tween made;
    void OnFirstFrame() override { made = tween::LocalMove(transform(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear); }
  };
  Starter& s = object.AddComponent<Starter>();
  Run(1);  // made in frame 1 at game time 0.02
  EXPECT_EQ(target.position(), Vec3(0, 0, 0));
  // Frame 5 is at game time 0.10, only 0.08 s after the tween was made. If frame 1 counted towards
  // it, the tween would already have ended here.
  Run(4);
  EXPECT_TRUE(s.made.IsRunning());
  Run(1);  // frame 6, game time 0.12: 0.1 s after it was made
  EXPECT_FALSE(s.made.IsRunning());
  EXPECT_EQ(target.localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroUnlessIgnored) {
  Transform& other = world.CreateObject("other").transform();
  Tween game = tween::LocalMove(target, {1, 0, 0}, 0.1f);
  Tween real = tween::LocalMove(other, {1, 0, 0}, 0.1f).SetIgnoreTimeScale();
  world.time().SetTimeScale(0.0f);
  // Ten frames are 0.2 s of unscaled time, twice the duration, while game time stands still.
  Run(10);
  EXPECT_TRUE(game.IsRunning());
  EXPECT_EQ(target.localPosition(), Vec3(0, 0, 0));
  EXPECT_TRUE(real.IsComplete());
  EXPECT_EQ(other.localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, FloatTweensGoThroughGetterAndSetter) {
  Gauge& gauge = object.AddComponent<Gauge>();
  gauge.value = 1.0f;
  int completed = 0;
  Tween tw = tween::Float(
                 gauge, [&] { return gauge.value; }, [&](float v) { gauge.value = v; }, 0.0f, 0.2f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completed; });
  // 0.1 s of 0.2 s, linear from 1 to 0, gives 0.5. The end value further down is compared exactly,
  // since the setter must receive precisely 0.
  Run(5);
  EXPECT_FLOAT_EQ(gauge.value, 0.5f);
  Run(5);
  EXPECT_EQ(gauge.value, 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DeadOrInactiveTargetStopsItWithoutCompletingButResolvesAwaiters) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> end;
    // When true, the object is gone after the next frames and the test must not read its position
    // through o.
    bool destroys;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](SceneObject& o) { o.world().Destroy(o); }, true},
      {"deactivated", [](SceneObject& o) { o.SetActive(false); }, false},
      {"parent deactivated", [](SceneObject& o) { o.transform().parent()->gameObject().SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& o = world.CreateObject("o", &parent.transform());
    int completed = 0;
    bool resumed = false;
    Tween tw = tween::Move(o.transform(), {9, 9, 9}, 0.2f).OnComplete([&] { ++completed; });
    // A coroutine lambda keeps its captures in the closure and not in the coroutine frame, so
    // waiter has to stay alive until the routine has finished.
    auto waiter = [&]() -> Task<> {
      co_await tw;
      resumed = true;
    };
    Forget(world, waiter());
    Run(2);
    c.end(o);
    // With the two before, this makes 0.1 s of the 0.2 s move, so the tween can't have ended by
    // running its course.
    Run(3);
    EXPECT_FALSE(tw.IsRunning());
    EXPECT_FALSE(tw.IsComplete());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(resumed);
    if (!c.destroys) {
      const float x = o.transform().position().x;
      EXPECT_GT(x, 0.0f);  // stopped where it was
      EXPECT_LT(x, 9.0f);
    }
    world.DestroyImmediate(parent);
  }
}

TEST_F(TweenTest, TweensOnOneTargetRunSideBySideUntilKilled) {
  int completed = 0;
  Tween move = tween::LocalMove(target, {1, 0, 0}, 0.1f).OnComplete([&] { ++completed; });
  Tween scale = tween::Scale(target, 3.0f, 0.1f).OnComplete([&] { ++completed; });
  // Stays in its delay for the whole test, so the kill by object further down also covers a tween
  // that hasn't moved anything yet.
  Tween second = tween::LocalMove(target, {1, 0, 0}, 0.1f).SetDelay(1.0f);
  Run(2);
  EXPECT_GT(target.localPosition().x, 0.0f);
  EXPECT_GT(target.localScale().x, 1.0f);
  scale.Kill();  // stops where it is, no callback
  const Vec3 held = target.localScale();
  move.Kill(true);  // jumps to its end and completes
  EXPECT_EQ(target.localPosition(), Vec3(1, 0, 0));
  EXPECT_TRUE(move.IsComplete());
  // Kill(true) runs the callback inside the call, without waiting for a frame. The count is 1
  // because the plain kill of scale ran none.
  EXPECT_EQ(completed, 1);
  Run(5);
  EXPECT_EQ(target.localScale(), held);
  EXPECT_TRUE(second.IsRunning());
  // The tween was started on a Transform but is matched by the scene object that the Transform
  // belongs to.
  world.Service<TweenManager>().KillTweensOf(object);
  EXPECT_FALSE(second.IsRunning());
  EXPECT_EQ(world.Service<TweenManager>().runningCount(), 0u);
}

TEST_F(TweenTest, PunchesOscillateAroundTheStartAndReturnExactlyToIt) {
  struct Case {
    float elasticity;
    bool swings_back;
  };
  for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    target.SetLocalPosition({3, 4, 5});
    target.SetLocalScale({1, 1, 1});
    // The punch of 30 is an offset from the start at y 4. With elasticity 1 the target swings to
    // both sides of 4; with 0 it stays on the side of the punch.
    Tween pos = tween::PunchPosition(target, {0, 30, 0}, 0.5f, 10, c.elasticity).SetEase(Ease::InOutElastic);
    Tween scale = tween::PunchScale(target, {0.5f, 0.5f, 0.5f}, 0.1f, 10, c.elasticity).SetEase(Ease::InOutElastic);
    float low = 4.0f, high = 4.0f;
    while (pos.IsRunning()) {
      // Steps this fine give about 120 samples over the 0.5 s punch, so the recorded extremes come
      // close to the real peaks.
      world.Step(1.0f / 240.0f);
      const Vec3 p = target.localPosition();
      // The punch has no x or z part, so both must stay equal to their start exactly, not just
      // nearly.
      EXPECT_EQ(p.x, 3.0f);
      EXPECT_EQ(p.z, 5.0f);
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    EXPECT_EQ(target.localPosition(), Vec3(3, 4, 5));
    EXPECT_EQ(target.localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(scale.IsComplete());
    EXPECT_GT(high, 4.0f + 10.0f);  // a real shake along the punch
    EXPECT_LE(high, 4.0f + 30.0f);
    if (c.swings_back) {
      EXPECT_LT(low, 4.0f - 10.0f);
    } else {
      EXPECT_GE(low, 4.0f);
    }
  }
}

TEST_F(TweenTest, SequencePlaysStepsInOrderWithCallbacks) {
  std::vector<std::string> journal;
  Transform& other = world.CreateObject("other").transform();
  Sequence seq = tween::NewSequence(world);
  // Join runs its tween beside the one appended before it, and the longer of the two decides when
  // the step ends. The move ends in frame 5 and the 0.2 s scale in frame 10, where the callback
  // runs; the interval lasts to frame 15 and the final move to frame 20.
  seq.Append(tween::LocalMove(target, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
       journal.push_back("moved@" + std::to_string(world.time().frameCount()));
     }))
      .Join(tween::Scale(other, 2.0f, 0.2f))
      .AppendCallback([&] { journal.push_back("callback@" + std::to_string(world.time().frameCount())); })
      .AppendInterval(0.1f)
      .Append(tween::LocalMove(target, {1, 2, 0}, 0.1f).SetEase(Ease::Linear));  // starts from (1, 0, 0)
  seq.OnComplete([&] { journal.push_back("done@" + std::to_string(world.time().frameCount())); });
  Run(22);
  EXPECT_EQ(journal, (std::vector<std::string>{"moved@5", "callback@10", "done@20"}));
  EXPECT_EQ(target.localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(other.localScale(), Vec3(2, 2, 2));
  EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenTest, SequenceMemberLosingItsTargetEndsOnlyItsPart) {
  SceneObject& doomed = world.CreateObject("doomed");
  int done = 0;
  Sequence seq = tween::NewSequence(world);
  seq.Append(tween::Move(doomed.transform(), {1, 0, 0}, 1.0f)).Append(tween::LocalMove(target, {0, 1, 0}, 0.1f));
  seq.OnComplete([&] { ++done; });
  Run(2);
  world.Destroy(doomed);
  // These 0.2 s are far less than what was left of the 1 s step, so the sequence has to move on
  // when the target is lost instead of waiting out the time.
  Run(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target.localPosition(), Vec3(0, 1, 0));

  // Capturing starts here, so the count covers just the late Append, which is answered with a
  // logged error and not an exception.
  LogCapture log;
  seq.Append(tween::Move(target, {}, 1.0f));
  EXPECT_EQ(log.Count(LogLevel::Error, "can't be changed once it has started"), 1);
}

TEST_F(TweenTest, AFailingSetterStopsOnlyThatTween) {
  LogCapture log;
  bool resumed = false;
  // The setter throws whenever it is called, so a single logged error over six frames shows that
  // the tween isn't tried again.
  Tween bad = tween::Float(
      object, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 0.1f);
  Tween good = tween::LocalMove(target, {1, 0, 0}, 0.1f);
  auto waiter = [&]() -> Task<> {
    // A failed tween counts as ended for WhenAll; otherwise the routine would wait for bad for
    // ever.
    co_await WhenAll(bad, good);
    resumed = true;
  };
  Forget(world, waiter());
  // Five frames finish good, and the sixth gives the routine a frame to resume in.
  Run(6);
  EXPECT_EQ(log.Count(LogLevel::Error, "setter broke"), 1);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsComplete());
  EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace platform
