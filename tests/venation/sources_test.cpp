// Scattering sources and removing them: how many are tried, and the exact distance rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "venation/venation.h"
#include "venation_fixtures.h"

namespace {

using namespace venation_test;

// 25 triangles times 0.1 gives 2.5, which rounds to 3 sources. The tiny birth distance rejects no
// candidate, so failedInserts stays 0.
TEST(VenationSources, TheTargetIsTheRoundedDensityTimesTheTriangleCount) {
  const auto mesh = strip(25);
  ASSERT_EQ(mesh->triangles().size(), 25u);
  VenationParams params;
  set(params, "sources/triangle", 0.1f);  // 2.5 rounds up
  set(params, "birth dist. to sources", 0.01f);
  Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
  EXPECT_EQ(venation.sourceCount(), 3u);
  EXPECT_EQ(venation.failedInserts(), 0u);
}

// With a birth distance of 1000 on a 5 by 5 grid, only the first candidate fits. Insertion stops
// once failures reach the maximum, so failedInserts equals it exactly for both 1 and 4.
TEST(VenationSources, InsertionStopsAfterMaxFailedInserts) {
  // Every candidate after the first lies within the birth distance of it.
  for (int maxFailed : {1, 4}) {
    SCOPED_TRACE(maxFailed);
    const auto mesh = grid(5);
    VenationParams params;
    set(params, "birth dist. to sources", 1000.0f);
    set(params, "max failed inserts", maxFailed);
    Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
    EXPECT_EQ(venation.sourceCount(), 1u);
    EXPECT_EQ(venation.failedInserts(), static_cast<std::size_t>(maxFailed));
  }
}

// Each source listed for triangle t must point to triangle t. It must lie on the inner side of all
// three edges, a cross-product z check that relies on counter-clockwise corners on this flat grid.
// Every pair must be at least one average edge length apart, the birth distance under default
// params.
TEST(VenationSources, ScatteredSourcesKeepTheirDistanceAndLieInTheirTriangle) {
  const auto mesh = grid(9);
  VenationParams params;
  Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
  std::vector<Source> all;
  for (std::size_t t = 0; t < mesh->triangles().size(); ++t) {
    for (const Source& source : venation.sourcesIn(t)) {
      EXPECT_EQ(source.triangle, &mesh->triangle(t));
      const std::array<glm::vec3, 3> p = mesh->trianglePositions(*source.triangle);
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 edge = p[(k + 1) % 3] - p[k];
        EXPECT_GE(glm::cross(edge, source.position - p[k]).z, -1e-5f) << "inside the triangle";
      }
      all.push_back(source);
    }
  }
  ASSERT_EQ(all.size(), venation.sourceCount());
  const float birth = mesh->averageEdgeLength();
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_GE(glm::distance(all[i].position, all[j].position), birth);
    }
  }
}

// The birth parameter 0.5 is scaled by the average edge length. A candidate exactly that far from
// the source at the root fits, and one float step nearer does not, so equality counts as fitting.
TEST(VenationSources, ACandidateExactlyAtTheBirthDistanceFits) {
  const auto mesh = fan();
  VenationParams params;
  noScatteredSources(params);
  set(params, "birth dist. to sources", 0.5f);
  Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
  venation.addSource({{0, 0, 0}, &mesh->triangle(0)});
  const float birth = 0.5f * mesh->averageEdgeLength();
  // Keeps both candidates inside triangle 0, so the result depends only on their distance.
  ASSERT_LT(birth, 1.0f) << "the candidates stay in triangle 0";
  EXPECT_TRUE(venation.fitsAmongSources({{birth, 0, 0}, &mesh->triangle(0)}));
  EXPECT_FALSE(venation.fitsAmongSources({{std::nextafter(birth, 0.0f), 0, 0}, &mesh->triangle(0)}));
}

// The kill parameter is likewise scaled by the average edge length. A source exactly at that
// distance from the root is gone after the step. One float step beyond, it stays. Both rows still
// grow one node.
TEST(VenationSources, AnActiveSourceExactlyAtTheKillDistanceIsRemoved) {
  struct Row {
    const char* name;
    bool beyond;
    std::size_t left;
  };
  for (const Row& row : {Row{"at the kill distance", false, 0}, Row{"just beyond it", true, 1}}) {
    SCOPED_TRACE(row.name);
    const auto mesh = fan();
    VenationParams params;
    noScatteredSources(params);
    set(params, "kill dist. to veins", 0.5f);
    Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
    const float kill = 0.5f * mesh->averageEdgeLength();
    const float x = row.beyond ? std::nextafter(kill, 2.0f) : kill;
    venation.addSource({{x, 0, 0}, &mesh->triangle(0)});
    venation.step();  // the source met the root in this step's growth
    EXPECT_EQ(venation.graph().size(), 2u);
    EXPECT_EQ(venation.sourceCount(), row.left);
  }
}

// The root's own cell is included at once, so its source is active and pulls. That source stays
// because it is beyond the kill distance. The source in cell (6, 4) is inactive and within 3 of
// the new vein, so it is removed. The far corner source stays.
TEST(VenationSources, InactiveSourcesNearANewVeinAreRemoved) {
  const auto mesh = grid(9);
  VenationParams params;
  noScatteredSources(params);
  set(params, "birth dist. to veins", 3.0f);
  Venation venation(*mesh, params, std::vector<std::size_t>{40}, seed);  // the root at (4, 4)
  const Triangle& pulling = mesh->triangle(72);                          // cell (4, 4), included at once
  const Triangle& near = mesh->triangle(76);                             // cell (6, 4), not yet
  const Triangle& far = mesh->triangle(0);                               // cell (0, 0)
  venation.addSource({{4.5f, 4.2f, 0}, &pulling});
  venation.addSource({{6.4f, 4.4f, 0}, &near});
  venation.addSource({{0.2f, 0.2f, 0}, &far});
  venation.step();
  ASSERT_TRUE(venation.isIncluded(pulling));
  ASSERT_FALSE(venation.isIncluded(near));
  ASSERT_FALSE(venation.isIncluded(far));
  ASSERT_EQ(venation.graph().size(), 2u);
  EXPECT_EQ(venation.sourcesIn(72).size(), 1u) << "active and beyond the kill distance";
  EXPECT_TRUE(venation.sourcesIn(76).empty()) << "within the birth distance of the new vein";
  EXPECT_EQ(venation.sourcesIn(0).size(), 1u) << "far from the new vein";
}

}  // namespace
