/*
 * Dresses a course in the look of its level. The level index picks a theme; Build then walks the
 * points of the path and places ground, features and hills as posed copies of built-in shapes,
 * which are gathered by material and laid as merged meshes under one new object. ApplySky and
 * Paint take the same theme to colour the sky material and to swap the road's side and rail
 * materials, and neither needs Build to have run. Materials live in one list keyed by name for the
 * whole run, so a name keeps the colour it was first made with.
 */
#include "content/scenery.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "content/shop.hpp"
#include "game/economy/shop_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"

namespace content::scenery {
namespace {

using platform::Color;
using platform::Material;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Chooses the branch in Layout::Feature. Islands and Pines share one branch and differ in the tree
// that Tree builds; Floating also changes the material of the hills.
enum class Kind { Islands, Water, Mesas, Floating, Pines };

// The name is part of the material keys passed to Shared, so it must be unique: a second theme
// called "Meadow" would be given the first one's materials and colours.
struct Theme {
  const char* name;
  Kind kind;
  Color side, rail;
  Color ground, rock, top, trunk;
  std::array<Color, 3> leaves;
  Color skyTop, horizon, skyGround;  // the fog takes the horizon's colour
};

// The order is the order of the level bands: with six levels to a band, indices 0 to 5 are Meadow
// and 24 to 29 are Glacier.
constexpr std::array<Theme, 5> kThemes{{
    {"Meadow", Kind::Islands, Rgb(112, 96, 236), Rgb(255, 118, 166), Rgb(120, 196, 110), Rgb(150, 112, 84),
     Rgb(110, 200, 96), Rgb(120, 84, 60), {Rgb(70, 170, 80), Rgb(110, 200, 90), Rgb(250, 170, 200)},
     Rgb(82, 153, 242), Rgb(199, 230, 255), Rgb(140, 158, 178)},
    {"Lagoon", Kind::Water, Rgb(40, 150, 180), Rgb(255, 140, 100), Rgb(70, 170, 220), Rgb(238, 214, 160),
     Rgb(250, 228, 170), Rgb(150, 110, 70), {Rgb(60, 190, 110), Rgb(40, 160, 90), Rgb(255, 210, 90)},
     Rgb(40, 150, 228), Rgb(188, 238, 246), Rgb(70, 170, 220)},
    {"Canyon", Kind::Mesas, Rgb(200, 100, 64), Rgb(255, 206, 80), Rgb(232, 170, 110), Rgb(196, 104, 70),
     Rgb(226, 140, 90), Rgb(90, 140, 70), {Rgb(90, 160, 80), Rgb(120, 180, 90), Rgb(255, 120, 90)},
     Rgb(88, 138, 216), Rgb(255, 212, 160), Rgb(200, 130, 90)},
    {"Candy", Kind::Floating, Rgb(170, 110, 230), Rgb(110, 230, 190), Rgb(206, 160, 232), Rgb(255, 170, 210),
     Rgb(160, 220, 255), Rgb(255, 255, 255), {Rgb(255, 200, 90), Rgb(140, 230, 180), Rgb(180, 160, 255)},
     Rgb(186, 140, 255), Rgb(255, 222, 240), Rgb(206, 160, 232)},
    {"Glacier", Kind::Pines, Rgb(60, 90, 190), Rgb(220, 240, 255), Rgb(150, 196, 236), Rgb(170, 200, 230),
     Rgb(245, 250, 255), Rgb(100, 80, 70), {Rgb(40, 110, 90), Rgb(60, 130, 100), Rgb(120, 200, 240)},
     Rgb(104, 146, 208), Rgb(226, 238, 250), Rgb(150, 196, 236)},
}};

// An index outside 0 to 29 takes the nearest end, so -1 gives Meadow and 40 gives Glacier. Index
// 13 gives band 13 / 6 = 2, Canyon. The remainder changes nothing with five bands; it keeps the
// lookup inside the table if the bands are made shorter.
const Theme& ThemeOf(int index) {
  const int band = std::clamp(index, 0, 29) / kBandSize;
  return kThemes[static_cast<std::size_t>(band) % kThemes.size()];
}

// One material per theme and part, shared by every level that uses it.
std::shared_ptr<Material> Shared(const std::string& name, Color c) {
  // Lives until the program ends and is searched from the front. When the name is found the colour
  // argument is ignored, so a new colour needs a new name.
  static std::vector<std::pair<std::string, std::shared_ptr<Material>>> made;
  for (const auto& [key, m] : made)
    if (key == name) return m;
  auto m = Material::Lit(c);
  m->name = name;
  made.emplace_back(name, m);
  return m;
}

// Scenery is seen, never touched: no colliders. It never moves, so it is merged into one mesh
// per material, a few renderers for the whole setting.
class Batches {
 public:
  // Bakes one posed copy of a built-in mesh into the batch of its material. The pose is relative
  // to the object later given to Lay, since the merged mesh hangs under it with no pose of its
  // own.
  void Add(PrimitiveType type, const std::shared_ptr<Material>& m, const platform::Mat4& pose) {
    Batch& b = Of(m);
    const platform::Mesh& mesh = *platform::Mesh::BuiltIn(type);
    // The inverse transpose keeps normals at right angles to surfaces that are scaled unevenly, as
    // the flattened spheres are. It needs a pose that can be inverted, so no scale may be zero.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(pose)));
    // Must be read before the vertices are appended. With 100 vertices already in the batch, the
    // new mesh's index 5 becomes 105.
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
      b.vertices.push_back(platform::math::TransformPoint(pose, mesh.vertices()[i]));
      b.normals.push_back(glm::normalize(normals * mesh.normals()[i]));
      // A mesh with too few UVs is padded with zeros, so that the UV list stays as long as the
      // vertex list.
      b.uvs.push_back(i < mesh.uv().size() ? mesh.uv()[i] : platform::Vec2(0.0f));
    }
    for (std::uint32_t t : mesh.triangles()) b.triangles.push_back(base + t);
  }

