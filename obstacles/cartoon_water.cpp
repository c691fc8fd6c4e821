#include "obstacles/cartoon_water.hpp"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shader.hpp"

namespace Tinplate {

using platform::Material;
using platform::Mat4;
using platform::RenderTargetIdentifier;
using platform::RenderTexture;
using platform::Shader;
using platform::Vec3;
using platform::Vec4;

const int CartoonWater::DirectionHash = Shader::PropertyToID("_Direction");
const int CartoonWater::TempHash = Shader::PropertyToID("_Temp");
std::vector<platform::Ref<WaterAffector>> CartoonWater::Affectors;
std::vector<platform::MeshRenderer*> CartoonWater::Renderers;
const int WaterTime::TimeHash = Shader::PropertyToID("_Time");

namespace {

const platform::StaticReset reset_scratch([] {
  CartoonWater::Affectors.clear();
  CartoonWater::Renderers.clear();
});

constexpr int kBlurPasses = 10;
constexpr float kViewHeight = 100.0f;
constexpr float kNear = 0.01f;
constexpr float kFar = 100.0f;

std::shared_ptr<Material> MaterialOf(const char* shader_name) {
  std::shared_ptr<Shader> shader = Shader::Find(shader_name);  // logs a missing one
  return shader ? std::make_shared<Material>(std::move(shader)) : nullptr;
}

}  // namespace

void CartoonWater::OnEnabled() {
  commandBuffer = std::make_unique<platform::CommandBuffer>();
  MakeTarget();
}

void CartoonWater::OnFirstFrame() {
  commandBuffer = std::make_unique<platform::CommandBuffer>();
  commandBuffer->name = "Simple water";
  RenderMask();
}

void CartoonWater::OnDisabled() {
  if (commandBuffer) commandBuffer->Release();
  commandBuffer.reset();
  maskMaterial.reset();
  blurMaterial.reset();
  DestroyTarget();
}

void CartoonWater::OnValuesEdited() {
  // A disabled water holds no texture; enabling it makes one at the new resolution.
  if (!target) return;
  DestroyTarget();
  MakeTarget();
}

void CartoonWater::MakeTarget() {
  target = std::make_shared<RenderTexture>(resolution, resolution, 0, platform::RenderTextureFormat::ARGB32);
}

void CartoonWater::DestroyTarget() {
  Material* shared = SharedMaterial();
  if (shared != nullptr && target && shared->mainTexture == target) shared->mainTexture = nullptr;
  // The recording names the texture too; it never runs again, so it goes with it.
  if (commandBuffer) commandBuffer->Clear();
  target.reset();
}

Material* CartoonWater::SharedMaterial() const {
  auto* renderer = GetComponent<platform::MeshRenderer>();
  return renderer != nullptr ? renderer->sharedMaterial.get() : nullptr;
}

void CartoonWater::RenderMask() {
  if (!maskMaterial) maskMaterial = MaterialOf("Simple water/WaterMask");
  if (!blurMaterial) blurMaterial = MaterialOf("Simple water/WaterBlur");
  if (!maskMaterial || !blurMaterial) return;  // the missing shader is logged; nothing to draw with

  WaterAffector::FetchAffectors(Affectors);
  commandBuffer->Clear();

  // Looking straight down from 100 above the water: world +x to the right of the image, +z up.
  // The view is the inverse of that pose with z negated (the camera convention); the box sees
  // what lies between the water's height and 99.99 above it, sx by sy units around it.
  const Vec3 eye = transform().position() + platform::math::kUp * kViewHeight;
  const Mat4 pose = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(platform::math::Euler(90.0f, 0.0f, 0.0f));
  const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
  const Vec3 scale = transform().localScale();
  const Mat4 projection = glm::ortho(-0.5f * scale.x, 0.5f * scale.x, -0.5f * scale.y, 0.5f * scale.y, kNear, kFar);

  platform::CommandBuffer& list = *commandBuffer;
  list.SetRenderTarget(target);
  list.ClearRenderTarget(true, true, platform::Color{0.0f, 0.0f, 0.0f, 1.0f});
  list.SetViewProjectionMatrices(view, projection);
  for (const auto& affector : Affectors) {
    Renderers = affector->GetComponents<platform::MeshRenderer>();
    for (platform::MeshRenderer* renderer : Renderers) list.DrawRenderer(*renderer, maskMaterial);
  }
  Renderers.clear();  // raw pointers: not kept past the drawing

  const RenderTargetIdentifier temp = RenderTargetIdentifier::Temporary(TempHash);
  list.GetTemporaryRT(TempHash, target->width(), target->height(), 0, platform::FilterMode::Bilinear);
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    list.SetGlobalVector(DirectionHash, Vec4(1.0f, 0.0f, 0.0f, 0.0f));
    list.Blit(target, temp, blurMaterial);
    list.SetGlobalVector(DirectionHash, Vec4(0.0f, 1.0f, 0.0f, 0.0f));
    list.Blit(temp, target, blurMaterial);
  }
  list.ReleaseTemporaryRT(TempHash);

  platform::Graphics::ExecuteCommandBuffer(world(), list);

  Material* shared = SharedMaterial();
  if (shared == nullptr) {
    platform::Log::Error("CartoonWater on '" + gameObject().name +
                         "' has no mesh renderer with a material: its texture is shown nowhere");
    return;
  }
  shared->mainTexture = target;
}

void WaterTime::OnFrame() {
  const double t = time().timeAsDouble();
  platform::Graphics::SetGlobalVector(
      world(), TimeHash,
      Vec4(static_cast<float>(t), static_cast<float>(std::sin(t)), static_cast<float>(std::cos(t)), 0.0f));
}

}  // namespace Tinplate
