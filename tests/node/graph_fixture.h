// A graph holding the root node, with helpers to add test nodes and link them by pin name.
#pragma once

#include <gtest/gtest.h>

#include "node/node_graph.h"
#include "node/test_nodes.h"

class GraphTest : public ::testing::Test {
 protected:
  EvaluationLog log;
  NodeGraph graph;
  RootNode* root = graph.addNode<RootNode>(&log);

  template <class T>
  T* add() {
    T* node = graph.addNode<T>(&log);
    graph.flushPendingLinks();
    return node;
  }
  // Links parent.output to child.input and returns the link id; fails the test when refused.
  int link(Node* parent, const std::string& output, Node* child, const std::string& input) {
    auto id = graph.createLink(parent->findOutput(output), child->findInput(input));
    EXPECT_TRUE(id.has_value()) << "refused: " << parent->name << "." << output << " -> " << child->name << "."
                                << input;
    return id.value_or(-1);
  }
};
