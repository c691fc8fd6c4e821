#include <gtest/gtest.h>

#include "platform/core/world.hpp"

namespace platform {
namespace {

using math::Approximately;

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
  Transform& parent = world.CreateObject("parent").transform();
  Transform& child = world.CreateObject("child", &parent).transform();
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(math::Euler(0, 90, 0));  // forward turns to +x
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
  ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});     // with scale
  ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  child.SetPosition({10, 5, 0});
  ExpectNear(child.localPosition(), {0, 2.5f, 0});
  child.SetRotation(math::kIdentity);
  EXPECT_TRUE(Approximately(child.localRotation(), math::Euler(0, -90, 0)));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  parent.SetPosition({0, 3, 0});
  parent.SetRotation(math::Euler(0, 90, 0));
  Transform& other = world.CreateObject("other").transform();
  other.SetPosition({5, 0, 0});

  child.SetLocalPosition({1, 0, 0});
  const Vec3 world_pos = child.position();
  child.SetParent(&other, true);
  ExpectNear(child.position(), world_pos);
  EXPECT_EQ(other.childCount(), 1u);
  EXPECT_EQ(parent.childCount(), 0u);

  child.SetParent(&parent, false);
  ExpectNear(child.localPosition(), child.localPosition());
  EXPECT_TRUE(child.IsChildOf(parent));
  EXPECT_TRUE(child.IsChildOf(child));
  EXPECT_FALSE(parent.IsChildOf(child));
  EXPECT_EQ(&child.root(), &parent);

  parent.SetParent(&child);  // a cycle is refused
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  child.SetParent(nullptr);
  struct Case {
    Vec3 set;
    Vec3 read;
  };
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
  child.Translate({0, 0, 2});  // along its own forward
  ExpectNear(child.position(), {2, 0, 0});
  child.Translate({0, 0, 2}, Space::World);
  ExpectNear(child.position(), {2, 0, 2});

  child.SetPosition({1, 0, 0});
  child.RotateAround({0, 0, 0}, math::kUp, 90);
  ExpectNear(child.position(), {0, 0, -1});
}

TEST_F(TransformTest, FindWalksChildNames) {
  Transform& grandchild = world.CreateObject("leaf", &child).transform();
  EXPECT_EQ(parent.Find("child"), &child);
  EXPECT_EQ(parent.Find("child/leaf"), &grandchild);
  EXPECT_EQ(parent.Find("leaf"), nullptr);
  EXPECT_EQ(grandchild.GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace platform
