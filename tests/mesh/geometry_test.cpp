/*
 * Exercises the mesh geometry helpers on the fixture meshes: flooding over triangles, stepping
 * from one triangle towards a point, the edge-side test, ray intersection and the clamped line
 * intersection. floodOrder turns a flood into the list of visited triangle indices, and
 * ringDistances gives a reference distance for each triangle, against which the flood's
 * breadth-first order is checked. Most tests are tables of named rows run under SCOPED_TRACE, so a
 * failure names its row.
 */
#include "mesh/util/geometry.h"

#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/mesh_fixtures.h"

namespace {

using ::testing::ElementsAreArray;

// Runs floodTriangles from triangle `start` and records each visited triangle's index in visit
// order. The visitor returns goOn's answer, so goOn decides whether the flood expands further from
// that triangle.
std::vector<std::size_t> floodOrder(const HalfEdgeMesh& mesh, std::size_t start,
                                    const std::function<bool(std::size_t)>& goOn) {
  std::vector<std::size_t> order;
  floodTriangles(mesh, mesh.triangle(start), [&](const Triangle* t) {
    order.push_back(mesh.triangleIndex(*t));
    return goOn(order.back());
  });
  return order;
}

// Number of flood rings between start and every triangle, by growing vertex-sharing neighbourhoods.
std::vector<int> ringDistances(const HalfEdgeMesh& mesh, std::size_t start) {
  // -1 marks a triangle that has not been reached yet.
  std::vector<int> ring(mesh.triangles().size(), -1);
  ring[start] = 0;
  // Pass r gives every unlabelled neighbour of a ring-r triangle the label r + 1. A ring can never
  // exceed the triangle count, so ring.size() passes reach every connected triangle.
  for (int r = 0; r < static_cast<int>(ring.size()); ++r) {
    for (std::size_t t = 0; t < ring.size(); ++t) {
      if (ring[t] != r) {
        continue;
      }
      for (const Triangle* n : mesh.adjacentTriangles(mesh.triangle(t))) {
        int& other = ring[mesh.triangleIndex(*n)];
        // A label that is already set is kept, so each triangle keeps the first and smallest ring
        // that reached it.
        other = other < 0 ? r + 1 : other;
      }
    }
  }
  return ring;
}

TEST(FloodTriangles, StopsWhereTheVisitorSaysSo) {
  const auto mesh = fixtures::grid();
  // A visitor that never says go on still sees the start, and nothing more.
  EXPECT_THAT(floodOrder(*mesh, 8, [](std::size_t) { return false; }), ElementsAreArray({8u}));
  // Expanding only the start visits its neighbours, which are not expanded further.
  std::vector<std::size_t> neighbours;
  for (const Triangle* t : mesh->adjacentTriangles(mesh->triangle(8))) {
    neighbours.push_back(mesh->triangleIndex(*t));
  }
  // Only triangle 8 is expanded. The expected result is 8 followed by its neighbours in
  // adjacentTriangles order.
  const std::vector<std::size_t> order = floodOrder(*mesh, 8, [](std::size_t t) { return t == 8; });
  ASSERT_EQ(order.size(), neighbours.size());
  EXPECT_EQ(order.front(), 8u);
  std::vector<std::size_t> rest(order.begin() + 1, order.end());
  // adjacentTriangles includes the triangle itself, so 8 is removed before the rest is compared.
  // This is also why the size check above holds before the erase.
  neighbours.erase(std::find(neighbours.begin(), neighbours.end(), 8u));
  EXPECT_EQ(rest, neighbours);
}

TEST(FloodTriangles, VisitsTheConnectedComponentOnceBreadthFirst) {
  const auto mesh = fixtures::grid();
  const std::vector<std::size_t> order = floodOrder(*mesh, 0, [](std::size_t) { return true; });
  ASSERT_EQ(order.size(), mesh->triangles().size());
  // Every triangle is visited exactly once: the set of visits is as large as the list.
  EXPECT_EQ(std::set<std::size_t>(order.begin(), order.end()).size(), order.size());
  const std::vector<int> ring = ringDistances(*mesh, 0);
  // Breadth-first means the ring distance never decreases along the visit order.
  for (std::size_t k = 1; k < order.size(); ++k) {
    EXPECT_LE(ring[order[k - 1]], ring[order[k]]) << "at visit " << k;
  }

  // Two triangles without a shared vertex are two components.
  const auto apart =
      fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {0, 1, 2, 3, 4, 5});
  // Flooding from triangle 1 never reaches triangle 0, which shares no vertex with it.
  EXPECT_THAT(floodOrder(*apart, 1, [](std::size_t) { return true; }), ElementsAreArray({1u}));
}

