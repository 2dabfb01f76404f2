// The reaction models: their default initial arrays and the order they are drawn in, reaction terms at
// their edges (clamps, an infinite rate), display colours, and the fast iteration against the
// midpoint method written out step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/mesh_fixtures.h"
#include "reaction_diffusion/display_colors.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/initial_values.h"
#include "reaction_diffusion/midpoint_reference.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reactions/activator_inhibitor.h"
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"
#include "reaction_diffusion/reactions/constrained_ah.h"
#include "reaction_diffusion/reactions/gray_scott.h"
#include "support/preset_meshes.h"

namespace {

using Values = std::vector<float>;

TEST(GrayScott, StartsFromOneEverywhereWithAboutATenthOfTheVerticesSeeded) {
  const auto [u, v] = initialArrays<GrayScott>(GrayScott::Params(), 4500, nullptr, nullptr);
  EXPECT_EQ(u, Values(4500, 1.0f));
  int seeded = 0;
  for (float value : v) {
    ASSERT_TRUE(value == 0.0f || value == 1.0f);
    seeded += value == 1.0f;
  }
  EXPECT_GT(seeded, 4500 * 5 / 100);
  EXPECT_LT(seeded, 4500 * 15 / 100);
}

// The defaults are drawn from a generator started at the seed, v's before u's; a connected input takes
// none, and nothing drawn before (another node's arrays) changes them.
TEST(InitialArrays, DrawVBeforeUFromTheSeedAndOnlyForUnconnectedInputs) {
  ConstrainedAH::Params params;
  params.start.entry("seed").commit(12345);
  const Values connected(6, 0.5f);
  struct Row {
    const char* name;
    const Values* u;
    const Values* v;
  };
  for (const Row& row : {Row{"neither connected", nullptr, nullptr}, Row{"u connected", &connected, nullptr},
                         Row{"v connected", nullptr, &connected}}) {
    SCOPED_TRACE(row.name);
    InitialValueGenerator expected(12345);
    const auto [u, v] = initialArrays<ConstrainedAH>(params, 6, row.u, row.v);
    Values expectedV = connected, expectedU = connected;
    if (!row.v) {
      for (float& value : expectedV) {
        value = (10.0f + 80.0f * expected.nextUnit()) * 10.0f / 100.0f;
      }
    }
    if (!row.u) {
      for (float& value : expectedU) {
        value = (20.0f + 60.0f * expected.nextUnit()) * 7.5f / 100.0f;
      }
    }
    EXPECT_EQ(v, expectedV);
    EXPECT_EQ(u, expectedU);
    EXPECT_EQ(initialArrays<ConstrainedAH>(params, 6, row.u, row.v), std::pair(u, v))
        << "the same seed, the same arrays";
  }
  params.start.entry("seed").commit(12346);
  EXPECT_NE(initialArrays<ConstrainedAH>(params, 6, nullptr, nullptr).first,
            initialArrays<ConstrainedAH>(ConstrainedAH::Params(), 6, nullptr, nullptr).first)
      << "another seed, other arrays";
}

// The start is the homogeneous steady state, the activator jittered around it: both reaction rates
// vanish at (a*, h*), and the first iteration moves nothing far.
TEST(ActivatorInhibitor, StartsAtItsSteadyStateWithTheActivatorJittered) {
  const ActivatorInhibitor::Params params;
  const float a = ActivatorInhibitor::steadyA(params), h = ActivatorInhibitor::steadyH(params);
  const ActivatorInhibitor::Rates rates(params);
  EXPECT_NEAR(ActivatorInhibitor::rateU(rates, a, h), 0.0f, 1e-5f);
  EXPECT_NEAR(ActivatorInhibitor::rateV(rates, a, h), 0.0f, 1e-5f);
  const auto [u, v] = initialArrays<ActivatorInhibitor>(params, 100, nullptr, nullptr);
  EXPECT_EQ(v, Values(100, h));
  for (float value : u) {
    EXPECT_GE(value, 0.9f * a);
    EXPECT_LE(value, 1.1f * a);
  }
}

TEST(ReactionTerms, ClampsAndRatesAtTheirEdges) {
  // Production clamped at 0: only the decay -du u remains.
  const ConstrainedAH::Rates constrained{ConstrainedAH::Params()};
  EXPECT_FLOAT_EQ(ConstrainedAH::rateU(constrained, 0.1f, 5.0f), -0.03f * 0.1f);
  // Production clamped at f max.
  EXPECT_FLOAT_EQ(ConstrainedAH::rateU(constrained, 10.0f, 0.0f), 0.2f - 0.03f * 10.0f);
  // Activator over an absent inhibitor: kappa keeps the rate finite; kappa 0 does not.
  const ActivatorInhibitor::Rates withKappa{ActivatorInhibitor::Params()};
  EXPECT_TRUE(std::isfinite(ActivatorInhibitor::rateU(withKappa, 0.5f, 0.0f)));
  const ActivatorInhibitor::Rates withoutKappa{ActivatorInhibitor::Params(0.05f, 0.0125f, 0.05f, 0.0f, 0.0f)};
  EXPECT_TRUE(std::isinf(ActivatorInhibitor::rateU(withoutKappa, 0.5f, 0.0f)));
  // Gray-Scott: a vertex with b = 1 loses a.
  const GrayScott::Rates grayScott{GrayScott::Params()};
  EXPECT_LT(GrayScott::rateU(grayScott, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(GrayScott::rateU(grayScott, 1.0f, 0.0f), 0.0f);
}

TEST(DisplayColors, MapTheSharedRangeAndFallBackToBlueWhenItIsEmpty) {
  const Values u = {0.0f, 0.5f, 1.0f}, v = {1.0f, 0.0f, 0.25f};
  std::vector<glm::vec3> colors(3);
  sharedRangeColors(u, v, {0.0f, 1.0f}, {0.0f, 1.0f}, colors);
  EXPECT_EQ(colors[1], glm::vec3(0.5f, 0.0f, 1.0f));
  EXPECT_EQ(colors[2], glm::vec3(1.0f, 0.25f, 1.0f));
  const float inf = std::numeric_limits<float>::infinity();
  for (auto [uRange, vRange] : {std::pair{ValueRange{}, ValueRange{}}, std::pair{ValueRange{2, 2}, ValueRange{2, 2}},
                                std::pair{ValueRange{0, inf}, ValueRange{0, 1}}}) {
    sharedRangeColors(u, v, uRange, vRange, colors);
    for (const glm::vec3& color : colors) {
      EXPECT_EQ(color, kReactionBaseColor);
    }
  }
  ConstrainedAH::computeColors(ConstrainedAH::Params(), Values{7.5f}, Values{5.0f}, {}, {},
                               std::span<glm::vec3>(colors.data(), 1));
  EXPECT_EQ(colors[0], glm::vec3(1.0f, 1.0f, 0.5f));
}

// The fast iteration (both species and their reactions in two passes over the operator's rows)
// against the midpoint method written out with per-triangle diffusion and whole-array reactions.
template <class T>
class FastIteration : public ::testing::Test {};
using Models = ::testing::Types<ActivatorInhibitor, ActivatorInhibitorDing, ConstrainedAH, GrayScott>;
TYPED_TEST_SUITE(FastIteration, Models);

float relativeError(const Values& actual, const Values& expected) {
  float largestError = 0.0f, largest = 0.0f;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    largestError = std::max(largestError, std::abs(actual[i] - expected[i]));
    largest = std::max(largest, std::abs(expected[i]));
  }
  return largest == 0.0f ? largestError : largestError / largest;
}

TYPED_TEST(FastIteration, EqualsTheMidpointMethodWrittenOut) {
  std::unique_ptr<HalfEdgeMesh> meshes[] = {fixtures::grid(), testsupport::loadPresetMesh("platycodon.ply")};
  for (const auto& mesh : meshes) {
    ASSERT_NE(mesh, nullptr);
    const typename TypeParam::Params params;
    auto [u0, v0] = initialArrays<TypeParam>(params, mesh->vertices().size(), nullptr, nullptr);
    ReactionDiffusion<TypeParam> fast(*mesh, params, u0, v0);
    MidpointReference<TypeParam> reference(*mesh, params, u0, v0);
    Values uCopy, vCopy;
    for (int iteration = 1; iteration <= 10; ++iteration) {
      SCOPED_TRACE("iteration " + std::to_string(iteration) + ", " + std::to_string(mesh->vertices().size()) +
                   " vertices");
      // Every other step also writes a copy of its result, as a step does for a snapshot.
      if (iteration % 2 == 0) {
        fast.iterate(uCopy, vCopy);
        ASSERT_EQ(uCopy, fast.u());
        ASSERT_EQ(vCopy, fast.v());
      } else {
        fast.iterate();
      }
      reference.iterate();
      ASSERT_LT(relativeError(fast.u(), reference.u), 1e-5f);
      ASSERT_LT(relativeError(fast.v(), reference.v), 1e-5f);
      EXPECT_NEAR(fast.uRange().max, reference.uRange.max, 1e-5f * std::abs(reference.uRange.max));
      EXPECT_NEAR(fast.vRange().min, reference.vRange.min, 1e-5f * std::abs(reference.vRange.min) + 1e-12f);
    }
  }
}

TEST(ReactionDiffusion, SetInitialRestartsInPlaceAndRefusesAnotherLength) {
  auto mesh = fixtures::twoTriangles();
  ReactionDiffusion<GrayScott> model(*mesh, GrayScott::Params(), Values(4, 1.0f), {0, 1, 0, 0});
  model.iterate();
  const ValueRange range = model.uRange();
  model.setInitial(Values(4, 0.5f), Values(4, 0.25f));
  EXPECT_EQ(model.u(), Values(4, 0.5f));
  EXPECT_EQ(model.v(), Values(4, 0.25f));
  EXPECT_EQ(model.uRange().max, range.max) << "the ranges keep their last values";
  EXPECT_THROW(model.setInitial(Values(3, 0.0f), Values(4, 0.0f)), std::invalid_argument);
  EXPECT_THROW(ReactionDiffusion<GrayScott>(*mesh, GrayScott::Params(), Values(4), Values(5)), std::invalid_argument);
}

}  // namespace
