// The diffusion model: sums kept, values moving to their mean, constants kept, its maximum, and input
// of the wrong length refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "diffusion/diffusion.h"
#include "mesh/mesh_fixtures.h"

namespace {

// Starting from {1, 0, 0}, the sum stays 1 after every step and the gap between largest and
// smallest value never widens, so after 200 steps each value is within 1e-4 of the mean 1/3.
TEST(Diffusion, ASingleTriangleKeepsItsSumAndMovesToTheMean) {
  auto mesh = fixtures::singleTriangle();
  DiffusionParams params(0.1f);
  Diffusion diffusion(*mesh, {1, 0, 0}, &params);
  float spread = 1.0f;
  for (int step = 0; step < 200; ++step) {
    diffusion.step();
    const auto& u = diffusion.concentrations();
    EXPECT_NEAR(std::accumulate(u.begin(), u.end(), 0.0f), 1.0f, 1e-6f) << "step " << step;
    const auto [low, high] = std::minmax_element(u.begin(), u.end());
    // The spread is compared with the previous step's; it starts at 1 because the initial values
    // range from 0 to 1.
    EXPECT_LE(*high - *low, spread) << "step " << step;
    spread = *high - *low;
  }
  for (float value : diffusion.concentrations()) {
    EXPECT_NEAR(value, 1.0f / 3.0f, 1e-4f);
  }
  // The maximum is the one taken from the construction values, 1, not the current largest value,
  // which is near 1/3 by now.
  EXPECT_EQ(diffusion.maxConcentration(), 1.0f) << "steps leave the maximum alone";
}

// On the grid, 20 steps from an all-0.7 field must leave each value within 1e-6 of 0.7.
TEST(Diffusion, ConstantValuesStayConstant) {
  auto mesh = fixtures::grid();
  DiffusionParams params(0.05f);
  const std::vector<float> constant(mesh->vertices().size(), 0.7f);
  Diffusion diffusion(*mesh, constant, &params);
  for (int step = 0; step < 20; ++step) {
    diffusion.step();
  }
  for (float value : diffusion.concentrations()) {
    EXPECT_NEAR(value, 0.7f, 1e-6f);
  }
}

// The maximum 3 comes from the construction values; after a step, setConcentrations replaces both
// the field and the maximum, so 5 follows from {5, 0, 0, 0}.
TEST(Diffusion, NewValuesReplaceTheStateAndTheMaximum) {
  auto mesh = fixtures::twoTriangles();
  DiffusionParams params(0.01f);
  Diffusion diffusion(*mesh, {0, 1, 2, 3}, &params);
  EXPECT_EQ(diffusion.maxConcentration(), 3.0f);
  diffusion.step();
  const std::vector<float> next = {5, 0, 0, 0};
  diffusion.setConcentrations(next);
  EXPECT_EQ(diffusion.concentrations(), next);
  EXPECT_EQ(diffusion.maxConcentration(), 5.0f);
}

// The two-triangle mesh has four vertices, so three values fail at construction and two fail in
// setConcentrations, and the failed set leaves the earlier field exactly as it was.
TEST(Diffusion, RefusesValuesOfAnotherLength) {
  auto mesh = fixtures::twoTriangles();
  DiffusionParams params(0.01f);
  EXPECT_THROW(Diffusion(*mesh, {1, 2, 3}, &params), std::invalid_argument);
  Diffusion diffusion(*mesh, {0, 1, 2, 3}, &params);
  const std::vector<float> shorter = {1, 2};
  EXPECT_THROW(diffusion.setConcentrations(shorter), std::invalid_argument);
  EXPECT_EQ(diffusion.concentrations(), (std::vector<float>{0, 1, 2, 3})) << "a refused set changes nothing";
}

}  // namespace