  // Makes one object and renderer per material. The arrays are moved out of the batches, so this
  // is a single use: a second call would lay meshes without geometry.
  void Lay(SceneObject& parent) {
    for (Batch& b : batches_) {
      SceneObject& o = parent.world().CreateObject(b.material->name, &parent.transform());
      auto mesh = std::make_shared<platform::Mesh>();
      mesh->name = b.material->name;
      mesh->SetVertices(std::move(b.vertices));
      mesh->SetNormals(std::move(b.normals));
      mesh->SetUVs(std::move(b.uvs));
      mesh->SetTriangles(std::move(b.triangles));
      auto& r = o.AddComponent<platform::MeshRenderer>();
      r.sharedMesh = std::move(mesh);
      r.sharedMaterial = b.material;
      r.castShadows = false;
    }
  }

 private:
  struct Batch {
    std::shared_ptr<Material> material;
    std::vector<Vec3> vertices, normals;
    std::vector<platform::Vec2> uvs;
    std::vector<std::uint32_t> triangles;
  };
  // Compares pointers, not names, which works because Shared returns the same pointer for the same
  // name. The reference holds only until the next new material, as growing the vector may move the
  // batches.
  Batch& Of(const std::shared_ptr<Material>& m) {
    for (Batch& b : batches_)
      if (b.material == m) return b;
    batches_.push_back({m, {}, {}, {}, {}});
    return batches_.back();
  }
  std::vector<Batch> batches_;
};

class Layout {
 public:
  // Keeps a view of the path and a reference to the root, so both must outlive this object. The
  // random seed comes from the index alone (index 2 gives 1000 + 2 * 7919 = 16838), and the ground
  // lies 28 below the lowest road.
  Layout(SceneObject& root, int index, std::span<const Vec3> path, float lowest)
      : root_(root), theme_(ThemeOf(index)), path_(path), random_(static_cast<unsigned>(1000 + index * 7919)),
        ground_(lowest - 28.0f) {
    const std::string prefix = std::string("Scenery/") + theme_.name + "/";
    ground_m_ = Shared(prefix + "Ground", theme_.ground);
    rock_m_ = Shared(prefix + "Rock", theme_.rock);
    top_m_ = Shared(prefix + "Top", theme_.top);
    trunk_m_ = Shared(prefix + "Trunk", theme_.trunk);
    for (std::size_t i = 0; i < leaves_m_.size(); ++i)
      leaves_m_[i] = Shared(prefix + "Leaves" + std::to_string(i), theme_.leaves[i]);
  }

