/*
 * Checks that TriangleBvh returns exactly the hit the linear intersectRay scan returns. RaySource
 * makes seeded rays around a mesh's bounding box, and expectSameHits fires each ray through both
 * paths and compares the triangle and point. The tests run this over every preset mesh and over
 * small fixtures where ties and stacked layers decide which triangle wins.
 */
#include "mesh/util/triangle_bvh.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "mesh/mesh_fixtures.h"
#include "support/preset_meshes.h"

namespace {

// Rays of three kinds over a mesh: aimed at a vertex (many triangles tie there), at the middle of an edge
// (two tie), and in a random direction from a random point around the mesh (mostly misses).
class RaySource {
 public:
  // Bounds are gathered once; low and high start at +1e30 and -1e30, so the first position
  // replaces both.
  RaySource(const HalfEdgeMesh& mesh, unsigned seed) : mesh(mesh), random(seed) {
    for (const glm::vec3& p : mesh._positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }

  void next(glm::vec3& origin, glm::vec3& direction) {
    const glm::vec3 size = high - low;
    // The origin falls uniformly in a box three times the mesh size, reaching one size past the
    // bounds on each side; for bounds 0..2 on an axis, size 2 gives origins from -2 to 4.
    origin = low - size + 3.0f * size * glm::vec3(unit(random), unit(random), unit(random));
    const std::size_t triangle = index(random) % mesh.triangles().size();
    const std::uint32_t c = index(random) % 3;
    const glm::vec3 a = mesh._positions[mesh._triangleIndices[3 * triangle + c]];
    const glm::vec3 b = mesh._positions[mesh._triangleIndices[3 * triangle + (c + 1) % 3]];
    // Case 0 aims exactly at corner a and case 1 at the midpoint of edge a-b. The default picks a
    // direction in [-0.5, 0.5] per axis. No direction is normalised.
    switch (index(random) % 3) {
      case 0:
        direction = a - origin;
        break;
      case 1:
        direction = 0.5f * (a + b) - origin;
        break;
      default:
        direction = glm::vec3(unit(random), unit(random), unit(random)) - glm::vec3(0.5f);
    }
  }

 private:
  const HalfEdgeMesh& mesh;
  std::mt19937 random;
  std::uniform_real_distribution<float> unit{0.0f, 1.0f};
  std::uniform_int_distribution<std::uint32_t> index;
  glm::vec3 low{1e30f};
  glm::vec3 high{-1e30f};
};

void expectSameHits(const HalfEdgeMesh& mesh, int rays) {
  const TriangleBvh bvh(mesh);
  // The fixed seed makes the ray set the same on every run, so a failing ray index can be
  // reproduced.
  RaySource source(mesh, 12345);
  int hits = 0;
  for (int i = 0; i < rays; ++i) {
    glm::vec3 origin;
    glm::vec3 direction;
    source.next(origin, direction);
    const std::optional<RayHit> linear = intersectRay(origin, direction, mesh);
    const std::optional<RayHit> fast = bvh.intersect(origin, direction);
    ASSERT_EQ(fast.has_value(), linear.has_value()) << "ray " << i;
    if (linear) {
      ++hits;
      ASSERT_EQ(fast->triangle, linear->triangle) << "ray " << i;
      // The point is compared exactly, so the BVH must reach the same floating-point result as the
      // linear scan, not just a nearby point.
      ASSERT_EQ(fast->point, linear->point) << "ray " << i;
    }
  }
  // Both outcomes must have been exercised for the comparison to mean anything.
  EXPECT_GT(hits, rays / 4);
  // Fewer hits than rays means at least one ray missed, so both the hit path and the miss path
  // were compared.
  EXPECT_LT(hits, rays);
}

TEST(TriangleBvh, PicksWhatTheLinearScanPicksOnEveryPreset) {
  for (const char* file : testsupport::presetFiles) {
    SCOPED_TRACE(file);
    const auto mesh = testsupport::loadPresetMesh(file);
    ASSERT_NE(mesh, nullptr);
    expectSameHits(*mesh, 2000);
  }
}

TEST(TriangleBvh, KeepsTheLowerTriangleOnTiesAndTheNearerLayer) {
  const auto grid = fixtures::grid();
  const TriangleBvh bvh(*grid);
  // Through a shared edge (triangles 8 and 9 tie) and through a vertex shared by six triangles.
  for (const glm::vec3 target : {glm::vec3(1.5f, 1.5f, 0.0f), glm::vec3(1.0f, 1.0f, 0.0f)}) {
    // The direction has length 2; both paths receive the same unnormalised vector.
    const std::optional<RayHit> linear = intersectRay(target + glm::vec3(0, 0, 5), {0, 0, -2}, *grid);
    const std::optional<RayHit> fast = bvh.intersect(target + glm::vec3(0, 0, 5), {0, 0, -2});
    ASSERT_TRUE(linear && fast);
    EXPECT_EQ(fast->triangle, linear->triangle);
  }
  const auto layers =
      fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 3, 4, 5});
  const TriangleBvh layered(*layers);
  // Triangle 0 lies at z=0 and triangle 1 at z=1. Looking down from z=3, the nearer one is
  // triangle 1; looking up from z=-3, it is triangle 0.
  EXPECT_EQ(layers->triangleIndex(*layered.intersect({0.2f, 0.2f, 3.0f}, {0, 0, -1})->triangle), 1u);
  EXPECT_EQ(layers->triangleIndex(*layered.intersect({0.2f, 0.2f, -3.0f}, {0, 0, 1})->triangle), 0u);
  // Pointing away from both layers misses. The ray at z=0.5 along +x runs between the two planes
  // and parallel to them, so it misses too.
  EXPECT_FALSE(layered.intersect({0.2f, 0.2f, -3.0f}, {0, 0, -1}));
  EXPECT_FALSE(layered.intersect({0.2f, 0.2f, 0.5f}, {1, 0, 0}));
}

}  // namespace
