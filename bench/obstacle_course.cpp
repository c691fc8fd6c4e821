// The obstacle kit's course per physics step against raw Bullet moving the same bodies to the
// same kinematic targets in the same run: 20 shuttling platforms, 10 cannons firing, 10 trap
// doors cycling (each told every frame that a character stands on it), on one floor. A frame is
// one physics step. Each cycle rebuilds the scene (untimed) and runs 15 s, so projectiles are
// fired, roll into the platforms and are destroyed after their 10 s.
//
// The raw side replays what the kit asked of the physics in an untimed recording of one cycle:
// each step's platform positions and door rotations as kinematic targets, each shot as a new
// sphere body with the cannon's pairs ignored, removed 10 s later. It does none of the kit's
// work (routines, waits, floor triggers) nor the platform's frame around the step, so the ratio
// is what the kit and the platform cost over the library.
//
// Allocations are counted per step after a 2 s warm-up: a shot makes its projectile (its frame
// and the next step), an expiry destroys one, a door's new cycle makes its routine; every other
// step should make none but the physics' pair lists growing to a new high of contacts.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "bullet_world.hpp"
#include "obstacles/obstacles.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace {

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

constexpr float kDt = 0.02f;
constexpr int kCycle = 750;  // 15 s
constexpr int kPlatforms = 20, kCannons = 10, kDoors = 10;
constexpr int kLifeSteps = 500;  // a projectile's 10 s
constexpr int kWarmUp = 100;     // steps left out of the allocation counts

Vec3 PlatformAt(int i) { return {-40.0f + 4.0f * static_cast<float>(i), 0.5f, 0.0f}; }
Vec3 DoorAt(int i) { return {-20.0f + 4.0f * static_cast<float>(i), 0.5f, 20.0f}; }
Vec3 CannonAt(int i) { return {-20.0f + 4.0f * static_cast<float>(i), 0.5f, -20.0f}; }

// Tells its door every frame that a character stands on it, noting when that starts a cycle.
struct Rider final : platform::Behaviour {
  platform::Ref<Tinplate::TrapDoor> door;
  platform::Ref<Tinplate::Character> character;
  bool started = false;
  void OnFrame() override {
    const bool was = door->cycleRunning();
    door->OnCharacterTrigger(*character);
    started = !was && door->cycleRunning();
  }
};

struct KitScene {
  platform::World world;
  std::vector<platform::Ref<SceneObject>> platforms, doors;
  std::vector<platform::Ref<Rider>> riders;
  std::shared_ptr<platform::Template> ball;

  KitScene() {
    using namespace platform;
    world.random().Seed(1);
    World::ConstructionScope scope(world);
    SceneObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    SceneObject& nobody = world.CreateObject("character");
    auto& character = nobody.AddComponent<Tinplate::Character>();
    nobody.SetActive(false);
    for (int i = 0; i < kPlatforms; ++i) {
      SceneObject& a = world.CreateObject("A");
      a.transform().SetPosition(PlatformAt(i));
      SceneObject& b = world.CreateObject("B");
      b.transform().SetPosition(PlatformAt(i) + Vec3(0, 0, 10));
      SceneObject& deck = world.CreateObject("platform");
      deck.transform().SetPosition(PlatformAt(i) + Vec3(0, 0, 0.5f * static_cast<float>(i % 5)));
      deck.AddComponent<BoxCollider>().SetSize({3, 0.4f, 3});
      deck.AddComponent<Rigidbody>().SetIsKinematic(true);
      auto& mover = deck.AddComponent<Tinplate::MovablePlatform>();
      mover.speed = 2.0f;
      mover.pointA = a.transform();
      mover.pointB = b.transform();
      platforms.emplace_back(deck);
    }
    for (int i = 0; i < kDoors; ++i) {
      SceneObject& hinge = world.CreateObject("door");
      hinge.transform().SetPosition(DoorAt(i));
      hinge.AddComponent<BoxCollider>().SetSize({3, 0.2f, 3});
      hinge.AddComponent<Rigidbody>().SetIsKinematic(true);
      auto& door = hinge.AddComponent<Tinplate::TrapDoor>();
      door.rotationRoot = hinge.transform();
      door.openDuration = 0.5f;
      auto& rider = world.CreateObject("rider").AddComponent<Rider>();
      rider.door = door;
      rider.character = character;
      doors.emplace_back(hinge);
      riders.emplace_back(rider);
    }
    ball = std::make_shared<Template>("ball", [](SceneObject& root) {
      root.AddComponent<SphereCollider>();
      root.AddComponent<Rigidbody>();
    });
    for (int i = 0; i < kCannons; ++i) {
      SceneObject& gun = world.CreateObject("cannon");
      gun.transform().SetPosition(CannonAt(i));
      gun.AddComponent<BoxCollider>();
      SceneObject& muzzle = world.CreateObject("muzzle", &gun.transform());
      muzzle.transform().SetLocalPosition({0, 0.5f, 1.2f});
      auto& cannon = gun.AddComponent<Tinplate::Cannon>();
      cannon.shootingPosition = muzzle.transform();
      cannon.projectilePrefab = ball;
      cannon.projectileScale = 1.0f;
    }
  }
};

