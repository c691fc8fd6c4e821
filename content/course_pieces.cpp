/*
 * Builds the pieces of a level as small trees of scene objects: a root placed under the caller's
 * parent, with drawn shapes, colliders and gameplay components hung on it. Roads and bends keep
 * what is drawn apart from what is solid, so each can be shaped for its own job. Gates, hazards,
 * pads and pickups pair a trigger volume with a component, and the builder fills in that
 * component's settings. Two things outlive a call and are shared between pieces: the materials
 * cached by name and the single flag animation controller. The ground pieces name the layers
 * before they use them.
 */
#include "content/course_pieces.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/shop.hpp"
#include "content/shop_paint.hpp"
#include "content/sounds.hpp"
#include "game/ball/decorations.hpp"
#include "game/economy/coin.hpp"
#include "game/level/level_triggers.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/texture.hpp"

namespace content::course {
namespace {

using platform::Color;
using platform::Color32;
using platform::Material;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// Solid road hangs below its origin by this much, so the surface the ball rolls on stays at local
// y 0.
constexpr float kRoadThickness = 0.6f;
constexpr float kTile = 2.0f;  // metres per road tile
constexpr float kRailHeight = 0.35f;
constexpr float kRailWidth = 0.25f;

// Takes 0 to 255 channels and returns 0 to 1 with full alpha; values outside that range are not
// clamped.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// The palette: bright, soft colours on a pale road.
constexpr Color kRoadSide = Rgb(112, 96, 236);
constexpr Color kRail = Rgb(255, 118, 166);
constexpr Color kPipe = Rgb(255, 160, 64);
constexpr Color kPipeFloor = Rgb(255, 200, 120);
constexpr Color kCrate = Rgb(255, 196, 80);
constexpr Color kPost = Rgb(250, 250, 255);
constexpr Color kFlag = Rgb(70, 214, 120);
constexpr Color kSaw = Rgb(240, 64, 84);
constexpr Color kSawBase = Rgb(90, 84, 120);
constexpr Color kPad = Rgb(255, 214, 40);
constexpr Color kFinishPost = Rgb(255, 84, 110);
constexpr Color kGold = Rgb(255, 200, 36);
constexpr Color kKey = Rgb(64, 200, 255);

// Pitch is negated so that a positive value lifts the +z end, which is how a road climbs.
platform::Quat YawPitch(float yaw, float pitch) { return platform::math::Euler(-pitch, yaw, 0.0f); }

// One material per colour, shared by every piece that uses it.
std::shared_ptr<Material> Lit(const char* name, Color c, std::shared_ptr<platform::Texture> texture = nullptr) {
  // The name alone is the key: on a hit, the colour and texture passed in are ignored and the
  // first caller's material comes back. A new look therefore needs a new name, and changing a
  // returned material changes it on all pieces that share it. Entries are never dropped, so the
  // materials live as long as the program.
  static std::vector<std::pair<std::string, std::shared_ptr<Material>>> made;
  for (const auto& [key, material] : made)
    if (key == name) return material;
  auto material = Material::Lit(c, std::move(texture));
  material->name = name;
  made.emplace_back(name, material);
  return material;
}

// A flat rectangle facing up, its UVs in tiles so the texture repeats instead of stretching.
std::shared_ptr<platform::Mesh> TopMesh(float width, float length) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "RoadTop";
  // The rectangle is centred on its origin. A top 4 m wide and 10 m long gets UVs running from 0
  // to 2 across and from 0 to 5 along.
  const float w = width * 0.5f, l = length * 0.5f;
  mesh->SetVertices({{-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}});
  mesh->SetNormals({platform::math::kUp, platform::math::kUp, platform::math::kUp, platform::math::kUp});
  mesh->SetUVs({{0, 0}, {width / kTile, 0}, {width / kTile, length / kTile}, {0, length / kTile}});
  // Wound so that the cross product of each triangle's edges points up, the same convention
  // MeshBuilder::Quad enforces.
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  return mesh;
}

// Where a bend of `radius` that turns by `degrees` (positive to the right) has brought a point
// `side` metres right of its centre line after `turned` of the turn, in the frame the bend
// starts in (+z ahead, +x right).
Vec3 ArcPoint(float radius, float degrees, float turned, float side, float y) {
  // The centre of the turn lies at x = s * radius, so a point on the inner side is nearer to it
  // and one on the outer side farther away. With radius 10, a finished 90 degree right turn and
  // side 2, r is 8 and the point is (10, y, 8); the same turn to the left gives r 12 and (-10, y,
  // 12). The direction comes from `degrees` alone, since `turned` loses its sign. On the inner
  // side, `side` must stay smaller than the radius.
  const float s = degrees < 0.0f ? -1.0f : 1.0f;
  const float t = std::abs(turned) * platform::math::kDeg2Rad;
  const float r = radius - s * side;
  return {s * (radius - r * std::cos(t)), y, r * std::sin(t)};
}

// Triangle lists of quads, each wound to face its normal.
struct MeshBuilder {
  // Parallel lists: index i means the same vertex in all three. Quads share no vertices, so each
  // keeps its own flat normal and hard edges.
  std::vector<Vec3> vertices, normals;
  std::vector<platform::Vec2> uvs;
  std::vector<std::uint32_t> triangles;

