// The precomputed diffusion operator over a family of meshes — hand-made ones with a border, an obtuse
// angle, a sliver, a zero-area triangle and a texture seam, and the preset petals: weights finite and
// symmetric, a constant mapped to zero (up to rounding), independent of scale, and the same as the per-triangle form
// step after step; and its largest eigenvalue estimated from below within a few percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "diffusion/cotan_laplacian.h"
#include "diffusion/diffusion.h"
#include "diffusion/per_triangle_diffusion.h"
#include "mesh/mesh_fixtures.h"
#include "support/preset_meshes.h"
#include "support/thin_triangle_mesh.h"

#include <Eigen/Dense>

namespace {

struct NamedMesh {
  std::string name;
  std::function<std::unique_ptr<HalfEdgeMesh>()> make;
};

std::vector<NamedMesh> meshFamily() {
  using fixtures::makeMesh;
  std::vector<NamedMesh> family = {
      {"single triangle", fixtures::singleTriangle},
      {"two triangles with a border", fixtures::twoTriangles},
      {"texture seam", fixtures::seamQuad},
      {"grid", fixtures::grid},
      {"obtuse triangle",
       [] {
         return makeMesh({{0, 0, 0}, {4, 0, 0}, {2, 0.3f, 0}}, {0, 1, 2});
       }},
      {"sliver",
       [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1e-4f, 0}, {0.5f, -1, 0}}, {0, 1, 2, 0, 3, 1});
       }},
      {"zero-area triangle beside a good one",
       [] {
         return makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5f, 1, 0}}, {0, 1, 2, 0, 1, 3});
       }},
  };
  for (const char* file : testsupport::presetFiles) {
    family.push_back({file, [file] { return testsupport::loadPresetMesh(file); }});
  }
  return family;
}

std::unique_ptr<HalfEdgeMesh> scaled(const HalfEdgeMesh& mesh, float factor) {
  std::vector<glm::vec3> positions = mesh._positions;
  for (glm::vec3& p : positions) {
    p *= factor;
  }
  return std::make_unique<HalfEdgeMesh>(std::move(positions), mesh._normals, mesh._uvs, mesh._triangleIndices);
}

float weight(const CotanLaplacian& laplacian, std::size_t i, std::size_t j) {
  for (const CotanLaplacian::Entry& entry : laplacian.row(i)) {
    if (entry.column == j) {
      return entry.weight;
    }
  }
  return 0.0f;
}

std::vector<float> randomValues(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> values(n);
  for (float& value : values) {
    value = unit(random);
  }
  return values;
}

float relativeError(const std::vector<float>& actual, const std::vector<float>& expected) {
  float largestError = 0.0f, largest = 0.0f;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    largestError = std::max(largestError, std::abs(actual[i] - expected[i]));
    largest = std::max(largest, std::abs(expected[i]));
  }
  return largestError / largest;
}

TEST(CotanLaplacian, IsFiniteSymmetricZeroOnConstantsAndScaleFree) {
  for (const NamedMesh& entry : meshFamily()) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<HalfEdgeMesh> mesh = entry.make();
    ASSERT_NE(mesh, nullptr);
    const CotanLaplacian laplacian(*mesh);
    // A power of two scales positions exactly, so only the operator could differ.
    const CotanLaplacian larger(*scaled(*mesh, 8.0f));
    const std::vector<float> constant(mesh->vertices().size(), 0.7f);
    for (std::size_t i = 0; i < laplacian.vertexCount(); ++i) {
      float scale = 0.0f;
      for (const CotanLaplacian::Entry& e : laplacian.row(i)) {
        scale += std::abs(e.weight);
      }
      EXPECT_NEAR(laplacian.applyRow(i, constant.data()), 0.0f, 1e-6f * scale) << "row " << i;
      for (const CotanLaplacian::Entry& e : laplacian.row(i)) {
        ASSERT_TRUE(std::isfinite(e.weight)) << "row " << i;
        EXPECT_NEAR(e.weight, weight(laplacian, e.column, i), 1e-6f * std::abs(e.weight) + 1e-9f) << "row " << i;
        EXPECT_NEAR(e.weight, weight(larger, i, e.column), 1e-5f * std::abs(e.weight) + 1e-9f) << "row " << i;
      }
    }
  }
}

TEST(CotanLaplacian, AStepEqualsThePerTriangleFormOnThePresets) {
  for (const NamedMesh& entry : meshFamily()) {
    if (entry.name.find(".ply") == std::string::npos && entry.name != "grid") {
      continue;  // slivers and zero areas: the per-triangle form itself blows up or gives NaN there
    }
    SCOPED_TRACE(entry.name);
    std::unique_ptr<HalfEdgeMesh> mesh = entry.make();
    ASSERT_NE(mesh, nullptr);
    const std::vector<float> initial = randomValues(mesh->vertices().size(), 7);
    DiffusionParams params(0.001f);
    Diffusion fast(*mesh, initial, &params);
    PerTriangleDiffusion reference(*mesh, initial);
    for (int step = 0; step < 100; ++step) {
      fast.step();
      reference.step(params.scalarD());
    }
    EXPECT_LT(relativeError(fast.concentrations(), reference.concentrations), 1e-5f);
    EXPECT_NE(fast.concentrations(), initial) << "the field did spread";
  }
}

