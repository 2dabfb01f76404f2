// Explicit steps that stay stable on every mesh. Every model (diffusion and the four reaction models)
// on every preset and on a mesh of thin triangles, from its defaults and at every corner of its
// diffusion coefficients' sliders, stays finite and within a stated bound for 10,000 iterations, and
// from its defaults every reaction model grows a pattern. Where a single step is stable, the step is
// exactly what it always was: results after 200 steps are pinned by hashes of their bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "diffusion/diffusion.h"
#include "node/denormals.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reactions/activator_inhibitor.h"
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"
#include "reaction_diffusion/reactions/constrained_ah.h"
#include "reaction_diffusion/reactions/gray_scott.h"
#include "reaction_diffusion/stepping_fixtures.h"
#include "support/preset_meshes.h"
#include "support/thin_triangle_mesh.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVESSA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVESSA_SANITIZED 1
#endif
#endif

#ifdef ORVESSA_SANITIZED
// The sanitizers look for memory faults, which a few hundred iterations meet as surely as ten thousand,
// at a tenth of the sanitized kernels' time.
constexpr int kIterations = 200;
#else
constexpr int kIterations = 10000;
#endif

// No value of any model may leave [-kBound, kBound]: the Ding model overshoots to about 144 early on
// from its start, every other state stays below 50.
constexpr float kBound = 200.0f;

enum class Coefficients { Defaults, LowLow, LowHigh, HighLow, HighHigh };

const char* coefficientsName(Coefficients c) {
  switch (c) {
    case Coefficients::Defaults:
      return "defaults";
    case Coefficients::LowLow:
      return "both at their minimum";
    case Coefficients::LowHigh:
      return "u at its minimum, v at its maximum";
    case Coefficients::HighLow:
      return "u at its maximum, v at its minimum";
    case Coefficients::HighHigh:
      return "both at their maximum";
  }
  return "";
}

// Puts the diffusion coefficients (the group's entries in order: u's, then v's) at a corner.
void setCorner(ParameterGroup& group, Coefficients corner) {
  if (corner == Coefficients::Defaults) {
    return;
  }
  const bool high[2] = {corner == Coefficients::HighLow || corner == Coefficients::HighHigh,
                        corner == Coefficients::LowHigh || corner == Coefficients::HighHigh};
  for (std::size_t k = 0; k < group.entries().size(); ++k) {
    auto& parameter = std::get<FloatParameter>(group.entry(group.entries()[k].name).parameter);
    parameter.value.store(high[k] ? parameter.max : parameter.min);
  }
}

struct Outcome {
  StateHealth health = StateHealth::Finite;
  int iterations = 0;
  float largest = 0.0f;  // over every iteration
  float spread = 0.0f;   // of u at the end
  float uLargest = 0.0f;
  int subSteps = 1;
};

struct Row {
  std::string name;
  bool reaction;
  std::function<Outcome()> run;
};

float largestMagnitude(ValueRange range) {
  return std::max(std::abs(range.min), std::abs(range.max));
}

// Steps the model kIterations times or until a step is not finite; afterEach(model) runs after every
// finite step.
template <class Model, class Step, class AfterEach>
Outcome runSteps(Model& model, Step step, AfterEach afterEach) {
  Outcome outcome;
  outcome.subSteps = model.subSteps();
  for (; outcome.iterations < kIterations; ++outcome.iterations) {
    outcome.health = step(model);
    if (outcome.health != StateHealth::Finite) {
      break;
    }
    afterEach(model, outcome);
  }
  return outcome;
}

// The default arrays of the default seed (1).
template <class T>
Row reactionRow(const HalfEdgeMesh& mesh, Coefficients corner) {
  typename T::Params params;
  setCorner(params.diffusion, corner);
  auto [u0, v0] = initialArrays<T>(params, mesh.vertices().size(), nullptr, nullptr);
  return {std::string(T::title) + ", " + coefficientsName(corner), true, [&mesh, params, u0, v0] {
            ReactionDiffusion<T> model(mesh, params, u0, v0);
            Outcome outcome = runSteps(
                model, [](ReactionDiffusion<T>& m) { return m.iterate(); },
                [](const ReactionDiffusion<T>& m, Outcome& o) {
                  o.largest = std::max({o.largest, largestMagnitude(m.uRange()), largestMagnitude(m.vRange())});
                });
            if (outcome.health != StateHealth::Finite) {
              return outcome;
            }
            const ValueRange u = model.uRange();
            outcome.spread = u.max - u.min;
            outcome.uLargest = largestMagnitude(u);
            return outcome;
          }};
}

Row diffusionRow(const HalfEdgeMesh& mesh, Coefficients corner) {
  const DiffusionParams defaults(0.001f);
  const float D =
      corner == Coefficients::Defaults ? defaults.scalarD() : (corner == Coefficients::LowLow ? 0.00001f : 0.1f);
  return {"Diffusion, D = " + std::to_string(D), false, [&mesh, D] {
            DiffusionParams params(D);
            Diffusion model(mesh, stepping::field(mesh.vertices().size(), 5, 0.0f, 1.0f), &params);
            Outcome outcome = runSteps(
                model, [](Diffusion& m) { return m.step(); }, [](const Diffusion&, Outcome&) {});
            for (float value : model.concentrations()) {
              outcome.largest = std::max(outcome.largest, std::abs(value));
            }
            return outcome;
          }};
}

