// The render model through the null backend: what gets drawn, in which order and batches;
// camera conversions; meshes, textures and particles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/command_buffer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {
namespace {

// Steps a world over a recording null backend and checks what the renderer hands it: items,
// batches, casters, lighting and counts, with no pixels involved. The fixture's camera stands at z
// -10 looking along +z. Draw() returns a reference to the backend's last pass, so a later step
// changes what an earlier reference shows. The UI tests skip the backend and gather their list
// directly with CollectUi, which reads the current state without a step. Cameras, meshes, textures
// and shaders are also tested on their own. Members must keep their order, since the renderer and
// backend references are built from the world.
struct RenderModel : ::testing::Test {
  World world;
  Renderer& renderer = Renderer::Of(world);
  NullRenderBackend& backend = renderer.SetBackend(std::make_unique<NullRenderBackend>());
  Camera* camera = nullptr;

  RenderModel() {
    SceneObject& o = world.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition({0, 0, -10});
    camera = &o.AddComponent<Camera>();
  }
  // Adds a primitive to the world and returns its renderer. The world owns the object, so the
  // reference is good only until that object is destroyed.
  MeshRenderer& At(PrimitiveType type, std::shared_ptr<Material> m, Vec3 p) {
    SceneObject& o = CreatePrimitive(world, type, std::move(m));
    o.transform().SetPosition(p);
    return *o.GetComponent<MeshRenderer>();
  }
  // Advances one whole frame, so behaviours and particles move on too. With several cameras the
  // pass returned is that of the camera drawn last.
  const CameraPass& Draw() {
    world.Step(0.02f);
    return backend.lastPass;
  }
};

TEST_F(RenderModel, OpaqueDrawsSortByMaterialThenMeshIntoOneBatchPerPairThenTransparentFarToNear) {
  auto a = Material::Lit(Color::White()), b = Material::Unlit(Color::Black());
  auto glass = Material::Transparent(Color{1, 1, 1, 0.5f});
  // Interleaved on purpose: registration order must not split batches.
  for (int i = 0; i < 4; ++i) {
    // Even i gives a cube with b and a sphere with a, odd i the reverse, so each of the four pairs
    // gets exactly two objects.
    At(PrimitiveType::Cube, i % 2 ? a : b, {static_cast<float>(i), 0, 0});
    At(PrimitiveType::Sphere, i % 2 ? b : a, {static_cast<float>(i), 1, 0});
  }
  // From the camera at z -10 the glass lies 5, 15 and 10 units away in order of creation, which is
  // neither far to near nor the reverse.
  MeshRenderer& near_glass = At(PrimitiveType::Cube, glass, {0, 0, -5});
  MeshRenderer& far_glass = At(PrimitiveType::Cube, glass, {0, 0, 5});
  At(PrimitiveType::Sphere, glass, {0, 0, 0});

  const CameraPass& pass = Draw();
  ASSERT_EQ(pass.opaqueBatches, 4u);  // (a, cube) (a, sphere) (b, cube) (b, sphere)
  EXPECT_EQ(pass.batches.size(), 7u);  // transparent: far, middle, near; no merging across depth
  // Each opaque batch must follow its neighbour by material id, then by mesh id within one
  // material. Strict comparison also rules out the same pair appearing in two adjacent batches.
  for (std::size_t i = 1; i < pass.opaqueBatches; ++i) {
    const DrawBatch& prev = pass.batches[i - 1];
    const DrawBatch& cur = pass.batches[i];
    EXPECT_TRUE(prev.material->id() < cur.material->id() ||
                (prev.material == cur.material && prev.mesh->id() < cur.mesh->id()));
    EXPECT_EQ(cur.count, 2u);
  }
  // Transparent batches follow the four opaque ones, so index 4 is the farthest and 6 the nearest.
  // Column 3 of a model matrix holds the translation.
  EXPECT_EQ(pass.items[pass.batches[4].first].model[3].z, far_glass.transform().position().z);
  EXPECT_EQ(pass.items[pass.batches[6].first].model[3].z, near_glass.transform().position().z);
  // One draw call per batch, 4 opaque and 3 transparent; there is no light here, so no shadow pass
  // adds to it.
  EXPECT_EQ(renderer.lastFrame().drawCalls(), 7);
}

TEST_F(RenderModel, OnlyLiveRenderersInsideTheViewAreDrawn) {
  auto m = Material::Lit(Color::White());
  MeshRenderer& shown = At(PrimitiveType::Cube, m, {0, 0, 0});
  At(PrimitiveType::Cube, m, {0, 0, -20});  // behind the camera
  At(PrimitiveType::Cube, m, {100, 0, 0});  // far to the side
  // Stands exactly where the visible cube does, so the missing mesh is the only reason to leave it
  // out.
  MeshRenderer& no_mesh = At(PrimitiveType::Cube, m, {0, 0, 0});
  no_mesh.sharedMesh = nullptr;
  EXPECT_EQ(Draw().items.size(), 1u);

  // The component's own switch and the object's active state are tried separately, each restored
  // before the next, so neither can hide a failure of the other.
  shown.SetEnabled(false);
  EXPECT_EQ(Draw().items.size(), 0u);
  shown.SetEnabled(true);
  shown.gameObject().SetActive(false);
  EXPECT_EQ(Draw().items.size(), 0u);
  shown.gameObject().SetActive(true);
  EXPECT_EQ(Draw().items.size(), 1u);
  world.Destroy(shown.gameObject());
  // Destroy takes effect at the end of a frame, so this step lets the object go before the next
  // one is inspected.
  world.Step(0.02f);
  EXPECT_EQ(Draw().items.size(), 0u);
}

// The render stage runs after OnLateFrame, so a camera rig or a follower that moves late in
// the frame is drawn where it ended up in that same frame.
TEST_F(RenderModel, TheFrameIsCollectedAfterLateFrameMoves) {
  // Moves one unit along x every late frame. If items were collected earlier in the frame, the
  // drawn x would trail the transform by exactly 1.
  struct LateMover : Behaviour {
    void OnLateFrame() override { transform().SetPosition(transform().position() + Vec3(1, 0, 0)); }
  };
  MeshRenderer& r = At(PrimitiveType::Cube, Material::Lit(Color::White()), {0, 0, 0});
  r.gameObject().AddComponent<LateMover>();
  world.Step(0.02f);  // first frame: the mover starts
  const CameraPass& pass = Draw();
  ASSERT_EQ(pass.items.size(), 1u);
  EXPECT_FLOAT_EQ(pass.items[0].model[3].x, r.transform().position().x);
}

TEST_F(RenderModel, ShadowCastersNearTheViewAreCollectedInViewOrNotBatchedByMesh) {
  auto a = Material::Lit(Color::White()), b = Material::Lit(Color::Black());
  At(PrimitiveType::Cube, a, {0, 0, 0});
  At(PrimitiveType::Cube, b, {0, 0, -12});  // just behind the camera: its shadow may fall in view
  At(PrimitiveType::Sphere, a, {0, 0, 2});
  At(PrimitiveType::Cube, a, {0, 0, 500});  // far beyond the shadow distance
  // This sphere and the transparent cube below stand in view and near enough, so what excludes
  // them as casters is the flag and the material, not the distance.
  At(PrimitiveType::Sphere, a, {1, 0, 0}).castShadows = false;
  At(PrimitiveType::Cube, Material::Transparent(Color::White()), {2, 0, 0});
  EXPECT_TRUE(Draw().casters.empty());  // no sun, no shadow pass

  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({60, 0, 0});
  Light& light = sun.AddComponent<Light>();
  const CameraPass& pass = Draw();
  // Everything but the cube behind the camera is in view, including the one at z 500. The casters
  // are a different set: the first three objects, with the cube behind the camera among them.
  EXPECT_EQ(pass.items.size(), 5u);
  ASSERT_EQ(pass.casters.size(), 3u);
  ASSERT_EQ(pass.casterBatches.size(), 2u);  // cubes of both materials together, then the sphere
  EXPECT_EQ(pass.casterBatches[0].count + pass.casterBatches[1].count, 3u);
  // The light stays on and keeps lighting the scene; switching off its shadows alone must empty
  // the caster list.
  light.shadows = LightShadows::None;
  EXPECT_TRUE(Draw().casters.empty());
}

TEST_F(RenderModel, ASharedMaterialIsOneAssetUntilARendererAsksForItsOwn) {
  auto shared = Material::Lit(Color::White());
  MeshRenderer& first = At(PrimitiveType::Cube, shared, {0, 0, 0});
  MeshRenderer& second = At(PrimitiveType::Sphere, shared, {1, 0, 0});
  shared->color = Color{1, 0, 0, 1};
  for (const DrawItem& item : Draw().items) EXPECT_EQ(item.material->color, (Color{1, 0, 0, 1}));

  // The first call gives this renderer a copy of its own and puts it in sharedMaterial, as the
  // colour checks below show. The other renderer keeps the original.
  std::shared_ptr<Material> own = second.material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(second.material(), own);  // made once
  own->color = Color{0, 0, 1, 1};
  EXPECT_EQ(first.sharedMaterial->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(second.sharedMaterial->color, (Color{0, 0, 1, 1}));
  // A shared material given afterwards is copied again, not edited for everyone.
  second.sharedMaterial = shared;
  second.material()->color = Color{0, 1, 0, 1};
  EXPECT_EQ(shared->color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderModel, CamerasDrawInDepthOrderAfterTheOnesWithTargetsAndTheSunLightsTheScene) {
  SceneObject& o = world.CreateObject("Overlay");
  Camera& overlay = o.AddComponent<Camera>();
  overlay.depth = -1.0f;
  SceneObject& t = world.CreateObject("Mirror");
  Camera& mirror = t.AddComponent<Camera>();
  // The highest depth of the three would put this camera last if depth alone decided. A null
  // target on the last pass shows that cameras with a target go first.
  mirror.depth = 5.0f;
  mirror.targetTexture = std::make_shared<RenderTexture>(32, 32);
  world.Step(0.02f);
  EXPECT_EQ(backend.counts.cameras, 3);
  EXPECT_EQ(backend.lastPass.view.target, nullptr);  // the main camera (depth 0) is last
  EXPECT_FALSE(backend.lastLighting.light.present);

  SceneObject& sun = world.CreateObject("Sun");
  // A pitch of 90 degrees turns the light straight down, so the y of its direction is -1.
  sun.transform().SetEulerAngles({90, 0, 0});
  sun.AddComponent<Light>().intensity = 1.5f;
  world.Step(0.02f);
  EXPECT_TRUE(backend.lastLighting.light.present);
  EXPECT_NEAR(backend.lastLighting.light.direction.y, -1.0f, 1e-5f);
  EXPECT_NE(backend.lastLighting.sky, nullptr);  // the default sky
  auto sky = Material::GradientSky(Color::White(), Color::White(), Color::White());
  RenderSettings::Of(world).skybox = sky;
  world.Step(0.02f);
  EXPECT_EQ(backend.lastLighting.sky, sky.get());
}

// One projection and viewport to run the conversions with. The name becomes the suffix of the
// test's name, so it must be unique and free of spaces.
struct ConversionCase {
  const char* name;
  bool orthographic;
  Camera::ViewRect rect;
};

class CameraConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CameraConversions, ScreenViewportAndWorldRoundTripAndRaysPassThroughTheirPoint) {
  World world;
  world.screen() = {800, 600, 100};
  SceneObject& o = world.CreateObject("cam");
  o.transform().SetPosition({1, 2, -8});
  o.transform().SetEulerAngles({15, 20, 0});
  Camera& cam = o.AddComponent<Camera>();
  cam.orthographic = GetParam().orthographic;
  cam.rect = GetParam().rect;

  // Holds x, y, width and height in pixels. On 800 by 600 the right-half case gives (400, 0, 400,
  // 600), so the aspect is 400/600, not that of the screen.
  const Vec4 px = cam.pixelRect();
  EXPECT_FLOAT_EQ(cam.aspect(), px.z / px.w);
  // A point a quarter across and three quarters up the camera's own rectangle: x 500 for the right
  // half must come back as 0.25.
  const Vec3 vp = cam.ScreenToViewportPoint({px.x + px.z * 0.25f, px.y + px.w * 0.75f, 3.0f});
  EXPECT_NEAR(vp.x, 0.25f, 1e-5f);
  EXPECT_NEAR(vp.y, 0.75f, 1e-5f);

  for (Vec3 world_point : {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-1, 3, 10)}) {
    // The z of the screen point carries the depth, without which the way back to a world position
    // would be ambiguous.
    const Vec3 screen = cam.WorldToScreenPoint(world_point);
    const Vec3 back = cam.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world_point), 0.0f, 1e-3f);
    const Ray ray = cam.ScreenPointToRay(screen);
    const Vec3 to_point = world_point - ray.origin;
    // The cross product vanishes when the point lies on the ray's line, but it also does so behind
    // the origin; the dot product that follows requires the point to be ahead.
    EXPECT_NEAR(glm::length(glm::cross(to_point, ray.direction)), 0.0f, 1e-3f) << GetParam().name;
    EXPECT_GT(glm::dot(to_point, ray.direction), 0.0f);
  }
  // The GL matrices agree with the conversions.
  const Vec3 p{2, 1, 3};
  const Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(p, 1.0f);
  const Vec3 v = cam.WorldToViewportPoint(p);
  // Dividing by w gives -1 to 1 across the view, and halving and adding 0.5 turns that into the
  // viewport's 0 to 1: a clip x of 0 becomes 0.5.
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraConversions,
                         ::testing::Values(ConversionCase{"PerspectiveFull", false, {}},
                                           ConversionCase{"PerspectiveRightHalf", false, {0.5f, 0.0f, 0.5f, 1.0f}},
                                           ConversionCase{"OrthographicFull", true, {}},
                                           ConversionCase{"OrthographicInset", true, {0.1f, 0.2f, 0.6f, 0.5f}}),
                         [](const ::testing::TestParamInfo<ConversionCase>& c) { return std::string(c.param.name); });

