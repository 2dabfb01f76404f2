// The imprint of hand-made networks on the fan (four triangles around the centre, vertex 0):
// distances along each segment's triangles, the thickness weighting, and the value transform.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "venation/venation_imprint.h"
#include "venation_fixtures.h"

namespace {

using namespace venation_test;

class VenationImprintTest : public ::testing::Test {
 protected:
  // Triangle t of the fan holds vertices 0, t + 1 and (t + 1) % 4 + 1.
  VeinNode node(glm::vec3 position, std::size_t triangle, float thickness = 1.0f) const {
    // Each node refers to this fixture's mesh through its triangle pointer, so the imprint must be
    // built on the same mesh.
    return {position, &mesh->triangle(triangle), thickness};
  }
  // One edge per consecutive pair of `nodes` ({0, 1}, {2, 3}, ...); thickness range [1, max].
  VenationSnapshot network(std::vector<VeinNode> nodes, float maxThickness = 1.0f) const {
    VenationSnapshot snapshot;
    snapshot.nodes = std::move(nodes);
    // The i + 1 < size test pairs nodes 0-1, 2-3 and so on. An empty or one-node list gives no
    // edges, and an odd last node gets none.
    for (std::size_t i = 0; i + 1 < snapshot.nodes.size(); i += 2) {
      snapshot.edges.push_back({i, i + 1});
    }
    // The minimum thickness is fixed at 1. The weights these tests expect match (max - t) / (max -
    // min): thickness 1.5 in [1, 2] gives 0.5 and thickness 2 gives 0.
    snapshot.minThickness = 1.0f;
    snapshot.maxThickness = maxThickness;
    return snapshot;
  }
  // Changes only the shared params. An existing imprint shows the new transform only after
  // computeValues runs again.
  void setTransform(float emptyMultiple, float power) {
    params.transform.entry("empty multiple").commit(emptyMultiple);
    params.transform.entry("power").commit(power);
  }

  std::unique_ptr<HalfEdgeMesh> mesh = fan();
  VenationImprintParams params;
};

// The segment from the centre to (0.5, 0) lies in triangle 0, so only corners 0, 1 and 2 get
// distances. Corner 0 is on the segment, giving 0. Corners 1 and 2 project past the end, so each
// gets hypot(0.5, 1) to (0.5, 0). Corners 3 and 4 keep the untouched marker and value 1.
TEST_F(VenationImprintTest, ASegmentInsideOneTriangleTouchesOnlyItsCorners) {
  const VenationSnapshot veins = network({node({0, 0, 0}, 0), node({0.5f, 0, 0}, 0)});
  const VenationImprint imprint(*mesh, veins, params);
  EXPECT_EQ(imprint.trianglesAlong(veins.nodes[0], veins.nodes[1]), std::vector<const Triangle*>{&mesh->triangle(0)});
  const std::vector<float>& d = imprint.distances();
  EXPECT_EQ(d[0], 0.0f) << "on the segment";
  EXPECT_FLOAT_EQ(d[1], std::hypot(0.5f, 1.0f)) << "past the end: distance to the nearer end";
  EXPECT_FLOAT_EQ(d[2], std::hypot(0.5f, 1.0f));
  EXPECT_EQ(d[3], VenationImprint::untouched);
  EXPECT_EQ(d[4], VenationImprint::untouched);
  const std::vector<float>& v = imprint.values();
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[3], 1.0f) << "untouched";
  EXPECT_EQ(v[4], 1.0f);
}

// trianglesAlong lists the triangles in the order the walk from the first node to the second
// enters them.
TEST_F(VenationImprintTest, ASegmentAcrossTrianglesVisitsEachOnItsWay) {
  const VenationSnapshot veins = network({node({0.5f, -0.2f, 0}, 0), node({0.5f, 0.8f, 0}, 1)});
  const VenationImprint imprint(*mesh, veins, params);
  EXPECT_EQ(imprint.trianglesAlong(veins.nodes[0], veins.nodes[1]),
            (std::vector<const Triangle*>{&mesh->triangle(0), &mesh->triangle(1)}));
  // Corner 2 at (1, 1) projects onto the segment's line at y = 1, beyond its end (0.5, 0.8).
  EXPECT_FLOAT_EQ(imprint.distances()[2], std::hypot(0.5f, 0.2f));
  // Corner 0 at the centre projects inside: distance to the line x = 0.5.
  EXPECT_FLOAT_EQ(imprint.distances()[0], 0.5f);
}

