// Pixel tests of the OpenGL backend (run under Xvfb with Mesa's software GL; skipped without
// a display).
#include <cmath>

#include "platform/render/command_buffer.hpp"
#include "platform/render/shader.hpp"
#include "tests/platform/render/gl_fixture.hpp"

namespace platform::testing {
namespace {

// Draws small scenes with the OpenGL backend and checks single pixels read back from the screen or
// from a render texture. A test arranges its objects, calls Frame() to step the world and read the
// picture, and often changes one thing and compares a second frame. Scene points are mapped to
// pixels through the camera's own conversions, so a wrong projection shows up as a wrong colour.
// Lit surfaces are checked loosely, by channel or brightness thresholds, while flat unlit and
// cleared colours are mostly held to within a few levels.
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kGrey{0.6f, 0.6f, 0.6f, 1.0f};

// A red sphere resting on a grey floor, lit from above and behind the camera.
struct SphereScene : GlFixture {
  Camera* camera = nullptr;
  SceneObject* sphere = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    GlFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one would carry on; with
    // world still null, MainCamera would dereference a null pointer.
    if (!world) return;
    camera = &MainCamera({0.0f, 3.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
    sun = &Sun({50.0f, 20.0f, 0.0f});
    SceneObject& floor = CreatePrimitive(*world, PrimitiveType::Plane, Material::Lit(kGrey), "Floor");
    // The built-in plane measures 10 by 10, so a scale of 3 gives a 30 by 30 floor.
    floor.transform().SetLocalScale({3.0f, 1.0f, 3.0f});
    sphere = &CreatePrimitive(*world, PrimitiveType::Sphere, Material::Lit(kRed), "Sphere");
    // With a diameter of 1, a centre at y 0.5 puts the lowest point at y 0, just touching the
    // floor.
    sphere->transform().SetPosition({0.0f, 0.5f, 0.0f});
  }
  // Reads the pixel a world point projects to, cutting the screen position down to whole numbers.
  // The pixel shows whatever is nearest along that line of sight, so the sphere's centre yields
  // its surface.
  Color32 At(const PixelImage& image, Vec3 world_point) const {
    const Vec3 s = camera->WorldToScreenPoint(world_point);
    return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
};

TEST_F(SphereScene, TheSphereIsRedWhereTheCameraProjectsItsCentreAndTheFloorIsGreyAway) {
  const PixelImage image = Frame();
  ASSERT_EQ(image.width, kWidth);
  const Color32 centre = At(image, sphere->transform().position());
  EXPECT_TRUE(Reddish(centre)) << centre;
  // About 3.5 units from where the sphere touches the floor, well clear of its 0.5 radius.
  const Color32 floor = At(image, {2.5f, 0.0f, 2.5f});
  EXPECT_FALSE(Reddish(floor)) << floor;
  EXPECT_LT(std::abs(floor.r - floor.g), 12) << floor;
  // Brightness adds three channels, up to 765, so 150 asks for an average above 50 and rules out a
  // floor that is grey only because it is black.
  EXPECT_GT(Brightness(floor), 150) << floor;
}

TEST_F(SphereScene, MovingTheCameraMovesTheSpherePixelWhereTheConversionSays) {
  camera->transform().SetPosition({2.0f, 2.0f, -5.0f});
  camera->transform().LookAt(Vec3(1.0f, 0.5f, 0.0f));
  const PixelImage image = Frame();
  const Vec3 s = camera->WorldToScreenPoint(sphere->transform().position());
  // Unless the sphere has left the middle column, x 80, by a clear margin, the last check could
  // still land on it.
  ASSERT_GT(std::abs(s.x - kWidth / 2.0f), 10.0f) << "the sphere should now sit off centre";
  EXPECT_TRUE(Reddish(image.At(static_cast<int>(s.x), static_cast<int>(s.y))));
  // Where the sphere used to be there is floor now.
  EXPECT_FALSE(Reddish(image.At(kWidth / 2, static_cast<int>(s.y))));
}

TEST_F(SphereScene, TheSphereCastsAShadowOnTheFloor) {
  // The sun straight above: the shadow falls right under the sphere, beside its silhouette.
  sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  camera->transform().SetPosition({0.0f, 6.0f, -3.0f});
  camera->transform().LookAt(Vec3(0.0f, 0.0f, 0.0f));
  const Vec3 under_edge{0.0f, 0.0f, -0.42f};  // inside the shadow, not covered by the sphere from here
  // Same z as the shaded point, but 1.5 to the side, where the shadow of a sphere of radius 0.5
  // lit from straight above can't reach.
  const Vec3 open_floor{1.5f, 0.0f, -0.42f};
  const PixelImage lit = Frame();
  const int shaded = Brightness(At(lit, under_edge));
  const int open = Brightness(At(lit, open_floor));
  // With an open floor of 400, the shaded point must stay below 300.
  EXPECT_LT(shaded, open * 3 / 4) << At(lit, under_edge) << " vs " << At(lit, open_floor);

  sun->shadows = LightShadows::None;
  const PixelImage unshadowed = Frame();
  // Compared with the open floor of the first frame: if that was 400, the same point must now
  // exceed 360, which ties the earlier darkness to the shadow and not to the angle or the
  // material.
  EXPECT_GT(Brightness(At(unshadowed, under_edge)), open * 9 / 10);
}

TEST_F(SphereScene, ASharedMaterialChangeRecoloursEveryRendererThatUsesIt) {
  SceneObject& second = CreatePrimitive(*world, PrimitiveType::Cube, sphere->GetComponent<MeshRenderer>()->sharedMaterial);
  second.transform().SetPosition({1.5f, 0.5f, 0.0f});
  // Edits the material through the sphere's renderer alone; the cube holds the same pointer and
  // must change with it.
  sphere->GetComponent<MeshRenderer>()->sharedMaterial->color = Color{0.1f, 0.2f, 0.9f, 1.0f};
  const PixelImage image = Frame();
  for (Vec3 p : {sphere->transform().position(), second.transform().position()}) {
    const Color32 c = At(image, p);
    EXPECT_GT(c.b, c.r + 40) << c;
  }
}

TEST_F(GlFixture, CamerasClearToSkyColourOrNothingByTheirClearMode) {
  Camera& camera = MainCamera({0, 0, -5}, {0, 0, 0});
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
  EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0, 255, 0, 255}, 2));