struct StepCase {
  const char* name;
  glm::vec3 point;
  int expected;  // triangle index, -1 for null
};

TEST(StepTowards, CrossesTheFirstEdgeThePointLiesBeyond) {
  const auto mesh = fixtures::grid();
  // Triangle 8 has corners (1,1), (2,1), (1,2); across edge 0 lies 3, edge 1 lies 9, edge 2 lies 7.
  const StepCase rows[] = {
      {"inside, above the plane", {1.2f, 1.2f, 5.0f}, -1}, {"on the diagonal edge", {1.5f, 1.5f, 0.0f}, -1},
      {"beyond edge 1 only", {2.0f, 2.0f, 0.0f}, 9},       {"beyond edge 2 only", {0.5f, 1.2f, -3.0f}, 7},
      {"beyond edges 0 and 2", {0.5f, 0.5f, 0.0f}, 3},     {"beyond edges 1 and 2", {0.5f, 3.0f, 0.0f}, 9},
  };
  for (const StepCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The row order shows how ties are settled. A point beyond edges 0 and 2 steps across edge 0
    // to triangle 3, and a point beyond edges 1 and 2 steps across edge 1 to triangle 9. Points on
    // the diagonal edge, or off the plane but inside, give null.
    const Triangle* next = stepTowards(*mesh, mesh->triangle(8), row.point);
    EXPECT_EQ(next == nullptr ? -1 : static_cast<int>(mesh->triangleIndex(*next)), row.expected);
  }
  // Beyond a border edge there is nowhere to go.
  const auto single = fixtures::singleTriangle();
  // The point lies beyond the single triangle's edge on x = 0, which has no opposite half-edge.
  EXPECT_EQ(stepTowards(*single, single->triangle(0), {-1.0f, 0.5f, 0.0f}), nullptr);
}

// With the normal at +z and the edge running along +x, left means y >= 0. (5,0,0) lies past b but
// still on the edge's line, so it counts. Negating the normal swaps the sides.
TEST(IsLeftOfEdge, PointsOnTheEdgeLineCountAsInside) {
  const glm::vec3 n(0, 0, 1), a(0, 0, 0), b(2, 0, 0);
  EXPECT_TRUE(isLeftOfEdge(n, a, b, {1, 0, 0}));
  EXPECT_TRUE(isLeftOfEdge(n, a, b, {5, 0, 0}));
  EXPECT_TRUE(isLeftOfEdge(n, a, b, {1, 1, 0}));
  EXPECT_FALSE(isLeftOfEdge(n, a, b, {1, -1, 0}));
  EXPECT_FALSE(isLeftOfEdge(-n, a, b, {1, 1, 0}));
}

struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  int expected;  // triangle index, -1 for no hit
  glm::vec3 point;
};

TEST(IntersectRay, FindsTheNearestTriangleAlongTheRay) {
  const auto mesh = fixtures::grid();
  // The directions are not normalised ({0,0,4}, {0,0,-2}), and a ray from below the mesh still
  // hits, so back faces count. (1.5,1.5) lies on the diagonal shared by triangles 8 and 9, and 8
  // is the one reported.
  const RayCase rows[] = {
      {"straight down", {0.2f, 0.2f, 3.0f}, {0, 0, -1}, 0, {0.2f, 0.2f, 0.0f}},
      {"back face from below, long direction", {2.7f, 0.2f, -1.0f}, {0, 0, 4}, 4, {2.7f, 0.2f, 0.0f}},
      {"through a shared edge keeps the lower triangle", {1.5f, 1.5f, 5.0f}, {0, 0, -2}, 8, {1.5f, 1.5f, 0.0f}},
      {"starting beyond the mesh pointing away", {1.5f, 1.5f, -1.0f}, {0, 0, -1}, -1, {}},
      {"parallel to the mesh", {1.5f, 1.5f, 1.0f}, {1, 0, 0}, -1, {}},
      {"missing the mesh", {4.0f, 4.0f, 1.0f}, {0, 0, -1}, -1, {}},
  };
  for (const RayCase& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<RayHit> hit = intersectRay(row.origin, row.direction, *mesh);
    ASSERT_EQ(hit.has_value(), row.expected >= 0);
    if (hit) {
      EXPECT_EQ(mesh->triangleIndex(*hit->triangle), static_cast<std::size_t>(row.expected));
      // The hit point is compared exactly, not within a tolerance.
      EXPECT_EQ(hit->point, row.point);
    }
  }
}

