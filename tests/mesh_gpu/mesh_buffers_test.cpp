// The mesh and its drawables on a real (offscreen) device: what they upload is what the arrays hold.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/mesh.h"
#include "mesh/vertex_values_drawable.h"
#include "support/gpu_context.h"
#include "webgpu/readback.h"

namespace {

using norvale::webgpu::Buffer;
using norvale::webgpu::testing::gpuContext;

// Reads the whole buffer back from the device and copies its bytes into a vector of T. A failed
// read records a failure and returns an empty vector, so the comparison that follows fails too.
template <class T>
std::vector<T> readBack(const Buffer& buffer) {
  const auto bytes = norvale::webgpu::readBuffer(*gpuContext(), buffer.getHandle(), 0, buffer.getSize());
  if (!bytes) {
    ADD_FAILURE() << "read-back failed";
    return {};
  }
  // Only whole elements are kept; trailing bytes shorter than one T are dropped.
  std::vector<T> values(bytes->size() / sizeof(T));
  std::memcpy(values.data(), bytes->data(), values.size() * sizeof(T));
  return values;
}

// The unit square split along a texture seam: attribute indices 4 and 5 repeat positions 1 and 2.
MeshData seamQuad(bool withUvs) {
  MeshData data;
  data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  data.normals.assign(6, glm::vec3(0, 0, 1));
  if (withUvs) {
    data.uvs = {{0, 0}, {0.5f, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 1}};
  }
  // The second triangle, 5 4 3, uses the duplicates, so the diagonal between positions 1 and 2 has
  // different indices on each side.
  data.triangleIndices = {0, 1, 2, 5, 4, 3};
  return data;
}

TEST(MeshBuffers, UploadsEveryArrayOnce) {
  ASSERT_GPU_CONTEXT(gpuContext());
  const MeshData source = seamQuad(true);
  // A second copy is built for the mesh, leaving source intact for comparing against the
  // readbacks.
  Mesh mesh(*gpuContext(), seamQuad(true));
  EXPECT_EQ(mesh.getTopology(), WGPUPrimitiveTopology_LineList);
  // Five edges, the seam diagonal once although its two sides use different attribute indices.
  EXPECT_EQ(mesh.getIndexCount(), 10u);
  EXPECT_EQ(mesh.indexCount(WGPUPrimitiveTopology_TriangleList), 6u);
  EXPECT_EQ(readBack<glm::vec3>(mesh.getPositionBuffer()), source.positions);
  EXPECT_EQ(readBack<glm::vec3>(mesh.getNormalBuffer()), source.normals);
  EXPECT_EQ(readBack<std::uint32_t>(mesh.indexBuffer(WGPUPrimitiveTopology_TriangleList)), source.triangleIndices);
  // Edges in triangle order: 0-1, 1-2 and 2-0 from the first triangle, then 4-3 and 3-5 from the
  // second. Its edge 5-4 is the diagonal already written as 1-2, so it is left out.
  EXPECT_EQ(readBack<std::uint32_t>(mesh.getIndexBuffer()), (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 0, 4, 3, 3, 5}));
  EXPECT_TRUE(mesh.elements._lineIndices.empty()) << "only the GPU needs the wireframe";
  ASSERT_TRUE(mesh.getUvBuffer().has_value());
  EXPECT_EQ(readBack<glm::vec2>(*mesh.getUvBuffer()), source.uvs);
  EXPECT_FALSE(mesh.getColorBuffer().has_value());
}

TEST(MeshBuffers, NoTextureCoordinatesMeansNoUvBuffer) {
  ASSERT_GPU_CONTEXT(gpuContext());
  Mesh mesh(*gpuContext(), seamQuad(false));
  EXPECT_FALSE(mesh.getUvBuffer().has_value());
}

TEST(MeshBuffers, BuildErrorsLeaveNoMesh) {
  ASSERT_GPU_CONTEXT(gpuContext());
  MeshData data = seamQuad(true);
  data.normals.clear();
  // Missing normals make the constructor throw invalid_argument, so no Mesh is built.
  EXPECT_THROW(Mesh(*gpuContext(), std::move(data)), std::invalid_argument);
}

// Forces isWireframe to report true so the drawable takes the line-list path.
class WireValues : public VertexValuesDrawable {
 public:
  using VertexValuesDrawable::VertexValuesDrawable;
  bool isWireframe() const override { return true; }
};

TEST(VertexValuesDrawable, UploadsOneColourPerAttributeIndex) {
  ASSERT_GPU_CONTEXT(gpuContext());
  Mesh mesh(*gpuContext(), seamQuad(true));
  const std::vector<float> values{0.0f, 2.0f, 1.0f, 0.0f};  // per merged vertex
  const glm::vec3 low(0.15f), high(1, 0, 0), middle(0.575f, 0.075f, 0.075f);
  VertexValuesDrawable drawable(gpuContext(), &values, &mesh, false, low, high);
  EXPECT_EQ(drawable.getTopology(), WGPUPrimitiveTopology_TriangleList);
  EXPECT_EQ(drawable.getIndexCount(), 6u);
  // The drawable reuses the mesh's index and position buffers by handle and uploads only its own
  // colour buffer.
  EXPECT_EQ(drawable.getIndexBuffer().getHandle(), mesh.indexBuffer(WGPUPrimitiveTopology_TriangleList).getHandle());
  EXPECT_EQ(drawable.getPositionBuffer().getHandle(), mesh.getPositionBuffer().getHandle());
  ASSERT_TRUE(drawable.getColorBuffer().has_value());
  const std::vector<glm::vec3> colors = readBack<glm::vec3>(*drawable.getColorBuffer());
  ASSERT_EQ(colors.size(), 6u);
  // Indices 0 and 3 carry value 0, indices 1 and 4 carry 2, the highest value, and indices 2 and 5
  // carry 1, half of it. Each seam duplicate gets the same colour as its original.
  for (std::size_t i : {0u, 3u}) {
    EXPECT_EQ(colors[i], low) << i;
  }
  for (std::size_t i : {1u, 4u}) {
    EXPECT_EQ(colors[i], high) << i;
  }
  for (std::size_t i : {2u, 5u}) {
    // Only x and y are checked against the middle colour.
    EXPECT_NEAR(colors[i].x, middle.x, 1e-6f) << i;
    EXPECT_NEAR(colors[i].y, middle.y, 1e-6f) << i;
  }

  WireValues wire(gpuContext(), &values, &mesh, true, low, high);
  EXPECT_EQ(wire.getTopology(), WGPUPrimitiveTopology_LineList);
  EXPECT_EQ(wire.getIndexCount(), 10u) << "the mesh's wireframe, each of its five edges once";
}

}  // namespace
