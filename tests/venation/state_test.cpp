// A run's whole state in plain numbers: captured, turned into a project's arrays and back, and
// restored, it continues exactly as the run it came from; damaged arrays are refused, not restored.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "venation/venation.h"
#include "venation/venation_state.h"
#include "venation_fixtures.h"

namespace {

using venation_test::grid;
using venation_test::seed;

// Searches the name-value pairs in order and returns the array by reference, so lambdas edit the
// arrays in place. An unknown name throws out_of_range and fails the case instead of editing
// nothing.
std::vector<float>& array(KeptRun::Arrays& arrays, const std::string& name) {
  for (auto& [key, values] : arrays) {
    if (key == name) {
      return values;
    }
  }
  throw std::out_of_range(name);
}

class VenationStateTest : public ::testing::Test {
 protected:
  // Each test starts from two roots grown for 25 steps on a 20 by 20 grid. The assert stops the
  // test if nothing grew beyond the roots.
  void SetUp() override {
    mesh = grid(20);
    grown = std::make_unique<Venation>(*mesh, params, std::vector<std::size_t>{0, 210}, seed);
    for (int i = 0; i < 25; ++i) {
      grown->step();
    }
    ASSERT_GT(grown->graph().size(), 2u);
  }

  std::unique_ptr<HalfEdgeMesh> mesh;
  VenationParams params;
  std::unique_ptr<Venation> grown;
};

// The run's state goes through capture, plain arrays, a mesh-checked parse and restore into a
// model with other roots and another seed. Its arrays must then equal the original's. After 30
// more steps on each, they must still match, at step count 25 + 30 = 55. So the generator state
// travels in the arrays rather than coming from the constructor's seed.
TEST_F(VenationStateTest, ARestoredRunGrowsOnExactlyAsTheRunItCameFrom) {
  std::string problem;
  const std::optional<VenationState> read = venationStateFrom(venationArrays(grown->captureState()), *mesh, problem);
  ASSERT_TRUE(read) << problem;
  // Another model on the same mesh, with other roots and another seed, becomes the grown one.
  Venation restored(*mesh, params, std::vector<std::size_t>{5}, seed + 1);
  restored.restoreState(*read);
  EXPECT_EQ(venationArrays(restored.captureState()), venationArrays(grown->captureState()));
  for (int i = 0; i < 30; ++i) {
    grown->step();
    restored.step();
  }
  EXPECT_EQ(venationArrays(restored.captureState()), venationArrays(grown->captureState()));
  EXPECT_EQ(restored.stepCount(), 55);
}

TEST_F(VenationStateTest, DamagedArraysAreRefused) {
  struct Damage {
    const char* name;
    std::function<void(KeptRun::Arrays&)> change;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Damage> damages = {
      {"an array missing", [](KeptRun::Arrays& a) { a.erase(a.begin()); }},
      {"nodes cut short", [](KeptRun::Arrays& a) { array(a, "nodes").pop_back(); }},
      {"a node on a triangle the mesh lacks", [](KeptRun::Arrays& a) { array(a, "nodes")[4] = 1000.0f; }},
      {"a node's parent after it", [](KeptRun::Arrays& a) { array(a, "nodes")[8 + 7] = 40000.0f; }},
      {"an index half that is no whole number", [](KeptRun::Arrays& a) { array(a, "nodes")[5] = 0.5f; }},
      {"a position not a number", [nan](KeptRun::Arrays& a) { array(a, "nodes")[0] = nan; }},
      {"a source's nearest node missing", [](KeptRun::Arrays& a) { array(a, "sources")[5] = 60000.0f; }},
      {"a triangle included twice",
       [](KeptRun::Arrays& a) {
         std::vector<float>& included = array(a, "included");
         // Appends a copy of the array's first two values, which the case name treats as one
         // triangle included a second time.
         included.insert(included.end(), included.begin(), included.begin() + 2);
       }},
      {"a newest node missing",
       [](KeptRun::Arrays& a) {
         array(a, "newest").insert(array(a, "newest").end(), {9.0f, 9.0f});
       }},
      {"a generator state of 0",
       [](KeptRun::Arrays& a) {
         array(a, "scalars")[3] = 0.0f;
         array(a, "scalars")[4] = 0.0f;
       }},
      {"a negative thickness", [](KeptRun::Arrays& a) { array(a, "scalars")[2] = -1.0f; }},
  };
  // Each damage is applied to a fresh capture, so cases do not stack. The non-empty checks ensure
  // that edits to sources and included hit real entries. Parsing must return nothing and set a
  // non-empty problem.
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    KeptRun::Arrays arrays = venationArrays(grown->captureState());
    ASSERT_FALSE(array(arrays, "sources").empty());
    ASSERT_FALSE(array(arrays, "included").empty());
    damage.change(arrays);
    std::string problem;
    EXPECT_FALSE(venationStateFrom(arrays, *mesh, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
