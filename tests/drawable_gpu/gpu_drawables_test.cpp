// What the window uploads of drawables, on a real (offscreen) device: a mesh's arrays once, colours
// when they changed, only the new part of growing lines, and nothing left behind when a drawable goes.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawable_gpu/gpu_drawables.h"
#include "mesh/mesh.h"
#include "mesh/vertex_values_drawable.h"
#include "support/gpu_context.h"
#include "webgpu/readback.h"

namespace {

using norvale::webgpu::Buffer;
using norvale::webgpu::testing::gpuContext;

// Reads the first count elements of T from the buffer's start; when the read fails or returns
// another size it records a non-fatal failure and returns an empty vector, so the comparison that
// follows fails too.
template <class T>
std::vector<T> readBack(const Buffer& buffer, std::size_t count) {
  const auto bytes = norvale::webgpu::readBuffer(*gpuContext(), buffer.getHandle(), 0, count * sizeof(T));
  if (!bytes || bytes->size() != count * sizeof(T)) {
    ADD_FAILURE() << "read-back failed";
    return {};
  }
  std::vector<T> values(count);
  std::memcpy(values.data(), bytes->data(), bytes->size());
  return values;
}

// The unit square split along a texture seam: attribute indices 4 and 5 repeat positions 1 and 2.
MeshData seamQuad(bool withUvs) {
  // The second triangle {5, 4, 3} uses the repeated entries, so its diagonal 5–4 lies on the first
  // triangle's edge 1–2. Without UVs, uvs stays empty.
  MeshData data;
  data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  data.normals.assign(6, glm::vec3(0, 0, 1));
  if (withUvs) {
    data.uvs = {{0, 0}, {0.5f, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 1}};
  }
  data.triangleIndices = {0, 1, 2, 5, 4, 3};
  return data;
}

// Reports itself as a wireframe, so sync draws the colouring's mesh as a line list of edges.
class WireValues : public VertexValuesDrawable {
 public:
  using VertexValuesDrawable::VertexValuesDrawable;
  bool isWireframe() const override { return true; }
};

// Lines of its own that a test appends to, like the vein network's.
class Lines : public IDrawable {
 public:
  // The reserved room sets the capacity, which the first upload's buffer size follows.
  explicit Lines(std::size_t room) {
    positions.reserve(room);
    indices.reserve(room);
  }
  const Mesh* mesh() const override { return nullptr; }
  DrawTopology topology() const override { return DrawTopology::Lines; }
  // The generation goes along with the arrays, so startOver is seen as a new set of lines rather
  // than an extension.
  std::optional<DrawnLines> lines() const override { return DrawnLines{positions, indices, generation}; }
  const std::vector<glm::vec3>* colors() const override { return &colours; }

  // A chain on from the last vertex (or the origin) through `count` new vertices along x.
  void extend(int count) {
    // Each new vertex is placed at x equal to its own index: after the origin, size 1 gives (1, 0,
    // 0) at index 1, joined to index 0.
    for (int i = 0; i < count; ++i) {
      if (positions.empty()) {
        add(glm::vec3(0.0f));
      }
      add(glm::vec3(static_cast<float>(positions.size()), 0, 0));
      indices.insert(indices.end(), {static_cast<std::uint32_t>(positions.size() - 2),
                                     static_cast<std::uint32_t>(positions.size() - 1)});
    }
    // Called once after the whole chain is added.
    changed();
  }
  void startOver() {
    positions.clear();
    indices.clear();
    colours.clear();
    // The new generation marks the cleared arrays as a fresh start.
    ++generation;
    changed();
  }

 private:
  void add(glm::vec3 position) {
    positions.push_back(position);
    // Red is x / 100, so the vertex at x = 9 gets 0.09.
    colours.push_back(glm::vec3(position.x / 100.0f, 0, 0));
  }

  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  std::vector<glm::vec3> colours;
  std::uint64_t generation = 0;
};

class GpuDrawablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GPU_CONTEXT(gpuContext());
    gpu = std::make_unique<GpuDrawables>(*gpuContext());
  }

  std::unique_ptr<GpuDrawables> gpu;
};

// Ten indices are five edges; the second triangle gives 4–3 and 3–5, and its diagonal 5–4 is
// dropped because it repeats 1–2. Every array is uploaded with all six attribute entries.
TEST_F(GpuDrawablesTest, AMeshUploadsEveryArrayAndDrawsAsItsWireframe) {
  const MeshData source = seamQuad(true);
  const Mesh mesh(seamQuad(true));
  const DrawBuffers shown = gpu->sync(mesh);
  EXPECT_EQ(shown.topology, WGPUPrimitiveTopology_LineList);
  // Five edges, the seam diagonal once although its two sides use different attribute indices.
  EXPECT_EQ(shown.indexCount, 10u);
  EXPECT_EQ(readBack<std::uint32_t>(shown.indices, 10), (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 0, 4, 3, 3, 5}));
  EXPECT_EQ(readBack<glm::vec3>(shown.positions, 6), source.positions);
  EXPECT_EQ(readBack<glm::vec3>(shown.normals, 6), source.normals);
  ASSERT_TRUE(shown.uvs.has_value());
  EXPECT_EQ(readBack<glm::vec2>(*shown.uvs, 6), source.uvs);
  EXPECT_FALSE(shown.colors.has_value()) << "an uncoloured mesh shows its positions as colours";

  const Mesh withoutUvs(seamQuad(false));
  EXPECT_FALSE(gpu->sync(withoutUvs).uvs.has_value());
}

