#include "mesh/mesh_color_drawable.h"

#include "webgpu/wgpu_context.h"

MeshColorDrawable::MeshColorDrawable(norvale::webgpu::WGPUContext* context, Mesh* mesh, glm::vec3 color)
    : mesh(mesh), colors(mesh->elements.attributeCount(), color) {
  colorBuffer.emplace(context->getDevice(), WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc,
                      3, static_cast<std::uint32_t>(colors.size()), 4);
}

MeshColorDrawable::~MeshColorDrawable() {
  if (colorBuffer) {
    colorBuffer->release();
  }
}

void MeshColorDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  colorBuffer->write(context->getQueue(), colors);
}
