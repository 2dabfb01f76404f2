/*
 * Rasterises a mesh into its own UV layout. Each vertex is placed by its UV coordinate and carries
 * a colour. The result lands in a square RGBA8 unsigned-integer texture and is then copied into a
 * mappable readback buffer. init creates the targets and the pipeline. generate records one render
 * pass plus a texture-to-buffer copy and submits them. release frees everything again. Targets are
 * rebuilt whenever a different size is asked for.
 */
#include "texture_program/texture_program.h"

#include <array>

#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"
#include "texture_program/texture_program_shaders.h"
#include "webgpu/commands.h"
#include "webgpu/wgpu_context.h"

using norvale::webgpu::Buffer;
using norvale::webgpu::Texture;

namespace {

constexpr WGPUTextureFormat kTargetFormat = WGPUTextureFormat_RGBA8Uint;
// Must match the 4 one-byte channels of kTargetFormat, because it sizes both the texture and the
// readback buffer.
constexpr std::uint32_t kBytesPerPixel = 4;

}  // namespace

TextureProgram::TextureProgram(norvale::webgpu::WGPUContext* context) : context(context) {}

void TextureProgram::init(std::uint32_t size) {
  createTargets(size);
  // The UV is shader location 0 in buffer 0, and the colour is location 1 in buffer 1, each at
  // offset 0 of its own buffer.
  const WGPUVertexAttribute uvAttribute{nullptr, WGPUVertexFormat_Float32x2, 0, 0};
  const WGPUVertexAttribute colorAttribute{nullptr, WGPUVertexFormat_Float32x3, 0, 1};
  std::array<WGPUVertexBufferLayout, 2> vertexBuffers{};
  vertexBuffers[0].stepMode = WGPUVertexStepMode_Vertex;
  // Two 32-bit floats per vertex.
  vertexBuffers[0].arrayStride = 8;
  vertexBuffers[0].attributeCount = 1;
  vertexBuffers[0].attributes = &uvAttribute;
  vertexBuffers[1].stepMode = WGPUVertexStepMode_Vertex;
  // Three 32-bit floats per vertex.
  vertexBuffers[1].arrayStride = 12;
  vertexBuffers[1].attributeCount = 1;
  vertexBuffers[1].attributes = &colorAttribute;
  // Integer targets cannot blend: the colour replaces what is there.
  const WGPUColorTargetState target = norvale::webgpu::createColorTargetState(kTargetFormat, nullptr);
  // Culling is off, so triangles are drawn whichever way their UV winding runs.
  pipeline = norvale::webgpu::PipelineBuilder(*context)
                 .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
                 .setVertex(kTextureVertexShader, vertexBuffers.size(), vertexBuffers.data())
                 .setFragment(kTextureFragmentShader, 1, &target)
                 .setMultisample(1)
                 .build();
  initialised = true;
}

// The texture serves as render attachment and copy source. The readback buffer can be mapped for
// reading and receives the copy. textureSize records the current edge length.
void TextureProgram::createTargets(std::uint32_t size) {
  texture = std::make_unique<Texture>(size, size, context->getDevice(), kTargetFormat, kBytesPerPixel,
                                      WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
  readback = std::make_unique<Buffer>(context->getDevice(), WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst,
                                      kBytesPerPixel, size * size, 1);
  textureSize = size;
}

// Safe to call repeatedly: each part is freed only if present, and textureSize 0 marks that no
// targets exist.
void TextureProgram::releaseTargets() {
  if (texture) {
    texture->release();
    texture.reset();
  }
  if (readback) {
    readback->destroy();
    readback.reset();
  }
  textureSize = 0;
}

// Checks attributes before initialisation, so a drawable without UVs or colours reports
// kMissingAttributes even on an uninitialised program. For example, a 512 target asked for 1024
// drops both texture and readback and creates new ones at 1024.
int TextureProgram::generate(const DrawBuffers& drawable, std::uint32_t size) {
  if (!drawable.uvs || !drawable.colors) {
    return kMissingAttributes;
  }
  if (!initialised) {
    return kNotInitialised;
  }
  if (!texture || texture->getSize().width != size) {
    releaseTargets();
    createTargets(size);
  }
  WGPURenderPassColorAttachment colorAttachment{};
  colorAttachment.view = texture->getView();
  colorAttachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  // Clearing to all zeros leaves every texel that no triangle covers at zero.
  colorAttachment.loadOp = WGPULoadOp_Clear;
  colorAttachment.storeOp = WGPUStoreOp_Store;
  colorAttachment.clearValue = WGPUColor{0.0, 0.0, 0.0, 0.0};
  WGPURenderPassDescriptor renderPass{};
  renderPass.colorAttachmentCount = 1;
  renderPass.colorAttachments = &colorAttachment;

  WGPUCommandEncoder encoder = norvale::webgpu::createCommandEncoder(*context);
  WGPURenderPassEncoder pass = wgpuCommandEncoderBeginRenderPass(encoder, &renderPass);
  wgpuRenderPassEncoderSetPipeline(pass, pipeline);
  const Buffer uvs = *drawable.uvs;
  const Buffer colors = *drawable.colors;
  // Binds the whole of each buffer, in the slots matching the layouts set up in init.
  wgpuRenderPassEncoderSetVertexBuffer(pass, 0, uvs.getHandle(), 0, wgpuBufferGetSize(uvs.getHandle()));
  wgpuRenderPassEncoderSetVertexBuffer(pass, 1, colors.getHandle(), 0, wgpuBufferGetSize(colors.getHandle()));
  const Buffer indices = drawable.indices;
  // Indices are read as 32-bit unsigned integers.
  wgpuRenderPassEncoderSetIndexBuffer(pass, indices.getHandle(), WGPUIndexFormat_Uint32, 0,
                                      wgpuBufferGetSize(indices.getHandle()));
  wgpuRenderPassEncoderDrawIndexed(pass, drawable.indexCount, 1, 0, 0, 0);
  wgpuRenderPassEncoderEnd(pass);
  wgpuRenderPassEncoderRelease(pass);

  // 4 x size bytes per row is a multiple of 256 for every size from 64 up, so rows carry no padding.
  const WGPUTexelCopyTextureInfo source = texture->getCopyInfo();
  WGPUTexelCopyBufferInfo destination{};
  destination.layout = texture->getDataLayout();
  destination.buffer = readback->getHandle();
  const WGPUExtent3D extent{size, size, 1};
  wgpuCommandEncoderCopyTextureToBuffer(encoder, &source, &destination, &extent);
  // kDone means the commands were submitted, not that the GPU finished them. Completion has to be
  // awaited on the queue.
  norvale::webgpu::submit(*context, encoder);
  return kDone;
}

// Once the pipeline is released, generate refuses to run until init is called again.
void TextureProgram::release() {
  releaseTargets();
  if (pipeline != nullptr) {
    wgpuRenderPipelineRelease(pipeline);
    pipeline = nullptr;
  }
  initialised = false;
}
