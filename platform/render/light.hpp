#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/math/color.hpp"

namespace platform {

enum class LightShadows { None, Hard, Soft };

// A directional light shining along its object's forward axis. The renderer lights the scene
// with the first live one (or RenderSettings::sun when set) and gives it a shadow map.
class Light final : public Behaviour {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.6f;
  // How far from the camera shadows are drawn.
  float shadowDistance = 40.0f;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform
