// When a node's update refreshes its drawable.
#include <gtest/gtest.h>

#include "node/graph_fixture.h"

namespace {
// Counts each refresh call; the mesh and topology are fixed, so the refresh count is the only
// thing the rows compare.
struct CountingDrawable : IDrawable {
  int refreshes = 0;
  const Mesh* mesh() const override { return nullptr; }
  DrawTopology topology() const override { return DrawTopology::Lines; }
  void refresh() override { ++refreshes; }
};

// A PassNode whose drawable is the counter; onlyWhenSelected is the answer to
// updatesDrawableOnlyWhenSelected, so each row chooses whether selection gates the refresh.
struct ShowingNode : PassNode {
  CountingDrawable shown;
  bool onlyWhenSelected = true;
  using PassNode::PassNode;
  bool updatesDrawableOnlyWhenSelected() const override { return onlyWhenSelected; }
  IDrawable* drawable() override { return &shown; }
};
}  // namespace

using NodeDrawableTest = GraphTest;

TEST_F(NodeDrawableTest, RefreshedEveryUpdateWhenViewedOrAlwaysUpdating) {
  struct Row {
    const char* name;
    bool selected;
    bool onlyWhenSelected;
    int expectedRefreshes;
  };
  const Row rows[] = {
      {"viewed", true, true, 2},
      {"not viewed", false, true, 0},
      {"not viewed, always updating", false, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* node = add<ShowingNode>();
    node->onlyWhenSelected = row.onlyWhenSelected;
    // Selecting the root instead of the node is how a row makes the node not viewed.
    graph.selectNode(row.selected ? static_cast<Node*>(node) : root);
    graph.evaluate();  // nothing changed: the refresh does not depend on evaluate
    graph.evaluate();
    // Two updates give two refreshes when the node is viewed or always updating, and none
    // otherwise.
    EXPECT_EQ(node->shown.refreshes, row.expectedRefreshes);
    // Each row adds its own node, so this removal keeps one row's node out of the next row's
    // count.
    graph.removeNode(node->id);
  }
}
