// The 3D view drawn offscreen: the background without a drawable, two-sided lighting, and pipelines built
// once per topology.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>
#include <optional>
#include <vector>

#include "buffer/buffer.h"
#include "buffer/texture.h"
#include "camera/camera.h"
#include "drawable_gpu/gpu_drawables.h"
#include "mesh/mesh_color_drawable.h"
#include "object_program/object_program.h"
#include "support/fake_window_input.h"
#include "support/gpu_context.h"
#include "webgpu/readback.h"

namespace {

using norvale::webgpu::Buffer;
using norvale::webgpu::WGPUContext;

constexpr std::uint32_t kSize = 64;

// One triangle in the plane x = 0, seen by the camera on +X, with a given winding and normal.
MeshData triangleData(bool counterClockwise, glm::vec3 normal) {
  MeshData data;
  // Seen from +X looking at the origin, +Z is to the left and +Y up.
  data.positions = {{0, -0.8f, 0.8f}, {0, -0.8f, -0.8f}, {0, 0.8f, 0}};
  if (!counterClockwise) {
    std::swap(data.positions[0], data.positions[1]);
  }
  data.normals.assign(3, normal);
  data.triangleIndices = {0, 1, 2};
  return data;
}

// The triangle in white, as triangles or as its edges.
class TriangleDrawable final : public MeshColorDrawable {
 public:
  TriangleDrawable(bool counterClockwise, glm::vec3 normal, DrawTopology shape = DrawTopology::Triangles)
      : TriangleDrawable(std::make_unique<Mesh>(triangleData(counterClockwise, normal)), shape) {}

  bool isWireframe() const override { return shape == DrawTopology::Lines; }

 private:
  TriangleDrawable(std::unique_ptr<Mesh> made, DrawTopology shape)
      : MeshColorDrawable(made.get(), glm::vec3(1.0f)), owned(std::move(made)), shape(shape) {}

  std::unique_ptr<Mesh> owned;
  DrawTopology shape;
};

class ObjectProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
    camera.setViewport(0, 0, kSize, kSize);
    camera.setPerspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    drawables.emplace(*context);
    program.emplace(*context, *drawables, camera, input);
    input.resize(kSize, kSize);
    program->init(nullptr);
    program->updateUniforms();
  }
  void TearDown() override {
    if (program) {
      program->release();
    }
  }

  // Renders one frame into a texture of the window's format and reads it back.
  std::vector<std::uint8_t> renderFrame(std::uint32_t size = kSize) {
    norvale::webgpu::Texture target(size, size, context->getDevice(), context->getSwapChainFormat(), 4,
                                    WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
    WGPUCommandBuffer commands = program->render(target.getView(), target.getSize());
    wgpuQueueSubmit(context->getQueue(), 1, &commands);
    wgpuCommandBufferRelease(commands);
    auto texels = norvale::webgpu::readTexture(*context, target);
    target.release();
    return texels.value_or(std::vector<std::uint8_t>{});
  }

  static std::array<int, 3> rgbAt(const std::vector<std::uint8_t>& texels, std::uint32_t x, std::uint32_t y,
                                  std::uint32_t width = kSize) {
    const std::size_t at = (std::size_t{y} * width + x) * 4;
    return {texels[at], texels[at + 1], texels[at + 2]};
  }

  WGPUContext* context = nullptr;
  FakeWindowInput input;
  Camera camera{glm::vec3(0.0f), glm::vec3(0, 1, 0), 3.0f};
  std::optional<GpuDrawables> drawables;  // outlives the program
  std::optional<norvale::ObjectProgram> program;
};

TEST_F(ObjectProgramTest, WithoutDrawableTheWholeViewIsLightGrey) {
  std::vector<std::uint8_t> texels = renderFrame();
  ASSERT_EQ(texels.size(), kSize * kSize * 4);
  for (std::uint32_t y = 0; y < kSize; y += 7) {
    for (std::uint32_t x = 0; x < kSize; x += 7) {
      EXPECT_EQ(rgbAt(texels, x, y), (std::array<int, 3>{222, 222, 222})) << "at " << x << ", " << y;
    }
  }
}