  // The four points must go round the outline in order, since the quad is split along the line
  // from p[0] to p[2]. Either direction round will do.
  void Quad(std::array<Vec3, 4> p, Vec3 n, std::array<platform::Vec2, 4> uv = {}) {
    // Read before the vertices are added, so the indices point at this quad: the second quad has
    // base 4 and uses vertices 4 to 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
      vertices.push_back(p[static_cast<std::size_t>(i)]);
      normals.push_back(n);
      uvs.push_back(uv[static_cast<std::size_t>(i)]);
    }
    // If the outline runs against the normal, the triangles are flipped. Callers rely on this: a
    // left bend mirrors the points of a right one, and the underside of a block reuses the outline
    // of its top.
    const bool facing = platform::math::Dot(platform::math::Cross(p[1] - p[0], p[2] - p[0]), n) >= 0.0f;
    const std::array<std::uint32_t, 6> order = facing ? std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}
                                                      : std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : order) triangles.push_back(base + i);
  }

  // Moves the lists into the mesh, so this must be the last call on a builder.
  std::shared_ptr<platform::Mesh> Make(const char* name) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// The part of a bend between `left` and `right` metres from its centre line and between the
// heights `bottom` and `top`, in `segments` steps along the arc: its top alone (UVs in road
// tiles) or, when `solid`, a closed block.
std::shared_ptr<platform::Mesh> ArcMesh(float radius, float degrees, float left, float right, float bottom, float top,
                                        bool solid, const char* name) {
  // About one step per 5 degrees and at least four: 90 degrees gives 18 steps, while 10 degrees
  // would round to 2 and is raised to 4 steps of 2.5 degrees.
  const int segments = std::max(4, static_cast<int>(std::round(std::abs(degrees) / 5.0f)));
  MeshBuilder b;
  // A point on the boundary before step i; i runs to `segments` inclusive, so neighbouring steps
  // compute identical corners and leave no crack.
  auto at = [&](int i, float side, float y) {
    return ArcPoint(radius, degrees, degrees * static_cast<float>(i) / static_cast<float>(segments), side, y);
  };
  // Arc length of one step on the bend's centre line, which makes v advance by true distance
  // there; the texture is squeezed on the inside and stretched on the outside. Radius 10 over 90
  // degrees in 18 steps gives about 0.87 m, or 0.44 of a tile.
  const float step = radius * std::abs(degrees) * platform::math::kDeg2Rad / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const float v0 = step * static_cast<float>(i) / kTile, v1 = step * static_cast<float>(i + 1) / kTile;
    const float u0 = 0.0f, u1 = (right - left) / kTile;
    b.Quad({at(i, left, top), at(i, right, top), at(i + 1, right, top), at(i + 1, left, top)}, platform::math::kUp,
           {platform::Vec2(u0, v0), platform::Vec2(u1, v0), platform::Vec2(u1, v1), platform::Vec2(u0, v1)});
    if (!solid) continue;
    b.Quad({at(i, left, bottom), at(i, right, bottom), at(i + 1, right, bottom), at(i + 1, left, bottom)},
           -platform::math::kUp);
    for (float side : {left, right}) {
      // Toward the right edge, across the middle of the step.
      const float mid = degrees * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      // One radial direction per step, taken halfway through it, serves both walls: as it is for
      // the right one and negated for the left. It points outward only while `left` is less than
      // `right`.
      const Vec3 out = platform::math::Normalize(ArcPoint(radius, degrees, mid, right, 0.0f) -
                                                 ArcPoint(radius, degrees, mid, left, 0.0f));
      b.Quad({at(i, side, bottom), at(i + 1, side, bottom), at(i + 1, side, top), at(i, side, top)},
             side == right ? out : -out);
    }
  }
  // The steps give top, bottom and walls; these two quads close the ends.
  if (solid)
    for (int end : {0, segments}) {
      // Outward: back at the start, on at the end.
      const Vec3 out = platform::math::Normalize(at(end, 0.0f, 0.0f) - at(end == 0 ? 1 : end - 1, 0.0f, 0.0f));
      b.Quad({at(end, left, bottom), at(end, right, bottom), at(end, right, top), at(end, left, top)}, out);
    }
  return b.Make(name);
}

