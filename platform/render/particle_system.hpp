#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"

namespace platform {

// A value over a particle's life: a straight fade from start to end.
template <class T>
struct OverLife {
  T start;
  T end;
  T At(float t) const { return start + (end - start) * t; }
};

// An emitter of camera-facing quads (checkpoint, finish, coin pop). Particles leave the
// object's position in a cone around its up axis (a sphere with coneAngle 180), then move
// under gravity with their size and colour following their age. It plays while its object is
// active (when playOnAwake) and stops and clears when the object is hidden. The simulation
// runs in the render stage in game time, so headless runs see the same particles.
class ParticleSystem final : public Behaviour {
 public:
  struct Burst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
  };
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 4.0f;
  float coneAngle = 25.0f;  // degrees from the up axis
  float gravity = 9.81f;    // metres per second squared, scaled by gravityModifier
  float gravityModifier = 0.5f;
  float rateOverTime = 0.0f;  // particles per second while playing
  std::vector<Burst> bursts;
  int maxParticles = 200;
  OverLife<float> sizeOverLifetime{0.3f, 0.0f};
  OverLife<Color> colorOverLifetime{Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
  std::shared_ptr<Material> material;  // null: the built-in soft dot

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances by dt seconds of game time (called by the renderer).
  void Simulate(float dt);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0.0f;
  float emit_debt_ = 0.0f;
  std::size_t next_burst_ = 0;
};

}  // namespace platform