  // Lay must come first: it merely fills the batches, and batches_.Lay then turns them into
  // objects.
  void Build() {
    SceneObject& scenery = root_.world().CreateObject("Scenery", &root_.transform());
    Lay();
    batches_.Lay(scenery);
  }

 private:
  // One shape at `at` from the feature being laid.
  void Prop(PrimitiveType type, Vec3 at, Vec3 scale, const std::shared_ptr<Material>& m, Vec3 euler = Vec3(0.0f)) {
    // Positions are relative to origin_, so the caller sets that first; the angles are in degrees.
    batches_.Add(type, m, platform::math::TRS(origin_ + at, platform::math::Euler(euler.x, euler.y, euler.z), scale));
  }

  void Lay() {
    // The bounds start inside out, so the first point sets both of them.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : path_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    // A course of 300 by 800 gives 1700, which leaves 450 beyond each end of the longer side.
    const float reach = std::max(hi.x - lo.x, hi.z - lo.z) + 900.0f;
    // The ground or the sea, far below and out to where the fog closes.
    origin_ = Vec3(0.0f);
    Prop(PrimitiveType::Plane, {centre.x, ground_, centre.z}, {reach / 10.0f, 1.0f, reach / 10.0f},
         ground_m_);
    // Near the course, on both sides by turns: pillars, islands or mesas rising from below,
    // trees on them, and shapes floating at road height; further out, hills.
    for (std::size_t i = 3; i < path_.size(); i += 7) {
      const Vec3 at = path_[i];
      // The heading runs from the previous point to the next, with height dropped. Starting at 3
      // keeps i - 1 in range, and the clamp does the same for i + 1 at the last point.
      const Vec3 ahead = platform::math::Flatten(path_[std::min(i + 1, path_.size() - 1)] - path_[i - 1]);
      // Neighbours that coincide in plan give no heading, and normalising a zero vector must be
      // avoided.
      if (platform::math::Magnitude(ahead) < 1e-3f) continue;
      // A level unit vector across the course. Its sign does not matter, as features go on both
      // sides and the hill's side is drawn at random.
      const Vec3 right = platform::math::Normalize(platform::math::Cross(platform::math::kUp, ahead)) * -1.0f;
      for (float side : {-1.0f, 1.0f}) {
        const float out = Range(16.0f, 34.0f);
        const Vec3 spot = at + right * (side * out) + platform::math::Normalize(ahead) * Range(-6.0f, 6.0f);
        // The offset clears this point by 16 or more, but a course that bends back may pass close
        // by, so the spot is tested against the whole path.
        if (Clearance(spot) < 12.0f) continue;
        Feature(spot, at.y);
      }
      // True at i = 3, 24, 45 and so on, which is each third stop of the loop.
      if (i % 21 == 3) {
        const float side = Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
        const Vec3 spot = at + right * (side * Range(100.0f, 150.0f));
        const float clear = Clearance(spot);
        // Keeps the dome's edge 30 away from the nearest path point in plan: a clearance of 75
        // leaves room for a radius of 45.
        if (clear > 70.0f) Hill(spot, clear - 30.0f);
      }
    }
  }

