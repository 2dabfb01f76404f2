// The venation drawable's lines: incremental appends in bounded batches, restart after reset, and
// colours by thickness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "venation/venation_drawable.h"
#include "venation/venation_fixtures.h"

namespace {

using namespace venation_test;

// A chain of segments through (first, 0, 0), (first + 1, 0, 0), ...
void pushChain(Venation& venation, int first, int segments) {
  // Each pushed segment runs from (i, 0, 0) to (i + 1, 0, 0), so neighbouring segments share an
  // endpoint. For example, first = 0 and segments = 4 bring 5 distinct positions, 0 through 4, and
  // 8 indices.
  for (int i = first; i < first + segments; ++i) {
    // ASSERT_TRUE in a void helper returns only from the helper. A refused push marks the test
    // failed, but the caller keeps running.
    ASSERT_TRUE(venation.segments().push({{i, 0, 0}, {i + 1, 0, 0}}));
  }
}

// gtest builds a new fixture for each test, so every test starts from default parameters unless it
// edits them itself.
class VenationDrawableTest : public ::testing::Test {
 protected:
  VenationParams params;
};

// Reads the CPU-side line data that the drawable exposes through lines(); both helpers depend on
// lines() returning a non-null object.
const std::vector<glm::vec3>& positionsOf(const VenationDrawable& drawable) {
  return drawable.lines()->positions;
}

const std::vector<std::uint32_t>& indicesOf(const VenationDrawable& drawable) {
  return drawable.lines()->indices;
}

TEST_F(VenationDrawableTest, TheFirstNodeGivesTwoLineVerticesAndOneLine) {
  const auto mesh = fan();
  // With no scattered sources, the hand-placed source below is the only one. One step can then add
  // exactly one node, which the assert at 106 checks.
  noScatteredSources(params);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  // (0.9, 0.1) lies inside triangle 0, whose corners are the centre (0, 0), (1, -1) and (1, 1). So
  // the source sits on the mesh next to root vertex 0.
  venation->addSource({{0.9f, 0.1f, 0}, &mesh->triangle(0)});
  VenationDrawable drawable(venation, *mesh);
  // The queue is still empty at this refresh, so no index is written yet.
  drawable.refresh();
  EXPECT_EQ(drawable.indexCount(), 0u) << "nothing queued yet";

  venation->step();
  ASSERT_EQ(venation->graph().size(), 2u);
  drawable.refresh();

  // The step queued a single segment from the root to the new node, which gives two vertices and
  // one line of two indices.
  EXPECT_EQ(drawable.vertexCount(), 2u);
  EXPECT_EQ(drawable.indexCount(), 2u);
  EXPECT_EQ(indicesOf(drawable), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(positionsOf(drawable),
            (std::vector<glm::vec3>{venation->graph().node(0).position, venation->graph().node(1).position}));
  // Both veins still have the newest thickness: an empty range shows them all as the thinnest.
  EXPECT_EQ(*drawable.colors(), (std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(0.0f)}));
}

TEST_F(VenationDrawableTest, EachRefreshAppendsOnlyTheNewSegments) {
  const auto mesh = strip(8);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  VenationDrawable drawable(venation, *mesh);
  // Pushing into the queue directly skips the model. The drawable sees only segments, so the
  // growth rules do not affect this test.
  pushChain(*venation, 0, 4);
  drawable.refresh();
  // Kept so the test can check that the revision moves when later refreshes write something.
  const std::uint64_t afterChain = drawable.revision();
  std::vector<std::uint32_t> chain;
  // Endpoints already seen reuse their vertex index, which gives 0,1, 1,2, 2,3, 3,4 rather than
  // eight separate vertices.
  for (std::uint32_t i = 0; i < 4; ++i) {
    chain.insert(chain.end(), {i, i + 1});
  }
  EXPECT_EQ(indicesOf(drawable), chain);
  // Vertices are stored in order of first appearance, so vertex 3 is (3, 0, 0).
  EXPECT_EQ(positionsOf(drawable)[3], glm::vec3(3, 0, 0));

  // A batch of known positions only adds indices, no vertex.
  pushChain(*venation, 0, 2);
  // Segments 0-1 and 1-2 bring only known positions, so the vertex count stays at 5 while the
  // index count goes from 8 to 12.
  drawable.refresh();
  EXPECT_EQ(drawable.vertexCount(), 5u);
  EXPECT_EQ(drawable.indexCount(), 12u);
  EXPECT_GT(drawable.revision(), afterChain);

  const std::uint64_t beforeEmpty = drawable.revision();
  // Two refreshes with an empty queue show that repeated empty refreshes leave the revision where
  // it was.
  drawable.refresh();
  drawable.refresh();
  EXPECT_EQ(drawable.revision(), beforeEmpty) << "an empty queue changes nothing";
}

TEST_F(VenationDrawableTest, AfterResetWritingStartsOverAtZero) {
  const auto mesh = strip(8);
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{0}, seed);
  VenationDrawable drawable(venation, *mesh);
  // Three chained segments give 4 distinct positions, and the assert checks that the old count is
  // not zero before the reset.
  pushChain(*venation, 0, 3);
  drawable.refresh();
  ASSERT_EQ(drawable.vertexCount(), 4u);