TEST(MeshTest, BuiltInsWindClockwiseFromTheirNormalsSideAndHaveUnitBounds) {
  struct Case {
    PrimitiveType type;
    Vec3 size;
  };
  // The sizes are for unit scale: capsule and cylinder are 2 high, the plane is 10 by 10 and flat
  // in y, the quad flat in z.
  for (const Case& c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                        Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                        Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
    const auto mesh = Mesh::BuiltIn(c.type);
    EXPECT_EQ(mesh, Mesh::BuiltIn(c.type));  // shared
    EXPECT_NEAR(glm::distance(mesh->bounds().size(), c.size), 0.0f, 1e-3f) << mesh->name;
    ASSERT_FALSE(mesh->triangles().empty());
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // The cross product of two edges must point the same way as the summed vertex normals. A
      // triangle without area gives 0 and fails as well, since the comparison is strict.
      const Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << mesh->name << " triangle " << i / 3;
    }
  }
}

TEST(MeshTest, AMeshBuiltInCodeGetsBoundsAndNormalsAndRefusesBadIndices) {
  LogCapture log;
  Mesh m;
  m.name = "Ramp";
  // The corners run from (0, 0, 0) to (2, 1, 2), so the centre of the bounds is (1, 0.5, 1), known
  // before there are any triangles.
  m.SetVertices({{0, 0, 0}, {0, 1, 2}, {2, 0, 0}});
  EXPECT_EQ(m.bounds().center, Vec3(1, 0.5f, 1));
  EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
  m.RecalculateNormals();
  // The edge product is (0, 4, -2), so the normal must lean upwards and towards -z.
  EXPECT_GT(glm::dot(m.normals()[0], glm::cross(Vec3(0, 1, 2), Vec3(2, 0, 0))), 0.0f);
  // With three vertices the last valid index is 2. The whole call is refused and the earlier
  // triangles stay in place.
  EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
  EXPECT_EQ(m.triangles().size(), 3u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Mesh 'Ramp': triangle index 3 is out of bounds (3 vertices)"), 1);
  m.SetVertices({{0, 0, 0}});  // the triangles no longer fit
  EXPECT_TRUE(m.triangles().empty());
}

TEST(TextureTest, GeneratedTexturesAreCachedByNameAndPngsRoundTrip) {
  auto checker = textures::Checker("Test/Checker", 8, 2, Color::White(), Color::Black());
  // The name alone is the key: other sizes and colours still return the first texture. Tests that
  // need different pixels therefore need different names.
  EXPECT_EQ(textures::Checker("Test/Checker", 64, 8, Color::Black(), Color::Black()), checker);
  EXPECT_EQ(textures::Find("Test/Checker"), checker);
  EXPECT_EQ(checker->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
  // Eight pixels in two cells make each cell 4 wide, so x 4 is the first pixel of the second
  // colour.
  EXPECT_EQ(checker->GetPixel(4, 0), (Color32{0, 0, 0, 255}));
  auto gradient = textures::VerticalGradient("Test/Gradient", 16, Color::Black(), Color::White());
  // Row 0 takes the first colour and the last row the second.
  EXPECT_LT(gradient->GetPixel(0, 0).r, gradient->GetPixel(0, 15).r);
  auto noise = textures::Noise("Test/Noise", 16, 4, 7, Color::Black(), Color::White());
  auto stripes = textures::Stripes("Test/Stripes", 16, 2, Color::Black(), Color::White());
  EXPECT_NE(stripes->GetPixel(0, 0), stripes->GetPixel(5, 0));
  EXPECT_NE(noise->GetPixel(1, 1), noise->GetPixel(9, 9));

  TempDataDir dir;
  const std::string path = (std::filesystem::path(Device::persistentDataPath()) / "checker.png").string();
  PixelImage image{8, 8, checker->pixels()};
  ASSERT_TRUE(WritePng(path, image));
  auto loaded = Texture2D::LoadPng(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->pixels(), checker->pixels());  // rows keep their order through the file

  LogCapture log;
  EXPECT_EQ(Texture2D::LoadPng(path + ".missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not load texture"), 1);
}

TEST(ShaderTest, ShadersAreFoundByPackedNameAndPropertyIdsAreStable) {
  LogCapture log;
  EXPECT_EQ(Shader::Find("Standard")->kind, MaterialKind::Lit);
  EXPECT_EQ(Shader::Find("Skybox/6 Sided")->kind, MaterialKind::Sky);
  // An unknown name gives null and logs one error, so callers have to check the result before
  // using it.
  EXPECT_EQ(Shader::Find("Simple water/Nope"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Shader 'Simple water/Nope' not found"), 1);
  Shader::Register("Simple water/WaterMask", MaterialKind::Unlit, "void main() { o_color = vec4(1.0); }");
  EXPECT_EQ(Shader::Find("Simple water/WaterMask")->kind, MaterialKind::Unlit);
  // The same name must keep its id, another name must get a different one, and an id can be turned
  // back into its name.
  const int id = Shader::PropertyToID("_Direction");
  EXPECT_EQ(Shader::PropertyToID("_Direction"), id);
  EXPECT_NE(Shader::PropertyToID("_Temp"), id);
  EXPECT_EQ(Shader::PropertyName(id), "_Direction");
  Material m(Shader::Find("Simple water/WaterMask"));
  // Set by id and read by name, so both ways must reach the same value. A vector that was never
  // set reads as zeros.
  m.SetVector(id, Vec4(1, 2, 3, 4));
  EXPECT_EQ(m.GetVector("_Direction"), Vec4(1, 2, 3, 4));
  EXPECT_EQ(m.GetVector("_Unset"), Vec4(0.0f));
}

TEST_F(RenderModel, CommandListsRecordInOrderAndRunAtOnceOnTheBackend) {
  CommandBuffer list;
  list.name = "Water";
  const int temp = Shader::PropertyToID("_Temp");
  list.GetTemporaryRT(temp, 64, 32);
  list.SetRenderTarget(RenderTargetIdentifier::Temporary(temp));
  list.ClearRenderTarget(true, true, Color{0, 0, 0, 1});
  list.SetGlobalVector(Shader::PropertyToID("_Direction"), Vec4(1, 0, 0, 0));
  list.Blit(RenderTargetIdentifier::Temporary(temp), std::make_shared<RenderTexture>(64, 32));
  list.ReleaseTemporaryRT(temp);
  // The blit is the fifth command recorded, hence index 4 below; recording alone sends nothing,
  // and the backend sees the list when it is executed.
  ASSERT_EQ(list.commands().size(), 6u);
  EXPECT_EQ(std::get<render_command::GetTemporary>(list.commands()[0]).width, 64);
  EXPECT_TRUE(std::holds_alternative<render_command::Blit>(list.commands()[4]));
  Graphics::ExecuteCommandBuffer(world, list);
  EXPECT_EQ(backend.counts.commandLists, 1);
  EXPECT_EQ(backend.counts.commands, 6);
  // Sets the value on the backend directly, with no list and no world step in between.
  Graphics::SetGlobalVector(world, Shader::PropertyToID("_Wind"), Vec4(2));
  EXPECT_EQ(backend.GlobalVector(Shader::PropertyToID("_Wind")), Vec4(2));
  list.Clear();
  EXPECT_TRUE(list.commands().empty());
}

TEST_F(RenderModel, AProbeRendersItsSixFacesWhenAsked) {
  SceneObject& o = world.CreateObject("Probe");
  ReflectionProbe& probe = o.AddComponent<ReflectionProbe>();
  probe.resolution = 16;
  // Counts from here, so the result is the probe's own passes: one camera pass for each of the six
  // faces.
  const int before = backend.counts.cameras;
  EXPECT_EQ(probe.RenderProbe(), 1);
  EXPECT_EQ(backend.counts.cameras - before, 6);
  for (const auto& face : probe.faces()) EXPECT_EQ(face->width(), 16);
  // The return value numbers the renders, so asking again gives 2.
  EXPECT_EQ(probe.RenderProbe(), 2);
}

// ---- Particles --------------------------------------------------------------------------

struct Particles : RenderModel {
  SceneObject& object = world.CreateObject("Sparks");
  // Built in a member initializer, which must come after object because it uses it. The settings
  // are made inside a construction scope, so the burst at time 0 counts from the first frame
  // without hiding and showing the object.
  ParticleSystem& sparks = [this]() -> ParticleSystem& {
    World::ConstructionScope scope(world);
    ParticleSystem& p = object.AddComponent<ParticleSystem>();
    p.duration = 1.0f;
    p.startLifetime = 0.5f;
    p.bursts = {{0.0f, 5}, {0.5f, 3}};
    return p;
  }();
};

TEST_F(Particles, BurstsFireOnTimeAndParticlesDieAfterTheirLifetime) {
  world.Step(0.02f);
  EXPECT_EQ(sparks.particleCount(), 5);
  // At about 0.52 s the first five have passed their 0.5 s life and the burst of three at 0.5 s
  // has just appeared.
  world.StepFor(0.5f);  // the first five are gone, the second burst is out
  EXPECT_EQ(sparks.particleCount(), 3);
  // By about 1.52 s the one-second duration is over and the second burst, born at 0.5 s, has died
  // too. Playing ends by itself because the system doesn't loop.
  world.StepFor(1.0f);
  EXPECT_EQ(sparks.particleCount(), 0);
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(Draw().items.size(), 0u);
}

TEST_F(Particles, RateEmitsPerSecondUpToTheCapAndLoopsKeepGoing) {
  // Without bursts, and with a life of 10 s against a run of 3 s, nothing but the rate and the cap
  // decides the count.
  sparks.bursts.clear();
  sparks.rateOverTime = 50.0f;
  sparks.startLifetime = 10.0f;
  sparks.looping = true;
  sparks.maxParticles = 80;
  sparks.Play();
  world.StepFor(1.0f);
  EXPECT_NEAR(sparks.particleCount(), 50, 1);
  // Three seconds at 50 per second would make 150, so the cap of 80 must hold. The one-second
  // duration has passed as well, and only looping keeps the system playing.
  world.StepFor(2.0f);
  EXPECT_EQ(sparks.particleCount(), 80);
  EXPECT_TRUE(sparks.isPlaying());
}

TEST_F(Particles, SizeAndColourFollowAgeAndParticlesDrawAsTintedTransparentQuads) {
  sparks.sizeOverLifetime = {1.0f, 0.0f};
  sparks.colorOverLifetime = {Color{1, 0, 0, 1}, Color{0, 0, 1, 0}};
  sparks.gravityModifier = 0.0f;
  sparks.startSpeed = 0.0f;
  world.StepFor(0.26f);  // about half of the 0.5 s life
  // Refers into the live particle list, so it is used up before Draw() steps the world and the
  // particle ages further.
  const ParticleSystem::Particle& p = sparks.particles().front();
  EXPECT_NEAR(sparks.SizeOf(p), 1.0f - p.age / 0.5f, 1e-5f);
  EXPECT_NEAR(sparks.ColorOf(p).r, 1.0f - p.age / 0.5f, 1e-5f);
  // Another 0.02 s brings the age to about 0.28 s, short of both the 0.5 s life and the second
  // burst, so exactly the first five are drawn.
  const CameraPass& pass = Draw();
  ASSERT_EQ(pass.items.size(), 5u);
  EXPECT_EQ(pass.opaqueBatches, 0u);
  EXPECT_EQ(pass.batches.size(), 1u);  // one system, one material: one draw
  EXPECT_TRUE(pass.items[0].material->transparent());
  // The fading colour travels as each item's tint, which lets particles of different ages share a
  // material and a batch.
  EXPECT_LT(pass.items[0].tint.r, 1.0f);
}

TEST_F(Particles, HidingTheObjectStopsAndClearsAndShowingItPlaysAgain) {
  world.Step(0.02f);
  ASSERT_EQ(sparks.particleCount(), 5);
  object.SetActive(false);
  // Clearing happens within SetActive itself, with no step needed.
  EXPECT_EQ(sparks.particleCount(), 0);
  EXPECT_FALSE(sparks.isPlaying());
  world.Step(0.02f);
  object.SetActive(true);
  // Playing resumes at once, but the particles come with the next step, when the burst at time 0
  // fires again.
  EXPECT_TRUE(sparks.isPlaying());
  world.Step(0.02f);
  EXPECT_EQ(sparks.particleCount(), 5);
}
TEST_F(RenderModel, CamerasEnabledOrDisabledMidRunDrawFromTheNextFrame) {
  world.Step(0.02f);
  EXPECT_EQ(renderer.lastFrame().cameras, 1);
  SceneObject& o = world.CreateObject("Late");
  // The object is inactive before the camera is added, so the camera must not be drawn until the
  // object is shown.
  o.SetActive(false);
  Camera& late = o.AddComponent<Camera>();
  late.depth = 1.0f;
  world.Step(0.02f);
  EXPECT_EQ(renderer.lastFrame().cameras, 1);
  o.SetActive(true);
  world.Step(0.02f);
  EXPECT_EQ(renderer.lastFrame().cameras, 2);
  camera->SetEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(renderer.lastFrame().cameras, 1);
  world.Destroy(o);
  world.Step(0.02f);  // destroyed at the end of this frame
  world.Step(0.02f);
  // With one camera destroyed and the other disabled, a frame without cameras must still run, and
  // report 0.
  EXPECT_EQ(renderer.lastFrame().cameras, 0);
  camera->SetEnabled(true);
  world.Step(0.02f);
  EXPECT_EQ(renderer.lastFrame().cameras, 1);
}

TEST_F(RenderModel, ModelMatricesFollowAMovedParent) {
  MeshRenderer& r = At(PrimitiveType::Cube, Material::Lit(Color::White()), {0, 0, 0});
  SceneObject& holder = world.CreateObject("Holder");
  // The false argument keeps the local values instead of the world position; the next line then
  // sets the local position outright.
  r.transform().SetParent(&holder.transform(), false);
  r.transform().SetLocalPosition({1, 0, 0});
  ASSERT_EQ(Draw().items.size(), 1u);
  EXPECT_EQ(Vec3(backend.lastPass.items[0].model[3]), Vec3(1, 0, 0));
  // Only the parent moves. The child's matrix must still become (1, 0, 0) + (0, 2, 0) = (1, 2, 0),
  // so a matrix kept from the previous frame has to be renewed when any parent changes.
  holder.transform().SetPosition({0, 2, 0});
  ASSERT_EQ(Draw().items.size(), 1u);
  EXPECT_EQ(Vec3(backend.lastPass.items[0].model[3]), Vec3(1, 2, 0));
}

// ---- UI ---------------------------------------------------------------------------------

struct UiList : RenderModel {
  // The world's input holds the scripted backend; this reference is used to queue touches for
  // coming frames.
  ScriptedInput& script = Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  SceneObject& canvas = CreateCanvas(world, "Canvas");

  // Anchor and pivot at zero make x and y the bottom-left corner of the image, measured from the
  // bottom-left of the canvas.
  Image& ImageAt(float x, float y, float w, float h) {
    SceneObject& o = CreateUiObject(canvas.transform(), "Image");
    UiRect& r = *o.GetComponent<UiRect>();
    r.SetAnchor(Vec2(0.0f));
    r.SetPivot(Vec2(0.0f));
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return o.AddComponent<Image>();
  }
  // Builds a fresh list on each call, so a change to an image shows at once without stepping the
  // world.
  UiDrawList Collect() {
    UiDrawList list;
    renderer.CollectUi(list);
    return list;
  }
};

TEST_F(UiList, ImagesShareABatchPerTextureRunAndTextBreaksTheRun) {
  ImageAt(0, 0, 10, 10);
  ImageAt(20, 0, 10, 10);
  Image& hidden = ImageAt(40, 0, 10, 10);
  hidden.color.a = 0.0f;  // still a hit target, but nothing to draw
  Text& label = CreateUiObject(canvas.transform(), "Label").AddComponent<Text>();
  label.text = "Hi";
  ImageAt(60, 0, 10, 10);
  const UiDrawList list = Collect();
  ASSERT_EQ(list.batches.size(), 3u);
  // Two images of six vertices each. The transparent one adds none and doesn't split the batch.
  EXPECT_EQ(list.batches[0].count, 12u);
  EXPECT_EQ(list.batches[1].kind, UiBatch::Kind::Text);
  EXPECT_EQ(list.batches[1].text, &label);
  // The last image starts at vertex 12, right after the first two: text takes a batch of its own
  // but no room in the vertex array.
  EXPECT_EQ(list.batches[2].first, 12u);
  EXPECT_EQ(list.screenSize, Vec2(1080, 1920));
}

TEST_F(UiList, FilledImagesDrawTheirFraction) {
  Image& bar = ImageAt(100, 100, 200, 20);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.25f);
  UiDrawList list = Collect();
  float max_x = 0.0f;
  for (const UiVertex& v : list.vertices) max_x = std::max(max_x, v.position.x);
  // The bar starts at x 100 and is 200 wide, so a quarter ends at 150. The texture coordinate
  // stops at 0.25 too, so the picture is cut off and not squeezed.
  EXPECT_FLOAT_EQ(max_x, 150.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.25f);

  bar.fillMethod = Image::FillMethod::Radial360;
  bar.SetFillAmount(0.5f);
  list = Collect();
  // Half a pie from the bottom clockwise covers the left half.
  for (const UiVertex& v : list.vertices) EXPECT_LE(v.position.x, 200.0f + 1e-3f);
  bar.SetFillAmount(0.0f);
  EXPECT_TRUE(Collect().vertices.empty());
}

TEST_F(UiList, SlicedImagesKeepTheirCornersAtTheSpriteBorderSize) {
  textures::RoundedRect("Test/Rounded", 32, 8);
  // Drawn much larger than the 32-pixel sprite, so stretching the whole texture would be
  // noticeable in the corner quad.
  Image& card = ImageAt(0, 0, 200, 100);
  card.sprite = std::make_shared<Sprite>("Test/Rounded", Vec2(32), Vec4(8));
  card.type = Image::Type::Sliced;
  UiDrawList list = Collect();
  ASSERT_EQ(list.vertices.size(), 54u);  // nine quads
  ASSERT_NE(list.batches[0].texture, nullptr);
  // The bottom-left corner quad spans 8 pixels and a quarter of the texture.
  EXPECT_EQ(list.vertices[2].position, Vec2(8, 8));
  // A border of 8 out of 32 texels is a quarter of the texture in each direction.
  EXPECT_EQ(list.vertices[2].uv, Vec2(0.25f, 0.25f));
  // Too small for its borders: the corners shrink and still meet.
  card.rectTransform()->SetSizeDelta({10, 10});
  list = Collect();
  // Two borders of 8 don't fit into 10, so each corner becomes 5 by 5. Nothing is left between
  // them, and four quads of six vertices make 24.
  EXPECT_EQ(list.vertices.size(), 24u);
  EXPECT_EQ(list.vertices[2].position, Vec2(5, 5));
}

TEST_F(UiList, ButtonsTintTheirTargetWhilePressedAndWhenNotInteractable) {
  Image& face = ImageAt(0, 0, 100, 100);
  face.color = Color{1, 1, 1, 1};
  Button& button = face.gameObject().AddComponent<Button>();
  button.targetGraphic = face;
  EXPECT_EQ(Collect().vertices[0].color, (Color{1, 1, 1, 1}));
  // Queued for the next frame, so the step that follows delivers it; (50, 50) is the middle of the
  // 100 by 100 face.
  script.At(world.time().frameCount() + 1).TouchBegin(0, {50, 50});
  world.Step(0.02f);
  EXPECT_LT(Collect().vertices[0].color.r, 0.9f);
  script.At(world.time().frameCount() + 1).TouchEnd(0);
  // The first step delivers the release and the second runs a frame without any touch before the
  // colour is read.
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(Collect().vertices[0].color.r, 1.0f);
  // Shows in the list without a step, as reduced alpha, because the tint is worked out when the
  // list is collected.
  button.interactable = false;
  EXPECT_LT(Collect().vertices[0].color.a, 1.0f);
}

TEST_F(UiList, AButtonAddedAfterTheFirstFrameTintsItsTarget) {
  Image& face = ImageAt(0, 0, 100, 100);
  // Collecting once before the button exists matters: if the renderer remembers that this image
  // has no button, adding one must undo that.
  EXPECT_EQ(Collect().vertices[0].color.a, 1.0f);
  Button& button = face.gameObject().AddComponent<Button>();
  button.targetGraphic = face;
  button.interactable = false;
  EXPECT_LT(Collect().vertices[0].color.a, 1.0f);
  // Removes the button right away and not at the end of the frame, so the very next list must
  // neither tint the image nor reach for the button that is gone.
  world.DestroyImmediate(button);
  EXPECT_EQ(Collect().vertices[0].color.a, 1.0f);
}

TEST_F(UiList, SpritesFindTheirTextureByNameWhenItIsMadeLaterOrTheSpriteChanges) {
  Image& icon = ImageAt(0, 0, 10, 10);
  icon.sprite = std::make_shared<Sprite>("Test/Later");
  // A sprite whose texture isn't found still gets a batch, only with a null texture, and the miss
  // must not be remembered once the texture is made.
  EXPECT_EQ(Collect().batches[0].texture, nullptr);  // not made yet
  const auto later = textures::Checker("Test/Later", 4, 2, Color::White(), Color::Black());
  EXPECT_EQ(Collect().batches[0].texture, later.get());
  const auto other = textures::Checker("Test/Other", 4, 2, Color::White(), Color::Black());
  // Renames the same sprite object, so noticing only a new sprite pointer would leave the old
  // texture in the list.
  icon.sprite->name = "Test/Other";
  EXPECT_EQ(Collect().batches[0].texture, other.get());
  icon.sprite = std::make_shared<Sprite>("Test/Later");
  EXPECT_EQ(Collect().batches[0].texture, later.get());
  textures::ClearCache();
  // The test still holds the texture itself, but its name no longer leads to it, so the batch has
  // to drop its pointer.
  EXPECT_EQ(Collect().batches[0].texture, nullptr);
}

}  // namespace
}  // namespace platform
