/*
 * Records a renderer draw; the entry shares ownership of the material until the list is cleared.
 */
#include "platform/render/command_buffer.hpp"

#include "platform/render/mesh_renderer.hpp"

namespace platform {

void CommandBuffer::DrawRenderer(MeshRenderer& renderer, std::shared_ptr<Material> material) {
  commands_.push_back(render_command::DrawRenderer{Ref<MeshRenderer>(renderer), std::move(material)});
}

}  // namespace platform
