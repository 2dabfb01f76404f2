// One growth step on small flat meshes: where a new node lands, when a node does not grow, when
// the growth region widens, and what reset restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "venation/venation.h"
#include "venation_fixtures.h"

namespace {

using namespace venation_test;

// Pops queued segments one by one until the queue is empty, keeping their order. The result is
// everything queued since the last drain. Tests also call it only to clear the queue, so a later
// drain shows just what the following steps add.
std::vector<VeinSegment> drain(Venation& venation) {
  std::vector<VeinSegment> segments;
  VeinSegment segment;
  while (venation.segments().pop(segment)) {
    segments.push_back(segment);
  }
  return segments;
}

// With one root, every active source can only pull node 0, so one step adds exactly one child. The
// test expects that child at 0.3 times the mesh's average edge length from the root. On the flat
// grid its z stays 0. The step queues one segment from the root to the new child.
TEST(VenationGrowth, OneRootGrowsOneNodeASegmentLengthAwayOnTheSurface) {
  const auto mesh = grid(9);
  VenationParams params;
  const std::vector<std::size_t> roots{40};  // the centre (4, 4)
  Venation venation(*mesh, params, roots, seed);
  ASSERT_GT(venation.sourceCount(), 0u);

  venation.step();

  ASSERT_EQ(venation.graph().size(), 2u) << "every active source pulls the only node there is";
  const VeinNode& root = venation.graph().node(0);
  const VeinNode& grown = venation.graph().node(1);
  EXPECT_EQ(venation.graph().parent(1), 0u);
  // The expected step length scales with averageEdgeLength rather than being a fixed number, so a
  // grid of other spacing changes the distance in proportion.
  EXPECT_NEAR(glm::distance(root.position, grown.position), 0.3f * mesh->averageEdgeLength(), 1e-5f);
  EXPECT_EQ(grown.position.z, 0.0f);
  EXPECT_EQ(venation.newestNodes(), std::vector<std::size_t>{1});
  const std::vector<VeinSegment> segments = drain(venation);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].start, root.position);
  EXPECT_EQ(segments[0].end, grown.position);
}

// Two sources either side of the root, pulling it straight up between them (a) or straight
// against each other (b).
struct PullCase {
  const char* name;
  glm::vec3 first;   // in triangle 0, x >= |y|
  glm::vec3 second;  // in triangle 2, x <= -|y|
  std::size_t nodesAfterOneStep;
};

// The fan starts with no sources here, so the two hand-placed sources alone decide the step. In
// the first row both sit slightly above the x axis, so their pulls sum to a direction along +y. In
// the second row they lie exactly on the axis, so the pulls cancel and no node is added. In the
// third row one source sits on the root itself, and the finiteness check covers that zero-length
// direction.
TEST(VenationGrowth, OpposingPullsGrowBetweenThemOrNotAtAll) {
  const PullCase rows[] = {
      {"pulled up between them", {0.6f, 0.05f, 0}, {-0.6f, 0.05f, 0}, 2},
      {"pulled straight against each other", {0.6f, 0, 0}, {-0.6f, 0, 0}, 1},
      {"one source on the root itself", {0, 0, 0}, {-2.0f, 0, 0}, 2},
  };
  for (const PullCase& row : rows) {
    SCOPED_TRACE(row.name);
    const auto mesh = fan();
    VenationParams params;
    noScatteredSources(params);
    Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
    // noScatteredSources leaves the model with no source at all, so after the two addSource calls
    // the count is exactly two.
    ASSERT_EQ(venation.sourceCount(), 0u);
    venation.addSource({row.first, &mesh->triangle(0)});
    venation.addSource({row.second, &mesh->triangle(2)});

    venation.step();

    ASSERT_EQ(venation.graph().size(), row.nodesAfterOneStep);
    for (const VeinNode& node : venation.graph().nodes()) {
      EXPECT_TRUE(std::isfinite(node.position.x) && std::isfinite(node.position.y) && std::isfinite(node.position.z));
    }
  }
}