// What one cycle of the kit asked of the physics, step by step.
struct Shot {
  int cannon;
  Vec3 position, velocity;
};
struct Recording {
  std::vector<Vec3> platform_targets;    // kPlatforms per step
  std::vector<Quat> door_targets;        // kDoors per step
  std::vector<std::vector<Shot>> shots;  // fired in the frame of each step, simulated from the next
  std::vector<int> door_starts;          // doors whose cycle started in that step's frame
};

const Recording& TheRecording() {
  static const Recording rec = [] {
    Recording r;
    KitScene scene;
    std::vector<platform::Ref<SceneObject>> seen;
    for (int step = 0; step < kCycle; ++step) {
      scene.world.Step(kDt);
      for (auto& p : scene.platforms) r.platform_targets.push_back(p->transform().position());
      for (auto& d : scene.doors) r.door_targets.push_back(d->transform().rotation());
      std::vector<Shot> fired;
      for (Tinplate::Stunner* s : scene.world.FindObjectsOfType<Tinplate::Stunner>()) {
        bool old = false;
        for (auto& k : seen) old = old || k.get() == &s->gameObject();
        if (old) continue;
        seen.emplace_back(s->gameObject());
        const Vec3 at = s->transform().position();
        fired.push_back(
            {static_cast<int>((at.x + 20.0f) / 4.0f + 0.5f), at, s->GetComponent<platform::Rigidbody>()->velocity()});
      }
      r.shots.push_back(std::move(fired));
      int started = 0;
      for (auto& rider : scene.riders) started += rider->started ? 1 : 0;
      r.door_starts.push_back(started);
    }
    return r;
  }();
  return rec;
}

