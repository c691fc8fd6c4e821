// Stepping and ray casts through the platform's physics against raw Bullet doing the same work
// on the same bodies in the same run: 500 dynamic spheres dropped onto a floor that carries 100
// trigger volumes. Each cycle rebuilds the scene (untimed) and runs 250 steps, so the average
// covers falling, contact-heavy landing and resting.
//
// The raw side does what the platform does inside Bullet and after each step: trigger pairs are
// kept out of the narrowphase by the same near callback; after the step it walks the contact
// manifolds for touching pairs, tests each broadphase pair with a trigger side on the shapes
// (sphere against box, exactly), and sorts the pairs and compares them with the last step's to
// find the ones that began and ended. It does not do the platform's own share: pushing
// transforms in and writing poses back to scene objects, its collider and body records, the
// collision details (contact points, impulses) handed to behaviours, and the frame around the
// step. So the ratio is the platform's own cost. The ray casts compare the closest-hit query
// with Bullet's; the platform's also filters by layer and fills its hit record.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "alloc_counter.hpp"
#include "bullet_world.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace {

using platform::Vec3;

constexpr float kDt = 0.02f;
constexpr int kCycle = 250;
constexpr int kRays = 1024;

struct Layout {
  std::vector<Vec3> spheres;
  std::vector<Vec3> triggers;
  Layout() {
    for (int i = 0; i < 25; ++i)
      for (int j = 0; j < 20; ++j)
        spheres.push_back({-18.0f + 1.5f * static_cast<float>(i), 1.0f + 1.2f * static_cast<float>((i + j) % 3),
                           -14.25f + 1.5f * static_cast<float>(j)});
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j)
        triggers.push_back({-16.2f + 3.6f * static_cast<float>(i), 0.5f, -16.2f + 3.6f * static_cast<float>(j)});
  }
};
const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

struct Ray {
  Vec3 from, to;
};
std::vector<Ray> MakeRays() {
  std::vector<Ray> rays;
  unsigned s = 12345;
  auto next = [&] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kRays; ++i) {
    if (i % 2 == 0) {  // down onto the field
      const Vec3 p{-20.0f + 40.0f * next(), 10.0f, -16.0f + 32.0f * next()};
      rays.push_back({p, p + Vec3(0, -20, 0)});
    } else {  // across it at ball height
      const Vec3 p{-25.0f, 0.5f, -16.0f + 32.0f * next()};
      rays.push_back({p, p + Vec3(50, 0, 10.0f * (next() - 0.5f))});
    }
  }
  return rays;
}