// Runs the rows on every core: they share nothing but the mesh, which they only read.
std::vector<Outcome> runAll(const std::vector<Row>& rows) {
  std::vector<Outcome> outcomes(rows.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < count; ++w) {
    workers.emplace_back([&] {
      flushDenormalsOnThisThread();  // as on a simulation worker
      for (std::size_t k; (k = next.fetch_add(1)) < rows.size();) {
        outcomes[k] = rows[k].run();
      }
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  return outcomes;
}

std::unique_ptr<HalfEdgeMesh> meshNamed(const std::string& name) {
  return name == "thin triangles" ? testsupport::thinTriangleMesh() : testsupport::loadPresetMesh(name);
}

class Stability : public ::testing::TestWithParam<std::string> {};

TEST_P(Stability, EveryModelStaysFiniteAndBoundedAtEverySliderCornerAndGrowsAPatternFromItsDefaults) {
  const std::unique_ptr<HalfEdgeMesh> mesh = meshNamed(GetParam());
  ASSERT_NE(mesh, nullptr);
  std::vector<Row> rows;
  for (Coefficients corner : {Coefficients::Defaults, Coefficients::LowLow, Coefficients::HighHigh}) {
    rows.push_back(diffusionRow(*mesh, corner));
  }
  for (Coefficients corner : {Coefficients::Defaults, Coefficients::LowLow, Coefficients::LowHigh,
                              Coefficients::HighLow, Coefficients::HighHigh}) {
    rows.push_back(reactionRow<ActivatorInhibitor>(*mesh, corner));
    rows.push_back(reactionRow<ActivatorInhibitorDing>(*mesh, corner));
    rows.push_back(reactionRow<ConstrainedAH>(*mesh, corner));
    rows.push_back(reactionRow<GrayScott>(*mesh, corner));
  }
  const std::vector<Outcome> outcomes = runAll(rows);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k].name + " (" + std::to_string(outcomes[k].subSteps) + " sub-steps)");
    const Outcome& outcome = outcomes[k];
    EXPECT_EQ(outcome.health, StateHealth::Finite) << "at iteration " << outcome.iterations + 1;
    EXPECT_EQ(outcome.iterations, kIterations);
    EXPECT_LE(outcome.largest, kBound);
    if (rows[k].reaction && rows[k].name.ends_with(coefficientsName(Coefficients::Defaults))) {
      EXPECT_GT(outcome.spread, 0.01f * outcome.uLargest) << "no pattern: u is uniform";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PresetsAndThinTriangles, Stability,
                         ::testing::Values("platycodon.ply", "platycodon_dense.ply", "mimulus.ply", "thin triangles"),
                         [](const auto& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// A step that was stable stays the single step, to the bit: the results of fixed starts after 200
// steps on each preset hash to what they hashed to before sub-steps existed.
TEST(Stability, WhereOneStepIsStableTheResultsAreTheSameBits) {
  flushDenormalsOnThisThread();
  const std::vector<std::uint64_t> expected[] = {
      {0x5a2accfbe592d9abull, 0x9aa6bba06b14cf47ull, 0x20da105e1a519210ull, 0x581484ca59670187ull,
       0x713d239e2563ef11ull, 0x44d275f5863ac93cull},
      {0xeed7c6e79487a027ull, 0xdbd83615730aefa7ull, 0xcbbe3c5e10db8bb4ull, 0xe1faf3e4e1b5cc35ull,
       0x48a3134e34603ebcull, 0xebac56cc21168737ull},
      {0xc5a05dcf17b2e130ull, 0xbf8821cf319f9255ull, 0xa159d63ae777776bull, 0x8809856906bdd6dfull,
       0x0fd094a9b446c949ull, 0xa898b6b5529f12eeull},
  };
  for (std::size_t p = 0; p < testsupport::presetFiles.size(); ++p) {
    SCOPED_TRACE(testsupport::presetFiles[p]);
    const auto mesh = testsupport::loadPresetMesh(testsupport::presetFiles[p]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(stepping::allHashes(*mesh), expected[p]);
  }
}

// Where one step would be unstable it is cut into the fewest equal parts that are stable: D at the
// top of its slider on the mimulus preset (top eigenvalue about 20) takes two.
TEST(Stability, AnUnstableStepIsCutIntoTheFewestStableSubSteps) {
  const auto mesh = testsupport::loadPresetMesh("mimulus.ply");
  ASSERT_NE(mesh, nullptr);
  const CotanLaplacian laplacian(*mesh);
  const double lambda = laplacian.largestEigenvalue();
  EXPECT_GT(lambda, 19.0);
  EXPECT_LT(lambda, 22.0);
  EXPECT_EQ(laplacian.stableSubSteps(0.001), 1);
  EXPECT_EQ(laplacian.stableSubSteps(1.7 / lambda), 1);
  EXPECT_EQ(laplacian.stableSubSteps(0.1), 2);
  EXPECT_EQ(laplacian.stableSubSteps(1.0), static_cast<int>(std::ceil(lambda / CotanLaplacian::kStableStep)));
}

}  // namespace
