/*
 * Reduces colliders to scaled dimensions, builds Bullet shapes from them and answers ray,
 * containment, nearest-point and overlap queries. The local queries work in the shape's own frame,
 * centred on the origin and with scale already in the dimensions, so callers must bring points and
 * directions into that frame first. Containment serves the ray test, which reports no hit from
 * inside, and the nearest point serves the sphere overlap test.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/physics_internal.hpp"

namespace platform::physics_detail {

namespace {
float AbsMax(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vec3 AxisVec(int axis) {
  Vec3 v(0.0f);
  v[axis] = 1.0f;
  return v;
}
// Entry of a ray into a sphere at `c` with radius r; false when the ray starts inside or misses.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
  // Solves t² + 2bt + cc = 0, which holds only for a unit-length d. From (0,0,-5) along +z at a
  // unit sphere on the origin, b = -5, cc = 24 and disc = 1, so t = 4.
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.0f) return false;
  if (b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}
// Nearest point to p on a capsule's core segment, which runs from -half to +half along the axis
// through the origin.
Vec3 SegmentClosest(Vec3 p, int axis, float half) {
  Vec3 q(0.0f);
  q[axis] = std::clamp(p[axis], -half, half);
  return q;
}
}  // namespace

ShapeDims ComputeDims(const Collider& c, Vec3 s) {
  ShapeDims d;
  d.kind = c.shapeKind();
  switch (d.kind) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      d.half = glm::abs(box.size() * s) * 0.5f;
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with
      // scale (1, -3, 2) gives 1.5.
      d.radius = std::fabs(sphere.radius()) * std::max(AbsMax(s.x, s.y), std::fabs(s.z));
      break;
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      d.axis = std::clamp(cap.direction(), 0, 2);
      // The two axes across the capsule; for axis 1 they are 2 and 0.
      const int u = (d.axis + 1) % 3, v = (d.axis + 2) % 3;
      d.radius = std::fabs(cap.radius()) * AbsMax(s[u], s[v]);
      const float height = std::fabs(cap.height() * s[d.axis]);
      // The height includes both round ends. Height 2 with radius 0.5 leaves a half segment of
      // 0.5; a height below twice the radius leaves 0, which makes the capsule a sphere.
      d.half_segment = std::max(0.0f, height * 0.5f - d.radius);
      break;
    }
  }
  return d;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
  switch (d.kind) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(d.half));
      // Bullet's margin sits inside the box; keep it small against thin boxes.
      const float smallest = std::min({d.half.x, d.half.y, d.half.z});
      // A smallest half extent of 0.05 gives a margin of 0.01, while 1.0 would give 0.2 and is
      // held to 0.04.
      box->setMargin(std::clamp(smallest * 0.2f, 0.001f, 0.04f));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    case ColliderShape::Capsule: {
      const float r = std::max(d.radius, 1e-4f);
      // Bullet's capsule height is the distance between the end sphere centres, without the caps.
      const float h = d.half_segment * 2.0f;
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

// Expects a unit dir, so that t is a distance comparable with max_t. Use t and normal only when
// the result is true, as a miss may still have written t.
bool RayLocal(const ShapeDims& d, Vec3 o, Vec3 dir, float max_t, float& t, Vec3& normal) {
  switch (d.kind) {
    case ColliderShape::Sphere: {
      if (!RaySphere(o, dir, Vec3(0.0f), d.radius, t) || t > max_t) return false;
      normal = math::Normalize(o + dir * t);
      return true;
    }
    case ColliderShape::Box: {
      if (ContainsLocal(d, o)) return false;
      // Slab test: the ray is inside the box where its intervals between the three pairs of faces
      // overlap, so the entry is the latest near crossing and the exit the earliest far one. With
      // half extents of 1, a ray from (-3,0,0) along +x gets tmin = 2, tmax = 4 and normal -x.
      float tmin = -std::numeric_limits<float>::infinity();
      float tmax = std::numeric_limits<float>::infinity();
      int hit_axis = 0;
      float hit_sign = 1.0f;
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise the axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(dir[i]) < 1e-12f) {
          if (std::fabs(o[i]) > d.half[i]) return false;
          continue;
        }
        const float inv = 1.0f / dir[i];
        float t1 = (-d.half[i] - o[i]) * inv;
        float t2 = (d.half[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
          tmin = t1;
          hit_axis = i;
          hit_sign = dir[i] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      // A negative tmin means the box lies behind the start, since starts inside were turned away
      // above.
      if (tmin < 0.0f || tmin > max_t) return false;
      t = tmin;
      normal = Vec3(0.0f);
      normal[hit_axis] = hit_sign;
      return true;
    }
    case ColliderShape::Capsule: {
      if (ContainsLocal(d, o)) return false;
      const int a = d.axis;
      float best = std::numeric_limits<float>::infinity();
      Vec3 best_n(0.0f);
      // Without their axis components, the origin and direction describe a ray against a circle,
      // which stands for an endless cylinder. The flattened direction is no longer unit length, so
      // the quadratic keeps its qa term.
      Vec3 op = o, dp = dir;
      op[a] = 0.0f;
      dp[a] = 0.0f;
      const float qa = glm::dot(dp, dp);
      if (qa > 1e-12f) {
        const float qb = glm::dot(op, dp);
        const float qc = glm::dot(op, op) - d.radius * d.radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
          const float tc = (-qb - std::sqrt(disc)) / qa;
          // Only hits between the segment's ends belong to the cylinder; beyond them the end
          // spheres decide.
          if (tc >= 0.0f && std::fabs(o[a] + dir[a] * tc) <= d.half_segment) {
            best = tc;
            best_n = math::Normalize(op + dp * tc);
          }
        }
      }
      // The capsule is the union of the cylinder and both spheres, so the earliest entry into one
      // of them is the entry into the whole.
      for (float side : {-1.0f, 1.0f}) {
        const Vec3 c = AxisVec(a) * (side * d.half_segment);
        float ts;
        if (RaySphere(o, dir, c, d.radius, ts) && ts < best) {
          best = ts;
          best_n = math::Normalize(o + dir * ts - c);
        }
      }
      if (best > max_t) return false;
      t = best;
      normal = best_n;
      return true;
    }
  }
  return false;
}

// Points exactly on the surface count as inside.
bool ContainsLocal(const ShapeDims& d, Vec3 p) {
  switch (d.kind) {
    case ColliderShape::Sphere:
      return glm::dot(p, p) <= d.radius * d.radius;
    case ColliderShape::Box:
      return std::fabs(p.x) <= d.half.x && std::fabs(p.y) <= d.half.y && std::fabs(p.z) <= d.half.z;
    case ColliderShape::Capsule: {
      const Vec3 v = p - SegmentClosest(p, d.axis, d.half_segment);
      return glm::dot(v, v) <= d.radius * d.radius;
    }
  }
  return false;
}

// A point inside the shape is returned unchanged. The length checks also keep the division away
// from zero at a sphere's centre or on a capsule's segment.
Vec3 ClosestLocal(const ShapeDims& d, Vec3 p) {
  switch (d.kind) {
    case ColliderShape::Sphere: {
      const float len = glm::length(p);
      return len <= d.radius ? p : p * (d.radius / len);
    }
    case ColliderShape::Box:
      return glm::clamp(p, -d.half, d.half);
    case ColliderShape::Capsule: {
      const Vec3 q = SegmentClosest(p, d.axis, d.half_segment);
      const Vec3 v = p - q;
      const float len = glm::length(v);
      return len <= d.radius ? p : q + v * (d.radius / len);
    }
  }
  return p;
}

// The frame returned holds position and rotation only; sizes get their scale through ComputeDims.
void ColliderFrameFromTransform(const Collider& c, Vec3& pos, Quat& rot) {
  const Transform& t = c.transform();
  pos = t.TransformPoint(c.center());
  rot = t.rotation();
}

namespace {
// The sphere's centre against the other shape's nearest point: exact and cheap.
bool SphereOverlaps(const ShapeDims& sphere, const btTransform& fs, const ShapeDims& other, const btTransform& fo) {
  const Vec3 centre = FromBt(fo.invXform(fs.getOrigin()));
  const Vec3 gap = centre - ClosestLocal(other, centre);
  // A centre inside the other shape has a zero gap. The strict comparison means that shapes which
  // merely touch do not overlap, in line with the distance test for the other pairs.
  return glm::dot(gap, gap) < sphere.radius * sphere.radius;
}
}  // namespace

bool ShapesOverlap(const ColliderRec& a, const btTransform& fa, const ColliderRec& b, const btTransform& fb) {
  if (a.dims.kind == ColliderShape::Sphere) return SphereOverlaps(a.dims, fa, b.dims, fb);
  if (b.dims.kind == ColliderShape::Sphere) return SphereOverlaps(b.dims, fb, a.dims, fa);
  // Boxes and capsules: GJK, with EPA once they interpenetrate; all on the stack.
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  // The casts rely on MakeShape building only convex shapes.
  btGjkPairDetector gjk(static_cast<const btConvexShape*>(a.shape.get()), static_cast<const btConvexShape*>(b.shape.get()),
                        &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = fa;
  in.m_transformB = fb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // Bullet reports penetration as a negative distance.
  return out.m_hasResult && out.m_distance < 0;
}

// A collider with its own collision object uses that object's pose. Otherwise its pose follows
// from the body it belongs to: local is applied first, then the body's transform.
btTransform ColliderRec::Frame() const {
  if (object) return object->getWorldTransform();
  return body->body->getWorldTransform() * local;
}

}  // namespace platform::physics_detail