  camera.clearFlags = CameraClearFlags::Skybox;
  // The three colours run from the top of the sky through the horizon to the ground. Blue is
  // expected near row 118 and red at row 1, so image rows count from the bottom up.
  RenderSettings::Of(*world).skybox = Material::GradientSky(Color{0, 0, 1, 1}, Color{1, 1, 1, 1}, Color{1, 0, 0, 1});
  const PixelImage sky = Frame();
  EXPECT_GT(sky.At(kWidth / 2, kHeight - 2).b, sky.At(kWidth / 2, kHeight - 2).r + 30);  // looking up: sky colour
  EXPECT_GT(sky.At(kWidth / 2, 1).r, sky.At(kWidth / 2, 1).b + 30);                      // looking down: ground

  // A second camera over the left half that clears only depth keeps the first one's pixels.
  Camera& overlay = MainCamera({0, 0, -5}, {0, 0, 0});
  overlay.depth = 1.0f;
  // Half of 160 pixels covers columns 0 to 79, so the overlay's magenta must reach column 10 and
  // leave column 150 alone.
  overlay.rect = {0.0f, 0.0f, 0.5f, 1.0f};
  overlay.clearFlags = CameraClearFlags::SolidColor;
  overlay.backgroundColor = Color{1.0f, 0.0f, 1.0f, 1.0f};
  const PixelImage split = Frame();
  EXPECT_TRUE(Near(split.At(10, kHeight / 2), {255, 0, 255, 255}, 2));
  EXPECT_FALSE(Near(split.At(kWidth - 10, kHeight / 2), {255, 0, 255, 255}, 40));
}

TEST_F(GlFixture, FogBlendsFarSurfacesIntoTheFogColour) {
  MainCamera({0, 1, -2}, {0, 1, 0}).clearFlags = CameraClearFlags::SolidColor;
  SceneObject& wall = CreatePrimitive(*world, PrimitiveType::Quad, Material::Unlit(Color{1, 0, 0, 1}));
  // The camera stands at z -2, so the wall is 52 units away. With fog from 0 to 60 that is about
  // 87% of the range, hence bounds that ask for mostly blue and little red, not an exact mix.
  wall.transform().SetPosition({0, 1, 50});
  wall.transform().SetLocalScale(Vec3(100.0f));
  EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 3));
  RenderSettings& settings = RenderSettings::Of(*world);
  settings.fog = true;
  settings.fogColor = Color{0, 0, 1, 1};
  settings.fogStartDistance = 0.0f;
  settings.fogEndDistance = 60.0f;
  const Color32 fogged = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(fogged.b, 150) << fogged;
  EXPECT_LT(fogged.r, 100) << fogged;
}

