/*
 * Turns each ledge's box collider into a world-space edge and drives the grab-point components
 * through three zero-length edit-mode frames to build their graph. Each frame consumes flags set
 * just before it: first create the ends, then lay points between the moved ends, then link them.
 * The order matters, as each stage works on what the previous frame left behind.
 */
#include "content/climbing/grab_graph.hpp"

#include <algorithm>
#include <vector>

#include "climbing/grab_points.hpp"
#include "platform/physics/collider.hpp"

namespace content {

using Climbing::HandlePointConnection;
using Climbing::HandlePoints;
using platform::Vec3;

namespace {

void BuildGrabPoint(platform::SceneObject& root) { root.AddComponent<Climbing::Point>(); }

// The top front edge of a ledge's box, `inset` in from each end, in world space.
bool EdgeOf(const platform::Transform& ledge, float inset, Vec3& left, Vec3& right) {
  const auto* box = ledge.gameObject().GetComponent<platform::BoxCollider>();
  if (box == nullptr) return false;
  const Vec3 half = box->size() * 0.5f;
  const Vec3 a = ledge.TransformPoint(box->center() + Vec3(-half.x, half.y, -half.z));
  const Vec3 b = ledge.TransformPoint(box->center() + Vec3(half.x, half.y, -half.z));
  const float length = glm::distance(a, b);
  // Measured in world units, after the ledge's scale. With inset 0.25, a 2.0 edge keeps its middle
  // 1.5; a 0.4 edge is capped at 0.2, so both ends meet at the middle instead of crossing.
  const float in = std::min(inset, length * 0.5f);
  const Vec3 along = length > 0.0f ? (b - a) / length : Vec3(0.0f);
  left = a + along * in;
  right = b - along * in;
  return true;
}

}  // namespace

void BuildGrabGraphs(platform::World& world, float inset) {
  std::vector<platform::Ref<HandlePoints>> edges;
  for (HandlePoints* h : world.FindObjectsOfType<HandlePoints>()) {
    const platform::Transform* ledge = h->transform().parent();
    Vec3 left, right;
    // The ends computed here are discarded; the call only tells whether the ledge has a box.
    if (ledge != nullptr && EdgeOf(*ledge, inset, left, right)) edges.emplace_back(h);
  }
  if (edges.empty()) return;  // no graph: no edit-mode frames
  const bool was_playing = world.isPlaying();
  world.SetPlaying(false);
  for (const auto& h : edges) h->createIndicators = true;
  world.Step(0.0f);
  for (const auto& h : edges) {
    // Skips edges that are gone or did not get both ends from the first frame.
    if (!h || !h->furthestLeft || !h->furthestRight) continue;
    // The edit frame may have re-parented the edge or taken its box: such an edge keeps its ends.
    const platform::Transform* ledge = h->transform().parent();
    Vec3 left, right;
    if (ledge == nullptr || !EdgeOf(*ledge, inset, left, right)) continue;
    h->furthestLeft->transform().SetPosition(left);
    h->furthestRight->transform().SetPosition(right);
    h->updatePoints = true;
  }
  world.Step(0.0f);
  for (HandlePointConnection* c : world.FindObjectsOfType<HandlePointConnection>()) c->updateConnections = true;
  world.Step(0.0f);
  world.SetPlaying(was_playing);
}

void RegisterGrabPoints() {
  platform::Resources::AddTemplate(std::string(Climbing::kGrabPointTemplate), BuildGrabPoint);
  platform::Scenes::Register(kLedgeCourseScene, BuildLedgeCourse);
}

}  // namespace content
