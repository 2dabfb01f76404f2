// The selection models on a 16-vertex grid: how many vertices the random selection takes and how
// many draws it rejects, where the threshold cuts, and the mask agreeing with the set.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <stdexcept>
#include <vector>

#include "mesh/mesh_fixtures.h"
#include "selection/random/random_selection.h"
#include "selection/threshold/threshold_selection.h"

namespace {

using Values = std::vector<float>;

// Each call returns the grid fixture, which the cases here treat as 16 vertices: the default count
// in filled and the full vertex list in the threshold cases both assume it.
std::shared_ptr<const HalfEdgeMesh> grid() {
  return fixtures::grid();
}

// One value repeated count times, one per vertex; a count other than the grid's vertex count is
// what the refusal test passes to make the constructors throw.
std::shared_ptr<const Values> filled(float value, std::size_t count = 16) {
  return std::make_shared<const Values>(count, value);
}

// The mask holds 1 exactly at the selected vertices.
void expectMaskMatchesSelection(const SelectionModel& model) {
  // Checks both directions for each vertex: a selected vertex whose mask is 0 and an unselected
  // one whose mask is 1 both fail, naming the vertex.
  for (std::size_t v = 0; v < model.mask.size(); ++v) {
    EXPECT_EQ(model.mask[v], model.selection.contains(v) ? 1.0f : 0.0f) << "vertex " << v;
  }
}

// Each row gives every vertex the same acceptance value and states the expected selection size and
// rejected-draw count. The counts pin the stopping rule: with nothing accepted and max fails 1000
// the model rejects 1001 draws, one past the limit, and with max fails 7 it rejects 8; asking for
// 100 of 16 vertices stops at 16 with no rejection.
TEST(RandomSelection, TakesVerticesByTheirAcceptanceValue) {
  struct Case {
    const char* name;
    float acceptance;
    int vertices;
    int maxFails;
    std::size_t selected;
    std::uint64_t failedDraws;
  };
  const Case cases[] = {
      {"more vertices asked than the mesh has, all accepted", 1.0f, 100, 1000, 16, 0},
      {"values above 1 are always accepted", 2.5f, 5, 1000, 5, 0},
      {"all zero: none, after exactly max fails + 1 rejections", 0.0f, 10, 1000, 0, 1001},
      {"negative values are never accepted", -1.0f, 10, 7, 0, 8},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    RandomSelectionParams params;
    params.selection.entry("vertices").commit(row.vertices);
    params.selection.entry("max fails").commit(row.maxFails);
    // Construction already runs the selection, so the checks read its result without calling
    // compute.
    const RandomSelection model(grid(), filled(row.acceptance), params);
    EXPECT_EQ(model.selection.size(), row.selected);
    EXPECT_EQ(model.failedDraws(), row.failedDraws);
    expectMaskMatchesSelection(model);
  }
}

TEST(RandomSelection, RecomputeStartsAfreshWithTheCurrentParameters) {
  RandomSelectionParams params;
  params.selection.entry("vertices").commit(12);
  RandomSelection model(grid(), filled(1.0f), params);
  ASSERT_EQ(model.selection.size(), 12u);
  // The parameters are edited after the model exists; the test expects compute to use this new
  // count of 3 and drop the 12 vertices chosen before.
  params.selection.entry("vertices").commit(3);
  model.compute();
  EXPECT_EQ(model.selection.size(), 3u) << "the previous selection is emptied first";
  expectMaskMatchesSelection(model);
}

// The draws start from the seed at every compute: the same seed selects the same vertices in any
// model and again on a recompute; another seed selects others.
TEST(RandomSelection, TheSeedDecidesTheSelection) {
  RandomSelectionParams params;
  params.selection.entry("vertices").commit(5);
  params.selection.entry("seed").commit(4242);
  // Sorting makes the comparisons independent of the order in which the set yields its vertices.
  auto sorted = [](const VertexSet& set) {
    std::vector<std::size_t> vertices(set.begin(), set.end());
    std::sort(vertices.begin(), vertices.end());
    return vertices;
  };
  RandomSelection first(grid(), filled(0.5f), params);
  const std::vector<std::size_t> selected = sorted(first.selection);
  ASSERT_EQ(selected.size(), 5u);
  EXPECT_EQ(sorted(RandomSelection(grid(), filled(0.5f), params).selection), selected);
  first.compute();
  EXPECT_EQ(sorted(first.selection), selected);
  // A seed one away from the first must already give a different choice of five vertices.
  params.selection.entry("seed").commit(4243);
  EXPECT_NE(sorted(RandomSelection(grid(), filled(0.5f), params).selection), selected);
}

TEST(ThresholdSelection, SelectsValuesStrictlyAboveTheThreshold) {
  struct Case {
    const char* name;
    float threshold;
    Values values;
    std::vector<std::size_t> selected;
  };
  Values ramp(16, 0.0f);
  ramp[3] = 0.5f;   // equal: not selected
  ramp[7] = 0.51f;  // above
  ramp[9] = 2.0f;   // above
  const Case cases[] = {
      {"a value equal to the threshold is not selected", 0.5f, ramp, {7, 9}},
      {"a negative threshold with zeros selects every vertex",
       -0.25f,
       Values(16, 0.0f),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"nothing above", 3.0f, ramp, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ThresholdSelectionParams params;
    params.selection.entry("threshold").commit(row.threshold);
    const ThresholdSelection model(grid(), std::make_shared<const Values>(row.values), params);
    // An equal size plus every expected vertex present means the set is exactly the expected one.
    EXPECT_EQ(model.selection.size(), row.selected.size());
    for (std::size_t v : row.selected) {
      EXPECT_TRUE(model.selection.contains(v)) << "vertex " << v;
    }
    expectMaskMatchesSelection(model);
  }
}

TEST(SelectionModels, RefuseValuesOfAnotherMesh) {
  RandomSelectionParams randomParams;
  ThresholdSelectionParams thresholdParams;
  // 15 and 17 values, one short of and one over the grid's 16 vertices.
  EXPECT_THROW(RandomSelection(grid(), filled(1.0f, 15), randomParams), std::invalid_argument);
  EXPECT_THROW(ThresholdSelection(grid(), filled(1.0f, 17), thresholdParams), std::invalid_argument);
}

}  // namespace
