// Placing a node on the surface: inside a triangle, on the crossing of a border edge, on a
// corner, and never at a NaN position on degenerate geometry.
#include <gtest/gtest.h>

#include <vector>

#include "venation/surface_projection.h"
#include "venation_fixtures.h"

namespace {

using namespace venation_test;

struct PlaceCase {
  const char* name;
  glm::vec3 parent;
  glm::vec3 draft;
  glm::vec3 expected;
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(PointInTriangle, PlacesTheDraftInsideOnTheCrossingOrOnACorner) {
  // Corners (0,0,0), (1,0,0), (0,1,0); edge 0 runs along y = 0, edge 1 is the diagonal, edge 2 x = 0.
  const auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
  const PlaceCase rows[] = {
      {"inside, lifted off the plane", {0.1f, 0.1f, 0}, {0.2f, 0.3f, 0.5f}, {0.2f, 0.3f, 0}},
      {"beyond edge 0 only", {0.25f, 0.25f, 0}, {0.25f, -1, 0}, {0.25f, 0, 0}},
      {"beyond the diagonal only", {0.2f, 0.2f, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}},
      {"beyond edge 2 only", {0.25f, 0.25f, 0}, {-1, 0.25f, 0}, {0, 0.25f, 0}},
      {"beyond edges 0 and 1", {0.1f, 0.1f, 0}, {3, -1, 0}, {1, 0, 0}},
      {"beyond edges 1 and 2", {0.1f, 0.1f, 0}, {-1, 3, 0}, {0, 1, 0}},
      {"beyond edges 2 and 0", {0.1f, 0.1f, 0}, {-1, -1, 0}, {0, 0, 0}},
      {"crossing before the edge's start", {-2, 0.5f, 0}, {0.9f, -0.5f, 0}, {0, 0, 0}},
      {"parent straight above the draft", {0.25f, -1, 5}, {0.25f, -1, 0}, {0.25f, 0, 0}},
  };
  for (const PlaceCase& row : rows) {
    SCOPED_TRACE(row.name);
    expectNear(pointInTriangle(*mesh, row.parent, row.draft, mesh->triangle(0)), row.expected);
  }
}

TEST(PointInTriangle, ATriangleOfZeroAreaGivesTheNearestCorner) {
  const auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
  const glm::vec3 p = pointInTriangle(*mesh, {0, 0, 0}, {1.8f, 0.5f, 0}, mesh->triangle(0));
  EXPECT_EQ(p, glm::vec3(2, 0, 0));
}

TEST(ProjectOntoSurface, WalksToTheTriangleOfTheDraftAndStopsAtTheBorder) {
  const auto mesh = strip(6);  // x from 0 to 3.5, y from 0 to 1
  std::vector<const Triangle*> visited;
  const glm::vec3 parent(0.5f, 0.3f, 0);  // in triangle 0

  const SurfacePoint inside = projectOntoSurface(*mesh, parent, mesh->triangle(0), {1.6f, 0.4f, 0.2f}, visited);
  expectNear(inside.position, {1.6f, 0.4f, 0});
  EXPECT_EQ(inside.triangle, &mesh->triangle(2));

  // Straight down through the border y = 0 of triangle 0.
  const SurfacePoint border = projectOntoSurface(*mesh, parent, mesh->triangle(0), {0.5f, -2, 0}, visited);
  expectNear(border.position, {0.5f, 0, 0});
  EXPECT_EQ(border.triangle, &mesh->triangle(0));

  // Past the far end of the strip: the walk ends in the last triangle.
  const SurfacePoint end = projectOntoSurface(*mesh, {3.2f, 0.5f, 0}, mesh->triangle(5), {9, 0.5f, 0}, visited);
  expectNear(end.position, {3.25f, 0.5f, 0});
  EXPECT_EQ(end.triangle, &mesh->triangle(5));
}

}  // namespace