// Gold with a darker rim and raised centre, and a bright streak across the face that flashes
// as the coin turns.
std::shared_ptr<Material> CoinMaterial() {
  return Lit("Gold", Color::White(), paint::Painted("Textures/Coin", 64, 64, [](float u, float v) {
               // Distance from the middle of the texture, where 0.5 reaches the edge; the tests
               // below go from the outside in, so each one can assume the larger radii are already
               // handled.
               const float r = std::hypot(u - 0.5f, v - 0.5f);
               // Distance from a diagonal line set a little off centre: along v = 0.5 the streak
               // covers u from 0.57 to 0.67.
               const float streak = std::abs((u - 0.5f) + (v - 0.5f) - 0.12f);
               // Tested first so that the streak crosses the rings, and cut off at 0.36 so that it
               // never reaches the dark rim. Away from the streak, r 0.35 gives the light band,
               // 0.31 the thin dark ring and 0.2 plain gold.
               if (streak < 0.05f && r < 0.36f) return Rgb(255, 250, 220);
               if (r > 0.40f) return Rgb(222, 150, 20);
               if (r > 0.33f) return Rgb(255, 214, 70);
               return r > 0.30f ? Rgb(214, 140, 16) : kGold;
             }));
}

// Sets the position only, so a child follows its parent's rotation and scale.
SceneObject& Child(SceneObject& parent, std::string name, Vec3 local = Vec3(0.0f)) {
  SceneObject& o = parent.world().CreateObject(std::move(name), &parent.transform());
  o.transform().SetLocalPosition(local);
  return o;
}

// Makes the root of a piece; position, yaw and pitch are local to `parent`, so a whole level can
// be moved by its parent.
SceneObject& Piece(Transform& parent, std::string name, Vec3 position, float yaw, float pitch = 0.0f) {
  SceneObject& o = parent.gameObject().world().CreateObject(std::move(name), &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalRotation(YawPitch(yaw, pitch));
  return o;
}

// A coloured box shape under `parent`, solid unless `collide` is false.
SceneObject& Block(SceneObject& parent, const char* name, Vec3 centre, Vec3 size, const std::shared_ptr<Material>& m,
                   bool collide = true) {
  SceneObject& o = platform::CreatePrimitive(parent.world(), platform::PrimitiveType::Cube, m, name);
  o.transform().SetParent(&parent.transform(), false);
  // Set after the parenting, because both values are meant in the parent's frame.
  o.transform().SetLocalPosition(centre);
  o.transform().SetLocalScale(size);
  // The collider keeps its default size and gets its dimensions from the object's scale.
  if (collide) o.AddComponent<platform::BoxCollider>();
  return o;
}

SceneObject& Shape(SceneObject& parent, platform::PrimitiveType type, const char* name, Vec3 centre, Vec3 scale,
                   const std::shared_ptr<Material>& m) {
  // Adds no collider; callers that need a solid shape put one on the returned object.
  SceneObject& o = platform::CreatePrimitive(parent.world(), type, m, name);
  o.transform().SetParent(&parent.transform(), false);
  o.transform().SetLocalPosition(centre);
  o.transform().SetLocalScale(scale);
  return o;
}

platform::BoxCollider& TriggerBox(SceneObject& o, Vec3 centre, Vec3 size) {
  // Centre and size are in the object's own frame, so the volume turns with the piece. As a
  // trigger it reports overlaps without blocking the ball.
  auto& box = o.AddComponent<platform::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetCenter(centre);
  box.SetSize(size);
  return box;
}

platform::AudioSource& Sound(SceneObject& o, const char* path) {
  // Only attaches the source and its clip; nothing here starts playback.
  auto& source = o.AddComponent<platform::AudioSource>();
  source.SetClip(platform::Resources::Load<platform::AudioClip>(path));
  return source;
}

platform::ParticleSystem& Sparkles(SceneObject& o, Color from, Color to) {
  // Sets the common look but no emission: the caller adds either a burst for a single puff or
  // looping with a rate for a steady stream, and may override the speed and gravity set here.
  auto& p = o.AddComponent<platform::ParticleSystem>();
  p.colorOverLifetime = {from, to};
  p.sizeOverLifetime = {0.35f, 0.05f};
  p.startLifetime = 1.2f;
  p.startSpeed = 3.0f;
  p.gravityModifier = 0.2f;
  return p;
}

// The flag climbs its pole when "Anim" is set.
std::shared_ptr<platform::AnimatorController> FlagController() {
  // Built on the first call and then shared by the animators of all checkpoints, so an edit here
  // changes every flag.
  static const auto controller = [] {
    // As the flag goes up, a burst of confetti from the top of the gate.
    auto raise = platform::AnimationClip::Make("FlagRaise", [](platform::AnimationClip& clip) {
      // The curves find their targets by child name under the object that holds the animator, so
      // "Cloth" and "Burst" must match the names given in BuildCheckPoint. The cloth climbs from
      // 0.6 to 2.3 in 0.6 seconds.
      clip.AddCurve(platform::CurveTarget::Of(platform::Property::PositionY, "Cloth"),
                    {{0.0f, 0.6f, platform::KeyMode::Smooth}, {0.6f, 2.3f, platform::KeyMode::Smooth}});
      clip.AddCurve(platform::CurveTarget::Of(platform::Property::Active, "Burst"), {{0.0f, 1.0f}});
    });
    auto down = platform::AnimationClip::Make("FlagDown", [](platform::AnimationClip& clip) {
      // The same height at which BuildCheckPoint places the cloth, so the flag does not jump when
      // the animator takes over.
      clip.AddCurve(platform::CurveTarget::Of(platform::Property::PositionY, "Cloth"), {{0.0f, 0.6f}});
      clip.AddCurve(platform::CurveTarget::Of(platform::Property::Active, "Burst"), {{0.0f, 0.0f}});
    });
    return platform::AnimatorController::Make("CheckPointFlag", [&](platform::AnimatorController& c) {
      c.AddBool("Anim");
      auto& layer = c.AddLayer("Base");
      layer.states.push_back({.name = "Down", .clip = down});
      layer.states.push_back({.name = "Raised", .clip = raise, .loop = false});
      // The one transition. No way leads back to "Down", so clearing "Anim" later does not lower a
      // raised flag.
      platform::AnimatorTransition t;
      t.from = "Down";
      t.to = "Raised";
      t.conditions.push_back({platform::ConditionMode::If, "Anim", 0.0f});
      layer.transitions.push_back(t);
    });
  }();
  return controller;
}

}  // namespace