btTransform Bt(Vec3 p, Quat q = platform::math::kIdentity) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The same bodies in plain Bullet: kinematic boxes driven through their motion states (Bullet
// derives their velocities, so resting bodies are carried), static cannons and floor, and
// dynamic spheres appearing and going as the recording says.
struct RawScene : bench::BulletWorld {
  btBoxShape floor_shape{btVector3(100, 0.5f, 100)};
  btBoxShape deck_shape{btVector3(1.5f, 0.2f, 1.5f)};
  btBoxShape door_shape{btVector3(1.5f, 0.1f, 1.5f)};
  btBoxShape cannon_shape{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball_shape{0.5f};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> kinematics;  // platforms, then doors
  struct Live {
    std::unique_ptr<btRigidBody> body;
    int born;
  };
  std::vector<Live> balls;  // in firing order
  std::size_t first_live = 0;
  int step = 0;

  void AddStatic(btCollisionShape& shape, Vec3 p) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setFriction(0.6f);
    o->setWorldTransform(Bt(p));
    world.addCollisionObject(o.get());
    statics.push_back(std::move(o));
  }
  void AddKinematic(btCollisionShape& shape, Vec3 p) {
    motions.push_back(std::make_unique<btDefaultMotionState>(Bt(p)));
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, motions.back().get(), &shape);
    ci.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(ci);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    kinematics.push_back(std::move(body));
  }

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    AddStatic(floor_shape, {0, -0.5f, 0});
    for (int i = 0; i < kCannons; ++i) AddStatic(cannon_shape, CannonAt(i));
    const Recording& r = TheRecording();
    for (int i = 0; i < kPlatforms; ++i) AddKinematic(deck_shape, r.platform_targets[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kDoors; ++i) AddKinematic(door_shape, DoorAt(i));
    balls.reserve(1024);
  }
  ~RawScene() {
    for (std::size_t i = first_live; i < balls.size(); ++i) world.removeRigidBody(balls[i].body.get());
    for (auto& b : kinematics) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  void Step() {
    const Recording& r = TheRecording();
    const auto s = static_cast<std::size_t>(step);
    for (int i = 0; i < kPlatforms; ++i)
      motions[static_cast<std::size_t>(i)]->setWorldTransform(
          Bt(r.platform_targets[s * kPlatforms + static_cast<std::size_t>(i)]));
    for (int i = 0; i < kDoors; ++i)
      motions[static_cast<std::size_t>(kPlatforms + i)]->setWorldTransform(
          Bt(DoorAt(i), r.door_targets[s * kDoors + static_cast<std::size_t>(i)]));
    if (step > 0) {
      for (const Shot& shot : r.shots[s - 1]) {
        btVector3 inertia;
        ball_shape.calculateLocalInertia(10000.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(10000.0f, nullptr, &ball_shape, inertia);
        ci.m_startWorldTransform = Bt(shot.position);
        ci.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(ci);
        body->setLinearVelocity(btVector3(shot.velocity.x, shot.velocity.y, shot.velocity.z));
        body->setIgnoreCollisionCheck(statics[static_cast<std::size_t>(1 + shot.cannon)].get(), true);
        world.addRigidBody(body.get());
        balls.push_back({std::move(body), step});
      }
    }
    while (first_live < balls.size() && step - balls[first_live].born >= kLifeSteps) {
      world.removeRigidBody(balls[first_live].body.get());
      balls[first_live].body.reset();
      ++first_live;
    }
    world.stepSimulation(kDt, 0);
    ++step;
  }
};

// How many shots were fired in the frame of step `n` (0 outside the cycle).
std::size_t ShotsAt(const Recording& rec, int n) {
  return n >= 0 && n < kCycle ? rec.shots[static_cast<std::size_t>(n)].size() : 0;
}

template <class SceneT, class F>
void RunCycles(benchmark::State& state, F&& step) {
  const Recording& rec = TheRecording();
  auto scene = std::make_unique<SceneT>();
  int n = 0;
  struct Tally {
    long long allocs = 0, count = 0;
  } quiet, shot, door, gone;
  for (auto _ : state) {
    const long long before = bench::g_allocations.load(std::memory_order_relaxed);
    step(*scene);
    const long long made = bench::g_allocations.load(std::memory_order_relaxed) - before;
    // A shot makes its projectile in its frame and its body at the next step; one is destroyed
    // at the end of the frame its 10 s run out in.
    const std::size_t fired = ShotsAt(rec, n), built = ShotsAt(rec, n - 1);
    const std::size_t expired =
        ShotsAt(rec, n - kLifeSteps + 1) + ShotsAt(rec, n - kLifeSteps) + ShotsAt(rec, n - kLifeSteps - 1);
    if (n < kWarmUp) {
      // The first frame builds the physics of the whole scene; lists grow to their size.
    } else if (fired + built > 0) {
      shot.allocs += made;
      shot.count += static_cast<long long>(fired);
    } else if (expired > 0) {
      gone.allocs += made;
      gone.count += 1;
    } else if (const int starts = rec.door_starts[static_cast<std::size_t>(n)]; starts > 0) {
      door.allocs += made;
      door.count += starts;
    } else {
      quiet.allocs += made;
      quiet.count += 1;
    }
    if (++n == kCycle) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<SceneT>();
      n = 0;
      state.ResumeTiming();
    }
  }
  auto per = [](const Tally& t) {
    return benchmark::Counter(t.count > 0 ? static_cast<double>(t.allocs) / static_cast<double>(t.count) : 0.0);
  };
  state.counters["allocs/quiet step"] = per(quiet);
  state.counters["allocs/shot"] = per(shot);
  state.counters["allocs/door cycle"] = per(door);
  state.counters["allocs/expiry step"] = per(gone);
}

void BM_CoursePlatform(benchmark::State& state) {
  RunCycles<KitScene>(state, [](KitScene& s) { s.world.Step(kDt); });
}
void BM_CourseRawBullet(benchmark::State& state) {
  RunCycles<RawScene>(state, [](RawScene& s) { s.Step(); });
}

BENCHMARK(BM_CoursePlatform)->Unit(benchmark::kMicrosecond)->Iterations(kCycle * 4);
BENCHMARK(BM_CourseRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(kCycle * 4);

}  // namespace

BENCHMARK_MAIN();
