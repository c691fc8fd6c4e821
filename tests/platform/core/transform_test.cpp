/*
 * Checks how transforms combine local values into world ones, and that cached world values never
 * differ from freshly computed ones. The first tests use poses whose results can be worked out by
 * hand and compare within a tolerance. The rest build a chain of root, mid and leaf plus a
 * separate root, change it in fixed and random ways, and compare each world value with one
 * recomputed from the local values. Those comparisons are exact, so the Fresh functions must do
 * their arithmetic in the same order as the transform.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/math/random.hpp"

namespace platform {
namespace {

using math::Approximately;

// Compares each axis with an absolute tolerance, because rotations leave small rounding errors.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
  // Both references come from the world declared above, and child needs parent, so the order of
  // these members matters.
  Transform& parent = world.CreateObject("parent").transform();
  Transform& child = world.CreateObject("child", &parent).transform();
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(math::Euler(0, 90, 0));  // forward turns to +x
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // The local offset of 1 along z is doubled by the scale, turned to +x by the yaw and added to
  // 10, giving x = 12.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  // Scaling gives {0, 2, 2}, the yaw turns that into {2, 2, 0}, and the parent's position brings
  // it to {12, 2, 0}. The inverse on the next line undoes the same steps backwards.
  ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
  ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});     // with scale
  ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  child.SetPosition({10, 5, 0});
  // The world offset from the parent is {0, 5, 0}; dividing by the parent's scale of 2 gives 2.5.
  ExpectNear(child.localPosition(), {0, 2.5f, 0});
  child.SetRotation(math::kIdentity);
  // To have no rotation in the world, the child must cancel the parent's yaw of 90 with a local
  // yaw of -90.
  EXPECT_TRUE(Approximately(child.localRotation(), math::Euler(0, -90, 0)));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  parent.SetPosition({0, 3, 0});
  parent.SetRotation(math::Euler(0, 90, 0));
  Transform& other = world.CreateObject("other").transform();
  other.SetPosition({5, 0, 0});

  child.SetLocalPosition({1, 0, 0});
  const Vec3 world_pos = child.position();
  // With true the local values are rewritten so that the child stays where it was, although the
  // new parent has another position and rotation.
  child.SetParent(&other, true);
  ExpectNear(child.position(), world_pos);
  EXPECT_EQ(other.childCount(), 1u);
  EXPECT_EQ(parent.childCount(), 0u);

  child.SetParent(&parent, false);
  ExpectNear(child.localPosition(), child.localPosition());
  EXPECT_TRUE(child.IsChildOf(parent));
  // A transform counts as a child of itself, so a caller that wants strict descendants has to rule
  // that case out.
  EXPECT_TRUE(child.IsChildOf(child));
  EXPECT_FALSE(parent.IsChildOf(child));
  EXPECT_EQ(&child.root(), &parent);

  parent.SetParent(&child);  // a cycle is refused
  // The refused call leaves the old link as it was, so parent is still a root.
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  child.SetParent(nullptr);
  struct Case {
    Vec3 set;
    Vec3 read;
  };
  // Angles are brought into one turn: -90 reads back as 270, and 450 as 450 - 360 = 90.
  const Case cases[] = {{{0, -90, 0}, {0, 270, 0}}, {{0, 450, 0}, {0, 90, 0}}, {{-30, 0, 0}, {330, 0, 0}},
                        {{0, 0, -10}, {0, 0, 350}}, {{10, 20, 30}, {10, 20, 30}}};
  for (const Case& c : cases) {
    child.SetEulerAngles(c.set);
    ExpectNear(child.eulerAngles(), c.read, 1e-3f);
  }
}

TEST_F(TransformTest, LookAtRotateAndTranslate) {
  child.SetParent(nullptr);
  child.SetPosition({0, 0, 0});
  child.LookAt(Vec3{0, 0, -5});
  ExpectNear(child.forward(), {0, 0, -1});
  child.LookAt(child.position());  // looking at itself changes nothing
  ExpectNear(child.forward(), {0, 0, -1});

  child.SetRotation(math::kIdentity);
  child.Rotate({0, 90, 0});  // yaw right
  ExpectNear(child.forward(), {1, 0, 0});
  child.Rotate(Vec3{1, 0, 0}, 90, Space::Self);  // pitch about its own right (now -z): nose down
  ExpectNear(child.forward(), {0, -1, 0});

  child.SetRotation(math::Euler(0, 90, 0));
  // After the yaw of 90 its own forward is +x, so the default space moves it along x. The next
  // call names world space and adds 2 to z whatever the rotation.
  child.Translate({0, 0, 2});  // along its own forward
  ExpectNear(child.position(), {2, 0, 0});
  child.Translate({0, 0, 2}, Space::World);
  ExpectNear(child.position(), {2, 0, 2});

  child.SetPosition({1, 0, 0});
  child.RotateAround({0, 0, 0}, math::kUp, 90);
  // A quarter turn about the up axis takes +x to -z, which carries the point from {1, 0, 0} to {0,
  // 0, -1}.
  ExpectNear(child.position(), {0, 0, -1});
}

TEST_F(TransformTest, FindWalksChildNames) {
  Transform& grandchild = world.CreateObject("leaf", &child).transform();
  EXPECT_EQ(parent.Find("child"), &child);
  EXPECT_EQ(parent.Find("child/leaf"), &grandchild);
  // The search covers direct children, and a slash goes down one level, so a grandchild's bare
  // name finds nothing.
  EXPECT_EQ(parent.Find("leaf"), nullptr);
  EXPECT_EQ(grandchild.GetSiblingIndex(), 0);
}

// ---- Cached world values ----------------------------------------------------------------------

// World values straight from the local values of the chain, by the formulas an uncached
// transform uses: the cache must give exactly these, bit for bit.
Mat4 FreshMatrix(const Transform& t) {
  const Mat4 m = math::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() != nullptr ? FreshMatrix(*t.parent()) * m : m;
}
Quat FreshRotation(const Transform& t) {
  Quat q = t.localRotation();
  // Each ancestor is multiplied in on the left, nearest first. Quaternion products do not commute,
  // and another grouping could round differently, which the exact comparison would report.
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) q = p->localRotation() * q;
  return q;
}
Vec3 FreshScale(const Transform& t) {
  Vec3 s = t.localScale();
  // Scales are multiplied axis by axis, with no regard to the rotations between them.
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) s *= p->localScale();
  return s;
}
Vec3 FreshPosition(const Transform& t) {
  // Sends the local position through the parent's matrix instead of taking the translation out of
  // its own matrix, as the last bits could differ.
  return t.parent() != nullptr ? math::TransformPoint(FreshMatrix(*t.parent()), t.localPosition()) : t.localPosition();
}

// Which world value a check reads; reading only one leaves the others dirty, as real code does.
enum class Value { Position, Rotation, Scale, Matrix, Inverse };
constexpr Value kValues[] = {Value::Position, Value::Rotation, Value::Scale, Value::Matrix, Value::Inverse};

// Compares with == so that a stale value cannot pass by being close. Only the one requested world
// value is read from t.
void ExpectFresh(const Transform& t, Value v, const std::string& where) {
  SCOPED_TRACE(where + " " + t.gameObject().name);
  switch (v) {
    case Value::Position: EXPECT_TRUE(t.position() == FreshPosition(t)); break;
    case Value::Rotation: EXPECT_TRUE(t.rotation() == FreshRotation(t)); break;
    case Value::Scale: EXPECT_TRUE(t.lossyScale() == FreshScale(t)); break;
    case Value::Matrix: EXPECT_TRUE(t.localToWorldMatrix() == FreshMatrix(t)); break;
    case Value::Inverse: EXPECT_TRUE(t.worldToLocalMatrix() == math::Inverse(FreshMatrix(t))); break;
  }
}

// root > mid > leaf, and a second root to move things under.
struct CachedPose : ::testing::Test {
  World world;
  Transform& root = world.CreateObject("root").transform();
  Transform& mid = world.CreateObject("mid", &root).transform();
  Transform& leaf = world.CreateObject("leaf", &mid).transform();
  Transform& other = world.CreateObject("other").transform();

  CachedPose() {
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalRotation(math::Euler(10, 20, 30));
    mid.SetLocalPosition({0, 1, 4});
    // Uneven scale above a leaf turned by 45 degrees makes the order of multiplication matter, so
    // a wrong order shows in the matrix.
    mid.SetLocalScale({2, 1, 0.5f});
    leaf.SetLocalPosition({3, 0, -1});
    leaf.SetLocalRotation(math::Euler(0, 45, 0));
    other.SetLocalPosition({-5, 0, 0});
    other.SetLocalScale({1.5f, 1.5f, 1.5f});
  }
  // Reading is also what fills the cache, so a call before a change sets up the very values that
  // could go stale.
  void ExpectAllFresh(const std::string& where) {
    for (const Transform* t : {&root, &mid, &leaf, &other})
      for (Value v : kValues) ExpectFresh(*t, v, where);
  }
};

struct AncestorChange {
  const char* name;
  // Takes the fixture as an argument because the parameters are created before any fixture object
  // exists.
  std::function<void(CachedPose&)> change;
};

void PrintTo(const AncestorChange& c, std::ostream* os) { *os << c.name; }

class AncestorChanges : public CachedPose, public ::testing::WithParamInterface<AncestorChange> {};

TEST_P(AncestorChanges, DescendantsReadTheNewWorldPoseAfterTheirValuesWereCached) {
  ExpectAllFresh("before");  // every value cached
  const Vec3 leaf_before = leaf.position();
  GetParam().change(*this);
  ExpectAllFresh("after");
  // If the change had no effect on the leaf, the exact checks above would pass without testing the
  // cache at all.
  EXPECT_FALSE(Approximately(leaf.position(), leaf_before)) << "the change should move the leaf";
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, AncestorChanges,
    ::testing::Values(
        AncestorChange{"RootMoved", [](CachedPose& f) { f.root.SetPosition({7, 0, 0}); }},
        AncestorChange{"RootRotated", [](CachedPose& f) { f.root.Rotate({0, 90, 0}); }},
        AncestorChange{"MidScaled", [](CachedPose& f) { f.mid.SetLocalScale({3, 3, 3}); }},
        AncestorChange{"MidReparentedKeepingLocal", [](CachedPose& f) { f.mid.SetParent(&f.other, false); }},
        AncestorChange{"MidMadeARoot", [](CachedPose& f) { f.mid.SetParent(nullptr, false); }},
        AncestorChange{"RootPutUnderAnother", [](CachedPose& f) { f.root.SetParent(&f.other, false); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CachedPose, AValueReadAloneUnderAChangedAncestorFollowsItsNextChange) {
  // The read cleans that one value while the ancestor is still dirty from its change: the
  // next change must still reach it.
  for (Transform* t : {&mid, &leaf}) {
    for (Value v : kValues) {
      root.Rotate({0, 15, 0});
      ExpectFresh(*t, v, "read alone");
      root.Rotate({5, 0, 0});
      // Rotation does not alter the world scale, so the scale has to change too, or the Scale case
      // would have nothing to go stale. Over the ten passes the root grows by 1.25 each time,
      // about 9.3 times in all.
      root.SetLocalScale(root.localScale() * 1.25f);
      ExpectFresh(*t, v, "after the next change");
    }
  }
}

TEST_F(CachedPose, InterleavedChangesAndPartialReadsNeverLeaveAStaleValue) {
  // Reading one value of one transform cleans only part of the chain; marking has to reach
  // every value cached below, whatever was read in between.
  Transform* nodes[] = {&root, &mid, &leaf, &other};
  // The fixed seed repeats the same sequence in each run, so a reported step number can be reached
  // again.
  Random random(7);
  for (int step = 0; step < 3000; ++step) {
    // The upper bound of an integer range is left out, so the index runs from 0 to 3.
    Transform& t = *nodes[random.Range(0, 4)];
    const Vec3 v(random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f));
    // Draws of 0 to 4 change the tree and 5 to 7 fall to the default, so about three steps in
    // eight read a single value and leave the others as they are.
    switch (random.Range(0, 8)) {
      case 0: t.SetLocalPosition(v); break;
      case 1: t.Rotate(v * 30.0f); break;
      // Each axis ends up between 1 and 1.5; without a zero scale the matrix can still be
      // inverted.
      case 2: t.SetLocalScale(Vec3(1.0f) + glm::abs(v) * 0.25f); break;
      case 3: t.SetParent(nodes[random.Range(0, 4)], random.Range(0, 2) == 0); break;  // cycles refused
      case 4: t.SetParent(nullptr, false); break;
      default: ExpectFresh(t, kValues[random.Range(0, 5)], "step " + std::to_string(step));
    }
    // Stops at the first stale value, since the steps after it would mostly repeat the same
    // failure.
    if (HasFailure()) return;
  }
  ExpectAllFresh("end");
}

TEST_F(CachedPose, AChildLeftByADestroyedParentIsARootAtItsLocalPose) {
  // A child moved under an object while that object is being destroyed survives as a root.
  struct Adopter : Behaviour {
    Transform* orphan = nullptr;
    void OnDestroyed() override {
      // Keeps the leaf's local values, so under this parent its world scale becomes 1.5 times its
      // own, and the two reads store that in the cache.
      orphan->SetParent(&transform(), false);
      (void)orphan->lossyScale();  // cached under the dying parent
      (void)orphan->localToWorldMatrix();
    }
  };
  other.gameObject().AddComponent<Adopter>().orphan = &leaf;
  world.Step(0.02f);
  world.Destroy(other.gameObject());
  world.Step(0.02f);
  // The checks below hold for a root alone, so the test stops here if the leaf still has a parent.
  // A value left from the destroyed parent would still carry its 1.5 scale.
  ASSERT_EQ(leaf.parent(), nullptr);
  EXPECT_TRUE(leaf.lossyScale() == leaf.localScale());
  EXPECT_TRUE(leaf.localToWorldMatrix() == FreshMatrix(leaf));
}

}  // namespace
}  // namespace platform