  // Each call advances the shared generator, so adding, removing or reordering a draw changes all
  // the scenery placed after it.
  float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
  const std::shared_ptr<Material>& Leaves() {
    return leaves_m_[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 2)(random_))];
  }

  // The distance in plan from `p` to the nearest point of the path.
  float Clearance(Vec3 p) const {
    // Height is ignored, so a spot far below a road still counts as close to it.
    float best = 1e9f;
    for (const Vec3& q : path_) best = std::min(best, platform::math::Magnitude(platform::math::Flatten(q - p)));
    return best;
  }

  // The base is the foot of the trunk, relative to origin_, and all the measures grow with size.
  void Tree(Vec3 base, float size) {
    if (theme_.kind == Kind::Pines) {
      Prop(PrimitiveType::Cylinder, base + Vec3(0, 0.5f * size, 0), {0.35f * size, 0.5f * size, 0.35f * size},
           trunk_m_);
      for (int k = 0; k < 3; ++k) {
        // For size 1 the tiers are 1.6, 1.2 and 0.8 wide at heights 1.1, 1.8 and 2.5, each turned
        // 45 degrees from the one below.
        const float s = size * (1.6f - 0.4f * static_cast<float>(k));
        Prop(PrimitiveType::Cube, base + Vec3(0, size * (1.1f + 0.7f * static_cast<float>(k)), 0),
             {s, 0.5f * size, s}, leaves_m_[0], {0.0f, 45.0f * static_cast<float>(k), 0.0f});
      }
      return;
    }
    Prop(PrimitiveType::Cylinder, base + Vec3(0, 0.8f * size, 0), {0.3f * size, 0.8f * size, 0.3f * size},
         trunk_m_);
    Prop(PrimitiveType::Sphere, base + Vec3(0, 2.0f * size, 0), Vec3(1.6f * size), Leaves());
  }

  void Feature(Vec3 spot, float road) {
    // Only x and z move to the spot. Height stays at zero, so the heights used below are
    // root-space heights like ground_ and road.
    origin_ = {spot.x, 0.0f, spot.z};
    const float top = road - Range(1.5f, 6.0f);
    switch (theme_.kind) {
      case Kind::Islands:
      case Kind::Pines: {
        // A pillar of rock up from the ground, grass or snow on top, trees on it.
        const float r = Range(3.0f, 6.0f);
        // Half the pillar's height, used both as the cylinder's y scale and as the lift of its
        // centre. With top at 6 and ground at -20 it is 13, and the centre lies at -7.
        const float h = (top - ground_) * 0.5f;
        Prop(PrimitiveType::Cylinder, {0, ground_ + h, 0}, {r * 2.0f, h, r * 2.0f}, rock_m_);
        // The cap is 0.4 thick and a little wider than the rock; the trees therefore start at top
        // + 0.4.
        Prop(PrimitiveType::Cylinder, {0, top + 0.2f, 0}, {r * 2.2f, 0.2f, r * 2.2f}, top_m_);
        Tree({Range(-r, r) * 0.4f, top + 0.4f, Range(-r, r) * 0.4f}, Range(1.0f, 1.6f));
        if (r > 4.5f) Tree({Range(-r, r) * 0.5f, top + 0.4f, Range(-r, r) * 0.5f}, Range(0.8f, 1.2f));
        break;
      }
      case Kind::Water: {
        // A sandy island in the sea with a palm or two, or a rock standing out of the water.
        const float r = Range(4.0f, 8.0f);
        if (Range(0.0f, 1.0f) < 0.35f) {
          // Centred on the water line, so just the upper half shows, 3 to 6 high.
          Prop(PrimitiveType::Sphere, {0, ground_, 0}, {r, Range(6.0f, 12.0f), r * 0.8f}, rock_m_,
               {0, Range(0.0f, 90.0f), 0});
          break;
        }
        Prop(PrimitiveType::Sphere, {0, ground_, 0}, {r * 2.0f, 2.4f, r * 2.0f}, top_m_);
        for (int k = 0; k < 2; ++k) {
          // The sand rises 1.2 at its centre. A palm stands at most 0.57 of the radius out, where
          // the dome is still about 0.99 high, so a foot at 0.8 is always sunk in sand.
          const Vec3 base{Range(-r, r) * 0.4f, ground_ + 0.8f, Range(-r, r) * 0.4f};
          const float lean = Range(-14.0f, 14.0f);
          Prop(PrimitiveType::Cylinder, base + Vec3(0, 2.2f, 0), {0.35f, 2.2f, 0.35f}, trunk_m_, {lean, 0, 0});
          // Each bar is centred on the trunk's top and sticks out both ways, so four bars make
          // eight fronds.
          for (int leaf = 0; leaf < 4; ++leaf)
            Prop(PrimitiveType::Cube, base + Vec3(0, 4.4f, 0), {0.5f, 0.12f, 3.2f}, Leaves(),
                 {-12.0f, 45.0f * static_cast<float>(leaf) + Range(0.0f, 20.0f), 0});
        }
        break;
      }
      case Kind::Mesas: {
        // A flat-topped rock, banded, with a cactus now and then.
        const float r = Range(4.0f, 9.0f);
        const float h = (top - ground_) * 0.5f;
        // A cube is one unit high where a cylinder is two, hence h * 2 here against h for the
        // pillars.
        Prop(PrimitiveType::Cube, {0, ground_ + h, 0}, {r * 2.0f, h * 2.0f, r * 1.6f}, rock_m_,
             {0, Range(0.0f, 90.0f), 0});
        Prop(PrimitiveType::Cube, {0, top - 1.0f, 0}, {r * 2.05f, 0.8f, r * 1.65f}, top_m_,
             {0, 0, 0});
        if (Range(0.0f, 1.0f) < 0.6f) {
          Prop(PrimitiveType::Capsule, {0, top + 1.2f, 0}, {0.6f, 1.2f, 0.6f}, leaves_m_[0]);
          Prop(PrimitiveType::Capsule, {0.5f, top + 1.4f, 0}, {0.35f, 0.5f, 0.35f}, leaves_m_[1], {0, 0, -50});
        }
        break;
      }
      case Kind::Floating: {
        // Sweets hanging in the air beside the course, slowly tilted.
        const Vec3 at{0, road + Range(-4.0f, 5.0f), 0};
        const float s = Range(1.5f, 3.5f);
        const PrimitiveType shape = Range(0.0f, 1.0f) < 0.5f ? PrimitiveType::Sphere : PrimitiveType::Cube;
        Prop(shape, at, Vec3(s), Leaves(), {Range(0, 45), Range(0, 90), Range(0, 45)});
        Prop(PrimitiveType::Sphere, {Range(-4, 4), top - 6.0f, Range(-4, 4)}, {s * 3.0f, s, s * 2.0f},
             top_m_);
        break;
      }
    }
  }

  // A low dome on the ground, at most `room` wide in its radius: seen through the fog, never
  // over the course.
  void Hill(Vec3 spot, float room) {
    // Feature leaves origin_ at its own spot, while this spot is already in root space.
    origin_ = Vec3(0.0f);
    const float r = std::min(Range(30.0f, 60.0f), room);
    // The upper half shows, 18 to 34 above the ground. That can be higher than the lowest road,
    // which is why a hill needs its distance from the path.
    const float h = Range(18.0f, 34.0f);
    Prop(PrimitiveType::Sphere, {spot.x, ground_, spot.z}, {r * 2.0f, h * 2.0f, r * 2.0f},
         theme_.kind == Kind::Floating ? top_m_ : rock_m_);
  }

  SceneObject& root_;
  const Theme& theme_;
  std::span<const Vec3> path_;
  std::minstd_rand random_;
  float ground_;
  Vec3 origin_{0.0f};
  Batches batches_;
  std::shared_ptr<Material> ground_m_, rock_m_, top_m_, trunk_m_;
  std::array<std::shared_ptr<Material>, 3> leaves_m_;
};

}  // namespace

