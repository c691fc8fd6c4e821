// The physics world's shapes for the debug view, drawn through Bullet's debug-draw interface.
#include "platform/physics/physics_internal.hpp"
#include "platform/render/gizmos.hpp"

namespace platform {

using physics_detail::FromBt;
using physics_detail::ObjInfo;

namespace {

// Turns the collision objects and contact points of the Bullet world into coloured line segments
// in a DebugDrawList. DrawDebug lends the world a drawer for the length of the call, has Bullet
// break the shapes down into drawLine calls, then walks the dispatcher's manifolds itself to mark
// the contacts. ColorOf chooses an object's colour from its user pointer, its collision flags and
// whether it is awake.
const btVector3 kStaticColor(0.6f, 0.6f, 0.6f);
const btVector3 kDynamicColor(0.2f, 0.9f, 0.3f);
const btVector3 kSleepingColor(0.1f, 0.45f, 0.15f);
const btVector3 kKinematicColor(0.3f, 0.5f, 1.0f);
const btVector3 kTriggerColor(1.0f, 0.55f, 0.0f);
const btVector3 kContactColor(1.0f, 0.95f, 0.1f);
constexpr float kNormalLength = 0.3f;
constexpr float kContactMark = 0.04f;

class ListDrawer final : public btIDebugDraw {
 public:
  explicit ListDrawer(DebugDrawList& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.lines.push_back({FromBt(from), FromBt(to), {static_cast<float>(color.x()), static_cast<float>(color.y()),
                                                     static_cast<float>(color.z()), 1.0f}});
  }
  // A small cross at the point and the normal from it.
  void drawContactPoint(const btVector3& at, const btVector3& normal, btScalar /*distance*/, int /*life_time*/,
                        const btVector3& color) override {
    // One segment per axis, reaching kContactMark to both sides of the point, so an arm is 0.08
    // long against 0.3 for the normal.
    for (int axis = 0; axis < 3; ++axis) {
      btVector3 d(0, 0, 0);
      d[axis] = kContactMark;
      drawLine(at - d, at + d, color);
    }
    drawLine(at, at + normal * kNormalLength, color);
  }
  void reportErrorWarning(const char* /*warning*/) override {}
  void draw3dText(const btVector3& /*location*/, const char* /*text*/) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  DebugDrawList& out_;
  int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints;
};

const btVector3& ColorOf(const btCollisionObject& o) {
  const auto* info = static_cast<const ObjInfo*>(o.getUserPointer());
  // Must come before the static test: RegisterCollider gives triggers CF_STATIC_OBJECT as well, so
  // they would otherwise turn out grey. A compound body has no single collider and falls through
  // to the flags.
  if (info != nullptr && info->single != nullptr && info->single->trigger) return kTriggerColor;
  if (o.isStaticObject()) return kStaticColor;
  if (o.isKinematicObject()) return kKinematicColor;
  return o.isActive() ? kDynamicColor : kSleepingColor;
}

}  // namespace

void PhysicsWorld::DrawDebug(DebugDrawList& out) {
  btDiscreteDynamicsWorld& w = impl_->dynamics;
  ListDrawer drawer(out);
  btIDebugDraw* before = w.getDebugDrawer();
  // debugDrawObject draws through whichever drawer the world holds, so ours has to be installed
  // before the loop.
  w.setDebugDrawer(&drawer);
  const btCollisionObjectArray& objects = w.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    w.debugDrawObject(objects[i]->getWorldTransform(), objects[i]->getCollisionShape(), ColorOf(*objects[i]));
  // The last step's contacts; trigger pairs make none.
  btDispatcher& dispatcher = *w.getDispatcher();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    for (int c = 0; c < manifold.getNumContacts(); ++c) {
      const btManifoldPoint& p = manifold.getContactPoint(c);
      drawer.drawContactPoint(p.getPositionWorldOnB(), p.m_normalWorldOnB, p.getDistance(), p.getLifeTime(),
                              kContactColor);
    }
  }
  // The drawer lives on this stack frame, so the world must not hold its address once the call
  // returns.
  w.setDebugDrawer(before);
}

}  // namespace platform
