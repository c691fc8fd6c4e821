// The debug view: what a frame draws is kept only while the view is on, gizmos run only then,
// the renderer hands it to screen cameras, and the physics world draws into it on request.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/debug_view.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Draws a debug line each frame and a gizmo of each kind, counting its gizmo runs.
class Drawer : public Behaviour {
 public:
  int gizmoRuns = 0;
  Color colorAtGizmoStart = Color::Clear();
  void OnFrame() override { Debug::DrawRay(world(), {0, 0, 0}, {0, 2, 0}, kRed); }
  void OnDrawGizmos() override {
    ++gizmoRuns;
    colorAtGizmoStart = Gizmos::color;
    Gizmos::DrawSphere({1, 0, 0}, 0.5f);
    Gizmos::color = kRed;
    Gizmos::DrawWireSphere({2, 0, 0}, 0.25f);
    Gizmos::DrawLine({0, 0, 0}, {0, 0, 3});
  }
};

struct DebugViewTest : ::testing::Test {
  World world;
  NullRenderBackend& backend = Renderer::Of(world).SetBackend(std::make_unique<NullRenderBackend>());
  Drawer& drawer = world.CreateObject("drawer").AddComponent<Drawer>();
  Camera& camera = world.CreateObject("camera").AddComponent<Camera>();
};

TEST_F(DebugViewTest, OffNothingIsKeptAndNoGizmoRuns) {
  world.Step(0.02f);
  DebugView::Of(world).SetEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(drawer.gizmoRuns, 0);
  EXPECT_TRUE(DebugView::Of(world).lastFrame().empty());
  EXPECT_TRUE(DebugView::Of(world).current().empty());
  EXPECT_EQ(backend.counts.debugLines + backend.counts.debugSpheres, 0);
}

TEST_F(DebugViewTest, OnAFrameKeepsItsLinesAndGizmosEachInTheColourCurrentWhenDrawn) {
  DebugView::Of(world).SetEnabled(true);
  world.Step(0.02f);
  const DebugDrawList& frame = DebugView::Of(world).lastFrame();
  ASSERT_EQ(frame.lines.size(), 2u);
  EXPECT_EQ(frame.lines[0].end, Vec3(0, 2, 0));  // the ray, as long as its direction
  EXPECT_EQ(frame.lines[0].color, kRed);
  EXPECT_EQ(frame.lines[1].end, Vec3(0, 0, 3));  // the gizmo line, after the colour change
  EXPECT_EQ(frame.lines[1].color, kRed);
  ASSERT_EQ(frame.spheres.size(), 2u);
  EXPECT_FALSE(frame.spheres[0].wire);
  EXPECT_EQ(frame.spheres[0].color, Color::White());
  EXPECT_TRUE(frame.spheres[1].wire);
  EXPECT_EQ(frame.spheres[1].color, kRed);
  EXPECT_EQ(frame.spheres[1].radius, 0.25f);

  // Each frame shows only its own drawing, and each gizmo run starts in white.
  world.Step(0.02f);
  EXPECT_EQ(DebugView::Of(world).lastFrame().lines.size(), 2u);
  EXPECT_EQ(drawer.gizmoRuns, 2);
  EXPECT_EQ(drawer.colorAtGizmoStart, Color::White());

  // Off again: what was kept goes.
  DebugView::Of(world).SetEnabled(false);
  EXPECT_TRUE(DebugView::Of(world).lastFrame().empty());
}

TEST_F(DebugViewTest, ScreenCamerasGetTheListAndCamerasDrawingIntoTexturesDoNot) {
  DebugView::Of(world).SetEnabled(true);
  world.Step(0.02f);
  EXPECT_EQ(backend.counts.debugLines, 2);
  EXPECT_EQ(backend.counts.debugSpheres, 2);

  camera.targetTexture = std::make_shared<RenderTexture>(8, 8, 16);
  world.Step(0.02f);
  EXPECT_EQ(backend.counts.debugLines, 2) << "nothing more for a camera that draws into a texture";
}

// Counts the physics world's lines of one colour.
std::size_t LinesOf(const DebugDrawList& list, Color c) {
  return static_cast<std::size_t>(std::count_if(list.lines.begin(), list.lines.end(), [&](const DebugLine& l) {
    return std::abs(l.color.r - c.r) < 1e-3f && std::abs(l.color.g - c.g) < 1e-3f && std::abs(l.color.b - c.b) < 1e-3f;
  }));
}

TEST(PhysicsDebugDraw, CollidersTriggersAndContactsDrawOnRequestOnly) {
  physics_test::Scene s;
  s.Floor();
  s.Box("trigger", {3, 1, 0}, {1, 1, 1}, true);
  SceneObject& ball = s.Ball("ball", {0, 0.49f, 0});  // resting on the floor: a contact
  (void)ball;
  DebugView& view = DebugView::Of(s.world);
  view.SetEnabled(true);
  s.Steps(3);
  EXPECT_TRUE(view.lastFrame().empty()) << "physics draws only when asked";

  view.physics = true;
  s.Steps(1);
  const DebugDrawList& frame = view.lastFrame();
  const Color kStatic{0.6f, 0.6f, 0.6f, 1}, kTrigger{1.0f, 0.55f, 0.0f, 1}, kContact{1.0f, 0.95f, 0.1f, 1};
  EXPECT_EQ(LinesOf(frame, kStatic), 12u) << "the floor's box";
  EXPECT_EQ(LinesOf(frame, kTrigger), 12u) << "the trigger's box, in its own colour";
  // Each contact: a cross of three lines and its normal, pointing up off the floor.
  const std::size_t contact = LinesOf(frame, kContact);
  ASSERT_GT(contact, 0u);
  EXPECT_EQ(contact % 4, 0u);
  EXPECT_GT(frame.lines.size(), 24u + contact) << "the ball's sphere";
  const auto normal = std::find_if(frame.lines.begin(), frame.lines.end(), [&](const DebugLine& l) {
    return l.color.b < 0.2f && l.color.r > 0.9f && std::abs(glm::length(l.end - l.start) - 0.3f) < 1e-4f;
  });
  ASSERT_NE(normal, frame.lines.end());
  EXPECT_NEAR(std::abs(normal->end.y - normal->start.y), 0.3f, 1e-3f);
}

}  // namespace
}  // namespace platform
