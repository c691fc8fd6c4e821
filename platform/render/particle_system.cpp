/*
 * Runs an emitter's particles on the CPU. Play rewinds the clock, the burst cursor and the
 * emission debt, and Simulate advances all three. Each step moves and expires existing particles
 * before emitting through Emit and Spawn, so newborns stay at age zero until the next step.
 * OnEnabled sorts the bursts, which the cursor relies on, and registers with the Renderer;
 * OnDisabled clears the particles and unregisters.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
  emit_debt_ = 0.0f;
  next_burst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = math::Clamp01(p.age / p.lifetime);
  const Color a = colorOverLifetime.start, b = colorOverLifetime.end;
  return {math::LerpUnclamped(a.r, b.r, t), math::LerpUnclamped(a.g, b.g, t), math::LerpUnclamped(a.b, b.b, t),
          math::LerpUnclamped(a.a, b.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return sizeOverLifetime.At(math::Clamp01(p.age / p.lifetime));
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // The whole budget at the first particle: bursts in play then never grow the list.
  if (particles_.empty()) particles_.reserve(static_cast<std::size_t>(maxParticles));
  Random& random = world().random();
  // A direction inside the cone around the object's up axis, uniform over the cap.
  const float cos_max = std::cos(math::Clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
  // Equal steps in z cover equal areas of a sphere, so a uniform z avoids crowding at the axis. At
  // 25 degrees z runs from 1 down to about 0.906; at 180 it reaches -1.
  const float z = math::LerpUnclamped(1.0f, cos_max, random.Value());
  const float phi = random.Range(0.0f, 2.0f * math::kPi);
  const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const Vec3 local{s * std::cos(phi), z, s * std::sin(phi)};
  Particle p;
  p.position = transform().position();
  p.velocity = transform().TransformDirection(local) * startSpeed;
  // The floor keeps age / lifetime from dividing by zero in ColorOf and SizeOf.
  p.lifetime = std::max(startLifetime, 1e-3f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  const Vec3 g = math::kDown * (gravity * gravityModifier);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  const float from = elapsed_;
  elapsed_ += dt;
  float t = elapsed_;
  if (looping && duration > 0.0f && t >= duration) {
    // A new cycle: bursts fire again.
    while (next_burst_ < bursts.size()) Emit(bursts[next_burst_++].count);
    t = std::fmod(t, duration);
    elapsed_ = t;
    next_burst_ = 0;
  }
  while (next_burst_ < bursts.size() && bursts[next_burst_].time <= t + 1e-6f) Emit(bursts[next_burst_++].count);
  if (rateOverTime > 0.0f) {
    // A one-shot emits only for the part of the step inside duration: from 0.95 with dt 0.1 and
    // duration 1, that is 0.05 seconds.
    emit_debt_ += rateOverTime * (looping ? dt : std::max(0.0f, std::min(elapsed_, duration) - from));
    // The fraction carries over: at 0.4 particles a step, the third step reaches 1.2, emits one
    // and keeps 0.2.
    const int n = static_cast<int>(emit_debt_);
    emit_debt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!looping && elapsed_ >= duration && next_burst_ >= bursts.size()) playing_ = false;
}

void ParticleSystem::OnEnabled() {
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  Renderer::Of(world()).Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisabled() {
  Stop(true);
  if (auto* r = world().FindService<Renderer>()) r->Remove(*this);
}

}  // namespace platform
