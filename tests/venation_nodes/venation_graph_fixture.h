// A graph of a root publishing a mesh, a node publishing root vertices, and a Venation node
// linked to both, for the tests of the venation nodes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "node/node_graph.h"
#include "node/test_nodes.h"
#include "selection/vertex_set.h"
#include "support/mesh_graph.h"
#include "venation/venation_fixtures.h"
#include "venation/venation_node.h"

namespace venation_gpu_test {

using venation_test::gridData;

// Publishes a fresh VertexSet of the given vertices on every publish.
struct RootsNode : LoggingNode {
  RootsNode(int& nextId) : LoggingNode(nextId, "Roots", nullptr) {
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

class VenationGraphTest : public testsupport::MeshGraphTest {
 protected:
  void SetUp() override {
    MeshGraphTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    mesh = std::make_shared<Mesh>(gridData(12));
    root->outputs[0].data = mesh;
    roots = graph->addNode<RootsNode>();
    venation = graph->addNode<VenationNode>();
    graph->flushPendingLinks();
    ASSERT_TRUE(graph->createLink(roots->findOutput("vertex selection"), venation->findInput("root vertices")));
  }
  void publishRoots(const std::vector<std::size_t>& vertices) {
    roots->publish(mesh->elements, vertices);
    graph->evaluate();
  }

  std::shared_ptr<Mesh> mesh;
  RootsNode* roots = nullptr;
  VenationNode* venation = nullptr;
};

}  // namespace venation_gpu_test