void DefineLayers() { platform::Layers::Define(kGroundLayer, kGroundLayerName); }

// Covers the ground layer alone. Rails and pipe walls are on that layer too, so a cast with this
// mask can hit them as well as the road.
platform::LayerMask GroundMask() { return platform::LayerMask::Layer(kGroundLayer); }

// The shop owns the road's look: the player's road texture goes on this one material.
std::shared_ptr<Material> RoadMaterial() { return content::RoadMaterial(); }

SceneObject& BuildRoad(Transform& parent, Vec3 position, float yaw, float length, float width, float pitch,
                       bool rails) {
  DefineLayers();
  // The root sits at the middle of the slab, so a road must be placed half its length beyond the
  // point where it should begin.
  SceneObject& road = Piece(parent, "Road", position, yaw, pitch);
  road.tag = "Ground";
  road.layer = kGroundLayer;
  auto& box = road.AddComponent<platform::BoxCollider>();
  // Half the thickness down, which brings the top of the box to y 0.
  box.SetCenter({0.0f, -kRoadThickness * 0.5f, 0.0f});
  // Pieces meet end to end: the drawn top stops at the edge, and the solid runs on by a hair so
  // that no ray falls between two pieces; where a ramp meets a road that lip is 2 mm high.
  box.SetSize({width, kRoadThickness, length + 0.02f});
  // Lifted 1 mm, while the side block below is sunk 5 mm and trimmed by 1 cm, so no two drawn
  // faces share a plane and flicker. The side has no collider because the root's box already does
  // that work.
  SceneObject& top = Child(road, "Top", {0.0f, 0.001f, 0.0f});
  auto& r = top.AddComponent<platform::MeshRenderer>();
  r.sharedMesh = TopMesh(width, length);
  r.sharedMaterial = RoadMaterial();
  Block(road, "Side", {0.0f, -kRoadThickness * 0.5f - 0.005f, 0.0f}, {width - 0.01f, kRoadThickness, length - 0.01f},
        Lit("RoadSide", kRoadSide), false);
  if (rails) {
    for (float side : {-1.0f, 1.0f}) {
      // The rail stands outside the road, leaving its full width free: on a 4 m road it spans x
      // 2.0 to 2.25. It reaches from 0.2 m below the surface to 0.35 m above, so no gap opens at
      // its foot.
      SceneObject& rail = Block(road, "Rail", {side * (width + kRailWidth) * 0.5f, kRailHeight * 0.5f - 0.1f, 0.0f},
                                {kRailWidth, kRailHeight + 0.2f, length}, Lit("Rail", kRail));
      // On the ground layer but without the "Ground" tag, so code that checks the tag can tell a
      // rail from the road.
      rail.layer = kGroundLayer;
    }
  }
  return road;
}

