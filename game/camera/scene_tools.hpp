#pragma once

#include <memory>

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Material;
class ReflectionProbe;
class Text;
class Transform;
}  // namespace platform

// Circles the world origin at radius 4 and height 1, 20 degrees per second, looking at it.
class CameraController : public platform::Behaviour {
 public:
  void OnFrame() override;
};

// Spins its object about its own axes.
class RotateController : public platform::Behaviour {
 public:
  void OnFrame() override;
};

// Switches the scene's sky between two materials and names the one on show on its button.
class SkyboxController : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Material> originalCubemap;
  std::shared_ptr<platform::Material> blurredCubemap;
  platform::Ref<platform::ReflectionProbe> reflectionProbe;
  platform::Ref<platform::Text> switchButtonText;
  bool blurred = false;  // the original sky is assumed on show

  void Switch();
  const platform::MethodTable* Methods() const override;

 private:
  RequiredLinks links_;
};

// Points along the arc between two positions around a centre, produced one at a time.
class SlerpPoints {
 public:
  SlerpPoints(platform::Vec3 a, platform::Vec3 b, platform::Vec3 centre, int count);
  // The next point; false once the sequence is over.
  bool Next(platform::Vec3& point);

 private:
  platform::Vec3 a_, b_, centre_;
  float step_;
  float i_ = 0.0f;
  bool ended_;
};

// Draws an arc of spheres between `_start` and `_end` in a debug-draw view; nothing in play.
class SlerpySlerp : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> _start;
  platform::Ref<platform::Transform> _center;
  platform::Ref<platform::Transform> _end;
  int _count = 15;
  float radiusCircle = 0.0f;
  platform::Vec3 centere{0.0f};

  // The arc is taken about `centere`; `center` is not used.
  SlerpPoints EvaluateSlerpPoints(platform::Vec3 start, platform::Vec3 end, platform::Vec3 center, int count) const;

  void OnDrawGizmos() override;

 private:
  RequiredLinks links_;
};
