// A 4096 x 4096 colour-texture save of the dense preset, split into its three stages: rendering
// (draw and copy into the read-back buffer until the queue is done), read-back (mapping and copying
// the 64 MiB out) and PNG encoding. Runs offscreen on whatever adapter the context finds
// (EGL_PLATFORM=surfaceless on a machine without a GPU).
//   ORVESSA_SOURCE_DIR=<checkout> EGL_PLATFORM=surfaceless bench_texture_export
#include <lodepng.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "drawable_gpu/gpu_drawables.h"
#include "mesh/mesh.h"
#include "mesh/ply.h"
#include "output/colored_mesh_node.h"
#include "texture_program/texture_program.h"
#include "webgpu/readback.h"
#include "webgpu/wgpu_context.h"

namespace {

constexpr std::uint32_t kSize = 4096;

// Built once through scene() and shared by all three benchmarks; `ok` stays false when the
// offscreen context, the PLY load or the texture coordinates are missing, and ready() then skips
// the row.
struct Scene {
  norvale::webgpu::WGPUContext context;
  std::unique_ptr<Mesh> mesh;
  std::vector<glm::vec3> colors;
  std::unique_ptr<ColoredMeshDrawable> drawable;
  std::unique_ptr<GpuDrawables> gpu;
  std::unique_ptr<TextureProgram> program;
  bool ok = false;

  Scene() {
    const char* source = std::getenv("ORVESSA_SOURCE_DIR");
    const std::filesystem::path folder = source != nullptr ? std::filesystem::path(source) / "data" : "data";
    MeshData data;
    // The || short-circuits, so a context that fails to start leaves the PLY unread and every
    // unique_ptr null.
    if (!context.initOffscreen() || loadPly((folder / "platycodon_dense.ply").string(), data) != kPlyOk) {
      return;
    }
    mesh = std::make_unique<Mesh>(std::move(data));
    // One colour per vertex from two residues; vertex 20, for example, gets (6/7, 7/13, 0.5).
    for (std::size_t v = 0; v < mesh->elements.vertices().size(); ++v) {
      colors.emplace_back((v % 7) / 7.0f, (v % 13) / 13.0f, 0.5f);
    }
    // The drawable keeps pointers to `colors` and `mesh`, which are declared above it and so are
    // destroyed after it.
    drawable = std::make_unique<ColoredMeshDrawable>(&colors, mesh.get());
    gpu = std::make_unique<GpuDrawables>(context);
    program = std::make_unique<TextureProgram>(&context);
    program->init(kSize);
    ok = !mesh->elements._uvs.empty();
  }
  // An early return in the constructor leaves `program` null, so release() runs only when init()
  // did.
  ~Scene() {
    if (program) {
      program->release();
    }
  }

  // Waiting for the queue makes each timed iteration cover the GPU's finished work, not just the
  // submission.
  void render() {
    program->generate(gpu->sync(*drawable), kSize);
    norvale::webgpu::waitForSubmittedWork(context);
  }
  // Maps, copies and unmaps on every call; the unmap leaves the buffer usable by the next render,
  // and a null mapping leaves the bytes zero.
  std::vector<std::uint8_t> readBack() {
    std::vector<std::uint8_t> bytes(program->readbackSize());
    norvale::webgpu::mapForReading(context, program->readbackBuffer(), 0, bytes.size());
    const void* mapped = wgpuBufferGetConstMappedRange(program->readbackBuffer(), 0, bytes.size());
    if (mapped != nullptr) {
      std::memcpy(bytes.data(), mapped, bytes.size());
    }
    wgpuBufferUnmap(program->readbackBuffer());
    return bytes;
  }
};

Scene& scene() {
  static Scene instance;
  return instance;
}

bool ready(benchmark::State& state) {
  if (!scene().ok) {
    state.SkipWithError("no adapter, or the dense preset (with texture coordinates) was not found");
    return false;
  }
  return true;
}

void Render(benchmark::State& state) {
  if (!ready(state)) {
    return;
  }
  for (auto _ : state) {
    scene().render();
  }
}

void ReadBack(benchmark::State& state) {
  if (!ready(state)) {
    return;
  }
  // One render before the loop fills the buffer, so only the map and copy are timed.
  scene().render();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene().readBack().data());
  }
}

void EncodePng(benchmark::State& state) {
  if (!ready(state)) {
    return;
  }
  scene().render();
  // lodepng_encode32 reads 4 bytes per pixel, 4096 × 4096 × 4 = 64 MiB, from this one read-back.
  const std::vector<std::uint8_t> pixels = scene().readBack();
  std::size_t bytes = 0;
  for (auto _ : state) {
    unsigned char* png = nullptr;
    lodepng_encode32(&png, &bytes, pixels.data(), kSize, kSize);
    std::free(png);
  }
  // The size of the last iteration's PNG; every iteration encodes the same pixels.
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(Render)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadBack)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EncodePng)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
