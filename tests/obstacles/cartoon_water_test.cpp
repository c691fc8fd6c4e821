// The cartoon water's command list as a recording backend sees it, its lifecycle, and the mend:
// the shared material never shows a texture the water has freed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/obstacles/water.hpp"
#include "obstacles/cartoon_water.hpp"
#include "obstacles/water_affector.hpp"
#include "platform/core/edit_values.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shader.hpp"
#include "tests/obstacles/recording_backend.hpp"

namespace Tinplate {
namespace {

using platform::Material;
using platform::Mat4;
using platform::PrimitiveType;
using platform::RenderTargetIdentifier;
using platform::RenderTexture;
using platform::SceneObject;
using platform::Vec3;
using platform::Vec4;
namespace cmd = platform::render_command;

// Fixture for the water tests: a world whose renderer records the command lists it is given, so a
// test can step the world and then read back what was executed. Water and Affector build the
// scene, Describe turns a recorded list into text, and Expected builds the text that list must
// match.
struct WaterTest : ::testing::Test {
  platform::World world;
  // Initialised after world, which it needs, so the two must stay in this order. The backend is
  // moved into the renderer; the fixture keeps a reference and does not own it.
  testing::RecordingBackend& backend =
      platform::Renderer::Of(world).SetBackend(std::make_unique<testing::RecordingBackend>());
  // The default material of the waters made here. Tests read its mainTexture to see which water's
  // texture is on show.
  std::shared_ptr<Material> shared = Material::Unlit(platform::Color::White());

  WaterTest() { content::obstacles::RegisterWaterShaders(); }

  // With a null material the quad gets the fixture's shared one, so two waters made by default
  // would compete for the same mainTexture. The construction scope stays open until the function
  // returns, so resolution is already written when it closes.
  CartoonWater& Water(const char* name = "Water", std::shared_ptr<Material> material = nullptr, int resolution = 1024,
                      Vec3 position = {0, 0, 0}, Vec3 scale = {10, 10, 1}) {
    platform::World::ConstructionScope scope(world);
    SceneObject& o = platform::CreatePrimitive(world, PrimitiveType::Quad, material ? material : shared, name);
    o.transform().SetPosition(position);
    // The quarter turn about x lays the upright quad flat, so its local x and y scale become its
    // extents along world x and z.
    o.transform().SetRotation(platform::math::Euler(90, 0, 0));
    o.transform().SetLocalScale(scale);
    CartoonWater& w = o.AddComponent<CartoonWater>();
    w.resolution = resolution;
    return w;
  }
  // An affector with `renderers` mesh renderers on its own object, and `children` children that
  // carry one each.
  WaterAffector& Affector(const char* name, int renderers = 1, int children = 0) {
    SceneObject& o = world.CreateObject(name);
    // The renderers go on one object, so an affector made with 2 must give two draw lines of the
    // same name.
    for (int i = 0; i < renderers; ++i) o.AddComponent<platform::MeshRenderer>().sharedMesh =
        platform::Mesh::BuiltIn(PrimitiveType::Cube);
    for (int i = 0; i < children; ++i) platform::CreatePrimitive(world, PrimitiveType::Cube, shared, "Child")
                                           .transform()
                                           .SetParent(&o.transform());
    return o.AddComponent<WaterAffector>();
  }

