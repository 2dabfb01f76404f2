// A node graph on the shared offscreen GPU context, with a root node standing in for the Mesh node:
// the fixture of tests whose nodes need a real Mesh (with its GPU buffers) and build drawables.
//
//   class MyNodeTest : public testsupport::GpuGraphTest {
//     void SetUp() override {
//       GpuGraphTest::SetUp();
//       if (HasFatalFailure()) return;
//       root->outputs[0].data = testsupport::quadMesh(*context);
//       node = graph->addNode<MyNode>();   // linked to the root's "mesh" by flushPendingLinks
//       graph->flushPendingLinks();
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "node/node_graph.h"
#include "node/test_nodes.h"
#include "support/gpu_context.h"

namespace testsupport {

class GpuGraphTest : public ::testing::Test {
 protected:
  // Fails the test when no usable adapter exists.
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
    graph = std::make_unique<NodeGraph>(context);
    root = graph->addNode<RootNode>();
  }
  // Nodes, their workers and drawables go before the context's next user.
  void TearDown() override { graph.reset(); }

  norvale::webgpu::WGPUContext* context = nullptr;
  std::unique_ptr<NodeGraph> graph;
  RootNode* root = nullptr;
};

}  // namespace testsupport