struct PlatformScene {
  platform::World world;
  PlatformScene() {
    using namespace platform;
    SceneObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({60, 1, 60});
    for (Vec3 p : TheLayout().triggers) {
      SceneObject& o = world.CreateObject("trigger");
      o.transform().SetPosition(p);
      auto& c = o.AddComponent<BoxCollider>();
      c.SetSize({1.5f, 1, 1.5f});
      c.SetIsTrigger(true);
    }
    for (Vec3 p : TheLayout().spheres) {
      SceneObject& o = world.CreateObject("ball");
      o.transform().SetPosition(p);
      o.AddComponent<Rigidbody>();
      o.AddComponent<SphereCollider>();
    }
    world.Service<PhysicsWorld>().SyncStructure();
  }
};

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// As the platform does: trigger pairs never reach the narrowphase.
void SkipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (IsTrigger(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) ||
      IsTrigger(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The sphere's centre against the box's nearest point, as the platform tests a sphere.
bool SphereTouchesBox(const btCollisionObject& sphere, const btCollisionObject& box) {
  const btVector3 centre = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
  const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
  btVector3 closest = centre;
  closest.setMax(-half);
  closest.setMin(half);
  const float radius = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
  return (centre - closest).length2() < radius * radius;
}

// The same objects as the platform makes them: own shapes, static colliders and triggers as
// sleeping collision objects, friction 0.6, sleep thresholds 0.1.
struct RawScene : bench::BulletWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // The pairs touching after the last step and the ones found now, and how many began or ended.
  std::vector<std::pair<const void*, const void*>> active, current;
  long long began = 0, ended = 0;

  void AddStatic(btVector3 p, btVector3 half, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o->setFriction(0.6f);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get());
    statics.push_back(std::move(o));
  }

  RawScene() {
    dispatcher.setNearCallback(&SkipTriggers);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    AddStatic(btVector3(0, -0.5f, 0), btVector3(30, 0.5f, 30), false);
    for (Vec3 p : TheLayout().triggers) AddStatic(btVector3(p.x, p.y, p.z), btVector3(0.75f, 0.5f, 0.75f), true);
    for (Vec3 p : TheLayout().spheres) {
      shapes.push_back(std::make_unique<btSphereShape>(0.5f));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shapes.back().get(), inertia);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      ci.m_friction = 0.6f;
      ci.m_linearSleepingThreshold = 0.1f;
      ci.m_angularSleepingThreshold = 0.1f;
      ci.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt);  // angularDrag 0.05
      bodies.push_back(std::make_unique<btRigidBody>(ci));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  static std::pair<const void*, const void*> Key(const void* a, const void* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  }

  void Step() {
    world.stepSimulation(kDt, 0);
    current.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() > 0) current.push_back(Key(m->getBody0(), m->getBody1()));
    }
    btOverlappingPairCache* cache = world.getPairCache();
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (IsTrigger(a) == IsTrigger(b)) continue;  // the floor never meets a trigger: both are static
      const btCollisionObject& trigger = IsTrigger(a) ? *a : *b;
      const btCollisionObject& sphere = IsTrigger(a) ? *b : *a;
      if (SphereTouchesBox(sphere, trigger)) current.push_back(Key(a, b));
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    std::size_t i = 0, j = 0;
    while (i < current.size() || j < active.size()) {
      if (j == active.size() || (i < current.size() && current[i] < active[j])) {
        ++began;
        ++i;
      } else if (i == current.size() || active[j] < current[i]) {
        ++ended;
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    active.swap(current);
  }
};

// By this step of a cycle every sphere has landed and contacts no longer change.
constexpr int kSteadyFrom = 150;

template <class SceneT, class StepF>
void RunCycles(benchmark::State& state, StepF step) {
  auto scene = std::make_unique<SceneT>();
  int n = 0;
  long long allocations = 0, steady_allocations = 0, steady_steps = 0;
  for (auto _ : state) {
    const long long before = bench::g_allocations.load(std::memory_order_relaxed);
    step(*scene);
    const long long made = bench::g_allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    if (n >= kSteadyFrom) {
      steady_allocations += made;
      ++steady_steps;
    }
    if (++n == kCycle) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<SceneT>();
      n = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["steady allocs/step"] = benchmark::Counter(
      steady_steps > 0 ? static_cast<double>(steady_allocations) / static_cast<double>(steady_steps) : 0.0);
}

void BM_StepPlatform(benchmark::State& state) {
  RunCycles<PlatformScene>(state, [](PlatformScene& s) { s.world.Step(kDt); });
}
void BM_StepRawBullet(benchmark::State& state) {
  RunCycles<RawScene>(state, [](RawScene& s) { s.Step(); });
}

void BM_RaycastPlatform(benchmark::State& state) {
  PlatformScene scene;
  for (int i = 0; i < 150; ++i) scene.world.Step(kDt);
  const auto rays = MakeRays();
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    platform::RaycastHit hit;
    hits += platform::Physics::Raycast(scene.world, r.from, r.to - r.from, hit, glm::length(r.to - r.from),
                                       platform::LayerMask::Everything());
    benchmark::DoNotOptimize(hit.distance);
  }
  state.counters["hit rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_RaycastRawBullet(benchmark::State& state) {
  RawScene scene;
  for (int i = 0; i < 150; ++i) scene.world.stepSimulation(kDt, 0);
  const auto rays = MakeRays();
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    const btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    scene.world.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_StepPlatform)->Unit(benchmark::kMicrosecond)->Iterations(kCycle * 8);
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(kCycle * 8);
BENCHMARK(BM_RaycastPlatform);
BENCHMARK(BM_RaycastRawBullet);

}  // namespace

BENCHMARK_MAIN();
