// The venation drawable on the GPU: incremental appends, doubling of its buffers, restart after
// reset, and colours by thickness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/gpu_context.h"
#include "venation/venation_drawable.h"
#include "venation/venation_fixtures.h"
#include "webgpu/readback.h"

namespace {

using namespace venation_test;

// Copies the first count elements of type T out of a GPU buffer. If the read fails or returns the
// wrong size, the result is count default-constructed elements, so the comparisons fail instead of
// reading out of bounds.
template <class T>
std::vector<T> readBack(const norvale::webgpu::Buffer& buffer, std::size_t count) {
  const auto bytes =
      norvale::webgpu::readBuffer(*norvale::webgpu::testing::gpuContext(), buffer.getHandle(), 0, count * sizeof(T));
  std::vector<T> values(count);
  if (bytes && bytes->size() == count * sizeof(T)) {
    std::memcpy(values.data(), bytes->data(), bytes->size());
  }
  return values;
}

// A chain of segments through (first, 0, 0), (first + 1, 0, 0), ...
void pushChain(Venation& venation, int first, int segments) {
  for (int i = first; i < first + segments; ++i) {
    ASSERT_TRUE(venation.segments().push({{i, 0, 0}, {i + 1, 0, 0}}));
  }
}

class VenationDrawableTest : public ::testing::Test {
 protected:
  // Every test needs the shared GPU context, because the drawable is built with it and refresh
  // receives it.
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
  }

  // Filled in SetUp before each test body. It is null only if SetUp did not reach the assignment.
  norvale::webgpu::WGPUContext* context = nullptr;
  VenationParams params;
};

TEST_F(VenationDrawableTest, TheFirstNodeGivesTwoLineVerticesAndOneLine) {
  const auto mesh = fan();
  noScatteredSources(params);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  // This point lies inside triangle 0 of the fan, next to root vertex 0. With no scattered sources
  // it is the only source, so one step adds one node.
  venation->addSource({{0.9f, 0.1f, 0}, &mesh->triangle(0)});
  VenationDrawable drawable(context, venation, *mesh);
  drawable.refresh(context);
  // Nothing is queued before the first step, so the GPU index count stays zero.
  EXPECT_EQ(drawable.getIndexCount(), 0u) << "nothing queued yet";

  venation->step();
  ASSERT_EQ(venation->graph().size(), 2u);
  drawable.refresh(context);

  EXPECT_EQ(drawable.vertexCount(), 2u);
  EXPECT_EQ(drawable.getIndexCount(), 2u);
  // Reads back exactly the two indices written. Reading more would compare unwritten buffer
  // contents.
  EXPECT_EQ(readBack<std::uint32_t>(drawable.getIndexBuffer(), 2), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(readBack<glm::vec3>(drawable.getPositionBuffer(), 2),
            (std::vector<glm::vec3>{venation->graph().node(0).position, venation->graph().node(1).position}));
  // Both veins still have the newest thickness: an empty range shows them all as the thinnest.
  EXPECT_EQ(drawable.colors(), (std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(0.0f)}));
}