  // One line per command, naming textures by what they are to `water`.
  static std::vector<std::string> Describe(const platform::CommandBuffer& list, const CartoonWater& water) {
    // A texture is called "target" by comparing it with the one the water holds now. Describe the
    // list before the water is disabled or edited, or its own target comes out as "another
    // texture".
    auto target = [&](const RenderTargetIdentifier& id) -> std::string {
      if (id.kind == RenderTargetIdentifier::Kind::Temporary) return platform::Shader::PropertyName(id.temporaryId);
      if (id.kind == RenderTargetIdentifier::Kind::Screen) return "screen";
      return id.texture == water.targetTexture() ? "target" : "another texture";
    };
    auto shader = [](const std::shared_ptr<Material>& m) { return m && m->shader ? m->shader->name : "none"; };
    std::vector<std::string> out;
    for (const auto& c : list.commands()) {
      std::ostringstream s;
      if (const auto* set = std::get_if<cmd::SetTarget>(&c)) {
        s << "set " << target(set->target);
      } else if (const auto* clear = std::get_if<cmd::ClearTarget>(&c)) {
        s << "clear" << (clear->depth ? " depth" : "") << (clear->color ? " colour" : "") << " (" << clear->background.r
          << ", " << clear->background.g << ", " << clear->background.b << ", " << clear->background.a << ")";
      } else if (std::holds_alternative<cmd::SetViewProjection>(c)) {
        s << "matrices";
      } else if (const auto* draw = std::get_if<cmd::DrawRenderer>(&c)) {
        s << "draw " << (draw->renderer ? draw->renderer->gameObject().name : "-") << " with " << shader(draw->material);
      } else if (const auto* get = std::get_if<cmd::GetTemporary>(&c)) {
        s << "get " << platform::Shader::PropertyName(get->id) << " " << get->width << "x" << get->height << " depth "
          << get->depth << (get->filter == platform::FilterMode::Bilinear ? " bilinear" : " not bilinear");
      } else if (const auto* release = std::get_if<cmd::ReleaseTemporary>(&c)) {
        s << "release " << platform::Shader::PropertyName(release->id);
      } else if (const auto* global = std::get_if<cmd::SetGlobalVector>(&c)) {
        s << platform::Shader::PropertyName(global->id) << " (" << global->value.x << ", " << global->value.y << ", "
          << global->value.z << ", " << global->value.w << ")";
      } else if (const auto* blit = std::get_if<cmd::Blit>(&c)) {
        s << "blit " << target(blit->source) << " to " << target(blit->destination) << " with " << shader(blit->material);
      }
      // The line is pushed even when no branch matched, so a command of another kind shows up as
      // an empty line and fails the comparison instead of going unnoticed.
      out.push_back(s.str());
    }
    return out;
  }
  // The full list for a square target of `size` texels, with the given draw lines after the three
  // set-up lines. Without draws it has 3 + 1 + 40 + 1 = 45 lines; four draws make 49.
  static std::vector<std::string> Expected(const std::vector<std::string>& draws, int size) {
    std::vector<std::string> out{"set target", "clear depth colour (0, 0, 0, 1)", "matrices"};
    out.insert(out.end(), draws.begin(), draws.end());
    out.push_back("get _Temp " + std::to_string(size) + "x" + std::to_string(size) + " depth 0 bilinear");
    // A pair blurs along x into _Temp and along y back into the target, so the result is in the
    // target again after each pass. The direction is a global, so it has to be set before the blit
    // that reads it.
    for (int i = 0; i < 10; ++i) {
      out.insert(out.end(), {"_Direction (1, 0, 0, 0)", "blit target to _Temp with Simple water/WaterBlur",
                             "_Direction (0, 1, 0, 0)", "blit _Temp to target with Simple water/WaterBlur"});
    }
    out.push_back("release _Temp");
    return out;
  }
};

TEST_F(WaterTest, TheFirstFrameDrawsEachEnabledAffectorsOwnRenderersThenTenBlurPairsOnce) {
  CartoonWater& water = Water("Water", nullptr, 256);
  Affector("Post", 1);
  Affector("Rock", 2);
  Affector("Parent", 0, 2);  // renderers on children only: nothing
  // Disabled before the first step, so it must add no draw line.
  Affector("Off").SetEnabled(false);
  Affector("Leg", 1);
  ASSERT_TRUE(backend.executed.empty()) << "nothing is drawn before the first frame";
  world.Step(0.02f);

  ASSERT_EQ(backend.executed.size(), 1u);
  const platform::CommandBuffer& list = backend.executed[0];
  EXPECT_EQ(list.name, "Simple water");
  const std::string mask = " with Simple water/WaterMask";
  // The draws follow the order in which the affectors were created, and Rock appears twice for its
  // two renderers. Parent and Off are absent.
  EXPECT_EQ(Describe(list, water), Expected({"draw Post" + mask, "draw Rock" + mask, "draw Rock" + mask, "draw Leg" + mask}, 256));
  EXPECT_EQ(shared->mainTexture, water.targetTexture());

  // Later affectors and later frames change nothing: the drawing belongs to the first frame.
  Affector("Late");
  world.StepFor(0.1f);
  EXPECT_EQ(backend.executed.size(), 1u);
}

TEST_F(WaterTest, WithNoAffectorTheBlackClearIsBlurredAndTheMaterialStillGetsTheTexture) {
  CartoonWater& water = Water();
  world.Step(0.02f);
  ASSERT_EQ(backend.executed.size(), 1u);
  // An empty draw list still leaves the clear and all ten blur pairs in place.
  EXPECT_EQ(Describe(backend.executed[0], water), Expected({}, 1024));
  ASSERT_TRUE(water.targetTexture());
  EXPECT_EQ(shared->mainTexture, water.targetTexture());
  // By default: 1024 texels square, 8 bits per channel with alpha, no depth.
  EXPECT_EQ(water.targetTexture()->width(), 1024);
  EXPECT_EQ(water.targetTexture()->height(), 1024);
  EXPECT_EQ(water.targetTexture()->depth(), 0);
  EXPECT_EQ(water.targetTexture()->format(), platform::RenderTextureFormat::ARGB32);
}

// The view from 100 above the water, in closed form: image x is world x, image y is world z, and
// the eye looks down (view z = world y - eye height). The projection is the sx by sy box.
Mat4 ExactView(Vec3 water) {
  const double ex = water.x, ey = water.y + 100.0, ez = water.z;
  Mat4 v(0.0f);  // columns
  // Indices are column, then row: world x feeds view x, world z feeds view y and world y feeds
  // view z. Swapping two axes without a sign change mirrors the scene (determinant -1), so a plain
  // rotation cannot replace this matrix.
  v[0][0] = 1.0f;
  v[2][1] = 1.0f;
  v[1][2] = 1.0f;
  // The translation brings the eye to the origin. For water at (3.5, -2, 17.25) the eye is at y =
  // 98, and the water's centre lands at view (0, 0, -100).
  v[3] = Vec4(static_cast<float>(-ex), static_cast<float>(-ez), static_cast<float>(-ey), 1.0f);
  return v;
}
// An orthographic box centred on the view axis, with depth running from -1 to 1. With sx = 10,
// view x from -5 to 5 maps to -1 to 1; view z = -0.01 maps to -1 and view z = -100, where the
// water lies, to 1.
Mat4 ExactProjection(double sx, double sy) {
  const double n = 0.01, f = 100.0;
  Mat4 p(0.0f);
  p[0][0] = static_cast<float>(2.0 / sx);
  p[1][1] = static_cast<float>(2.0 / sy);
  p[2][2] = static_cast<float>(-2.0 / (f - n));
  p[3][2] = static_cast<float>(-(f + n) / (f - n));
  p[3][3] = 1.0f;
  return p;
}
// Compares entry by entry, so a failure names the column and row. The tolerance leaves room for
// float rounding.
void ExpectNear(const Mat4& got, const Mat4& want) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4) << "column " << c << " row " << r;
}