SceneObject& BuildBend(Transform& parent, Vec3 start, float yaw, float degrees, float radius, float width,
                       bool rails) {
  DefineLayers();
  // Unlike a straight road, the root is where the bend begins. With radius 10 and a 90 degree
  // right turn, the next piece starts at local (10, 0, 10), heading 90 degrees further round.
  SceneObject& bend = Piece(parent, "Bend", start, yaw);
  // Solid: short slabs along the arc, each overlapping the next so the outer edge has no
  // notches; their tops are one plane, so the ball feels no seam.
  const int pieces = std::max(2, static_cast<int>(std::round(std::abs(degrees) / 10.0f)));
  const float turn = degrees / static_cast<float>(pieces);
  // Straight distance between the two ends of a slab's arc on the centre line: about 1.74 m for 10
  // degrees at radius 10.
  const float chord = 2.0f * radius * std::sin(std::abs(turn) * 0.5f * platform::math::kDeg2Rad);
  for (int i = 0; i < pieces; ++i) {
    const float from = turn * static_cast<float>(i);
    const Vec3 a = ArcPoint(radius, degrees, from, 0.0f, 0.0f);
    const Vec3 b = ArcPoint(radius, degrees, from + turn, 0.0f, 0.0f);
    // A chord heads halfway between the directions at its two ends, hence the half turn added to
    // the yaw. `turn` keeps its sign, so left bends work too.
    SceneObject& slab = Piece(bend.transform(), "Slab", (a + b) * 0.5f, from + turn * 0.5f);
    slab.tag = "Ground";
    slab.layer = kGroundLayer;
    auto& box = slab.AddComponent<platform::BoxCollider>();
    box.SetCenter({0.0f, -kRoadThickness * 0.5f, 0.0f});
    // The extra 0.9 m closes the wedge that opens between slabs on the outside. That wedge grows
    // with the width and with the angle per slab: a 4 m road at 10 degrees needs about 0.35 m. The
    // first and last slabs also run 0.45 m past the ends of the bend.
    box.SetSize({width, kRoadThickness, chord + 0.9f});
    if (!rails) continue;
    for (float side : {-1.0f, 1.0f}) {
      // A child of the slab, so it takes the slab's heading; its cross-section is the one
      // BuildRoad uses. It has no renderer, since the curved rail is drawn separately.
      SceneObject& rail = Child(slab, "RailSolid", {side * (width + kRailWidth) * 0.5f, kRailHeight * 0.5f - 0.1f, 0.0f});
      rail.layer = kGroundLayer;
      rail.AddComponent<platform::BoxCollider>().SetSize({kRailWidth, kRailHeight + 0.2f, chord + 0.9f});
    }
  }
  // Drawn: one curved top, side and pair of rails, so that nothing drawn overlaps.
  const float half = width * 0.5f;
  // Each mesh already has its points in the frame of the bend's root, so its object needs no more
  // than a small lift.
  auto draw = [&](const char* name, std::shared_ptr<platform::Mesh> mesh, const std::shared_ptr<Material>& m, float y) {
    SceneObject& o = Child(bend, name, {0.0f, y, 0.0f});
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.sharedMesh = std::move(mesh);
    r.sharedMaterial = m;
  };
  // With `solid` false the bottom height is not used. The 1 mm lift and the 5 mm inset of the side
  // repeat the spacing of a straight road, so the two look continuous where they meet.
  draw("Top", ArcMesh(radius, degrees, -half, half, 0.0f, 0.0f, false, "BendTop"), RoadMaterial(), 0.001f);
  draw("Side", ArcMesh(radius, degrees, -half + 0.005f, half - 0.005f, -kRoadThickness - 0.005f, -0.005f, true, "BendSide"),
       Lit("RoadSide", kRoadSide), 0.0f);
  if (rails)
    for (float side : {-1.0f, 1.0f}) {
      const float centre = side * (width + kRailWidth) * 0.5f;
      draw("Rail", ArcMesh(radius, degrees, centre - kRailWidth * 0.5f, centre + kRailWidth * 0.5f, -0.1f,
                           kRailHeight + 0.1f, true, "BendRail"),
           Lit("Rail", kRail), 0.0f);
    }
  return bend;
}

