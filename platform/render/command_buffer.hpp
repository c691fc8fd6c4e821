#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/texture.hpp"

namespace platform {

class MeshRenderer;

// Names a render target: the screen (camera target), a render texture, or a temporary target
// by property id.
struct RenderTargetIdentifier {
  enum class Kind { Screen, Texture, Temporary };
  Kind kind = Kind::Screen;
  std::shared_ptr<RenderTexture> texture;
  int temporaryId = -1;

  RenderTargetIdentifier() = default;
  RenderTargetIdentifier(std::shared_ptr<RenderTexture> t)  // NOLINT(google-explicit-constructor)
      : kind(Kind::Texture), texture(std::move(t)) {}
  static RenderTargetIdentifier Temporary(int id) {
    RenderTargetIdentifier r;
    r.kind = Kind::Temporary;
    r.temporaryId = id;
    return r;
  }
  static RenderTargetIdentifier Screen() { return {}; }
};

// The commands a CommandBuffer records.
namespace render_command {
struct SetTarget {
  RenderTargetIdentifier target;
};
struct ClearTarget {
  bool depth;
  bool color;
  Color background;
};
struct SetViewProjection {
  Mat4 view;
  Mat4 projection;
};
struct DrawRenderer {
  Ref<MeshRenderer> renderer;
  std::shared_ptr<Material> material;
};
struct GetTemporary {
  int id;
  int width;
  int height;
  int depth;
  FilterMode filter;
};
struct ReleaseTemporary {
  int id;
};
struct SetGlobalVector {
  int id;
  Vec4 value;
};
struct Blit {
  RenderTargetIdentifier source;
  RenderTargetIdentifier destination;
  std::shared_ptr<Material> material;  // null: a plain copy
};
using Command = std::variant<SetTarget, ClearTarget, SetViewProjection, DrawRenderer, GetTemporary,
                             ReleaseTemporary, SetGlobalVector, Blit>;
}  // namespace render_command

// A recorded list of drawing commands, run as a whole by Graphics::ExecuteCommandBuffer (at
// once, on no camera). Recording does nothing else; Clear() empties the list for re-recording.
class CommandBuffer {
 public:
  using Command = render_command::Command;

  std::string name;

  void Clear() { commands_.clear(); }
  void SetRenderTarget(RenderTargetIdentifier target) { commands_.push_back(render_command::SetTarget{std::move(target)}); }
  void ClearRenderTarget(bool clear_depth, bool clear_color, Color background) {
    commands_.push_back(render_command::ClearTarget{clear_depth, clear_color, background});
  }
  // OpenGL-convention matrices, as Camera::worldToCameraMatrix and projectionMatrix give.
  void SetViewProjectionMatrices(const Mat4& view, const Mat4& projection) {
    commands_.push_back(render_command::SetViewProjection{view, projection});
  }
  void DrawRenderer(MeshRenderer& renderer, std::shared_ptr<Material> material);
  void GetTemporaryRT(int id, int width, int height, int depth = 0, FilterMode filter = FilterMode::Bilinear) {
    commands_.push_back(render_command::GetTemporary{id, width, height, depth, filter});
  }
  void ReleaseTemporaryRT(int id) { commands_.push_back(render_command::ReleaseTemporary{id}); }
  void SetGlobalVector(int id, Vec4 value) { commands_.push_back(render_command::SetGlobalVector{id, value}); }
  // Draws the source over the whole destination through the material, which reads the
  // source as its main texture.
  void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
            std::shared_ptr<Material> material = nullptr) {
    commands_.push_back(render_command::Blit{std::move(source), std::move(destination), std::move(material)});
  }
  // Nothing to release beyond the recording; kept for code that releases explicitly.
  void Release() { Clear(); }

  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

}  // namespace platform
