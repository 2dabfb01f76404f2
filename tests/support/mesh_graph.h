// A node graph with a root node standing in for the Mesh node: the fixture of tests whose nodes need
// a real Mesh and build drawables.
//
//   class MyNodeTest : public testsupport::MeshGraphTest {
//     void SetUp() override {
//       MeshGraphTest::SetUp();
//       if (HasFatalFailure()) return;
//       root->outputs[0].data = testsupport::quadMesh();
//       node = graph->addNode<MyNode>();   // linked to the root's "mesh" by flushPendingLinks
//       graph->flushPendingLinks();
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "node/node_graph.h"
#include "node/test_nodes.h"

namespace testsupport {

class MeshGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph = std::make_unique<NodeGraph>();
    root = graph->addNode<RootNode>();
  }
  // Nodes, their workers and drawables go before the next test.
  void TearDown() override { graph.reset(); }

  std::unique_ptr<NodeGraph> graph;
  RootNode* root = nullptr;
};

}  // namespace testsupport
