// The debug view in the OpenGL backend: its lines and spheres show over the 3D view, hidden
// where the scene stands in front of them, and nothing shows while the view is off.
#include "platform/render/debug_view.hpp"
#include "tests/platform/render/gl_fixture.hpp"

namespace platform::testing {
namespace {

constexpr Color kLine{1.0f, 0.0f, 0.0f, 1.0f};

class LineDrawer : public Behaviour {
 public:
  void OnFrame() override { Debug::DrawLine(world(), {-2.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}, kLine); }
  void OnDrawGizmos() override {
    Gizmos::color = kLine;
    Gizmos::DrawSphere({0.0f, 1.2f, 0.0f}, 0.2f);
  }
};

// A grey box in front of the camera, a red line passing behind it and a red ball above it.
struct GlDebugDraw : GlFixture {
  Camera* camera = nullptr;
  void SetUp() override {
    GlFixture::SetUp();
    if (!world) return;
    camera = &MainCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    CreatePrimitive(*world, PrimitiveType::Cube, Material::Unlit({0.5f, 0.5f, 0.5f, 1.0f}), "Box");
    world->CreateObject("drawer").AddComponent<LineDrawer>();
  }
  // Whether any pixel within one of where `p` projects is reddish.
  bool RedNear(const PixelImage& image, Vec3 p) const {
    const Vec3 s = camera->WorldToScreenPoint(p);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Reddish(image.At(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy))) return true;
    return false;
  }
};

TEST_F(GlDebugDraw, LinesAndSpheresShowDepthTestedWhileTheViewIsOn) {
  const PixelImage off = Frame();
  EXPECT_FALSE(RedNear(off, {-1.5f, 0.0f, 1.0f}));
  EXPECT_FALSE(RedNear(off, {0.0f, 1.2f, 0.0f}));

  DebugView::Of(*world).SetEnabled(true);
  const PixelImage on = Frame();
  EXPECT_TRUE(RedNear(on, {-1.5f, 0.0f, 1.0f})) << "the line beside the box";
  EXPECT_FALSE(RedNear(on, {0.0f, 0.0f, 1.0f})) << "the line behind the box is hidden";
  EXPECT_TRUE(RedNear(on, {0.0f, 1.2f, 0.0f})) << "the solid sphere";
}

}  // namespace
}  // namespace platform::testing