SceneObject& BuildPipe(Transform& parent, Vec3 position, float yaw, float length, float radius) {
  DefineLayers();
  SceneObject& pipe = Piece(parent, "Pipe", position, yaw);
  // Staves around the lower half, from one rim over the floor to the other.
  constexpr int kStaves = 11;
  // The half circle is split into 11 chords, plus 5 cm so that neighbours overlap: radius 2 gives
  // about 0.62 m.
  const float stave = 2.0f * radius * std::sin(platform::math::kPi / (2.0f * kStaves)) + 0.05f;
  for (int i = 0; i < kStaves; ++i) {
    // Angle from straight down to the middle of the stave, from about -82 to 82 degrees in steps
    // of 16.4; stave 5 is at 0.
    const float a = platform::math::kPi * (static_cast<float>(i) + 0.5f) / kStaves - platform::math::kPi * 0.5f;
    // In radians, about 26 degrees: the three staves at -16.4, 0 and 16.4 count as floor and the
    // other eight as wall. Changing kStaves shifts this split.
    const bool floor = std::abs(a) < 0.45f;
    // The pipe's axis runs at height `radius`. Staves are 0.3 thick and centred 0.15 outside the
    // circle, so their inner faces touch it and the lowest one has its top at y 0.
    const Vec3 centre{std::sin(a) * (radius + 0.15f), radius - std::cos(a) * (radius + 0.15f), 0.0f};
    SceneObject& s = Block(pipe, floor ? "Floor" : "Wall", centre, {stave, 0.3f, length},
                           floor ? Lit("PipeFloor", kPipeFloor) : Lit("Pipe", kPipe));
    // Turns the stave's top face toward the axis of the pipe.
    s.transform().SetLocalRotation(platform::math::Euler(0.0f, 0.0f, a * platform::math::kRad2Deg));
    s.layer = kGroundLayer;
    // Floor and walls share the ground layer, so the tag is what sets them apart.
    s.tag = floor ? "Pipe" : "pipeSound";
  }
  return pipe;
}

SceneObject& BuildBox(Transform& parent, Vec3 position, float size) {
  // Raised by half its size so that the crate rests on the surface.
  SceneObject& box = Piece(parent, "Box", position + Vec3(0.0f, size * 0.5f, 0.0f), 0.0f);
  box.tag = "BoxSound";
  auto& r = box.AddComponent<platform::MeshRenderer>();
  r.sharedMesh = platform::Mesh::BuiltIn(platform::PrimitiveType::Cube);
  r.sharedMaterial = Lit("Crate", Color::White(),
                         platform::textures::Checker("Textures/Crate", 64, 4, kCrate, Rgb(255, 170, 60)));
  // The scale sits on the root itself and sizes both mesh and collider; anything parented to the
  // crate would be scaled too.
  box.transform().SetLocalScale(Vec3(size));
  box.AddComponent<platform::BoxCollider>();
  // The body is what lets the crate move; the other pieces built here have none and stay put.
  box.AddComponent<platform::Rigidbody>().SetMass(0.3f);
  return box;
}

SceneObject& BuildCheckPoint(Transform& parent, Vec3 position, float yaw, float width) {
  // The root is the respawn point, so it sits at a resting ball's height; the rest stands on
  // the road below it.
  constexpr float kBall = 0.5f;
  SceneObject& gate = Piece(parent, "CheckPoint", position + Vec3(0.0f, kBall, 0.0f), yaw);
  // Undoes the lift of the root, so heights below are measured from the road.
  SceneObject& stand = Child(gate, "Gate", {0.0f, -kBall, 0.0f});
  const float half = width * 0.5f + 0.3f;
  for (float side : {-1.0f, 1.0f}) {
    // Centre height and y scale are the same number, which puts the foot on the road for a
    // cylinder two units tall.
    SceneObject& post = Shape(stand, platform::PrimitiveType::Cylinder, "Post", {side * half, 1.4f, 0.0f},
                              {0.3f, 1.4f, 0.3f}, Lit("Post", kPost));
    post.tag = "CheckPoint";
    post.AddComponent<platform::CapsuleCollider>();
  }
  SceneObject& flag = Child(stand, "Flag", {half, 0.0f, 0.0f});
  Block(flag, "Cloth", {0.55f, 0.6f, 0.0f}, {0.9f, 0.6f, 0.06f}, Lit("Flag", kFlag), false);
  // Shifted back by `half` to the middle of the gate, yet kept under the flag so that the
  // animator's curve can find it.
  SceneObject& burst = Child(flag, "Burst", {-half, 2.8f, 0.0f});
  auto& confetti = Sparkles(burst, Rgb(120, 255, 170), Color{1.0f, 0.9f, 0.3f, 0.0f});
  confetti.bursts.push_back({0.0f, 40});
  confetti.startSpeed = 6.0f;
  confetti.coneAngle = 80.0f;
  confetti.gravityModifier = 0.7f;
  // Off until the raise clip switches it on; its burst is set for time 0, so the confetti comes
  // with the flag.
  burst.SetActive(false);
  auto& animator = flag.AddComponent<platform::Animator>();
  animator.SetController(FlagController());

  SceneObject& beacon = Child(stand, "Particles", {0.0f, 0.2f, 0.0f});
  auto& sparkles = Sparkles(beacon, Rgb(120, 255, 170), Color{0.6f, 1.0f, 0.8f, 0.0f});
  sparkles.looping = true;
  sparkles.rateOverTime = 12.0f;
  sparkles.coneAngle = 60.0f;

  // The fields are filled in after the component is added, so code that runs during AddComponent
  // would still find them unset.
  auto& cp = gate.AddComponent<CheckPoint>();
  // The root is 0.5 m up, so a centre at 1.0 makes the volume span 0 to 3 m above the road.
  cp.collider = TriggerBox(gate, {0.0f, 1.5f - kBall, 0.0f}, {width, 3.0f, 1.0f});
  cp.audioSource = Sound(gate, sounds::kCheckpoint);
  cp.particles = beacon;
  cp.animator = animator;
  return gate;
}

