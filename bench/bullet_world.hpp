#pragma once

#include <btBulletDynamicsCommon.h>

namespace bench {

// A plain Bullet world, as the platform's physics makes its own: the baseline scenes build on it.
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace bench