struct ViewCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters and digits.
  const char* name;
  Vec3 position;
  Vec3 scale;
  Vec3 euler;  // the water's own turn, which the view ignores
};
// Unequal x and y scales in the last two cases would expose swapped axes. The last also has a z
// scale of 2 and a turn about all three axes, none of which may reach the matrices.
const ViewCase kViewCases[] = {
    {"AtTheOrigin", {0, 0, 0}, {10, 10, 1}, {90, 0, 0}},
    {"Moved", {3.5f, -2.0f, 17.25f}, {20, 10, 1}, {90, 0, 0}},
    {"Turned", {-40.0f, 6.0f, 12.0f}, {7, 31, 2}, {90, 35, 10}},
};
// WaterTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct WaterView : WaterTest, ::testing::WithParamInterface<ViewCase> {};

TEST_P(WaterView, TheViewLooksStraightDownFrom100AboveAndTheBoxSpansTheLocalScale) {
  const ViewCase& c = GetParam();
  CartoonWater& water = Water("Water", nullptr, 64, c.position, c.scale);
  // Replaces the helper's flat rotation before the first step, because the matrices are recorded
  // in that step.
  water.transform().SetRotation(platform::math::Euler(c.euler));
  world.Step(0.02f);
  ASSERT_EQ(backend.executed.size(), 1u);
  // Index 2 follows the set-target and clear commands. std::get throws if another kind of command
  // stands there, which fails the test.
  const auto& m = std::get<cmd::SetViewProjection>(backend.executed[0].commands()[2]);
  ExpectNear(m.view, ExactView(c.position));
  ExpectNear(m.projection, ExactProjection(c.scale.x, c.scale.y));
}
INSTANTIATE_TEST_SUITE_P(Cases, WaterView, ::testing::ValuesIn(kViewCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(WaterTest, TwoWatersOnOneMaterialShowTheLastDrawnAndDisablingTheFirstLeavesIt) {
  CartoonWater& first = Water("First", shared, 64);
  CartoonWater& last = Water("Last", shared, 64);
  world.Step(0.02f);
  // One list per water: sharing a material does not merge their drawing.
  ASSERT_EQ(backend.executed.size(), 2u);
  EXPECT_EQ(shared->mainTexture, last.targetTexture());
  first.SetEnabled(false);  // the texture on the material is not the first water's own
  EXPECT_EQ(shared->mainTexture, last.targetTexture());
  // This time the texture on the material is the water's own, so disabling takes it off.
  last.SetEnabled(false);
  EXPECT_EQ(shared->mainTexture, nullptr);
}

// The mend: before the water drops `target` (disabled, or its values edited) it takes the texture
// off the shared material, which otherwise would go on showing (and keeping) a freed texture.
struct Drop {
  const char* name;
  void (*drop)(CartoonWater&);
};
// The first two cases leave the water without a target. The edit makes a new one at once, but that
// one is not drawn, so the material must end up empty there too.
const Drop kDrops[] = {
    {"Disabled", [](CartoonWater& w) { w.SetEnabled(false); }},
    {"ObjectHidden", [](CartoonWater& w) { w.gameObject().SetActive(false); }},
    {"ValuesEdited", [](CartoonWater& w) { platform::EditValues(w, [](CartoonWater& edited) { edited.resolution = 32; }); }},
};
struct WaterDrop : WaterTest, ::testing::WithParamInterface<Drop> {};

TEST_P(WaterDrop, TheMaterialNeverShowsTheFreedTexture) {
  CartoonWater& water = Water("Water", nullptr, 64);
  world.Step(0.02f);
  // A weak pointer, so the test does not itself keep the texture alive and can see when the last
  // owner lets go.
  std::weak_ptr<RenderTexture> drawn = water.targetTexture();
  ASSERT_EQ(shared->mainTexture, drawn.lock());
  backend.executed.clear();  // the recorded copies hold the texture too

  GetParam().drop(water);
  EXPECT_EQ(shared->mainTexture, nullptr);
  EXPECT_TRUE(drawn.expired()) << "nothing holds the texture once the water has dropped it";
}
INSTANTIATE_TEST_SUITE_P(Cases, WaterDrop, ::testing::ValuesIn(kDrops),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(WaterTest, EnablingAgainMakesANewTextureAndListButDrawsAndAssignsNothing) {
  CartoonWater& water = Water("Water", nullptr, 64);
  Affector("Post");
  world.Step(0.02f);
  water.SetEnabled(false);
  EXPECT_EQ(water.targetTexture(), nullptr);
  EXPECT_EQ(water.commands(), nullptr);

  water.SetEnabled(true);
  world.StepFor(0.1f);
  ASSERT_TRUE(water.targetTexture());
  EXPECT_EQ(water.targetTexture()->width(), 64);
  ASSERT_NE(water.commands(), nullptr);
  EXPECT_EQ(water.commands()->name, "");
  EXPECT_TRUE(water.commands()->commands().empty());
  // Still the single list from the first step; the frames after enabling again added none.
  EXPECT_EQ(backend.executed.size(), 1u);
  EXPECT_EQ(shared->mainTexture, nullptr);
}

TEST_F(WaterTest, AValuesEditMakesTheNewTargetAtTheCurrentResolutionAndADisabledWaterWaitsForEnabling) {
  CartoonWater& water = Water("Water", nullptr, 64);
  world.Step(0.02f);
  // Kept for comparing addresses only. It does not hold the texture, so it must not be
  // dereferenced after the edit.
  const RenderTexture* before = water.targetTexture().get();
  platform::EditValues(water, [](CartoonWater& w) { w.resolution = 48; });
  ASSERT_TRUE(water.targetTexture());
  EXPECT_NE(water.targetTexture().get(), before);
  EXPECT_EQ(water.targetTexture()->width(), 48);
  EXPECT_EQ(water.targetTexture()->height(), 48);
  EXPECT_EQ(backend.executed.size(), 1u) << "the new texture is not drawn";

  water.SetEnabled(false);
  // The edit stores 40 but makes no texture while the water is disabled; enabling then builds the
  // target from the stored value.
  platform::EditValues(water, [](CartoonWater& w) { w.resolution = 40; });
  EXPECT_EQ(water.targetTexture(), nullptr) << "a disabled water holds no texture";
  water.SetEnabled(true);
  ASSERT_TRUE(water.targetTexture());
  EXPECT_EQ(water.targetTexture()->width(), 40);
}

TEST_F(WaterTest, TheWaterDrawsInEditModeAndPlayDoesNotDrawAgain) {
  CartoonWater& water = Water("Water", nullptr, 64);
  Affector("Post");
  world.SetPlaying(false);
  // A step of zero length still counts as the first frame, so the one drawing is used up before
  // play starts.
  world.Step(0.0f);
  ASSERT_EQ(backend.executed.size(), 1u);
  EXPECT_EQ(shared->mainTexture, water.targetTexture());
  world.SetPlaying(true);
  world.StepFor(0.1f);
  EXPECT_EQ(backend.executed.size(), 1u);
}

TEST_F(WaterTest, AWaterWithoutAMeshRendererDrawsAndSaysItsTextureIsShownNowhere) {
  // Must exist before the step, which is when the error is expected.
  platform::LogCapture log;
  // A plain object instead of the quad from Water, so there is no mesh renderer to take the
  // texture.
  world.CreateObject("Bare").AddComponent<CartoonWater>().resolution = 16;
  world.Step(0.02f);
  EXPECT_EQ(backend.executed.size(), 1u);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "CartoonWater on 'Bare' has no mesh renderer with a material"), 1);
}

TEST_F(WaterTest, WaterTimeSetsTheTimeVectorEachFrameInEditModeToo) {
  world.CreateObject("Clock").AddComponent<WaterTime>();
  world.SetPlaying(false);
  world.Step(0.0f);
  // The vector is (t, sin t, cos t, 0), which at t = 0 gives (0, 0, 1, 0).
  EXPECT_EQ(backend.GlobalVector(WaterTime::TimeHash), Vec4(0, 0, 1, 0));
  world.SetPlaying(true);
  world.StepFor(1.0f);
  const Vec4 t = backend.GlobalVector(WaterTime::TimeHash);
  // After one second of play the values are about 1, 0.841 and 0.540. They are compared with a
  // tolerance because the time is summed over many frames.
  EXPECT_NEAR(t.x, 1.0f, 1e-4);
  EXPECT_NEAR(t.y, std::sin(1.0f), 1e-4);
  EXPECT_NEAR(t.z, std::cos(1.0f), 1e-4);
}

}  // namespace
}  // namespace Tinplate
