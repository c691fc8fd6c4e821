/*
 * Checks how components, objects, cameras and layers are looked up. The fixture builds a small
 * tree in which one branch can be switched off, and the tests compare each search with and without
 * inactive objects. The camera and layer tests at the end use no such tree and check coordinate
 * conversions and bit masks.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

// Not derived from Behaviour, so finding a Crate through it shows that lookups also match an
// interface a component implements.
struct IPushable {
  virtual ~IPushable() = default;
  virtual int Push() = 0;
};
class Crate : public Behaviour, public IPushable {
 public:
  int Push() override { return 1; }
};
class Marker : public Behaviour {};

class LookupTest : public ::testing::Test {
 protected:
  World world;
  // Members are initialised in declaration order, so the world and each parent must stand above
  // the objects built from them. That order also fixes the creation order the searches follow.
  SceneObject& root = world.CreateObject("root");
  SceneObject& hidden = world.CreateObject("hidden", &root.transform());
  SceneObject& deep = world.CreateObject("deep", &hidden.transform());
  SceneObject& shown = world.CreateObject("shown", &root.transform());
};

TEST_F(LookupTest, ChildrenAndParentsHonourActiveState) {
  Marker& in_deep = deep.AddComponent<Marker>();
  Marker& in_shown = shown.AddComponent<Marker>();
  hidden.SetActive(false);
  // The marker on deep comes first in the tree but sits below the inactive hidden, so the plain
  // search goes on to shown. Passing true includes inactive objects and finds deep first.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &in_shown);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &in_deep);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);

  Crate& crate = root.AddComponent<Crate>();
  EXPECT_EQ(shown.GetComponentInParent<IPushable>(), &crate);
  EXPECT_EQ(deep.GetComponentInParent<IPushable>(), &crate);  // inactive links are skipped, not a wall
  EXPECT_EQ(deep.GetComponentInParent<Marker>(), nullptr);
  EXPECT_EQ(deep.GetComponentInParent<Marker>(true), &in_deep);
  EXPECT_EQ(shown.GetComponent<IPushable>(), nullptr);
}

TEST_F(LookupTest, WorldFindsActiveObjectsInCreationOrder) {
  deep.tag = "Player";
  shown.tag = "Player";
  shown.AddComponent<Marker>();
  deep.AddComponent<Marker>();
  EXPECT_EQ(world.FindWithTag("Player"), &deep);
  hidden.SetActive(false);
  // deep is still active itself, but its parent is not, so the next match in creation order is
  // returned.
  EXPECT_EQ(world.FindWithTag("Player"), &shown);
  EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), shown.GetComponent<Marker>());
  EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
  EXPECT_EQ(world.Find("shown"), &shown);
  EXPECT_EQ(world.RootObjects().size(), 1u);
}

TEST_F(LookupTest, MainCameraIsTheLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& untagged = shown.AddComponent<Camera>();
  (void)untagged;
  EXPECT_EQ(Camera::main(world), nullptr);
  SceneObject& cam_object = world.CreateObject("cam");
  cam_object.tag = "MainCamera";
  Camera& cam = cam_object.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), &cam);
  // The tag and the object stay as they were; disabling the component is enough for the camera to
  // stop counting as main.
  cam.SetEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(CameraTest, ViewportRoundTripsThroughTheWorld) {
  World world;
  Camera& cam = world.CreateObject("cam").AddComponent<Camera>();
  cam.transform().SetPosition({0, 0, -10});
  // From z = -10 the camera looks along +z, so the origin lies at the centre of the view and z
  // holds its distance, 10.
  const Vec3 centre = cam.WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  const Vec3 p = cam.ViewportToWorldPoint({0.8f, 0.3f, 10});
  const Vec3 back = cam.WorldToViewportPoint(p);
  EXPECT_NEAR(back.x, 0.8f, 1e-4f);
  EXPECT_NEAR(back.y, 0.3f, 1e-4f);
  // The expected halves imply a screen of 1080 by 1920: 540 / 1080 and 960 / 1920 are both 0.5.
  const Vec3 vp = cam.ScreenToViewportPoint({540, 960, 0});
  EXPECT_NEAR(vp.x, 0.5f, 1e-6f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-6f);
}

TEST(LayersTest, NamedLayersAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("nope"), -1);
  Layers::Define(8, "Player");
  EXPECT_EQ(Layers::NameToLayer("Player"), 8);
  const LayerMask not_player = LayerMask::AllExcept("Player");
  EXPECT_FALSE(not_player.Contains(8));
  EXPECT_TRUE(not_player.Contains(0));
  EXPECT_FALSE(LayerMask::DefaultRaycast().Contains(2));
  EXPECT_TRUE(LayerMask::DefaultRaycast().Contains(8));
  // The unknown name adds no bit, so layers 0 and 8 give 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "unknown"}).value, (1u << 0) | (1u << 8));
  // Index 32 is past the last layer, so even the full mask does not contain it.
  EXPECT_FALSE(LayerMask::Everything().Contains(32));
}

}  // namespace
}  // namespace platform
