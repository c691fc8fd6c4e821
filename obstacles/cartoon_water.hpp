#pragma once

#include <memory>
#include <vector>

#include "obstacles/water_affector.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/render/command_buffer.hpp"
#include "platform/render/material.hpp"
#include "platform/render/texture.hpp"

namespace platform {
class MeshRenderer;
}

namespace Tinplate {

// A flat water surface textured with a blurred top-down silhouette of the objects standing in it
// (the enabled WaterAffectors). At its first frame it draws the silhouettes into `target` through
// the command list "Simple water", blurs them in ten horizontal-and-vertical passes and makes
// `target` the main texture of its mesh renderer's shared material; the material's own shader
// turns that into the look. The object carries a mesh renderer whose local x and y span the
// water (a quad turned flat): the texture covers local scale x by y world units around the
// water's position, aligned with the world axes. Runs in edit mode too.
class CartoonWater : public platform::Behaviour {
 public:
  // Ids of the global vector "_Direction" and the temporary target "_Temp".
  static const int DirectionHash;
  static const int TempHash;
  // Scratch lists of a drawing: the enabled affectors, and one affector's renderers.
  static std::vector<platform::Ref<WaterAffector>> Affectors;
  static std::vector<platform::MeshRenderer*> Renderers;

  // Width and height of the texture in texels. An editor value: change it through
  // platform::EditValues, which makes the new texture.
  int resolution = 1024;

  bool RunsInEditMode() const override { return true; }
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDisabled() override;
  // Makes a new `target` at the current resolution; it is neither drawn nor given to the
  // material, which stops showing the old one.
  void OnValuesEdited() override;

  // What the water holds now, for tools and tests: the texture and the command list (null
  // while disabled).
  const std::shared_ptr<platform::RenderTexture>& targetTexture() const { return target; }
  const platform::CommandBuffer* commands() const { return commandBuffer.get(); }

 private:
  void RenderMask();
  void MakeTarget();
  // Drops `target`, first taking it off the shared material if it is still there (a texture
  // another water put there stays), so the material never shows a freed texture, and emptying
  // the command list, whose recording would keep it.
  void DestroyTarget();
  platform::Material* SharedMaterial() const;

  std::unique_ptr<platform::CommandBuffer> commandBuffer;
  std::shared_ptr<platform::Material> maskMaterial;
  std::shared_ptr<platform::Material> blurMaterial;
  std::shared_ptr<platform::RenderTexture> target;
};

// Sets the global shader vector "_Time" each frame, in edit mode too: (game time in seconds, its
// sine, its cosine, 0). The water's surface shader moves with it; the backends have no clock of
// their own.
class WaterTime : public platform::Behaviour {
 public:
  static const int TimeHash;

  bool RunsInEditMode() const override { return true; }
  void OnFrame() override;
};

}  // namespace Tinplate