// The first step puts a child at (0, 0.3 times the edge length), straight above the root. The same
// two sources stay nearer the root and keep pulling it toward that same spot. Three more steps
// must then add no node, leave newestNodes empty and queue no segment. Both sources must still be
// there afterwards.
TEST(VenationGrowth, AChildAlreadyAtTheNewPositionBlocksGrowth) {
  const auto mesh = fan();
  VenationParams params;
  noScatteredSources(params);
  Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
  // Both stay nearer the root than to its child above it, so they pull the root again and again.
  venation.addSource({{0.6f, 0.05f, 0}, &mesh->triangle(0)});
  venation.addSource({{-0.6f, 0.05f, 0}, &mesh->triangle(2)});
  venation.step();
  ASSERT_EQ(venation.graph().size(), 2u);
  const glm::vec3 child = venation.graph().node(1).position;
  EXPECT_NEAR(child.x, 0.0f, 1e-6f);
  EXPECT_NEAR(child.y, 0.3f * mesh->averageEdgeLength(), 1e-5f);
  // Clears the first step's segment, so the drain after the loop sees only what the next three
  // steps queue.
  drain(venation);

  for (int i = 0; i < 3; ++i) {
    venation.step();
  }
  EXPECT_EQ(venation.graph().size(), 2u);
  EXPECT_TRUE(venation.newestNodes().empty());
  EXPECT_TRUE(drain(venation).empty()) << "no segment for a node that was not created";
  EXPECT_EQ(venation.sourceCount(), 2u);
}

// With a widening every 3 steps, included[0] holds the count before any step, so included[step] -
// included[step - 1] is that step's change. Steps 3, 6 and 9 must raise the count and every other
// step must keep it. Before step 3 the root's own triangle is not yet included, so nothing grows.
TEST(VenationGrowth, TheRegionWidensEveryGrowthStepOnly) {
  const auto mesh = grid(9);
  VenationParams params;
  set(params, "iterations/growth step", 3);
  Venation venation(*mesh, params, std::vector<std::size_t>{40}, seed);
  const Triangle& rootTriangle = *venation.graph().node(0).triangle;
  std::vector<std::size_t> included{venation.includedTriangleCount()};
  for (int step = 1; step <= 9; ++step) {
    venation.step();
    included.push_back(venation.includedTriangleCount());
    if (step < 3) {
      EXPECT_EQ(venation.graph().size(), 1u) << "nothing is active before the first widening";
      EXPECT_FALSE(venation.isIncluded(rootTriangle));
    }
  }
  for (int step = 1; step <= 9; ++step) {
    SCOPED_TRACE(step);
    if (step % 3 == 0) {
      EXPECT_GT(included[step], included[step - 1]);
    } else {
      EXPECT_EQ(included[step], included[step - 1]);
    }
  }
}

// Vertex 3 belongs to no triangle and 99 is past the four vertices, so only vertex 1 becomes a
// node, at (1, 0, 0), and two roots are counted as skipped. A model whose only root is skipped has
// an empty graph, and stepping it keeps the graph empty.
TEST(VenationGrowth, RootsOffTheMeshOrWithoutTrianglesAreSkipped) {
  // Vertex 3 is used by no triangle.
  const auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}}, {0, 1, 2});
  VenationParams params;
  Venation venation(*mesh, params, std::vector<std::size_t>{3, 1, 99}, seed);
  EXPECT_EQ(venation.skippedRoots(), 2u);
  ASSERT_EQ(venation.graph().size(), 1u);
  EXPECT_EQ(venation.graph().node(0).position, glm::vec3(1, 0, 0));

  Venation none(*mesh, params, std::vector<std::size_t>{3}, seed);
  EXPECT_TRUE(none.graph().empty());
  none.step();
  EXPECT_TRUE(none.graph().empty()) << "nothing to grow from";
}

