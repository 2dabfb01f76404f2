#include "weights/paint_brush.h"

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/mesh_fixtures.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// A brush stroke straight down onto the 3 x 3 grid at (x, y).
std::vector<float> stroke(const HalfEdgeMesh& mesh, glm::vec2 at, const BrushStroke& brush,
                          std::vector<float> weights = {}) {
  if (weights.empty()) {
    weights.assign(mesh.vertices().size(), 0.0f);
  }
  const std::optional<RayHit> hit = intersectRay({at.x, at.y, 2.0f}, {0, 0, -1}, mesh);
  EXPECT_TRUE(hit);
  if (hit) {
    applyBrush(mesh, *hit, brush, weights);
  }
  return weights;
}

std::size_t vertexAt(const HalfEdgeMesh& mesh, glm::vec3 position) {
  for (std::size_t v = 0; v < mesh.vertices().size(); ++v) {
    if (mesh.position(mesh.vertices()[v]) == position) {
      return v;
    }
  }
  ADD_FAILURE() << "no vertex there";
  return 0;
}

TEST(PaintBrush, AddsThePeakDensityOncePerContainingTriangleAndNothingAtTheRadius) {
  const auto grid = fixtures::grid();
  // Radius 1 around the interior vertex (1, 1): its four edge neighbours lie exactly at the radius.
  const std::vector<float> weights = stroke(*grid, {1.0f, 1.0f}, {1.0f, 0.02f, 100.0f, false});
  const std::size_t centre = vertexAt(*grid, {1, 1, 0});
  const float peak = 0.02f * (std::exp(-0.0f) / (1.0f * std::sqrt(kTwoPi)));
  float expected = 0.0f;
  for (std::size_t i = 0; i < grid->vertexTriangles(centre).size(); ++i) {
    expected += peak;
  }
  EXPECT_EQ(grid->vertexTriangles(centre).size(), 6u);
  EXPECT_FLOAT_EQ(weights[centre], expected);
  for (std::size_t v = 0; v < weights.size(); ++v) {
    if (v != centre) {
      EXPECT_EQ(weights[v], 0.0f) << "vertex " << v << " at or beyond the radius";
    }
  }
}

TEST(PaintBrush, WeightsStayWithinZeroAndMaximum) {
  const auto grid = fixtures::grid();
  struct Case {
    const char* name;
    bool subtract;
    float start;
    float expected;
  };
  // A delta far above the range drives every painted weight straight to a bound.
  for (const Case& row :
       {Case{"adding stops at maximum", false, 0.5f, 0.75f}, Case{"subtracting stops at 0", true, 0.5f, 0.0f}}) {
    SCOPED_TRACE(row.name);
    const std::vector<float> weights = stroke(*grid, {1.5f, 1.4f}, {1.2f, 1000.0f, 0.75f, row.subtract},
                                              std::vector<float>(grid->vertices().size(), row.start));
    int painted = 0;
    for (float w : weights) {
      EXPECT_GE(w, 0.0f);
      EXPECT_LE(w, 0.75f);
      painted += w == row.expected ? 1 : 0;
    }
    EXPECT_GE(painted, 4);
  }
}

TEST(PaintBrush, ABrushShorterThanEveryCornerDistancePaintsNothing) {
  const auto grid = fixtures::grid();
  // (1.3, 1.6) lies inside a triangle of the cell (1, 1), more than 0.4 from each corner.
  const std::vector<float> weights = stroke(*grid, {1.3f, 1.6f}, {0.3f, 1.0f, 1.0f, false});
  for (float w : weights) {
    EXPECT_EQ(w, 0.0f);
  }
}

}  // namespace