SceneObject& BuildFailZone(Transform& parent, Vec3 centre, Vec3 size) {
  // `centre` is the middle of the volume, not a point on the road, and `size` is its full extent
  // along the parent's axes.
  SceneObject& zone = Piece(parent, "FailZone", centre, 0.0f);
  TriggerBox(zone, Vec3(0.0f), size);
  zone.AddComponent<FailTrigger>();
  return zone;
}

SceneObject& BuildHazard(Transform& parent, Vec3 position, float yaw, float size) {
  SceneObject& hazard = Piece(parent, "Hazard", position, yaw);
  Block(hazard, "Base", {0.0f, 0.1f, 0.0f}, {size * 0.9f, 0.2f, size * 0.4f}, Lit("SawBase", kSawBase), false);
  // The wheel turns about its own x axis, which the blade's disc faces; turned to face the
  // oncoming ball.
  SceneObject& wheel = Child(hazard, "Wheel", {0.0f, size * 0.45f, 0.0f});
  wheel.transform().SetLocalRotation(platform::math::FromYaw(90.0f));
  wheel.AddComponent<WheelRotator>().forManualAnim = true;
  SceneObject& blade = Shape(wheel, platform::PrimitiveType::Cylinder, "Blade", Vec3(0.0f),
                             {size * 0.9f, 0.06f, size * 0.9f}, Lit("Saw", kSaw));
  // A cylinder's axis is y; this lays it along the wheel's x axis, so the disc spins in its own
  // plane.
  blade.transform().SetLocalRotation(platform::math::Euler(0.0f, 0.0f, 90.0f));
  // Each bar runs through the hub and shows at both ends, so four bars 45 degrees apart give eight
  // teeth. At size 2 a bar is 2.1 m long over a 1.8 m disc, so each tip stands out 0.15 m.
  for (int i = 0; i < 4; ++i) {
    SceneObject& tooth = Block(wheel, "Tooth", Vec3(0.0f), {0.08f, size * 1.05f, 0.12f}, Lit("Post", kPost), false);
    tooth.transform().SetLocalRotation(platform::math::Euler(45.0f * static_cast<float>(i), 0.0f, 0.0f));
  }
  // On the root rather than the wheel, so the volume does not spin. At size 2 it is 1.8 m wide,
  // reaches 1.8 m up from the road and is 0.4 m deep.
  TriggerBox(hazard, {0.0f, size * 0.45f, 0.0f}, {size * 0.9f, size * 0.9f, 0.4f});
  hazard.AddComponent<FailTrigger>();
  return hazard;
}

SceneObject& BuildJumpPad(Transform& parent, Vec3 position, float yaw, float width, float power) {
  SceneObject& pad = Piece(parent, "JumpPad", position, yaw);
  // Drawn only, so its 6 cm edge does not bump the ball.
  Block(pad, "Plate", {0.0f, 0.03f, 0.0f}, {width * 0.8f, 0.06f, 1.6f},
        Lit("Pad", Color::White(), platform::textures::Stripes("Textures/Pad", 64, 4, kPad, Rgb(255, 150, 40))), false);
  // Spans the full width although the plate covers 80 percent of it, so a ball that passes beside
  // the plate is thrown up as well.
  TriggerBox(pad, {0.0f, 0.5f, 0.0f}, {width, 1.0f, 1.6f});
  pad.AddComponent<JumpPad>().jumpPower = power;
  return pad;
}

