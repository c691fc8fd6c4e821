#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels.hpp"
#include "content/scenery.hpp"
#include "game/level/level_triggers.hpp"
#include "game/state/level_detail.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

using platform::Vec3;

// A drawn triangle facing up, in the world, and the piece of the course it belongs to.
struct TopFace {
  std::array<Vec3, 3> p;
  Vec3 normal;
  const platform::SceneObject* piece;
};

std::vector<TopFace> TopFaces(platform::SceneObject& root) {
  std::vector<TopFace> faces;
  for (platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!r->sharedMesh) continue;
    const platform::Transform* piece = &r->transform();
    while (piece->parent() != &root.transform()) piece = piece->parent();
    const platform::Mat4 m = r->transform().localToWorldMatrix();
    const auto& v = r->sharedMesh->vertices();
    const auto& t = r->sharedMesh->triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      TopFace f{{platform::math::TransformPoint(m, v[t[i]]), platform::math::TransformPoint(m, v[t[i + 1]]),
                 platform::math::TransformPoint(m, v[t[i + 2]])},
                Vec3(0.0f), &piece->gameObject()};
      const Vec3 n = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
      if (glm::length(n) < 1e-6f) continue;
      f.normal = glm::normalize(n);
      if (f.normal.y > 0.9f) faces.push_back(f);
    }
  }
  return faces;
}

// Whether two triangles seen from above share more than an edge: no axis of either separates
// them by more than a millimetre's overlap.
bool OverlapFromAbove(const TopFace& a, const TopFace& b) {
  for (const TopFace* f : {&a, &b})
    for (int e = 0; e < 3; ++e) {
      const Vec3 d = f->p[static_cast<std::size_t>((e + 1) % 3)] - f->p[static_cast<std::size_t>(e)];
      const platform::Vec2 axis = glm::normalize(platform::Vec2(-d.z, d.x));
      float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
      int k = 0;
      for (const TopFace* g : {&a, &b}) {
        for (const Vec3& q : g->p) {
          const float s = glm::dot(axis, platform::Vec2(q.x, q.z));
          lo[k] = std::min(lo[k], s);
          hi[k] = std::max(hi[k], s);
        }
        ++k;
      }
      if (std::min(hi[0], hi[1]) - std::max(lo[0], lo[1]) < 1e-3f) return false;
    }
  return true;
}

class LevelTemplateTest : public ::testing::TestWithParam<int> {};

// The three points are set, the path runs from the start to the finish, and every point of the
// path has road right under it.
TEST_P(LevelTemplateTest, InstantiatesWithItsPointsAndAPathOverRoad) {
  const int index = GetParam();
  ASSERT_EQ(content::LevelTemplates().size(), 30u);
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(index)]);
  auto* detail = root.GetComponent<LevelDetail>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->SpawnPoint);
  ASSERT_TRUE(detail->FinishPoint);
  ASSERT_TRUE(detail->skipPosition);

  const auto& path = content::LevelPath(index);
  ASSERT_GE(path.size(), 2u);
  const platform::Transform& space = root.transform();
  EXPECT_LT(platform::math::Distance(path.front(), space.InverseTransformPoint(detail->SpawnPoint->position())), 0.5f);
  EXPECT_LT(platform::math::Distance(path.back(), space.InverseTransformPoint(detail->FinishPoint->position())), 0.5f);

  auto& physics = world.Service<platform::PhysicsWorld>();
  physics.SyncTransforms();
  for (std::size_t i = 0; i < path.size(); ++i) {
    platform::RaycastHit hit;
    const platform::Vec3 from = root.transform().TransformPoint(path[i]) + platform::Vec3(0, 1, 0);
    ASSERT_TRUE(platform::Physics::Raycast(world, from, {0, -1, 0}, hit, 4.0f, platform::LayerMask::DefaultRaycast(),
                                           platform::QueryTriggerInteraction::Ignore))
        << "no road under path point " << i;
    const std::string& tag = hit.collider->gameObject().tag;
    EXPECT_TRUE(tag == "Ground" || tag == "Pipe") << "path point " << i << " over " << tag << " at " << path[i].x << "," << path[i].y << "," << path[i].z;
  }
}

