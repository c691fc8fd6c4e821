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

// Two pads on one surface that overlap fight for the same pixels: a flicker where they meet.
TEST(CourseMarkings, NoTwoPadsOnOneSurfaceOverlap) {
  platform::World world;
  content::RegisterAll();
  world.LoadScene(content::climbing::kScene);
  SceneObject* marks = world.Find("Course Markings");
  ASSERT_NE(marks, nullptr);
  std::vector<const platform::Transform*> pads;
  for (const platform::Transform* t : marks->transform().children())
    if (t->gameObject().name != "Path") pads.push_back(t);
  ASSERT_GT(pads.size(), 10u);
  for (std::size_t i = 0; i < pads.size(); ++i)
    for (std::size_t j = i + 1; j < pads.size(); ++j) {
      const Vec3 a = pads[i]->position(), b = pads[j]->position();
      if (std::abs(a.y - b.y) > 0.05f) continue;
      const float reach = (pads[i]->localScale().x + pads[j]->localScale().x) / 2;
      EXPECT_GE(std::hypot(a.x - b.x, a.z - b.z), reach)
          << pads[i]->gameObject().name << " and " << pads[j]->gameObject().name;
    }
}

}  // namespace