TEST_F(VenationDrawableTest, BuffersDoubleOnTheFirstBatchThatNeedsItAndKeepTheirContent) {
  const auto mesh = strip(8);
  // strip(8) has count + 2 = 10 vertices, and the starting capacities below follow from the mesh.
  ASSERT_EQ(mesh->vertices().size(), 10u);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  VenationDrawable drawable(context, venation, *mesh);
  EXPECT_EQ(drawable.vertexCapacity(), 10u);
  // An index capacity of 18 matches 9 segments of two indices, one segment fewer than the 10
  // vertices.
  EXPECT_EQ(drawable.indexCapacity(), 18u);

  // Segments 0 to 3 write 5 positions and 8 indices, both below the capacities of 10 and 18.
  pushChain(*venation, 0, 4);  // 5 positions, 8 indices: room enough
  drawable.refresh(context);
  EXPECT_EQ(drawable.vertexCapacity(), 10u);
  EXPECT_EQ(drawable.indexCapacity(), 18u);

  // Segments 4 to 8 add positions 5 to 9. That brings the counts to exactly 10 vertices and 18
  // indices, and the capacities are expected to double to 20 and 36 in this refresh.
  pushChain(*venation, 4, 5);  // fills both exactly: they double before writing
  drawable.refresh(context);
  EXPECT_EQ(drawable.vertexCount(), 10u);
  EXPECT_EQ(drawable.getIndexCount(), 18u);
  EXPECT_EQ(drawable.vertexCapacity(), 20u);
  EXPECT_EQ(drawable.indexCapacity(), 36u);
  std::vector<std::uint32_t> chain;
  // Nine chained segments give the indices 0,1, 1,2, ..., 8,9, which is 18 values.
  for (std::uint32_t i = 0; i < 9; ++i) {
    chain.insert(chain.end(), {i, i + 1});
  }
  // This readback after the doubling shows that the grown buffer kept the first batch's indices.
  EXPECT_EQ(readBack<std::uint32_t>(drawable.getIndexBuffer(), 18), chain) << "the first batch survived the resize";
  EXPECT_EQ(readBack<glm::vec3>(drawable.getPositionBuffer(), 10)[3], glm::vec3(3, 0, 0));

  // A batch of known positions only is dropped; a long one is cut to the free index room.
  pushChain(*venation, 0, 2);
  drawable.refresh(context);
  EXPECT_EQ(drawable.getIndexCount(), 18u);
  // The dropped batch is still taken out of the queue, not left there.
  EXPECT_TRUE(venation->segments().empty());
  // Twelve segments need 24 indices, but only 36 - 18 = 18 are free. So 9 segments are written and
  // 12 - 9 = 3 stay in the queue.
  pushChain(*venation, 20, 12);
  drawable.refresh(context);
  EXPECT_EQ(drawable.getIndexCount(), 36u);
  EXPECT_EQ(venation->segments().read_available(), 3u) << "left for the next frame";
}

TEST_F(VenationDrawableTest, AfterResetWritingStartsOverAtZero) {
  const auto mesh = strip(8);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  VenationDrawable drawable(context, venation, *mesh);
  pushChain(*venation, 0, 3);
  drawable.refresh(context);
  // The assert makes sure there is something to forget before the reset.
  ASSERT_EQ(drawable.vertexCount(), 4u);

  drawable.reset();
  venation->segments().push({{7, 7, 0}, {8, 8, 0}});
  drawable.refresh(context);

  // Two vertices rather than 4 + 2, and indices starting at 0, show that the GPU writing position
  // went back to the start of the buffers.
  EXPECT_EQ(drawable.vertexCount(), 2u);
  EXPECT_EQ(drawable.getIndexCount(), 2u);
  EXPECT_EQ(readBack<std::uint32_t>(drawable.getIndexBuffer(), 2), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(readBack<glm::vec3>(drawable.getPositionBuffer(), 2),
            (std::vector<glm::vec3>{glm::vec3(7, 7, 0), glm::vec3(8, 8, 0)}));
}

TEST_F(VenationDrawableTest, VeinsGoFromBlackForTheThinnestToRedForTheThickest) {
  const auto mesh = grid(9);
  // Vertex 40 of grid(9) is the centre point (4, 4).
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{40}, seed);
  VenationDrawable drawable(context, venation, *mesh);
  for (int i = 0; i < 8; ++i) {
    venation->step();
  }
  drawable.refresh(context);
  const VeinGraph& graph = venation->graph();
  ASSERT_GT(graph.size(), 3u);
  ASSERT_EQ(drawable.vertexCount(), graph.size()) << "one line vertex per node";
  const auto [thinnest, thickest] = venation->thicknessRange();
  ASSERT_LT(thinnest, thickest);
  // Line vertices come in the order the segments brought their positions: root first.
  const std::vector<glm::vec3> positions = readBack<glm::vec3>(drawable.getPositionBuffer(), graph.size());
  bool sawRed = false, sawBlack = false;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const auto node = std::find_if(graph.nodes().begin(), graph.nodes().end(),
                                   [&](const VeinNode& n) { return n.position == positions[k]; });
    ASSERT_NE(node, graph.nodes().end());
    // The red channel must equal the node's thickness rescaled to 0 to 1 within the model's
    // thickness range, and green must stay 0.
    const float t = (node->thickness - thinnest) / (thickest - thinnest);
    EXPECT_NEAR(drawable.colors()[k].r, t, 1e-5f);
    EXPECT_EQ(drawable.colors()[k].g, 0.0f);
    sawRed |= node->thickness == thickest && drawable.colors()[k] == glm::vec3(1, 0, 0);
    // OR-ed over all vertices, so at least one leaf must come out pure black.
    sawBlack |= !graph.hasChildren(static_cast<std::size_t>(node - graph.nodes().begin())) &&
                drawable.colors()[k] == glm::vec3(0.0f);
  }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawBlack);
}

}  // namespace