SceneObject& BuildFinish(Transform& parent, Vec3 position, float yaw, float width) {
  // High enough for the camera behind the ball to pass under it as the ball glides through.
  constexpr float kBannerY = 5.4f;
  SceneObject& gate = Piece(parent, "Finish", position, yaw);
  const float half = width * 0.5f + 0.4f;
  for (float side : {-1.0f, 1.0f}) {
    // Posts are 6.2 m tall by the same rule as at the checkpoint. The banner hangs from 5.0 to 5.8
    // m, so the clear height below it is 5 m.
    Shape(gate, platform::PrimitiveType::Cylinder, "Post", {side * half, kBannerY * 0.5f + 0.4f, 0.0f},
          {0.45f, kBannerY * 0.5f + 0.4f, 0.45f},
          Lit("FinishPost", kFinishPost))
        .AddComponent<platform::CapsuleCollider>();
  }
  Block(gate, "Banner", {0.0f, kBannerY, 0.0f}, {2.0f * half, 0.8f, 0.15f},
        Lit("Banner", Color::White(),
            platform::textures::Checker("Textures/Finish", 64, 8, Color::White(), Rgb(40, 40, 60))),
        false);

  SceneObject& confetti = Child(gate, "Particles", {0.0f, kBannerY, 0.0f});
  auto& burst = Sparkles(confetti, Rgb(255, 220, 60), Color{1.0f, 0.4f, 0.7f, 0.0f});
  burst.bursts.push_back({0.0f, 80});
  burst.startSpeed = 7.0f;
  burst.coneAngle = 70.0f;
  burst.startLifetime = 1.6f;
  burst.gravityModifier = 0.6f;
  // Kept off so that the burst at time 0 waits until the object is switched on; the Finish
  // component gets it below.
  confetti.SetActive(false);

  // This reference is used again after two more components join the gate, so components must keep
  // their addresses when others are added.
  auto& finish = gate.AddComponent<Finish>();
  // Starts at the plane of the gate and runs 1 m beyond it, so it is the gate itself that the ball
  // must reach.
  TriggerBox(gate, {0.0f, 1.5f, 0.5f}, {width, 3.0f, 1.0f});
  finish.finishSound = Sound(gate, sounds::kFinish);
  finish.Particles = confetti;
  return gate;
}

SceneObject& BuildBalancerSwitch(Transform& parent, Vec3 position, float yaw, float width, bool enable) {
  SceneObject& line = Piece(parent, enable ? "BalancerOn" : "BalancerOff", position, yaw);
  // Tall, so that a ball flying over it still passes through.
  TriggerBox(line, {0.0f, 5.0f, 0.0f}, {width, 10.0f, 0.5f});
  // One line sets one state; a stretch without balancing needs an "off" line before it and an "on"
  // line after it.
  line.AddComponent<EnableDisableGroundBalancer>().enableBalanceBehaviour = enable;
  return line;
}

namespace {

// A pickup floating at ball height and spinning about the vertical; the spinner's x axis is up.
SceneObject& Pickup(Transform& parent, const char* name, Vec3 position, bool key) {
  SceneObject& pickup = Piece(parent, name, position + Vec3(0.0f, 0.6f, 0.0f), 0.0f);
  auto& trigger = pickup.AddComponent<platform::SphereCollider>();
  trigger.SetIsTrigger(true);
  // As large as the lift above, so the sphere just reaches down to the road and a rolling ball
  // cannot pass underneath.
  trigger.SetRadius(0.6f);
  pickup.AddComponent<Coin>().isForKey = key;
  SceneObject& spinner = Child(pickup, "Spinner");
  // Turns the spinner's x axis to point up and lays its y axis flat, so the coin's disc stands on
  // edge. The root stays unturned.
  spinner.transform().SetLocalRotation(platform::math::Euler(0.0f, 0.0f, 90.0f));
  auto& spin = spinner.AddComponent<WheelRotator>();
  spin.forManualAnim = true;
  spin.manualAnimSpeed = 0.5f;
  if (!key) {
    Shape(spinner, platform::PrimitiveType::Cylinder, "Face", Vec3(0.0f), {0.7f, 0.06f, 0.7f}, CoinMaterial());
    return pickup;
  }
  // A key standing upright: a ring, a shaft and two teeth hanging down (the spinner's -x),
  // larger than a coin so that it stands out in the line.
  spinner.transform().SetLocalScale(Vec3(1.6f));
  const auto gem = Lit("Key", kKey);
  // The key lies along the spinner's z axis: the shaft runs from -0.5 to 0.2 and ends inside the
  // ring, which begins at 0.075, and the teeth start inside the shaft, so no gaps show.
  Shape(spinner, platform::PrimitiveType::Cylinder, "Ring", {0.0f, 0.0f, 0.3f}, {0.45f, 0.06f, 0.45f}, gem);
  Block(spinner, "Shaft", {0.0f, 0.0f, -0.15f}, {0.1f, 0.1f, 0.7f}, gem, false);
  Block(spinner, "Tooth", {-0.12f, 0.0f, -0.42f}, {0.22f, 0.08f, 0.1f}, gem, false);
  Block(spinner, "Tooth", {-0.1f, 0.0f, -0.26f}, {0.16f, 0.08f, 0.1f}, gem, false);
  return pickup;
}

}  // namespace

SceneObject& BuildCoin(Transform& parent, Vec3 position) {
  SceneObject& coin = Pickup(parent, "Coin", position, false);
  coin.tag = "Coin";
  return coin;
}

// Sets no tag, unlike BuildCoin; the component's isForKey is what marks it as a key.
SceneObject& BuildKey(Transform& parent, Vec3 position) { return Pickup(parent, "Key", position, true); }

}  // namespace content::course