TEST_F(GpuDrawablesTest, ColouringsShareTheMeshAndUploadTheirColoursWhenTheyChange) {
  const Mesh mesh(seamQuad(true));
  // Attribute entries 4 and 5 take the values of merged vertices 1 and 2. Over the range 0 to 2,
  // entries 0 and 3 get low, 1 and 4 get high, and 2 and 5 get the midpoint of low and high: (0.15
  // + 1) / 2 = 0.575 red, 0.15 / 2 = 0.075 green.
  std::vector<float> values{0.0f, 2.0f, 1.0f, 0.0f};  // per merged vertex
  const glm::vec3 low(0.15f), high(1, 0, 0), middle(0.575f, 0.075f, 0.075f);
  VertexValuesDrawable drawable(&values, const_cast<Mesh*>(&mesh), false, low, high);
  const DrawBuffers shown = gpu->sync(drawable);
  EXPECT_EQ(shown.topology, WGPUPrimitiveTopology_TriangleList);
  EXPECT_EQ(shown.indexCount, 6u);
  EXPECT_EQ(readBack<std::uint32_t>(shown.indices, 6), seamQuad(true).triangleIndices);
  // The colouring draws from the same positions buffer the mesh itself uploads.
  EXPECT_EQ(shown.positions.getHandle(), gpu->sync(mesh).positions.getHandle()) << "one upload per mesh";
  ASSERT_TRUE(shown.colors.has_value());
  std::vector<glm::vec3> colors = readBack<glm::vec3>(*shown.colors, 6);
  ASSERT_EQ(colors.size(), 6u);
  for (std::size_t i : {0u, 3u}) {
    EXPECT_EQ(colors[i], low) << i;
  }
  for (std::size_t i : {1u, 4u}) {
    EXPECT_EQ(colors[i], high) << i;
  }
  for (std::size_t i : {2u, 5u}) {
    EXPECT_NEAR(colors[i].x, middle.x, 1e-6f) << i;
    EXPECT_NEAR(colors[i].y, middle.y, 1e-6f) << i;
  }

  // Changing the values alone keeps the uploaded colours; only after refresh does entry 0 (now 2)
  // become high and entry 1 (now 0) become low.
  values = {2.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(readBack<glm::vec3>(*gpu->sync(drawable).colors, 6)[0], low) << "not refreshed: the upload stays";
  drawable.refresh();
  colors = readBack<glm::vec3>(*gpu->sync(drawable).colors, 6);
  EXPECT_EQ(colors[0], high);
  EXPECT_EQ(colors[1], low);

  // Built with its wireframe flag set; it must draw as the same five-edge line list as the bare
  // mesh.
  WireValues wire(&values, const_cast<Mesh*>(&mesh), true, low, high);
  const DrawBuffers wireShown = gpu->sync(wire);
  EXPECT_EQ(wireShown.topology, WGPUPrimitiveTopology_LineList);
  EXPECT_EQ(wireShown.indexCount, 10u) << "the mesh's wireframe, each of its five edges once";
}

TEST_F(GpuDrawablesTest, GrowingLinesUploadTheirNewPartAndKeepTheOldThroughAGrownBuffer) {
  Lines lines(4);
  lines.extend(2);  // 3 vertices, 4 indices: within the room
  DrawBuffers shown = gpu->sync(lines);
  EXPECT_EQ(shown.topology, WGPUPrimitiveTopology_LineList);
  EXPECT_EQ(shown.indexCount, 4u);
  EXPECT_EQ(shown.positions.getSize(), 4 * sizeof(glm::vec3)) << "room as the arrays reserve";

  // 10 positions exceed the room of 4, so the positions buffer doubles to 8 and then 16, and
  // reading back the whole chain shows that the first upload survived the move.
  lines.extend(7);  // 10 vertices, 18 indices: both buffers double until they fit
  shown = gpu->sync(lines);
  EXPECT_EQ(shown.indexCount, 18u);
  EXPECT_EQ(shown.positions.getSize(), 16 * sizeof(glm::vec3));
  std::vector<std::uint32_t> chain;
  std::vector<glm::vec3> positions;
  for (std::uint32_t i = 0; i < 9; ++i) {
    chain.insert(chain.end(), {i, i + 1});
  }
  for (int i = 0; i < 10; ++i) {
    positions.emplace_back(static_cast<float>(i), 0, 0);
  }
  EXPECT_EQ(readBack<std::uint32_t>(shown.indices, 18), chain) << "the first part survived the growth";
  EXPECT_EQ(readBack<glm::vec3>(shown.positions, 10), positions);
  ASSERT_TRUE(shown.colors.has_value());
  EXPECT_EQ(readBack<glm::vec3>(*shown.colors, 10)[9], glm::vec3(0.09f, 0, 0));

  // After startOver and one segment, the upload holds just the origin and (1, 0, 0), with two
  // indices, and nothing is appended to the old chain.
  lines.startOver();
  lines.extend(1);
  shown = gpu->sync(lines);
  EXPECT_EQ(shown.indexCount, 2u);
  EXPECT_EQ(readBack<glm::vec3>(shown.positions, 2), (std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(1, 0, 0)}));
}

// The mesh, its colouring and the lines give three held entries, with the mesh counted once though
// the colouring uses it; after they go out of scope, collect leaves none.
TEST_F(GpuDrawablesTest, BuffersGoWithTheirDrawable) {
  {
    const Mesh mesh(seamQuad(true));
    std::vector<float> values(4, 1.0f);
    VertexValuesDrawable drawable(&values, const_cast<Mesh*>(&mesh), false, glm::vec3(0.0f), glm::vec3(1.0f));
    Lines lines(2);
    lines.extend(1);
    gpu->sync(drawable);
    gpu->sync(lines);
    EXPECT_EQ(gpu->held(), 3u) << "the mesh, the colouring and the lines";
  }
  gpu->collect();
  EXPECT_EQ(gpu->held(), 0u);
}

}  // namespace