// After five steps of growth, reset with two new roots must zero the step count, thickness, edges,
// queue and included triangles. The two roots become the newest nodes and sources are scattered
// again.
TEST(VenationGrowth, ResetStartsOverLikeAFreshModel) {
  const auto mesh = grid(9);
  VenationParams params;
  Venation venation(*mesh, params, std::vector<std::size_t>{40}, seed);
  for (int i = 0; i < 5; ++i) {
    venation.step();
  }
  ASSERT_GT(venation.graph().size(), 1u);
  ASSERT_GT(venation.maxThickness(), 0.0f);

  venation.reset(std::vector<std::size_t>{0, 80});

  EXPECT_EQ(venation.stepCount(), 0);
  EXPECT_EQ(venation.maxThickness(), 0.0f);
  EXPECT_EQ(venation.graph().size(), 2u);
  EXPECT_TRUE(venation.graph().edges().empty());
  EXPECT_EQ(venation.newestNodes(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(venation.includedTriangleCount(), 0u);
  EXPECT_TRUE(venation.segments().empty());
  EXPECT_GT(venation.sourceCount(), 0u);
  // The snapshot taken right after reset must already show only the two roots with no edges and
  // zero thickness. A reader copying at that moment never sees the old network.
  VenationSnapshot published;
  venation.copySnapshot(published);
  EXPECT_EQ(published.nodes.size(), 2u);
  EXPECT_TRUE(published.edges.empty());
  EXPECT_EQ(published.maxThickness, 0.0f);
}

// The source draws start from the parameters' seed: two models of one seed grow the same veins, a reset
// grows them again, and another seed grows others.
TEST(VenationGrowth, TheSeedDecidesTheGrowthAndAResetGrowsItAgain) {
  const auto mesh = grid(9);
  VenationParams params;
  params.sources.entry("seed").commit(77);
  // Returns node positions in graph order after eight steps, so equal vectors mean the same nodes
  // were added in the same order.
  auto grow = [](Venation& venation) {
    for (int i = 0; i < 8; ++i) {
      venation.step();
    }
    std::vector<glm::vec3> positions;
    for (const VeinNode& node : venation.graph().nodes()) {
      positions.push_back(node.position);
    }
    return positions;
  };
  // No seed argument is passed here, so the seed committed to params drives the source draws.
  Venation first(*mesh, params, std::vector<std::size_t>{40});
  const std::vector<glm::vec3> grown = grow(first);
  ASSERT_GT(grown.size(), 3u);
  Venation second(*mesh, params, std::vector<std::size_t>{40});
  EXPECT_EQ(grow(second), grown);
  // Reset on the same params must replay the seed's draws from the start and produce the same
  // positions.
  first.reset(std::vector<std::size_t>{40});
  EXPECT_EQ(grow(first), grown);
  params.sources.entry("seed").commit(78);
  Venation other(*mesh, params, std::vector<std::size_t>{40});
  EXPECT_NE(grow(other), grown);
}

// Three roots on a 40 by 40 grid grow until 50 quiet steps pass with no reader. More edges are
// made than the queue holds, so the queue ends exactly full and the rest wait. Each frame then
// drains the queue and steps once more, which moves waiting segments into the freed room. Within
// 100 frames every edge must arrive exactly once, and none may stay unqueued.
TEST(VenationGrowth, SegmentsBeyondTheQueueWaitForRoomAndAllArrive) {
  const auto mesh = grid(40);
  VenationParams params;
  Venation venation(*mesh, params, std::vector<std::size_t>{0, 820, 1599}, seed);
  // No reader for a whole run: the queue fills up.
  for (int quiet = 0; quiet < 50;) {
    venation.step();
    quiet = venation.newestNodes().empty() ? quiet + 1 : 0;
  }
  ASSERT_GT(venation.graph().edges().size(), Venation::queueCapacity);
  EXPECT_EQ(venation.segments().read_available(), Venation::queueCapacity);
  std::size_t arrived = 0;
  for (int frame = 0; frame < 100 && arrived < venation.graph().edges().size(); ++frame) {
    arrived += drain(venation).size();
    venation.step();  // the run goes on and queues what waited
  }
  EXPECT_EQ(arrived, venation.graph().edges().size());
  EXPECT_EQ(venation.unqueuedSegments(), 0u);
}

}  // namespace
