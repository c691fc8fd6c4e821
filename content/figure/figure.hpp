#pragma once

#include <memory>
#include <string>

#include "content/figure/skeleton.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/math/color.hpp"

// The humanoid figure: its bones as ordinary transforms named after the skeleton, and rounded
// primitives in a few friendly colours hung on them.
namespace content::figure {

struct Look {
  platform::Color skin{0.98f, 0.77f, 0.6f, 1.0f};
  platform::Color shirt{1.0f, 0.56f, 0.18f, 1.0f};
  platform::Color pants{0.23f, 0.34f, 0.62f, 1.0f};
  platform::Color shoes{0.96f, 0.96f, 0.94f, 1.0f};
  platform::Color cap{0.9f, 0.2f, 0.26f, 1.0f};
  platform::Color eyes{0.1f, 0.1f, 0.16f, 1.0f};
  platform::Color hair{0.42f, 0.25f, 0.14f, 1.0f};
  platform::Color soles{0.3f, 0.3f, 0.34f, 1.0f};
  std::string name = "Figure";  // materials are shared per look name
};

// Builds the figure under `parent` (null: a root object) at rest, origin at its feet, facing +z.
// The bones are the objects at Path(bone) below the returned root; their shapes are children of
// their own, which no clip touches.
platform::SceneObject& BuildFigure(platform::World& world, platform::Transform* parent = nullptr,
                                   const Look& look = {});

// An animator on the figure's root with the bone map and `controller`.
platform::Animator& AddAnimator(platform::SceneObject& root,
                                std::shared_ptr<const platform::AnimatorController> controller);

// A bone of a built figure, or null when `root` is not one.
platform::Transform* FindBone(platform::SceneObject& root, Bone bone);

}  // namespace content::figure
