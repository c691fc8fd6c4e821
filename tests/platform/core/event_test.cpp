/*
 * Checks two ways of calling a list of handlers. Event holds typed callables, removed by the id
 * that Add returned or, for member functions, by object and method. WiredEvent holds calls by
 * name, which reach a Listener's own methods through the table it returns from Methods. In both, a
 * destroyed target is passed over without having unsubscribed, and a failing entry is logged while
 * the later ones still run.
 */
#include <gtest/gtest.h>

#include "platform/core/event.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wired_event.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

class Listener : public Behaviour {
 public:
  std::vector<int>* seen = nullptr;
  int id = 0;
  // Packs listener and value into one number: listener 2 hearing 5 records 205.
  void Hear(int v) { seen->push_back(id * 100 + v); }
  void Ping() { ++pings; }
  void SetCount(int v) { count = v; }
  void SetLevel(float v) { level = v; }
  int pings = 0;
  int count = 0;
  float level = 0;

  const MethodTable* Methods() const override {
    // Static, so the table is built once at the first call and the returned pointer stays valid.
    static const MethodTable table{{"Ping", Bind(&Listener::Ping)},
                                   {"SetCount", Bind(&Listener::SetCount)},
                                   {"SetLevel", Bind(&Listener::SetLevel)}};
    return &table;
  }
};

TEST(EventTest, HandlersRunInSubscriptionOrderAndCanBeRemoved) {
  Event<int> ev;
  std::vector<int> seen;
  EXPECT_TRUE(ev.empty());
  const auto a = ev.Add([&](int v) { seen.push_back(v); });
  ev.Add([&](int v) { seen.push_back(v * 10); });
  ev.Invoke(1);
  ev.Remove(a);
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  ev.Clear();
  EXPECT_TRUE(ev.empty());
}

TEST(EventTest, MemberSubscriptionsRemoveLikeADelegateAndDieWithTheirOwner) {
  World world;
  std::vector<int> seen;
  Listener& a = world.CreateObject("a").AddComponent<Listener>();
  Listener& b = world.CreateObject("b").AddComponent<Listener>();
  a.seen = b.seen = &seen;
  a.id = 1;
  b.id = 2;
  Event<int> ev;
  ev.Add(a, &Listener::Hear);
  ev.Add(b, &Listener::Hear);
  ev.Add(a, &Listener::Hear);
  ev.Remove(a, &Listener::Hear);  // the most recent of a's two
  ev.Invoke(5);
  // The order tells which of a's two entries went: had the older one been removed, b would come
  // first and give 205, 105.
  EXPECT_EQ(seen, (std::vector<int>{105, 205}));

  world.DestroyImmediate(b.gameObject());  // b never unsubscribes
  seen.clear();
  ev.Invoke(6);
  EXPECT_EQ(seen, (std::vector<int>{106}));
  world.DestroyImmediate(a.gameObject());
  EXPECT_TRUE(ev.empty());
}

TEST(EventTest, HandlersMayChangeTheListAndAFailureStopsOnlyItself) {
  LogCapture log;
  Event<> ev;
  int calls = 0;
  Event<>::Id self = 0;
  // The handler captures self by reference and reads it only when invoked, by which time Add has
  // returned the id.
  self = ev.Add([&] {
    ++calls;
    ev.Remove(self);
    ev.Add([&] { calls += 100; });  // joins from the next round
  });
  ev.Add([] { throw std::runtime_error("handler broke"); });
  ev.Add([&] { calls += 10; });
  ev.Invoke();
  // First round: 1 from the handler that removes itself, then 10 from the last one. The second
  // round adds 10 and the newly joined 100, giving 121.
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(log.Count(LogLevel::Error, "handler broke"), 1);
  ev.Invoke();
  EXPECT_EQ(calls, 121);
}

TEST(WiredEventTest, CallsRunInOrderSkippingDestroyedTargets) {
  World world;
  LogCapture log;
  Listener& a = world.CreateObject("a").AddComponent<Listener>();
  Listener& b = world.CreateObject("b").AddComponent<Listener>();
  SceneObject& panel = world.CreateObject("panel");
  WiredEvent ev;
  ev.AddCall(a, "Ping");
  ev.AddCall(b, "SetCount", 3);
  ev.AddCall(panel, "SetActive", false);
  ev.AddCall(b, "enabled", false);
  ev.AddCall(a, "NoSuchOperation");
  // A dynamic call receives the argument of Invoke, here 0.25; the calls above keep the argument
  // they were added with.
  ev.AddDynamicCall(a, "SetLevel");
  ev.Invoke(0.25f);
  EXPECT_EQ(a.pings, 1);
  EXPECT_EQ(b.count, 3);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(b.enabled());
  EXPECT_FLOAT_EQ(a.level, 0.25f);
  EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchOperation"), 1);

  world.DestroyImmediate(a.gameObject());
  ev.Invoke();
  EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchOperation"), 1);  // the dead target is skipped
}

}  // namespace
}  // namespace platform