TEST_F(GlFixture, TheMainTextureTilesByItsScaleAndOffset) {
  MainCamera({0, 0, -1}, {0, 0, 0}).clearFlags = CameraClearFlags::SolidColor;
  auto checker = textures::Checker("Test/Checker2", 2, 2, Color{1, 1, 1, 1}, Color{0, 0, 0, 1});
  // The texture has one texel per cell; smooth filtering would blend black and white into greys
  // and shrink the difference measured below.
  checker->filterMode = FilterMode::Point;
  auto material = Material::Unlit(Color::White(), checker);
  SceneObject& quad = CreatePrimitive(*world, PrimitiveType::Quad, material);
  quad.transform().SetLocalScale(Vec3(4.0f));  // fills the view
  const PixelImage plain = Frame();
  material->mainTextureOffset = {0.5f, 0.0f};  // shifts by one cell: the colours swap
  const PixelImage shifted = Frame();
  // The cell borders cross at the middle of the quad, so the sample sits 20 pixels off both of
  // them. A swap between white and black differs by nearly 765, hence the bound of 600.
  const int x = kWidth / 2 - 20, y = kHeight / 2 - 20;
  EXPECT_GT(std::abs(Brightness(plain.At(x, y)) - Brightness(shifted.At(x, y))), 600);
}

TEST_F(SphereScene, ACameraDrawsIntoItsTargetTexture) {
  auto target = std::make_shared<RenderTexture>(32, 32, 24);
  camera->targetTexture = target;
  // Called for its world step, which makes the camera draw; the screen image it returns isn't
  // needed, as the result lies in the target.
  Frame();
  const PixelImage image = Read(renderer(), *target);
  ASSERT_EQ(image.width, 32);
  const Vec3 s = camera->WorldToScreenPoint(sphere->transform().position());  // in target pixels
  EXPECT_TRUE(Reddish(image.At(static_cast<int>(s.x), static_cast<int>(s.y))));
}