// The window grows (maximised) between the resize the program last applied and the frame it draws into.
TEST_F(ObjectProgramTest, AFrameLargerThanTheLastResizeIsStillDrawn) {
  constexpr std::uint32_t kLarger = 2 * kSize;
  TriangleDrawable triangle(true, {1, 0, 0});
  program->setDrawable(&triangle);
  std::vector<std::uint8_t> texels = renderFrame(kLarger);
  program->setDrawable(nullptr);
  ASSERT_EQ(texels.size(), kLarger * kLarger * 4);
  EXPECT_EQ(rgbAt(texels, kLarger - 2, kLarger - 2, kLarger), (std::array<int, 3>{222, 222, 222}));
  EXPECT_NE(rgbAt(texels, kSize / 2, kSize / 2 + 4, kLarger), (std::array<int, 3>{222, 222, 222}));
}

TEST_F(ObjectProgramTest, BackFacesAreDrawnAndLitLikeFrontFaces) {
  struct Case {
    const char* name;
    bool counterClockwise;
    glm::vec3 normal;
  };
  const Case cases[] = {{"front face, normal to the eye", true, {1, 0, 0}},
                        {"back face, normal to the eye", false, {1, 0, 0}},
                        {"front face, normal away", true, {-1, 0, 0}},
                        {"back face, normal away", false, {-1, 0, 0}}};
  std::optional<std::array<int, 3>> reference;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TriangleDrawable triangle(row.counterClockwise, row.normal);
    program->setDrawable(&triangle);
    std::vector<std::uint8_t> texels = renderFrame();
    program->setDrawable(nullptr);
    ASSERT_EQ(texels.size(), kSize * kSize * 4);
    const std::array<int, 3> centre = rgbAt(texels, kSize / 2, kSize / 2 + 4);
    EXPECT_NE(centre, (std::array<int, 3>{222, 222, 222})) << "the triangle was not drawn";
    EXPECT_EQ(rgbAt(texels, 1, 1), (std::array<int, 3>{222, 222, 222}));
    if (!reference) {
      reference = centre;
    }
    EXPECT_EQ(centre, *reference);
  }
}

// What a click in the node editor costs the 3D view: a new pipeline (and its two shader compilations) only
// for the first drawable of a topology; selecting back and forth between kinds already seen builds nothing.
TEST_F(ObjectProgramTest, SelectingBackAndForthBetweenSeenKindsBuildsNoPipeline) {
  TriangleDrawable triangles(true, {1, 0, 0});
  TriangleDrawable otherTriangles(false, {1, 0, 0});
  TriangleDrawable lines(true, {1, 0, 0}, DrawTopology::Lines);
  struct Step {
    const char* selection;
    IDrawable* drawable;
    std::uint64_t newPipelines;
  };
  const Step steps[] = {
      {"triangles (their pipeline was built by init)", &triangles, 0},
      {"the first lines", &lines, 1},
      {"back to triangles", &triangles, 0},
      {"lines again", &lines, 0},
      {"another drawable of triangles", &otherTriangles, 0},
      {"nothing", nullptr, 0},
      {"lines after nothing", &lines, 0},
      {"triangles once more", &triangles, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.selection);
    const norvale::webgpu::CreationCounts before = context->getCreationCounts();
    program->setDrawable(step.drawable);
    const norvale::webgpu::CreationCounts after = context->getCreationCounts();
    EXPECT_EQ(after.renderPipelines - before.renderPipelines, step.newPipelines);
    EXPECT_EQ(after.shaderModules - before.shaderModules, 2 * step.newPipelines);
  }
  // The reused pipeline is the one for triangles: the triangle is filled at the centre.
  std::vector<std::uint8_t> texels = renderFrame();
  program->setDrawable(nullptr);
  ASSERT_EQ(texels.size(), kSize * kSize * 4);
  EXPECT_NE(rgbAt(texels, kSize / 2, kSize / 2 + 4), (std::array<int, 3>{222, 222, 222}));
}

}  // namespace