// Triangle 0 lies at z = 0 and triangle 1 directly above it at z = 1. From above the ray hits 1
// and from below it hits 0, so the hit is the nearest along the ray and not simply the lowest
// index.
TEST(IntersectRay, NearerOfTwoStackedLayersWins) {
  const auto mesh =
      fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 3, 4, 5});
  const std::optional<RayHit> fromAbove = intersectRay({0.2f, 0.2f, 3.0f}, {0, 0, -1}, *mesh);
  const std::optional<RayHit> fromBelow = intersectRay({0.2f, 0.2f, -3.0f}, {0, 0, 1}, *mesh);
  ASSERT_TRUE(fromAbove && fromBelow);
  EXPECT_EQ(mesh->triangleIndex(*fromAbove->triangle), 1u);
  EXPECT_EQ(mesh->triangleIndex(*fromBelow->triangle), 0u);
}

struct ClampCase {
  const char* name;
  glm::vec3 c;
  glm::vec3 d;
  glm::vec3 expected;
};

TEST(ClampedLineIntersection, StaysOnTheSegment) {
  const glm::vec3 n(0, 0, 1), a(0, 0, 0), b(1, 0, 0);
  // When the line c-d is parallel to a-b, the result is the end that c-d points towards. When c
  // equals d, the result is the point's projection onto a-b, clamped. For example, (3,1,0)
  // projects past b, so the result is b.
  const ClampCase rows[] = {
      {"crossing inside", {0.5f, -1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}},
      {"crossing beyond b", {2, -1, 0}, {2, 1, 0}, b},
      {"crossing before a", {-1, 1, 0}, {-1, -1, 0}, a},
      {"parallel, pointing along a->b", {0, 1, 0}, {2, 1, 0}, b},
      {"parallel, pointing along b->a", {2, 1, 0}, {0, 1, 0}, a},
      {"parallel on the segment line", {-3, 0, 0}, {-2, 0, 0}, b},
      {"line of zero length above the segment", {0.25f, 1, 0}, {0.25f, 1, 0}, {0.25f, 0, 0}},
      {"line of zero length beyond b", {3, 1, 0}, {3, 1, 0}, b},
  };
  for (const ClampCase& row : rows) {
    SCOPED_TRACE(row.name);
    const glm::vec3 p = clampedLineIntersection(n, a, b, row.c, row.d);
    EXPECT_NEAR(p.x, row.expected.x, 1e-6f);
    EXPECT_NEAR(p.y, row.expected.y, 1e-6f);
    EXPECT_NEAR(p.z, row.expected.z, 1e-6f);
  }
}

TEST(ClampedLineIntersection, ASegmentOfZeroLengthGivesItsPoint) {
  const glm::vec3 n(0, 0, 1), a(0.5f, 0.5f, 0);
  // A segment of zero length gives back a, whatever line it is crossed with.
  const glm::vec3 p = clampedLineIntersection(n, a, a, {0, -1, 0}, {1, 1, 0});
  EXPECT_EQ(p, a);
}

// A triangle kept from another mesh (a pick made before the mesh changed) is refused before anything
// is visited, rather than indexing past this mesh's triangles.
TEST(FloodTriangles, AStartTriangleOfAnotherMeshIsRefused) {
  // The grid has 18 triangles, so other->triangle(17) exists there, while mesh holds only one.
  const auto mesh = fixtures::singleTriangle();
  const auto other = fixtures::grid();
  int visited = 0;
  EXPECT_THROW(floodTriangles(*mesh, other->triangle(17), [&](const Triangle*) { return ++visited > 0; }),
               std::invalid_argument);
  EXPECT_EQ(visited, 0);
}

}  // namespace