// One visit with weight 0.5 leaves 0.5 times hypot(0.5, 1) at corner 1. Repeating the segment
// leaves 0.25 times that distance, so each visit scales the stored minimum again. With end
// thicknesses 1 and 2, corner 1 is nearest the end of weight 0 and gets 0.
TEST_F(VenationImprintTest, TheWeightMultipliesTheRunningMinimumAtEveryVisit) {
  // Thickness 1.5 in the range [1, 2] weighs 0.5; the same segment twice halves twice.
  const VeinNode a = node({0, 0, 0}, 0, 1.5f), b = node({0.5f, 0, 0}, 0, 1.5f);
  const VenationImprint once(*mesh, network({a, b}, 2.0f), params);
  const VenationImprint twice(*mesh, network({a, b, a, b}, 2.0f), params);
  const float plain = std::hypot(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(once.distances()[1], 0.5f * plain);
  EXPECT_FLOAT_EQ(twice.distances()[1], 0.25f * plain);
  // At the thickest end the weight is 0, however far the corner is.
  const VenationImprint thick(*mesh, network({node({0, 0, 0}, 0, 1.0f), node({0.5f, 0, 0}, 0, 2.0f)}, 2.0f), params);
  EXPECT_EQ(thick.distances()[1], 0.0f);
}

// With far = hypot(0.5, 1) as the largest reached distance and empty multiple m, the rows match
// min(1, (d / (m * far))^power). For m = 2 and power 1, far gives 0.5, and power 0.5 gives
// sqrt(0.5). For m = 1, far gives exactly 1. A zero or negative multiple gives 1 everywhere, even
// at distance 0. Untouched vertices always get 1.
TEST_F(VenationImprintTest, TheTransformScalesByTheFarthestReachedVertex) {
  const VenationSnapshot veins = network({node({0, 0, 0}, 0), node({0.5f, 0, 0}, 0)});
  struct Row {
    const char* name;
    float emptyMultiple;
    float power;
    std::vector<float> expected;  // vertices 0 to 4
  };
  const float far = std::hypot(0.5f, 1.0f);
  const Row rows[] = {
      {"multiple 1: the farthest reached vertex gets exactly 1", 1.0f, 0.5f, {0, 1, 1, 1, 1}},
      {"multiple 2 and power 1: halfway", 2.0f, 1.0f, {0, 0.5f, 0.5f, 1, 1}},
      {"multiple 2 and power 0.5", 2.0f, 0.5f, {0, std::sqrt(0.5f), std::sqrt(0.5f), 1, 1}},
      {"multiple 0: no scale, all 1", 0.0f, 0.5f, {1, 1, 1, 1, 1}},
      {"negative multiple: all 1", -1.0f, 0.5f, {1, 1, 1, 1, 1}},
  };
  VenationImprint imprint(*mesh, veins, params);
  // The distances are copied by value, so the comparison after each computeValues would catch any
  // change to them.
  const std::vector<float> distances = imprint.distances();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    setTransform(row.emptyMultiple, row.power);
    imprint.computeValues();
    EXPECT_EQ(imprint.distances(), distances) << "values only";
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
      EXPECT_FLOAT_EQ(imprint.values()[i], row.expected[i]) << "vertex " << i << ", largest distance " << far;
    }
  }
}

// When min and max thickness are equal, the range is empty; the weight is then 1 and the plain end
// distance is kept.
TEST_F(VenationImprintTest, AnEmptyThicknessRangeWeighsOne) {
  const VenationSnapshot veins = network({node({0, 0, 0}, 0, 1.0f), node({0.5f, 0, 0}, 0, 1.0f)}, 1.0f);
  const VenationImprint imprint(*mesh, veins, params);
  EXPECT_FLOAT_EQ(imprint.distances()[1], std::hypot(0.5f, 1.0f));
}

// A zero-length segment measures from its single point: 0.5 to the centre and hypot(0.5, 1) to
// corner 1.
TEST_F(VenationImprintTest, TwoNodesAtOnePlaceMeasureFromThatPoint) {
  const VenationSnapshot veins = network({node({0.5f, 0, 0}, 0), node({0.5f, 0, 0}, 0)});
  const VenationImprint imprint(*mesh, veins, params);
  EXPECT_FLOAT_EQ(imprint.distances()[0], 0.5f);
  EXPECT_FLOAT_EQ(imprint.distances()[1], std::hypot(0.5f, 1.0f));
}

// The two fans are built identically, yet the second is refused. The check therefore tells meshes
// apart by more than their geometry.
TEST(VenationImprintMesh, RefusesVeinsGrownOnAnotherMesh) {
  const auto mesh = fan(), other = fan();
  VenationParams params;
  const Venation venation(*mesh, params, std::vector<std::size_t>{0}, seed);
  EXPECT_TRUE(VenationImprint::grownOn(venation, *mesh));
  EXPECT_FALSE(VenationImprint::grownOn(venation, *other));
}

}  // namespace