// A ball falling off anywhere lands in the fail zone, and no stretch of the course runs into
// another.
TEST_P(LevelTemplateTest, OneFailZoneLiesUnderTheWholeCourseWhichNeverCrossesItself) {
  const int index = GetParam();
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(index)]);
  std::vector<FailTrigger*> zones;  // the saws are fail triggers too
  for (FailTrigger* f : root.GetComponentsInChildren<FailTrigger>())
    if (f->gameObject().name == "FailZone") zones.push_back(f);
  ASSERT_EQ(zones.size(), 1u);
  const auto* box = zones[0]->GetComponent<platform::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const platform::Vec3 centre = zones[0]->transform().position();
  const platform::Vec3 half = box->size() * 0.5f;

  const auto& path = content::LevelPath(index);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const platform::Vec3 p = path[i];
    EXPECT_LT(centre.y + half.y, p.y - 5.0f) << "path point " << i;
    EXPECT_LT(std::abs(p.x - centre.x), half.x - 10.0f) << "path point " << i;
    EXPECT_LT(std::abs(p.z - centre.z), half.z - 10.0f) << "path point " << i;
    // Points more than 30 m apart along the path stay clear of each other.
    for (std::size_t j = i + 15; j < path.size(); ++j) {
      const platform::Vec3 d = path[j] - p;
      ASSERT_TRUE(d.x * d.x + d.z * d.z > 100.0f || std::abs(d.y) > 6.0f)
          << "path points " << i << " and " << j << " of level " << index + 1 << " overlap";
    }
  }
}

// Where two pieces meet, their drawn tops neither overlap in one plane (which flickers) nor
// leave a step: tops of different pieces that overlap seen from above are a clear height apart.
TEST_P(LevelTemplateTest, PiecesMeetWithoutOverlappingTopsInOnePlane) {
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(GetParam())]);
  const std::vector<TopFace> faces = TopFaces(root);
  ASSERT_FALSE(faces.empty());
  int overlaps = 0;
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      const TopFace& a = faces[i];
      const TopFace& b = faces[j];
      if (a.piece == b.piece || glm::dot(a.normal, b.normal) < 0.9999f) continue;
      if (std::abs(glm::dot(a.normal, b.p[0] - a.p[0])) > 0.005f) continue;
      if (!OverlapFromAbove(a, b)) continue;
      if (++overlaps <= 3)
        ADD_FAILURE() << a.piece->name << " and " << b.piece->name << " overlap in one plane near " << a.p[0].x << ","
                      << a.p[0].y << "," << a.p[0].z;
    }
  EXPECT_EQ(overlaps, 0);
}

// The setting: a ground or sea below and scenery that has no solids and stays out of the way
// (nothing of it within 5 m of the path, seen from above, unless well below the road), and
// the road's sides in the colours of the level's band.
TEST_P(LevelTemplateTest, HasASettingThatStaysOutOfTheBallsWay) {
  const int index = GetParam();
  platform::World world;
  platform::SceneObject& root = world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(index)]);
  platform::Transform* scenery = root.transform().Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  EXPECT_TRUE(scenery->gameObject().GetComponentsInChildren<platform::Collider>().empty());
  const std::string theme = std::string("Scenery/") + content::scenery::ThemeName(index) + "/";
  const auto& path = content::LevelPath(index);
  bool ground = false;
  std::size_t vertices = 0;
  for (platform::MeshRenderer* r : scenery->gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
    ground = ground || r->sharedMaterial->name == theme + "Ground";
    const platform::Mat4 m = r->transform().localToWorldMatrix();
    for (const Vec3& local : r->sharedMesh->vertices()) {
      const Vec3 v = platform::math::TransformPoint(m, local);
      ++vertices;
      for (const Vec3& p : path) {
        if (v.y < p.y - 1.5f) continue;
        ASSERT_GT(glm::length(platform::math::Flatten(v - p)), 5.0f) << r->sharedMaterial->name << " near the path";
      }
    }
  }
  EXPECT_TRUE(ground);
  EXPECT_GT(vertices, 1000u);
  std::string side;
  for (platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>())
    if (r->gameObject().name == "Side") side = r->sharedMaterial->name;
  EXPECT_EQ(side, theme + "RoadSide");
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTemplateTest, ::testing::Range(0, 30),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param + 1);
                         });

TEST(LevelPathTest, OutOfRangeIsEmpty) {
  EXPECT_TRUE(content::LevelPath(-1).empty());
  EXPECT_TRUE(content::LevelPath(30).empty());
}

}  // namespace
