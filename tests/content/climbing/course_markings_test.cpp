// The climbing course's markings as the scene lays them out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Two marks on one surface that overlap fight for the same pixels: a flicker where they meet.
// The marks are the course's pads and the jump section's discs.
TEST(CourseMarkings, NoTwoPadsOrDiscsOnOneSurfaceOverlap) {
  platform::World world;
  content::RegisterAll();
  world.LoadScene(content::climbing::kScene);
  SceneObject* marks = world.Find("Course Markings");
  ASSERT_NE(marks, nullptr);
  std::vector<const platform::Transform*> pads;
  for (const platform::Transform* t : marks->transform().children())
    if (t->gameObject().name != "Path") pads.push_back(t);
  ASSERT_GT(pads.size(), 10u);
  const std::size_t coursePads = pads.size();
  const auto discs = [&](const platform::Transform& t, const auto& self) -> void {
    if (t.gameObject().name.ends_with("Spots Mark")) pads.push_back(&t);
    for (const platform::Transform* c : t.children()) self(*c, self);
  };
  for (const SceneObject* root : world.RootObjects()) discs(root->transform(), discs);
  ASSERT_GE(pads.size(), coursePads + 3);
  for (std::size_t i = 0; i < pads.size(); ++i)
    for (std::size_t j = i + 1; j < pads.size(); ++j) {
      const Vec3 a = pads[i]->position(), b = pads[j]->position();
      if (std::abs(a.y - b.y) > 0.05f) continue;
      const float reach = (pads[i]->lossyScale().x + pads[j]->lossyScale().x) / 2;
      EXPECT_GE(std::hypot(a.x - b.x, a.z - b.z), reach)
          << pads[i]->gameObject().name << " and " << pads[j]->gameObject().name;
    }
}

}  // namespace