TEST_F(SphereScene, ACommandListDrawsARendererIntoATargetThroughItsMatrices) {
  auto target = std::make_shared<RenderTexture>(64, 64, 24);
  // Green replaces the sphere's own red material for this draw, so a green pixel shows that the
  // override was used.
  auto flat = Material::Unlit(Color{0, 1, 0, 1});
  CommandBuffer list;
  list.name = "Mask";
  list.SetRenderTarget(target);
  list.ClearRenderTarget(true, true, Color{0, 0, 0, 1});
  list.SetViewProjectionMatrices(camera->worldToCameraMatrix(), camera->projectionMatrix());
  list.DrawRenderer(*sphere->GetComponent<MeshRenderer>(), flat);
  // Runs without a world step, so the target holds only what this list drew: the matrices have to
  // be in the list, ahead of the draw.
  Graphics::ExecuteCommandBuffer(*world, list);
  const PixelImage image = Read(renderer(), *target);
  // The camera's aspect is the screen's; the target is square, so take the projected centre
  // in viewport terms.
  const Vec3 v = camera->WorldToViewportPoint(sphere->transform().position());
  EXPECT_TRUE(Near(image.At(static_cast<int>(v.x * 64), static_cast<int>(v.y * 64)), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(Near(image.At(1, 1), {0, 0, 0, 255}, 2));
}

TEST_F(GlFixture, BlitsRunTheMaterialOverTheSourceIntoTemporaryAndRealTargets) {
  // A shader that keeps the red channel and takes green from a global vector.
  auto shader = Shader::Register("Test/KeepRed", MaterialKind::Unlit, R"(
uniform vec4 _Tint;
void main() { o_color = vec4(texture(_MainTex, v_uv).r, _Tint.y, 0.0, 1.0); }
)");
  // The snippet above declares only _Tint; the output, the main texture and the coordinates it
  // uses must be supplied around it.
  auto material = std::make_shared<Material>(shader);
  const int tint = Shader::PropertyToID("_Tint");
  const int temp = Shader::PropertyToID("_Temp");
  auto source = std::make_shared<RenderTexture>(16, 16);
  auto dest = std::make_shared<RenderTexture>(16, 16);

  CommandBuffer list;
  list.SetRenderTarget(source);
  list.ClearRenderTarget(false, true, Color{1.0f, 1.0f, 1.0f, 1.0f});
  list.GetTemporaryRT(temp, 16, 16, 0, FilterMode::Bilinear);
  // Recorded before the blit because commands run in order, and the shader reads the value when
  // that blit draws.
  list.SetGlobalVector(tint, Vec4(0.0f, 0.5f, 0.0f, 0.0f));
  list.Blit(source, RenderTargetIdentifier::Temporary(temp), material);
  list.Blit(RenderTargetIdentifier::Temporary(temp), dest);
  list.ReleaseTemporaryRT(temp);
  Graphics::ExecuteCommandBuffer(*world, list);
  // White enters the first blit, which keeps red 1, takes green 0.5 from the vector and writes
  // blue 0; the second has no material and copies that. In bytes this is 255, about 128, 0.
  EXPECT_TRUE(Near(Read(renderer(), *dest).At(8, 8), {255, 128, 0, 255}, 3));

  // A blit from a target onto itself goes through a copy.
  CommandBuffer again;
  again.SetGlobalVector(tint, Vec4(0.0f, 1.0f, 0.0f, 0.0f));
  // The target holds (255, 128, 0) here. Red must survive at 255 while green rises to 255, which
  // needs the old pixels to be readable during the draw.
  again.Blit(dest, dest, material);
  Graphics::ExecuteCommandBuffer(*world, again);
  EXPECT_TRUE(Near(Read(renderer(), *dest).At(8, 8), {255, 255, 0, 255}, 3));
}

TEST_F(SphereScene, AReflectionProbeCapturesTheSceneAroundIt) {
  SceneObject& probe_object = world->CreateObject("Probe");
  // Level with the sphere's centre and 3 units in front of it, so the middle pixel of the +z face,
  // (16, 16) of 32, looks straight at the sphere.
  probe_object.transform().SetPosition({0.0f, 0.5f, -3.0f});
  ReflectionProbe& probe = probe_object.AddComponent<ReflectionProbe>();
  probe.resolution = 32;
  EXPECT_EQ(probe.RenderProbe(), 1);
  const PixelImage front = Read(renderer(), *probe.faces()[4]);  // +z, towards the sphere
  const PixelImage back = Read(renderer(), *probe.faces()[5]);
  EXPECT_TRUE(Reddish(front.At(16, 16))) << front.At(16, 16);
  EXPECT_FALSE(Reddish(back.At(16, 16))) << back.At(16, 16);
}

TEST_F(GlFixture, ParticlesDrawAsTintedQuadsFacingTheCamera) {
  MainCamera({0, 0, -5}, {0, 0, 0}).clearFlags = CameraClearFlags::SolidColor;
  SceneObject& o = world->CreateObject("Sparks");
  ParticleSystem& sparks = o.AddComponent<ParticleSystem>();
  // No speed and no gravity keep the single particle at the origin, which projects to the middle
  // of the screen, and equal start and end values fix its size and colour at any age.
  sparks.startSpeed = 0.0f;
  sparks.gravityModifier = 0.0f;
  sparks.sizeOverLifetime = {3.0f, 3.0f};
  sparks.colorOverLifetime = {Color{1, 1, 0, 1}, Color{1, 1, 0, 1}};
  sparks.bursts = {{0.0f, 1}};
  o.SetActive(false);
  o.SetActive(true);  // plays again with the burst set
  const Color32 c = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 150) << c;
  EXPECT_GT(c.g, 150) << c;
  EXPECT_LT(c.b, 80) << c;
}

}  // namespace
}  // namespace platform::testing