  const std::uint64_t generation = drawable.lines()->generation;
  drawable.reset();
  EXPECT_EQ(drawable.lines()->generation, generation + 1) << "what drew the old lines starts over too";
  venation->segments().push({{7, 7, 0}, {8, 8, 0}});
  drawable.refresh();

  // Two vertices rather than 4 + 2 show that counting restarted at zero. The indices 0 and 1 show
  // that index writing restarted too.
  EXPECT_EQ(drawable.vertexCount(), 2u);
  EXPECT_EQ(drawable.indexCount(), 2u);
  EXPECT_EQ(indicesOf(drawable), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(positionsOf(drawable), (std::vector<glm::vec3>{glm::vec3(7, 7, 0), glm::vec3(8, 8, 0)}));
}

TEST_F(VenationDrawableTest, VeinsGoFromBlackForTheThinnestToRedForTheThickest) {
  const auto mesh = grid(9);
  // In grid(9), vertex 40 is 9 * 4 + 4, the centre point (4, 4), so the network can grow on all
  // sides.
  auto venation = std::make_shared<Venation>(*mesh, params, std::vector<std::size_t>{40}, seed);
  VenationDrawable drawable(venation, *mesh);
  for (int i = 0; i < 8; ++i) {
    venation->step();
  }
  drawable.refresh();
  const VeinGraph& graph = venation->graph();
  ASSERT_GT(graph.size(), 3u);
  ASSERT_EQ(drawable.vertexCount(), graph.size()) << "one line vertex per node";
  const auto [thinnest, thickest] = venation->thicknessRange();
  ASSERT_LT(thinnest, thickest);
  // Line vertices come in the order the segments brought their positions: root first.
  const std::vector<glm::vec3>& positions = positionsOf(drawable);
  bool sawRed = false, sawBlack = false;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    // Each line vertex is matched back to its node by exact position equality, which relies on no
    // two nodes sharing a position.
    const auto node = std::find_if(graph.nodes().begin(), graph.nodes().end(),
                                   [&](const VeinNode& n) { return n.position == positions[k]; });
    ASSERT_NE(node, graph.nodes().end());
    // For example, a thinnest of 0.002, a thickest of 0.006 and a node of 0.004 give t = 0.5, so
    // the red channel must be 0.5.
    const float t = (node->thickness - thinnest) / (thickest - thinnest);
    EXPECT_NEAR((*drawable.colors())[k].r, t, 1e-5f);
    EXPECT_EQ((*drawable.colors())[k].g, 0.0f);
    sawRed |= node->thickness == thickest && (*drawable.colors())[k] == glm::vec3(1, 0, 0);
    // The flag is OR-ed over all vertices, so at least one leaf (a node without children) has to
    // show pure black.
    sawBlack |= !graph.hasChildren(static_cast<std::size_t>(node - graph.nodes().begin())) &&
                (*drawable.colors())[k] == glm::vec3(0.0f);
  }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawBlack);
}

}  // namespace
