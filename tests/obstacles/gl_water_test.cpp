// The cartoon water's texture read back from the GL backend (run under Xvfb with Mesa's software
// GL; skipped without a display): silhouettes from above, blurred, where the view box puts them.
#include <algorithm>
#include <memory>
#include <string>

#include "content/content.hpp"
#include "content/obstacles/water.hpp"
#include "obstacles/cartoon_water.hpp"
#include "obstacles/water_affector.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "tests/platform/render/gl_fixture.hpp"

namespace Tinplate {
namespace {

using platform::Material;
using platform::PixelImage;
using platform::PrimitiveType;
using platform::RenderTexture;
using platform::SceneObject;
using platform::Vec3;

struct GlWater : platform::testing::GlFixture {
  void SetUp() override {
    GlFixture::SetUp();
    if (!world) return;
    content::obstacles::RegisterWaterShaders();
  }

  // What a test needs to find its way in the picture: U and V divide by the scale and multiply by
  // the resolution. The water puts its render texture into the material's mainTexture, where Drawn
  // picks it up.
  struct Surface {
    CartoonWater* water;
    std::shared_ptr<Material> material;
    Vec3 scale;
    int resolution;
  };
  // A pitch of 90 degrees lays the quad flat, with its local x along world x and its local y along
  // world z. That is why scale.y is the water's extent in z.
  Surface Water(Vec3 scale, int resolution, Vec3 euler = {90, 0, 0}) {
    platform::World::ConstructionScope scope(*world);
    auto material = Material::Unlit(platform::Color::White());
    SceneObject& o = platform::CreatePrimitive(*world, PrimitiveType::Quad, material, "Water");
    o.transform().SetRotation(platform::math::Euler(euler));
    o.transform().SetLocalScale(scale);
    CartoonWater& w = o.AddComponent<CartoonWater>();
    w.resolution = resolution;
    return {&w, material, scale, resolution};
  }
  // A box of `size` centred at `centre` that marks the water.
  void Post(Vec3 centre, Vec3 size) {
    SceneObject& o = platform::CreatePrimitive(*world, PrimitiveType::Cube, Material::Lit(platform::Color::White()), "Post");
    o.transform().SetPosition(centre);
    o.transform().SetLocalScale(size);
    o.AddComponent<WaterAffector>();
  }
  // The step makes the water draw its texture. EXPECT stands here because ASSERT can't be used in
  // a function that returns a value; a missing texture is reported and an empty image handed back.
  PixelImage Drawn(const Surface& s) {
    world->Step(0.02f);
    auto texture = std::dynamic_pointer_cast<RenderTexture>(s.material->mainTexture);
    EXPECT_TRUE(texture) << "the water gave its material no render texture";
    return texture ? Read(renderer(), *texture) : PixelImage{};
  }
  // The texel that shows world point `p` (the water sits at the origin).
  static int U(const Surface& s, float x) { return static_cast<int>((x / s.scale.x + 0.5f) * static_cast<float>(s.resolution)); }
  static int V(const Surface& s, float z) { return static_cast<int>((z / s.scale.y + 0.5f) * static_cast<float>(s.resolution)); }
  static int Mark(const PixelImage& image, int u, int v) { return image.At(u, v).r; }
  // Takes the strongest of the three channels over the whole picture, so a check for no mark at
  // all can't miss one of another colour or in another place.
  static int Brightest(const PixelImage& image) {
    int most = 0;
    for (const auto& p : image.pixels) most = std::max({most, int(p.r), int(p.g), int(p.b)});
    return most;
  }
};

TEST_F(GlWater, APostInTheWaterLeavesABrightMarkThatFadesOverTheBlursWidth) {
  platform::LogCapture log;
  const Surface s = Water({10, 10, 1}, 512);
  Post({1.5f, 0.0f, -2.0f}, {1.0f, 2.0f, 1.0f});  // half below the water, half above
  const PixelImage image = Drawn(s);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
  ASSERT_EQ(image.width, 512);

  const int u = U(s, 1.5f), v = V(s, -2.0f);
  EXPECT_GT(Mark(image, u, v), 200) << image.At(u, v);
  // Outward from the middle the mark falls off steadily, along x and along z, from about half at
  // the post's side to nothing 1 m (about five blur widths) beyond it.
  for (int step = 1; step <= 20; ++step) {
    EXPECT_LE(Mark(image, u + 5 * step, v), Mark(image, u + 5 * (step - 1), v)) << "x step " << step;
    EXPECT_LE(Mark(image, u, v - 5 * step), Mark(image, u, v - 5 * (step - 1))) << "z step " << step;
  }
  // The post spans 1 to 2 in x, so this is its side. Blurring a hard edge leaves about half of 255
  // there, which 80 to 170 brackets.
  const int side = Mark(image, U(s, 2.0f), v);
  EXPECT_GT(side, 80) << "at the post's side";
  EXPECT_LT(side, 170) << "at the post's side";
  EXPECT_GT(Mark(image, U(s, 2.2f), v), 10) << "0.2 m beside the post";
  EXPECT_LT(Mark(image, U(s, 3.0f), v), 3) << "1 m beside the post";
  EXPECT_LT(Mark(image, U(s, -3.0f), V(s, 3.0f)), 2) << "open water";
}

struct HeightCase {
  const char* name;
  float bottom;  // of a 1 m box standing at (1, y, 1)
  bool marks;
};
// A 1 m box starting at -1.5 ends at -0.5, still under the surface. One starting at 98.5 begins
// below the limit, one at 100 past it.
const HeightCase kHeights[] = {
    {"BelowTheWater", -1.5f, false},
    {"JustAbove", 0.2f, true},
    {"HighUpInView", 98.5f, true},
    {"MoreThan99Point99Above", 100.0f, false},
};
struct GlWaterHeight : GlWater, ::testing::WithParamInterface<HeightCase> {};

TEST_P(GlWaterHeight, OnlyWhatLiesBetweenTheWaterAnd99Point99AboveLeavesAMark) {
  const Surface s = Water({10, 10, 1}, 512);
  Post({1.0f, GetParam().bottom + 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f});
  const PixelImage image = Drawn(s);
  if (GetParam().marks) {
    EXPECT_GT(Mark(image, U(s, 1.0f), V(s, 1.0f)), 200);
  } else {
    EXPECT_LT(Brightest(image), 2);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, GlWaterHeight, ::testing::ValuesIn(kHeights),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(GlWater, AScaleOf20By10MapsThatRectangleOntoTheSquareTexture) {
  const Surface s = Water({20, 10, 1}, 512);
  Post({6.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
  Post({-6.0f, 0.0f, -4.0f}, {1.0f, 1.0f, 1.0f});
  Post({0.0f, 0.0f, 7.5f}, {1.0f, 1.0f, 1.0f});  // inside 20 by 20, outside 20 by 10
  const PixelImage image = Drawn(s);
  // Here x = 6 gives 6 / 20 + 0.5 = 0.8 and z = 1 gives 1 / 10 + 0.5 = 0.6; times 512 that is
  // texel (409, 307). Row 448 is where z = 7.5 would land in a view 20 m deep: 0.875 * 512.
  EXPECT_GT(Mark(image, 409, 307), 200) << "(6, 1) at (0.8, 0.6)";
  EXPECT_GT(Mark(image, 102, 51), 150) << "(-6, -4) at (0.2, 0.1)";
  EXPECT_LT(Mark(image, 256, 448), 2) << "nothing where a 20 by 20 view would put z = 7.5";
  EXPECT_LT(Mark(image, 256, 511), 2);
  // A texel spans 20/512 m across and 10/512 m up: the 2 m square shows twice as tall as wide.
  auto reach = [&](int du, int dv) {
    // Counts texels from the middle of the 2 m post to the half-bright level, which lies at its
    // side. One metre is 51.2 texels up and 25.6 across, hence the ratio of 2.
    int n = 0;
    while (Mark(image, 409 + du * n, 307 + dv * n) > 128) ++n;
    return n;
  };
  EXPECT_NEAR(static_cast<float>(reach(0, 1)) / static_cast<float>(reach(1, 0)), 2.0f, 0.15f)
      << reach(0, 1) << " up, " << reach(1, 0) << " across";
}

TEST_F(GlWater, TurningTheWaterChangesNothing) {
  const Surface straight = Water({12, 8, 1}, 256);
  // Same place and size, but yawed and rolled as well. As 12 by 8 is not square, a view that
  // turned along would frame the posts differently.
  const Surface turned = Water({12, 8, 1}, 256, {90, 35, 20});
  Post({2.0f, 0.0f, 1.0f}, {2.5f, 1.0f, 1.0f});
  Post({-4.0f, 0.5f, -2.0f}, {1.0f, 2.0f, 2.0f});
  world->Step(0.02f);
  const auto a = Read(renderer(), *std::dynamic_pointer_cast<RenderTexture>(straight.material->mainTexture));
  const auto b = Read(renderer(), *std::dynamic_pointer_cast<RenderTexture>(turned.material->mainTexture));
  // Two black pictures would be equal too, so one has to show a mark first.
  EXPECT_GT(Brightest(a), 100);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST_F(GlWater, ThePondShowsFoamAtAPostAndBlueOpenWater) {
  platform::LogCapture log;
  content::RegisterAll();
  // WorldToScreenPoint's results serve below as indices into the frame, so the screen and the
  // picture have to agree in size.
  world->screen().width = 270;
  world->screen().height = 480;
  world->LoadScene(content::obstacles::kPondScene);
  const PixelImage image = Frame();
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0) << "every water shader compiles and links";
  const platform::Camera& camera = *platform::Camera::main(*world);
  auto pixel = [&](Vec3 p) {
    const Vec3 s = camera.WorldToScreenPoint(p);
    return Vec3(s.x, s.y, 0.0f);
  };
  const Vec3 open = pixel({-0.8f, 0.0f, -6.5f});
  const auto water = image.At(static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_GT(water.b, water.r + 60) << water;
  EXPECT_LT(water.r, 120) << water;
  // Around the base of the post at (1.3, -4.8): white foam beside the brown post.
  const Vec3 base = pixel({1.3f, 0.0f, -4.8f});
  int foam = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      const auto c = image.At(static_cast<int>(base.x) + dx, static_cast<int>(base.y) + dy);
      // The window is 25 by 17 pixels. Near-white in all three channels rules out both the blue
      // water and the brown post, so more than 5 hits among the 425 mean foam.
      if (c.r > 215 && c.g > 215 && c.b > 215) ++foam;
    }
  EXPECT_GT(foam, 5);
}

}  // namespace
}  // namespace Tinplate
