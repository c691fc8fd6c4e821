// The physics world's pairs and events: which colliders may meet, the contact and trigger pairs
// found after each step, and their enter, stay and exit events delivered to the behaviours.
#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {
// Calls f(rec, frame) for each collider an object of ours stands for.
template <class F>
void ForEachPiece(const ObjInfo& info, F&& f) {
  if (info.single != nullptr) {
    f(*info.single, info.single->Frame());
  } else if (info.body != nullptr) {
    for (ColliderRec* s : info.body->solids) f(*s, s->Frame());
  }
}
}  // namespace

bool Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjInfo* a = InfoOf(p0);
  const ObjInfo* b = InfoOf(p1);
  if (a == nullptr || b == nullptr) return true;
  return impl->Allowed(*a, *b);
}

// ---- Pairs and events --------------------------------------------------------------------------

void PhysicsWorld::Impl::FindPairs() {
  current.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    const ColliderRec* r0 = ColliderOf(m->getBody0(), first.m_index0);
    const ColliderRec* r1 = ColliderOf(m->getBody1(), first.m_index1);
    if (r0 == nullptr || r1 == nullptr || r0 == r1 || r0->trigger || r1->trigger) continue;
    const bool dyn0 = r0->body != nullptr && !r0->body->kinematic;
    const bool dyn1 = r1->body != nullptr && !r1->body->kinematic;
    if (!dyn0 && !dyn1) continue;
    const bool a_first = r0->serial < r1->serial;
    current.push_back({PairKey(r0->serial, r1->serial), a_first ? r0->collider : r1->collider,
                       a_first ? r1->collider : r0->collider, false, m, a_first, i});
  }
  FindTriggerPairs(count);
  // Resting scenes find the same pairs in the same manifold order step after step: nothing to do.
  if (current.size() == last_scan.size() &&
      std::equal(current.begin(), current.end(), last_scan.begin(),
                 [](const Pair& x, std::uint64_t key) { return x.key == key; }))
    return;
  last_scan.clear();
  for (const Pair& p : current) last_scan.push_back(p.key);
  // Manifold order breaks ties, so the first manifold of a pair wins deterministically.
  std::sort(current.begin(), current.end(), [&](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                current.end());

  auto make = [&](const Pair& p, bool enter) {
    PendingEvent e;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    if (p.trigger) {
      e.kind = enter ? EventKind::TriggerEnter : EventKind::TriggerExit;
    } else {
      e.kind = enter ? EventKind::CollisionEnter : EventKind::CollisionExit;
      FillCollision(e.for_a, *p.b, enter ? p.manifold : nullptr, p.a_is_body0, p, true);
      FillCollision(e.for_b, *p.a, enter ? p.manifold : nullptr, !p.a_is_body0, p, false);
    }
    events.push_back(std::move(e));
  };
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < active.size()) {
    if (j == active.size() || (i < current.size() && current[i].key < active[j].key)) {
      make(current[i++], true);
    } else if (i == current.size() || active[j].key < current[i].key) {
      make(active[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  active.swap(current);
  for (Pair& p : active) p.manifold = nullptr;  // manifolds do not outlive the step
}

void PhysicsWorld::Impl::FindTriggerPairs(int order_base) {
  // Every broadphase pair with a trigger side, tested on the shapes as they stand after the
  // step: the broadphase bounds cover each body's motion through the step, so nothing is missed.
  btOverlappingPairCache* cache = dynamics.getPairCache();
  const int count = cache->getNumOverlappingPairs();
  const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int i = 0; i < count; ++i) {
    const ObjInfo* i0 = InfoOf(pairs[i].m_pProxy0);
    const ObjInfo* i1 = InfoOf(pairs[i].m_pProxy1);
    if (!IsTrigger(i0) && !IsTrigger(i1)) continue;
    if (i0 == nullptr || i1 == nullptr) continue;
    ForEachPiece(*i0, [&](const ColliderRec& r0, const btTransform& f0) {
      ForEachPiece(*i1, [&](const ColliderRec& r1, const btTransform& f1) {
        if (&r0 == &r1) return;
        const std::uint64_t key = PairKey(r0.serial, r1.serial);
        if (!ignored.empty() && ignored.count(key) != 0) return;
        if (!ShapesOverlap(r0, f0, r1, f1)) return;
        const bool a_first = r0.serial < r1.serial;
        current.push_back({key, a_first ? r0.collider : r1.collider, a_first ? r1.collider : r0.collider, true,
                           nullptr, a_first, order_base + i});
      });
    });
  }
}

void PhysicsWorld::Impl::FillCollision(Collision& out, Collider& other, const btPersistentManifold* m,
                                       bool receiver_is_body0, const Pair& p, bool receiver_is_a) {
  ColliderRec* orec = other.rec_;
  out.collider = &other;
  out.rigidbody = orec != nullptr && orec->body != nullptr ? orec->body->rb : nullptr;
  out.gameObject = out.rigidbody != nullptr ? &out.rigidbody->gameObject() : &other.gameObject();
  out.transform = &out.gameObject->transform();
  Collider& self = receiver_is_a ? *p.a : *p.b;
  auto velocity = [](const Collider& c) {
    const ColliderRec* r = c.rec_;
    return r != nullptr && r->body != nullptr ? r->body->pre_velocity : Vec3(0.0f);
  };
  out.relativeVelocity = velocity(other) - velocity(self);
  if (m == nullptr) return;
  const int n = std::min(m->getNumContacts(), static_cast<int>(Collision::kMaxContacts));
  for (int k = 0; k < n; ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
    if (!receiver_is_body0) normal = -normal;
    ContactPoint cp;
    cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    cp.normal = normal;
    cp.separation = static_cast<float>(pt.getDistance());
    out.AddContact(cp);
    out.impulse += normal * static_cast<float>(pt.getAppliedImpulse());
  }
}

void PhysicsWorld::Impl::EndContactsOf(Collider& c) {
  bool any = false;
  for (const Pair& p : active) {
    if (p.a != &c && p.b != &c) continue;
    any = true;
    // A pair whose entry nobody has been told of yet ends silently: its entry is dropped below.
    const bool unannounced = std::any_of(events.begin() + static_cast<std::ptrdiff_t>(deliver_next), events.end(),
                                         [&](const PendingEvent& e) {
                                           return e.key == p.key && (e.kind == EventKind::TriggerEnter ||
                                                                     e.kind == EventKind::CollisionEnter);
                                         });
    if (unannounced) continue;
    PendingEvent e;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    if (p.trigger) {
      e.kind = EventKind::TriggerExit;
    } else {
      e.kind = EventKind::CollisionExit;
      FillCollision(e.for_a, *p.b, nullptr, true, p, true);
      FillCollision(e.for_b, *p.a, nullptr, true, p, false);
    }
    events.push_back(std::move(e));
  }
  if (!any) return;
  std::erase_if(active, [&](const Pair& p) { return p.a == &c || p.b == &c; });
  last_scan.clear();  // the next step must compare in full
  Deliver();
}

bool PhysicsWorld::Impl::PairActive(std::uint64_t key) const {
  auto it = std::lower_bound(active.begin(), active.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  return it != active.end() && it->key == key;
}

void PhysicsWorld::Impl::Deliver() {
  if (delivering) return;  // the running loop picks up what callbacks add
  // At teardown the colliders' exits would reach objects that are themselves going away.
  if (owner.world().tearingDown()) {
    events.clear();
    return;
  }
  delivering = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    deliver_next = i + 1;
    PendingEvent e = std::move(events[i]);
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (a == nullptr || b == nullptr) continue;
    const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
    // An entry whose pair was ended since (a collider disabled by an earlier callback) is dropped.
    if (enter && (a->rec_ == nullptr || b->rec_ == nullptr || !PairActive(e.key))) continue;
    DeliverTo(*a, *b, e, true);
    if (e.a.get() == nullptr || e.b.get() == nullptr) continue;
    DeliverTo(*b, *a, e, false);
  }
  events.clear();
  deliver_next = 0;
  delivering = false;
}

void PhysicsWorld::Impl::DeliverTo(Collider& self, Collider& other, const PendingEvent& e, bool side_a) {
  receivers.clear();
  auto collect = [&](SceneObject& o) {
    for (const auto& comp : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b != nullptr && b->isActiveAndEnabled())
        receivers.emplace_back(b);
  };
  SceneObject& own = self.gameObject();
  collect(own);
  Rigidbody* rb = self.attachedRigidbody();
  if (rb != nullptr && &rb->gameObject() != &own) collect(rb->gameObject());
  // Copy: a callback may raise events that reuse the receiver list's storage.
  std::vector<Ref<Behaviour>> targets;
  targets.swap(receivers);
  Ref<Collider> other_ref(other);
  for (const Ref<Behaviour>& ref : targets) {
    Behaviour* b = ref.get();
    if (b == nullptr || !b->isActiveAndEnabled()) continue;
    Collider* o = other_ref.get();
    if (o == nullptr) break;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        Guard(b, "OnTriggerEntered", [&] { b->OnTriggerEntered(*o); });
        break;
      case EventKind::TriggerExit:
        Guard(b, "OnTriggerExited", [&] { b->OnTriggerExited(*o); });
        break;
      case EventKind::CollisionEnter:
        Guard(b, "OnCollided", [&] { b->OnCollided(side_a ? e.for_a : e.for_b); });
        break;
      case EventKind::CollisionExit:
        Guard(b, "OnCollisionExited", [&] { b->OnCollisionExited(side_a ? e.for_a : e.for_b); });
        break;
    }
  }
  targets.clear();
  receivers.swap(targets);  // keep the capacity
}

}  // namespace platform
