// The virtual-camera rig: which camera is live, the blend, the stage pipeline with its
// extensions, the free-look rings, and where in the frame the real camera is written.
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera_rig/camera_brain.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"

namespace platform {
namespace {

struct Rig : ::testing::Test {
  World world;
  SceneObject& cameraObject = world.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();

  VirtualCamera& Vcam(const char* name, Vec3 position, int priority) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    auto& v = o.AddComponent<VirtualCamera>();
    v.Priority = priority;
    return v;
  }
};

TEST_F(Rig, TheHighestPriorityIsLiveTheFirstIsCutToAndAChangeBlendsOverTheBlendTime) {
  VirtualCamera& a = Vcam("A", {0, 0, 0}, 10);
  VirtualCamera& b = Vcam("B", {10, 0, 0}, 5);
  brain.blendTime = 1.0f;
  world.Step(0.1f);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
  EXPECT_EQ(cameraObject.transform().position(), Vec3(0, 0, 0));  // the first one is a cut

  b.SetPriority(20);
  world.Step(0.1f);  // the frame of the change shows where the blend starts
  EXPECT_EQ(brain.ActiveVirtualCamera(), &b);
  EXPECT_TRUE(brain.IsBlending());
  EXPECT_EQ(cameraObject.transform().position(), Vec3(0, 0, 0));
  world.StepFor(0.5f, 0.1f);  // half-way, eased: the middle of the way
  EXPECT_NEAR(cameraObject.transform().position().x, 5.0f, 1e-4f);
  world.StepFor(0.5f, 0.1f);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_EQ(cameraObject.transform().position(), Vec3(10, 0, 0));

  // A disabled camera drops out; on equal priorities the one made live last wins.
  b.SetEnabled(false);
  EXPECT_EQ(CameraRig::Of(world).LiveCamera(), &a);
  VirtualCamera& c = Vcam("C", {0, 5, 0}, 10);
  EXPECT_EQ(CameraRig::Of(world).LiveCamera(), &c);
  world.DestroyImmediate(c.gameObject());
  world.DestroyImmediate(a.gameObject());
  EXPECT_EQ(CameraRig::Of(world).LiveCamera(), nullptr);
  world.Step(0.1f);  // nothing live: the camera stays
  EXPECT_EQ(cameraObject.transform().position(), Vec3(10, 0, 0));
}

struct StageRecorder : RigExtension {
  std::vector<int> stages;
  void PostPipelineStageCallback(VirtualCameraBase&, PipelineStage stage, CameraState&, float) override {
    stages.push_back(static_cast<int>(stage));
  }
};

TEST_F(Rig, EveryEnabledExtensionSeesTheFourStagesInOrderAndTheOffsetMovesAlongTheCamerasAxes) {
  VirtualCamera& v = Vcam("V", {0, 0, 0}, 10);
  v.transform().SetRotation(math::FromYaw(90.0f));  // looking along +x: its right is -z
  auto& recorder = v.gameObject().AddComponent<StageRecorder>();
  auto& off = v.gameObject().AddComponent<CameraOffset>();
  off.offset = {1, 2, 3};
  auto& muted = v.gameObject().AddComponent<StageRecorder>();
  muted.SetEnabled(false);
  const CameraState state = v.ComputeState(0.02f);
  EXPECT_EQ(recorder.stages, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(muted.stages.empty());
  EXPECT_TRUE(math::Approximately(state.RawPosition, Vec3(3, 2, -1)));
}

TEST_F(Rig, TheFreeLookVerticalAxisPicksTheRingAndReadsValuesOutsideAsTheNearestEnd) {
  SceneObject& target = world.CreateObject("Target");
  target.transform().SetPosition({0, 1, 0});
  auto& free = world.CreateObject("FreeLook").AddComponent<FreeLookCamera>();
  free.Follow = target.transform();
  struct Case {
    float axis;
    Vec3 expected;  // relative to the target, heading 0: behind it
  };
  for (const Case& c : {Case{0.0f, {0, 0.5f, -2.5f}}, Case{0.5f, {0, 2.5f, -4}}, Case{1.0f, {0, 5, -2}},
                        Case{3.0f, {0, 5, -2}}, Case{-1.0f, {0, 0.5f, -2.5f}}, Case{0.75f, {0, 3.75f, -3}}}) {
    free.verticalAxis.Value = c.axis;
    const CameraState s = free.ComputeState(0.02f);
    EXPECT_TRUE(math::Approximately(s.RawPosition, Vec3(0, 1, 0) + c.expected)) << "axis " << c.axis;
    EXPECT_TRUE(math::Approximately(math::Forward(s.RawOrientation), math::Normalize(-c.expected))) << c.axis;
  }
  free.horizontalAxis.Value = 90.0f;
  free.verticalAxis.Value = 0.5f;
  EXPECT_TRUE(math::Approximately(free.OrbitOffset(), Vec3(-4, 2.5f, 0)));
}

// Moves its object in the late frame, as the follow rigs do.
struct LateMover : Behaviour {
  void OnLateFrame() override { transform().Translate({1, 0, 0}, Space::World); }
};

// The rig writes after every late frame and before the renderer draws, so the picture of a
// frame shows where the rigs put the cameras in that same frame.
TEST_F(Rig, TheRealCameraIsWrittenAfterTheLateFramesAndBeforeTheRendererDraws) {
  auto& backend = Renderer::Of(world).SetBackend(std::make_unique<NullRenderBackend>());
  SceneObject& target = world.CreateObject("Target");
  target.AddComponent<LateMover>();
  VirtualCamera& v = Vcam("V", {0, 0, 0}, 10);
  v.Follow = target.transform();
  v.followOffset = {0, 0, -5};
  for (int frame = 1; frame <= 3; ++frame) {
    world.Step(0.02f);
    const Vec3 expected(static_cast<float>(frame), 0, -5);
    EXPECT_EQ(cameraObject.transform().position(), expected) << "frame " << frame;
    EXPECT_EQ(backend.lastPass.view.position, expected) << "frame " << frame;
  }
}

}  // namespace
}  // namespace platform