const char* ThemeName(int index) { return ThemeOf(index).name; }

// A path of fewer than two points lays nothing, not even the ground. An earlier "Scenery" object
// is not removed, so a repeated call on one root adds a second.
void Build(SceneObject& root, int index, std::span<const Vec3> path, float lowest) {
  if (path.size() < 2) return;
  Layout(root, index, path, lowest).Build();
}

void ApplySky(platform::World& world, int index) {
  const Theme& theme = ThemeOf(index);
  const std::shared_ptr<Material> sky = SkyBoxMaterial(0);
  // The colours are written even while another sky is on show, so the themed sky is up to date if
  // it is picked later.
  sky->SetColor("_SkyColor", theme.skyTop);
  sky->SetColor("_HorizonColor", theme.horizon);
  sky->SetColor("_GroundColor", theme.skyGround);
  // A sky bought in the shop stays; its fog too.
  const std::shared_ptr<Material>& shown = platform::RenderSettings::Of(world).skybox;
  // With no sky yet, or the themed one, the themed sky is shown. Any other is passed to ShowSky
  // again as it is.
  ShowSky(world, shown && shown != sky ? shown : sky);
}

// Finds renderers by the material names "RoadSide" and "Rail". The new materials have longer
// names, such as "Scenery/Meadow/Rail", so a renderer already painted is not matched by a later
// call.
void Paint(SceneObject& root, int index) {
  const Theme& theme = ThemeOf(index);
  const std::string prefix = std::string("Scenery/") + theme.name + "/";
  const auto side = Shared(prefix + "RoadSide", theme.side);
  const auto rail = Shared(prefix + "Rail", theme.rail);
  for (platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!r->sharedMaterial) continue;
    if (r->sharedMaterial->name == "RoadSide") r->sharedMaterial = side;
    else if (r->sharedMaterial->name == "Rail") r->sharedMaterial = rail;
  }
}

}  // namespace content::scenery
