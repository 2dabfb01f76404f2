// Vein thickness bottom-up: leaves get the newest thickness, inner nodes the n-th root of the sum
// of their children's n-th powers.
#include <gtest/gtest.h>

#include <cmath>

#include "venation/thickness_pass.h"

namespace {

// 0 -> 1 -> 3, 0 -> 2, and a second tree 4 -> 5.
VeinGraph branching() {
  VeinGraph graph;
  const Triangle* none = nullptr;
  graph.addRoot({{0, 0, 0}, none, 0});
  graph.addChild(0, {{1, 0, 0}, none, 0});
  graph.addChild(0, {{0, 1, 0}, none, 0});
  graph.addChild(1, {{2, 0, 0}, none, 0});
  graph.addRoot({{5, 5, 0}, none, 0});
  graph.addChild(4, {{6, 5, 0}, none, 0});
  return graph;
}

TEST(ThicknessPass, LeavesGetTheNewestAndInnerNodesBuildUp) {
  struct Row {
    int buildUp;
    float root;  // two children of thickness t below node 0
  };
  const float t = 0.002f;
  for (const Row& row : {Row{1, 2 * t}, Row{3, std::cbrt(2.0f) * t}}) {
    SCOPED_TRACE(row.buildUp);
    VeinGraph graph = branching();
    ThicknessPass pass;
    const float largest = pass.run(graph, t, row.buildUp);
    EXPECT_EQ(graph.node(2).thickness, t);
    EXPECT_EQ(graph.node(3).thickness, t);
    EXPECT_EQ(graph.node(1).thickness, t) << "one child passes its thickness on";
    EXPECT_NEAR(graph.node(0).thickness, row.root, 1e-8f);
    EXPECT_EQ(graph.node(4).thickness, t) << "every tree of the forest is reached";
    EXPECT_EQ(largest, graph.node(0).thickness);
  }
}

TEST(ThicknessPass, AVeinThousandsOfNodesDeepThickensFromItsTip) {
  VeinGraph graph;
  graph.addRoot({{0, 0, 0}, nullptr, 0});
  for (std::size_t i = 1; i < 200000; ++i) {
    graph.addChild(i - 1, {{static_cast<float>(i), 0, 0}, nullptr, 0});
  }
  graph.addChild(0, {{0, 1, 0}, nullptr, 0});  // a side branch at the root
  ThicknessPass pass;
  pass.run(graph, 1.0f, 1);
  EXPECT_EQ(graph.node(199999).thickness, 1.0f);
  EXPECT_EQ(graph.node(1).thickness, 1.0f);
  EXPECT_EQ(graph.node(0).thickness, 2.0f);
}

}  // namespace
