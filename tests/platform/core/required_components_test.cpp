// Required components: adding a component adds what its object must also carry, with defaults,
// before any of their creation runs; a cycle of requirements adds each class once.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace platform {
namespace {

std::vector<std::string>* g_log = nullptr;

// Records its creation run and whether its partners were on the object by then.
template <class Self>
class Logged : public Behaviour {
 public:
  int value = 7;  // a default the requirement must keep
  void OnCreated() override {
    if (g_log != nullptr) g_log->push_back(Self::kName + std::string(" ") + std::to_string(gameObject().components().size()));
  }
};

class Engine : public Logged<Engine> {
 public:
  static constexpr const char* kName = "engine";
};
class Wheels : public Logged<Wheels> {
 public:
  static constexpr const char* kName = "wheels";
};
class FancyWheels : public Wheels {};
class Hub;
class Spoke : public Logged<Spoke> {
 public:
  static constexpr const char* kName = "spoke";
  static std::span<const ComponentRequirement> RequiredComponents();
};
// Requires the spoke, which requires it back.
class Hub : public Logged<Hub> {
 public:
  static constexpr const char* kName = "hub";
  static std::span<const ComponentRequirement> RequiredComponents() {
    static constexpr ComponentRequirement kRequired[] = {Require<Engine>(), Require<Spoke>(), Require<Wheels>()};
    return kRequired;
  }
};
std::span<const ComponentRequirement> Spoke::RequiredComponents() {
  static constexpr ComponentRequirement kRequired[] = {Require<Hub>()};
  return kRequired;
}

struct RequiredComponentsTest : ::testing::Test {
  World world;
  SceneObject& car = world.CreateObject("car");
  std::vector<std::string> log;
  RequiredComponentsTest() { g_log = &log; }
  ~RequiredComponentsTest() override { g_log = nullptr; }
  template <class T>
  int Count() {
    return static_cast<int>(car.GetComponents<T>().size());
  }
};

TEST_F(RequiredComponentsTest, MissingOnesAreAddedWithDefaultsAndAllAreCreatedAfterTheWholeSetIsOn) {
  Hub& hub = car.AddComponent<Hub>();
  EXPECT_EQ(Count<Engine>(), 1);
  EXPECT_EQ(Count<Spoke>(), 1);
  EXPECT_EQ(Count<Wheels>(), 1);
  EXPECT_EQ(Count<Hub>(), 1);  // the spoke's requirement came back round to the hub
  EXPECT_EQ(car.GetComponent<Wheels>()->value, 7);
  // Transform + hub + its three: each creation run already sees all five, in attach order.
  EXPECT_EQ(log, (std::vector<std::string>{"hub 5", "engine 5", "spoke 5", "wheels 5"}));
  EXPECT_FALSE(hub.HasStarted());
}

TEST_F(RequiredComponentsTest, ARequirementAlreadyMetByTheClassOrOneDerivedFromItAddsNothing) {
  car.AddComponent<Engine>();
  FancyWheels& fancy = car.AddComponent<FancyWheels>();
  log.clear();
  car.AddComponent<Hub>();
  EXPECT_EQ(Count<Engine>(), 1);
  EXPECT_EQ(Count<Wheels>(), 1);
  EXPECT_EQ(car.GetComponent<Wheels>(), &fancy);
  EXPECT_EQ(log, (std::vector<std::string>{"hub 5", "spoke 5"}));
}

TEST_F(RequiredComponentsTest, StartingFromTheOtherEndOfTheCycleAddsEachClassOnce) {
  car.AddComponent<Spoke>();
  EXPECT_EQ(Count<Spoke>(), 1);
  EXPECT_EQ(Count<Hub>(), 1);
  EXPECT_EQ(Count<Engine>(), 1);
  EXPECT_EQ(Count<Wheels>(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"spoke 5", "hub 5", "engine 5", "wheels 5"}));
}

TEST_F(RequiredComponentsTest, InsideABuildersScopeTheCreationRunsWaitForTheOuterScope) {
  {
    World::ConstructionScope scope(world);
    car.AddComponent<Hub>().value = 3;
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(car.GetComponent<Hub>()->value, 3);
}

}  // namespace
}  // namespace platform