TEST(CotanLaplacian, AZeroAreaTriangleAddsNothingAndLeavesNoNaN) {
  auto mesh = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5f, 1, 0}}, {0, 1, 2, 0, 1, 3});
  const CotanLaplacian laplacian(*mesh);
  EXPECT_EQ(weight(laplacian, 0, 2), 0.0f) << "0 and 2 only share the flat triangle";
  EXPECT_GT(weight(laplacian, 0, 3), 0.0f);
  DiffusionParams params(0.1f);
  Diffusion diffusion(*mesh, {1, 0, 0, 0}, &params);
  for (int step = 0; step < 10; ++step) {
    diffusion.step();
  }
  for (float value : diffusion.concentrations()) {
    EXPECT_TRUE(std::isfinite(value));
  }
}

// Rows far apart in the vertex order, or rows of 256 neighbours and more, need the wide storage;
// every storage must step exactly like the rows written out entry by entry.
std::unique_ptr<HalfEdgeMesh> shuffledGrid(int side) {
  std::vector<std::uint32_t> place(static_cast<std::size_t>(side * side));
  std::iota(place.begin(), place.end(), 0u);
  std::shuffle(place.begin(), place.end(), std::mt19937(3));
  std::vector<glm::vec3> positions(place.size());
  std::vector<std::uint32_t> indices;
  auto at = [&](int x, int y) { return place[static_cast<std::size_t>(y * side + x)]; };
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      positions[at(x, y)] = glm::vec3(x, y + 0.3f * std::sin(float(x)), 0.1f * float(x % 3));
      if (x + 1 < side && y + 1 < side) {
        indices.insert(indices.end(),
                       {at(x, y), at(x + 1, y), at(x, y + 1), at(x, y + 1), at(x + 1, y), at(x + 1, y + 1)});
      }
    }
  }
  return fixtures::makeMesh(std::move(positions), std::move(indices));
}

std::unique_ptr<HalfEdgeMesh> fan(int triangles) {
  std::vector<glm::vec3> positions = {{0, 0, 0}};
  std::vector<std::uint32_t> indices;
  for (int k = 0; k < triangles; ++k) {
    const float angle = 6.2831853f * float(k) / float(triangles);
    positions.emplace_back(std::cos(angle), std::sin(angle), 0.2f * float(k % 2));
    indices.insert(indices.end(), {0u, std::uint32_t(k + 1), std::uint32_t((k + 1) % triangles + 1)});
  }
  return fixtures::makeMesh(std::move(positions), std::move(indices));
}

TEST(CotanLaplacian, EveryStorageStepsLikeTheRowsWrittenOut) {
  const struct {
    const char* name;
    std::unique_ptr<HalfEdgeMesh> mesh;
    bool narrow;
  } cases[] = {
      {"preset petal", testsupport::loadPresetMesh("platycodon.ply"), true},
      {"fan of 255 triangles", fan(255), true},
      {"fan of 256 triangles", fan(256), false},
      {"shuffled 200 x 200 grid", shuffledGrid(200), false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.mesh, nullptr);
    const std::vector<float> initial = randomValues(row.mesh->vertices().size(), 11);
    DiffusionParams params(0.01f);
    Diffusion diffusion(*row.mesh, initial, &params);
    const CotanLaplacian laplacian(*row.mesh);
    EXPECT_EQ(laplacian.hasNarrowColumns(), row.narrow);
    diffusion.step();
    std::vector<float> expected(initial.size());
    for (std::size_t i = 0; i < initial.size(); ++i) {
      expected[i] = initial[i] + params.scalarD() * laplacian.applyRow(i, initial.data());
    }
    EXPECT_LT(relativeError(diffusion.concentrations(), expected), 1e-6f);
  }
}

}  // namespace

namespace {

// The largest eigenvalue of -L from a dense eigensolver, for meshes small enough to afford one.
double exactLargestEigenvalue(const CotanLaplacian& laplacian) {
  const auto n = static_cast<Eigen::Index>(laplacian.vertexCount());
  Eigen::MatrixXd minusL = Eigen::MatrixXd::Zero(n, n);
  for (Eigen::Index i = 0; i < n; ++i) {
    for (const CotanLaplacian::Entry& entry : laplacian.row(static_cast<std::size_t>(i))) {
      minusL(i, entry.column) -= entry.weight;
      minusL(i, i) += entry.weight;
    }
  }
  return Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(minusL, Eigen::EigenvaluesOnly).eigenvalues().maxCoeff();
}

// The estimate behind the stable sub-steps never overshoots and falls short by a few percent at most,
// which the step's margin (1.8 of the limit 2) covers: on the small hand-made meshes and on thin
// triangles (apex angles of 150 and 170 degrees, large and negative weights).
TEST(CotanLaplacian, EstimatesItsLargestEigenvalueFromBelowWithinAFewPercent) {
  std::vector<NamedMesh> family = meshFamily();
  family.resize(family.size() - testsupport::presetFiles.size());
  family.push_back({"thin triangles", [] { return testsupport::thinTriangleMesh(24, 24, 0.134f); }});
  family.push_back({"thinner triangles", [] { return testsupport::thinTriangleMesh(20, 30, 0.044f); }});
  for (const NamedMesh& named : family) {
    SCOPED_TRACE(named.name);
    const std::unique_ptr<HalfEdgeMesh> mesh = named.make();
    const CotanLaplacian laplacian(*mesh);
    const double exact = exactLargestEigenvalue(laplacian);
    EXPECT_LE(laplacian.largestEigenvalue(), exact * (1.0 + 1e-5));
    EXPECT_GE(laplacian.largestEigenvalue(), exact * 0.97);
  }
}

}  // namespace
