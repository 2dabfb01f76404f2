// The preset petals in data/ are what every session starts from: each must load, build, and be one
// clean, consistently oriented surface with normals and texture coordinates.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"
#include "mesh/util/geometry.h"

namespace {

struct PresetCase {
  const char* file;
  std::size_t minVertices;
  std::size_t maxVertices;
  const char* formatLine;
  bool hasSeam;
};

std::filesystem::path dataFolder() {
  return std::filesystem::path(ORVESSA_SOURCE_DIR) / "data";
}

std::string firstLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text(64, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

class Presets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Presets, LoadAsOneCleanOrientedSurface) {
  const PresetCase& preset = GetParam();
  const std::filesystem::path path = dataFolder() / preset.file;
  EXPECT_NE(firstLines(path).find(preset.formatLine), std::string::npos);
  MeshData data;
  ASSERT_EQ(loadPly(path.string(), data), kPlyOk);
  const HalfEdgeMesh mesh(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                          std::move(data.triangleIndices));

  EXPECT_GE(mesh.vertices().size(), preset.minVertices);
  EXPECT_LE(mesh.vertices().size(), preset.maxVertices);
  bool seam = false;
  for (const Vertex& vertex : mesh.vertices()) {
    seam = seam || vertex.indices.size() > 1;
  }
  EXPECT_EQ(seam, preset.hasSeam);

  // About 2 units across, centred, and facing the default camera (eye on +x, looking at the origin)
  // so that it frames the petal face-on.
  glm::vec3 low(1e9f), high(-1e9f), normalSum(0.0f);
  for (const glm::vec3& p : mesh._positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  for (const glm::vec3& n : mesh._normals) {
    normalSum += n;
  }
  EXPECT_LT(glm::length(0.5f * (low + high)), 0.1f);
  EXPECT_GT(glm::max(high.y - low.y, high.z - low.z), 1.5f);
  EXPECT_LT(glm::length(high - low), 3.0f);
  EXPECT_GT(normalSum.x, 0.8f * glm::length(normalSum)) << "the petal does not face the default camera";

  // Linked half-edges run against each other (consistent orientation) and normals face the side the
  // triangles wind towards.
  for (const HalfEdge& he : mesh.halfEdges()) {
    if (he.opposite != nullptr) {
      ASSERT_EQ(he.opposite->opposite, &he);
      ASSERT_EQ(he.opposite->vertex, he.next->vertex);
    }
  }
  for (const Triangle& triangle : mesh.triangles()) {
    ASSERT_TRUE(triangle.complete());
    ASSERT_GT(mesh.triangleArea(triangle), 0.0f);
    const glm::vec3 n = mesh.triangleNormal(triangle, true);
    for (int i = 0; i < 3; ++i) {
      ASSERT_GT(glm::dot(n, mesh._normals[triangle.vertex(i)->indices.front()]), 0.0f);
    }
  }

  // One connected piece.
  std::size_t reached = 0;
  floodTriangles(mesh, mesh.triangle(0), [&](const Triangle*) { return ++reached > 0; });
  EXPECT_EQ(reached, mesh.triangles().size());

  // Texture coordinates inside the unit square, spanning it, every uv triangle wound the same way (no
  // folds) and their areas adding up to at most the square.
  ASSERT_EQ(mesh._uvs.size(), mesh._positions.size());
  glm::vec2 uvLow(1e9f), uvHigh(-1e9f);
  for (const glm::vec2& uv : mesh._uvs) {
    uvLow = glm::min(uvLow, uv);
    uvHigh = glm::max(uvHigh, uv);
  }
  EXPECT_GE(uvLow.x, 0.0f);
  EXPECT_GE(uvLow.y, 0.0f);
  EXPECT_LE(uvHigh.x, 1.0f);
  EXPECT_LE(uvHigh.y, 1.0f);
  EXPECT_GT(glm::min(uvHigh.x - uvLow.x, uvHigh.y - uvLow.y), 0.99f);
  double uvArea = 0.0;
  const std::vector<std::uint32_t>& indices = mesh._triangleIndices;
  for (std::size_t o = 0; o < indices.size(); o += 3) {
    const glm::vec2 a = mesh._uvs[indices[o]], b = mesh._uvs[indices[o + 1]], c = mesh._uvs[indices[o + 2]];
    const float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    ASSERT_GT(signedArea, 0.0f) << "uv triangle " << o / 3;
    uvArea += signedArea;
  }
  EXPECT_LE(uvArea, 1.0 + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, Presets,
                         ::testing::Values(PresetCase{"platycodon.ply", 3000, 6000, "format ascii 1.0", false},
                                           PresetCase{"platycodon_dense.ply", 40000, 200000,
                                                      "format binary_little_endian 1.0", false},
                                           PresetCase{"mimulus.ply", 3000, 6000, "format ascii 1.0", true}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
