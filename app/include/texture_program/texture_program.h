// TextureProgram: renders a drawable's vertex colours over its texture coordinates into a square
// RGBA8Uint texture and copies the texture into a read-back buffer of 4 x size x size bytes. The
// texture and buffer keep the size of the last render and are recreated only for another size.
//
//   TextureProgram program(&context);
//   program.init(512);
//   if (program.generate(gpuDrawables.sync(drawable), 1024) == TextureProgram::kDone) { ... map
//   program.readbackBuffer() ... } program.release();   // by the owner, before it goes
#pragma once

#include <cstdint>
#include <memory>

#include "buffer/buffer.h"
#include "buffer/texture.h"
#include "drawable_gpu/gpu_drawables.h"
#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {
class WGPUContext;
}

class TextureProgram {
 public:
  static constexpr int kDone = 0;
  static constexpr int kNotInitialised = 1;
  static constexpr int kMissingAttributes = 2;

  // Borrows context; creates nothing until init.
  explicit TextureProgram(norvale::webgpu::WGPUContext* context);
  TextureProgram(const TextureProgram&) = delete;
  TextureProgram& operator=(const TextureProgram&) = delete;

  // Creates the texture and read-back buffer for size and builds the pipeline. Needs a context.
  void init(std::uint32_t size);
  // Clears the texture to (0, 0, 0, 0), draws the drawable's triangles at their texture coordinates,
  // copies the texture into the read-back buffer and submits. kMissingAttributes when the drawable has
  // no uv or colour buffer, kNotInitialised before init.
  int generate(const DrawBuffers& drawable, std::uint32_t size);
  // Releases the pipeline, texture and read-back buffer; init may run again afterwards.
  void release();

  bool isInitialised() const { return initialised; }
  // Valid after init: the buffer the last generate copied into, rows of 4 x size bytes, row 0 first.
  WGPUBuffer readbackBuffer() const { return readback ? readback->getHandle() : nullptr; }
  std::uint64_t readbackSize() const { return 4ull * textureSize * textureSize; }
  std::uint32_t size() const { return textureSize; }

 private:
  void createTargets(std::uint32_t size);
  void releaseTargets();

  norvale::webgpu::WGPUContext* context;
  WGPURenderPipeline pipeline = nullptr;
  std::unique_ptr<norvale::webgpu::Texture> texture;
  std::unique_ptr<norvale::webgpu::Buffer> readback;
  std::uint32_t textureSize = 0;
  bool initialised = false;
};
