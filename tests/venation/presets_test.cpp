// Growth on the preset petals from a few roots until nothing grows for 50 steps: every node lies
// on the surface, in its own triangle, and every node but the roots has exactly one parent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "support/preset_meshes.h"
#include "venation/venation.h"

namespace {

// Within float tolerance, scaled by the triangle's size: inside or on the border, in its plane.
bool liesInTriangle(const HalfEdgeMesh& mesh, const VeinNode& node) {
  const auto [p0, p1, p2] = mesh.trianglePositions(*node.triangle);
  const glm::vec3 normal = glm::cross(p1 - p0, p2 - p0);
  const float area2 = glm::length(normal);
  const float size = std::max({glm::distance(p0, p1), glm::distance(p1, p2), glm::distance(p2, p0)});
  const float tolerance = 1e-4f * size;
  if (std::abs(glm::dot(node.position - p0, normal / area2)) > tolerance) {
    return false;
  }
  // Signed distances to the three edge lines, inside positive.
  const glm::vec3 n = normal / area2;
  const glm::vec3 corners[] = {p0, p1, p2};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 a = corners[i], b = corners[(i + 1) % 3];
    const float side = glm::dot(n, glm::cross(b - a, node.position - a)) / glm::distance(a, b);
    if (side < -tolerance) {
      return false;
    }
  }
  return true;
}

class VenationOnPresets : public ::testing::TestWithParam<const char*> {};

TEST_P(VenationOnPresets, GrowsToSaturationWithEveryNodeOnTheSurface) {
  const std::unique_ptr<HalfEdgeMesh> mesh = testsupport::loadPresetMesh(GetParam());
  ASSERT_NE(mesh, nullptr);
  std::vector<std::size_t> roots;
  for (std::size_t i = 0; i < 5; ++i) {
    roots.push_back(i * mesh->vertices().size() / 5);
  }
  VenationParams params;
  Venation venation(*mesh, params, roots, 2024);
  ASSERT_EQ(venation.graph().size(), 5u);

  int quietSteps = 0;
  int steps = 0;
  while (quietSteps < 50) {
    ASSERT_LT(steps, 20000) << "no saturation";
    venation.step();
    ++steps;
    quietSteps = venation.newestNodes().empty() ? quietSteps + 1 : 0;
    // The queue holds 1000 segments; nothing here draws them.
    VeinSegment segment;
    while (venation.segments().pop(segment)) {
    }
  }

  const VeinGraph& graph = venation.graph();
  EXPECT_GT(graph.size(), 100u) << "veins grew";
  EXPECT_EQ(graph.edges().size(), graph.size() - roots.size());
  std::vector<int> parents(graph.size(), 0);
  for (const VeinEdge& edge : graph.edges()) {
    ASSERT_LT(edge.parent, edge.child);
    ++parents[edge.child];
  }
  for (std::size_t i = 0; i < graph.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parents[i], i < roots.size() ? 0 : 1);
    const VeinNode& node = graph.node(i);
    ASSERT_TRUE(std::isfinite(node.position.x) && std::isfinite(node.position.y) && std::isfinite(node.position.z));
    EXPECT_TRUE(liesInTriangle(*mesh, node));
    EXPECT_GE(node.thickness, params.thicknessOfNewest());
  }
  EXPECT_EQ(venation.maxThickness(), venation.thicknessRange().second);
}

INSTANTIATE_TEST_SUITE_P(Presets, VenationOnPresets, ::testing::ValuesIn(testsupport::presetFiles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
