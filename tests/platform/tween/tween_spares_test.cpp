// Ended tweens' cores are started again by later tweens of the same kind: each must behave as
// a fresh one, and one that anybody still holds must never be handed out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduling.hpp"
#include "platform/tween/tween.hpp"

namespace platform {
namespace {

struct TweenSpareTest : ::testing::Test {
  World world;

  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  static Task<> Await(const Tween& tween, int& resumed) {
    co_await tween;
    ++resumed;
  }
};

TEST_F(TweenSpareTest, ARecycledCoreBehavesAsAFreshOne) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> start;
    std::function<void(Tween&, SceneObject&)> after_a_frame;  // may be empty
    bool awaited;
    int first_callbacks;  // how often the first use's OnComplete runs
  };
  const std::vector<Case> cases = {
      {"delayed", [](Transform& t) { return tween::Move(t, {5, 0, 0}, 0.04f).SetDelay(0.06f); }, nullptr, false, 1},
      {"eased", [](Transform& t) { return tween::Move(t, {5, 0, 0}, 0.04f).SetEase(Ease::InQuad); }, nullptr, false, 1},
      {"ignoring time scale", [](Transform& t) { return tween::Scale(t, 3.0f, 0.04f).SetIgnoreTimeScale(); }, nullptr,
       false, 1},
      {"killed with its callback pending", [](Transform& t) { return tween::LocalMove(t, {5, 0, 0}, 1.0f); },
       [](Tween& tw, SceneObject&) { tw.Kill(); }, false, 0},
      {"killed to its end", [](Transform& t) { return tween::LocalMove(t, {5, 0, 0}, 1.0f); },
       [](Tween& tw, SceneObject&) { tw.Kill(true); }, false, 1},
      {"killed while a routine awaits it", [](Transform& t) { return tween::Move(t, {5, 0, 0}, 1.0f); },
       [](Tween& tw, SceneObject&) { tw.Kill(); }, true, 0},
      {"target destroyed", [](Transform& t) { return tween::Move(t, {5, 0, 0}, 1.0f); },
       [](Tween&, SceneObject& o) { o.world().Destroy(o); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& first_object = world.CreateObject("first");
    const Ref<SceneObject> first_alive(first_object);
    int first_callbacks = 0, first_resumed = 0;
    Tween first = c.start(first_object.transform()).OnComplete([&] { ++first_callbacks; });
    if (c.awaited) Forget(world, Await(first, first_resumed));
    const detail::TweenCore* used = first.core();
    Run(1);
    if (c.after_a_frame) c.after_a_frame(first, first_object);
    first = Tween();  // nobody holds it now but the manager
    Run(10);
    EXPECT_EQ(first_callbacks, c.first_callbacks);
    EXPECT_EQ(first_resumed, c.awaited ? 1 : 0);

    SceneObject& fresh = world.CreateObject("fresh");
    int callbacks = 0, resumed = 0;
    Tween second = tween::LocalMove(fresh.transform(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      ++callbacks;
    });
    ASSERT_EQ(second.core(), used);
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(second.IsComplete());
    EXPECT_FALSE(second.completion()->done());
    Forget(world, Await(second, resumed));
    if (first_alive) world.Service<TweenManager>().KillTweensOf(*first_alive);
    EXPECT_TRUE(second.IsRunning());  // bound to its own target only

    // No delay, no ease and game time: half the time scale gives a tenth of the way.
    world.time().SetTimeScale(0.5f);
    Run(1);
    world.time().SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(fresh.transform().localPosition().x, 0.1f);
    Run(6);  // ends in the fifth; its waiter resumes in the next
    EXPECT_TRUE(second.IsComplete());
    EXPECT_EQ(fresh.transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(first_callbacks, c.first_callbacks);  // the first use's callback and waiter stay done
    EXPECT_EQ(first_resumed, c.awaited ? 1 : 0);

    if (first_alive) world.DestroyImmediate(*first_alive);
    world.DestroyImmediate(fresh);
    Run(1);
  }
}

TEST_F(TweenSpareTest, ACoreSomebodyStillHoldsIsNotReused) {
  struct Holder {
    std::shared_ptr<detail::CompletionState> completion;
    Tween handle;
  };
  struct Case {
    const char* name;
    bool keep_handle;
    bool keep_completion;  // as WhenAll does
    bool awaited;          // a routine waits for its end
  };
  for (const Case c : {Case{"handle", true, false, false}, Case{"completion", false, true, false},
                       Case{"awaiting routine", false, false, true}}) {
    SCOPED_TRACE(c.name);
    SceneObject& object = world.CreateObject("held");
    int resumed = 0;
    Holder holder;
    Tween held = tween::Rotate(object.transform(), Vec3(0, 90, 0), 0.04f);
    const detail::TweenCore* core = held.core();
    if (c.keep_handle) holder.handle = held;
    if (c.keep_completion) holder.completion = held.completion();
    if (c.awaited) Forget(world, Await(held, resumed));
    held = Tween();
    Run(2);  // ended in this frame; an awaiting routine resumes in the next one

    std::vector<Tween> later;
    for (int i = 0; i < 3; ++i) {
      later.push_back(tween::LocalRotate(object.transform(), math::Euler(0, 10.0f * i, 0), 0.04f));
      EXPECT_NE(later.back().core(), core);
    }
    Run(3);
    EXPECT_EQ(holder.handle.IsComplete(), c.keep_handle);
    EXPECT_EQ(holder.completion && holder.completion->done(), c.keep_completion);
    EXPECT_EQ(resumed, c.awaited ? 1 : 0);
    for (const Tween& t : later) EXPECT_TRUE(t.IsComplete());
    world.DestroyImmediate(object);
  }
}

TEST_F(TweenSpareTest, AKeptSpareHoldsNoneOfItsCaptures) {
  SceneObject& object = world.CreateObject("owner");
  struct Case {
    const char* name;
    std::function<Tween(const std::shared_ptr<int>&)> start;
  };
  const std::vector<Case> cases = {
      {"move", [&](const std::shared_ptr<int>& p) { return tween::Move(object.transform(), {1, 0, 0}, 1.0f).OnComplete([p] {}); }},
      {"float", [&](const std::shared_ptr<int>& p) {
         return tween::Float(object, [p] { return static_cast<float>(*p); }, [p](float) {}, 1.0f, 1.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    Tween tw = c.start(captured);
    captured.reset();
    Run(1);
    tw.Kill();  // its callback never runs, so it is still stored
    tw = Tween();
    Run(1);
    EXPECT_TRUE(watch.expired());
  }
}

TEST_F(TweenSpareTest, ChainedTweensStartedFromCompletionsRunThrough) {
  // A pickup's pop: each completion starts the next tween of the same kind, many times over.
  SceneObject& coin = world.CreateObject("coin");
  int landed = 0;
  std::function<void(int)> pop = [&](int left) {
    tween::Move(coin.transform(), {0, 1, 0}, 0.04f).OnComplete([&, left] {
      tween::Move(coin.transform(), {0, 0, 0}, 0.04f).OnComplete([&, left] {
        ++landed;
        if (left > 1) pop(left - 1);
      });
    });
  };
  pop(20);
  Run(20 * 4 + 2);
  EXPECT_EQ(landed, 20);
  EXPECT_EQ(coin.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(world.Service<TweenManager>().runningCount(), 0u);
}

}  // namespace
}  // namespace platform
