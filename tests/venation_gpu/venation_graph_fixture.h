// A graph of a root publishing a GPU mesh, a node publishing root vertices, and a Venation node
// linked to both, for the GPU tests of the venation nodes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "node/node_graph.h"
#include "node/test_nodes.h"
#include "selection/vertex_set.h"
#include "support/gpu_context.h"
#include "venation/venation_node.h"

namespace venation_gpu_test {

// Publishes a fresh VertexSet of the given vertices on every publish.
struct RootsNode : LoggingNode {
  RootsNode(int& nextId, norvale::webgpu::WGPUContext* context) : LoggingNode(nextId, context, "Roots", nullptr) {
    declarePins(nextId, {{"mesh", PinType::Mesh}}, {{"vertex selection", PinType::VertexSelection}});
  }
  void publish(const HalfEdgeMesh& mesh, const std::vector<std::size_t>& vertices) {
    auto set = std::make_shared<VertexSet>(mesh);
    for (std::size_t v : vertices) {
      set->set(v, true);
    }
    outputs[0].data = set;
  }
  void evaluate(InputUpdate& update) override { record(update); }
};

// An n x n vertex grid over [0, n-1]^2 in z = 0, two triangles per cell.
inline MeshData gridData(std::uint32_t n) {
  MeshData data;
  for (std::uint32_t y = 0; y < n; ++y) {
    for (std::uint32_t x = 0; x < n; ++x) {
      data.positions.emplace_back(x, y, 0);
    }
  }
  data.normals.assign(data.positions.size(), glm::vec3(0, 0, 1));
  for (std::uint32_t j = 0; j + 1 < n; ++j) {
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = n * j + i;
      data.triangleIndices.insert(data.triangleIndices.end(), {a, a + 1, a + n, a + n, a + 1, a + n + 1});
    }
  }
  return data;
}

class VenationGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
    graph = std::make_unique<NodeGraph>(context);
    root = graph->addNode<RootNode>();
    mesh = std::make_shared<Mesh>(*context, gridData(12));
    root->outputs[0].data = mesh;
    roots = graph->addNode<RootsNode>();
    venation = graph->addNode<VenationNode>();
    graph->flushPendingLinks();
    ASSERT_TRUE(graph->createLink(roots->findOutput("vertex selection"), venation->findInput("root vertices")));
  }
  void TearDown() override { graph.reset(); }

  void publishRoots(const std::vector<std::size_t>& vertices) {
    roots->publish(mesh->elements, vertices);
    graph->evaluate();
  }

  norvale::webgpu::WGPUContext* context = nullptr;
  std::unique_ptr<NodeGraph> graph;
  std::shared_ptr<Mesh> mesh;
  RootNode* root = nullptr;
  RootsNode* roots = nullptr;
  VenationNode* venation = nullptr;
};

}  // namespace venation_gpu_test
