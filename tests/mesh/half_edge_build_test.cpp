// The mesh build against a straightforward reference build written here from the rules alone (a map
// per position, a list per vertex, a map per ordered vertex pair), on the presets and on random meshes
// with seams, borders, flipped and repeated triangles: every element and link must come out the same.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/elements/position_key.h"
#include "mesh/mesh_fixtures.h"
#include "mesh/ply.h"

namespace {

constexpr std::size_t kNone = ~std::size_t{0};

// Elements by index: what the build must produce, written without any of its shortcuts.
struct ReferenceBuild {
  std::vector<std::vector<std::uint32_t>> vertexIndices;
  std::vector<std::size_t> vertexHalfEdge;  // kNone when no triangle uses the vertex
  std::vector<std::size_t> halfEdgeVertex, halfEdgeOpposite;
  std::vector<std::set<std::size_t>> vertexTriangles;
};

ReferenceBuild referenceBuild(const MeshData& data) {
  ReferenceBuild ref;
  std::unordered_map<PositionKey, std::size_t, PositionKeyHash> positionToVertex;
  std::vector<std::size_t> indexToVertex;
  for (std::uint32_t i = 0; i < data.positions.size(); ++i) {
    const auto [it, inserted] = positionToVertex.try_emplace(PositionKey(data.positions[i]), ref.vertexIndices.size());
    if (inserted) {
      ref.vertexIndices.emplace_back();
    }
    ref.vertexIndices[it->second].push_back(i);
    indexToVertex.push_back(it->second);
  }
  const std::size_t halfEdges = data.triangleIndices.size();
  ref.vertexHalfEdge.assign(ref.vertexIndices.size(), kNone);
  ref.vertexTriangles.resize(ref.vertexIndices.size());
  ref.halfEdgeOpposite.assign(halfEdges, kNone);
  for (std::size_t k = 0; k < halfEdges; ++k) {
    const std::size_t v = indexToVertex[data.triangleIndices[k]];
    ref.halfEdgeVertex.push_back(v);
    if (ref.vertexHalfEdge[v] == kNone) {
      ref.vertexHalfEdge[v] = k;
    }
    ref.vertexTriangles[v].insert(k / 3);
  }
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> verticesToEdge;
  for (std::size_t k = 0; k < halfEdges; ++k) {
    const std::size_t a = ref.halfEdgeVertex[k];
    const std::size_t b = ref.halfEdgeVertex[k % 3 == 2 ? k - 2 : k + 1];
    verticesToEdge[{a, b}] = k;
    const auto reversed = verticesToEdge.find({b, a});
    if (reversed != verticesToEdge.end() && reversed->second != k) {
      ref.halfEdgeOpposite[k] = reversed->second;
      ref.halfEdgeOpposite[reversed->second] = k;
    }
  }
  return ref;
}

void expectSameAsReference(const MeshData& data, bool oriented) {
  const ReferenceBuild ref = referenceBuild(data);
  const auto mesh = fixtures::makeMesh(MeshData(data));
  const Vertex* vertices = mesh->vertices().data();
  const HalfEdge* halfEdges = mesh->halfEdges().data();
  auto halfEdgeIndex = [&](const HalfEdge* he) { return he == nullptr ? kNone : std::size_t(he - halfEdges); };

  ASSERT_EQ(mesh->vertices().size(), ref.vertexIndices.size());
  for (std::size_t v = 0; v < ref.vertexIndices.size(); ++v) {
    const Vertex& vertex = mesh->vertices()[v];
    ASSERT_EQ(std::vector<std::uint32_t>(vertex.indices.begin(), vertex.indices.end()), ref.vertexIndices[v])
        << "vertex " << v;
    ASSERT_EQ(halfEdgeIndex(vertex.halfEdge), ref.vertexHalfEdge[v]) << "vertex " << v;
    const auto triangles = mesh->vertexTriangles(v);
    std::vector<std::size_t> found;
    for (const Triangle* t : triangles) {
      found.push_back(mesh->triangleIndex(*t));
    }
    ASSERT_EQ(found, std::vector<std::size_t>(ref.vertexTriangles[v].begin(), ref.vertexTriangles[v].end()))
        << "triangles of vertex " << v;
  }
  ASSERT_EQ(mesh->triangles().size(), data.triangleIndices.size() / 3);
  for (std::size_t t = 0; t < mesh->triangles().size(); ++t) {
    ASSERT_EQ(halfEdgeIndex(mesh->triangle(t).halfEdge), 3 * t);
  }
  ASSERT_EQ(mesh->halfEdges().size(), data.triangleIndices.size());
  for (std::size_t k = 0; k < mesh->halfEdges().size(); ++k) {
    const HalfEdge& he = mesh->halfEdges()[k];
    ASSERT_EQ(std::size_t(he.vertex - vertices), ref.halfEdgeVertex[k]) << "half-edge " << k;
    ASSERT_EQ(halfEdgeIndex(he.next), k % 3 == 2 ? k - 2 : k + 1) << "half-edge " << k;
    ASSERT_EQ(mesh->triangleIndex(*he.triangle), k / 3) << "half-edge " << k;
    ASSERT_EQ(halfEdgeIndex(he.opposite), ref.halfEdgeOpposite[k]) << "half-edge " << k;
  }

  // The wireframe draws every side of every triangle, as merged vertex pairs, exactly once.
  using Segment = std::pair<std::size_t, std::size_t>;
  auto segment = [&](std::uint32_t a, std::uint32_t b) {
    const std::size_t va = mesh->vertexOfAttribute(a), vb = mesh->vertexOfAttribute(b);
    return Segment(std::min(va, vb), std::max(va, vb));
  };
  std::set<Segment> sides;
  for (std::size_t k = 0; k < data.triangleIndices.size(); ++k) {
    sides.insert(segment(data.triangleIndices[k], data.triangleIndices[k % 3 == 2 ? k - 2 : k + 1]));
  }
  std::multiset<Segment> drawn;
  ASSERT_EQ(mesh->_lineIndices.size() % 2, 0u);
  for (std::size_t i = 0; i < mesh->_lineIndices.size(); i += 2) {
    drawn.insert(segment(mesh->_lineIndices[i], mesh->_lineIndices[i + 1]));
  }
  EXPECT_EQ(std::set<Segment>(drawn.begin(), drawn.end()), sides);
  // On a consistently oriented surface, whatever its seams and borders, no side is drawn twice.
  if (oriented) {
    EXPECT_EQ(drawn.size(), sides.size());
  }
}

TEST(HalfEdgeBuild, PresetsMatchTheReferenceBuild) {
  for (const char* file : {"platycodon.ply", "platycodon_dense.ply", "mimulus.ply"}) {
    SCOPED_TRACE(file);
    MeshData data;
    ASSERT_EQ(loadPly((std::filesystem::path(ORVESSA_SOURCE_DIR) / "data" / file).string(), data), kPlyOk);
    expectSameAsReference(data, true);
  }
}

// A width x height grid of points with, at random: cells left out (borders and holes), points repeated
// under a new attribute index for some triangles (seams), points no triangle uses, the triangles
// shuffled, and unless `oriented`, triangles listed the other way round or twice (edges the build
// cannot pair cleanly) and triangles with a repeated corner.
MeshData randomMesh(std::uint32_t seed, int width, int height, bool oriented) {
  std::mt19937 random(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
  MeshData data;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      data.positions.emplace_back(x, y, 0);
    }
  }
  std::vector<std::uint32_t> triangles;
  auto corner = [&](int x, int y) -> std::uint32_t {
    const std::uint32_t i = static_cast<std::uint32_t>(y * width + x);
    if (chance(0.15)) {
      data.positions.push_back(data.positions[i]);  // a seam copy
      return static_cast<std::uint32_t>(data.positions.size() - 1);
    }
    return i;
  };
  for (int y = 0; y + 1 < height; ++y) {
    for (int x = 0; x + 1 < width; ++x) {
      if (chance(0.1)) {
        continue;
      }
      std::vector<std::uint32_t> cell{corner(x, y),     corner(x + 1, y), corner(x, y + 1),
                                      corner(x, y + 1), corner(x + 1, y), corner(x + 1, y + 1)};
      if (!oriented && chance(0.05)) {
        std::swap(cell[1], cell[2]);
      }
      if (!oriented && chance(0.03)) {
        cell.insert(cell.end(), cell.begin(), cell.begin() + 3);
      }
      if (!oriented && chance(0.02)) {
        cell[5] = cell[4];
      }
      triangles.insert(triangles.end(), cell.begin(), cell.end());
    }
  }
  std::vector<std::size_t> order(triangles.size() / 3);
  for (std::size_t t = 0; t < order.size(); ++t) {
    order[t] = t;
  }
  std::shuffle(order.begin(), order.end(), random);
  for (std::size_t t : order) {
    data.triangleIndices.insert(data.triangleIndices.end(), triangles.begin() + 3 * t, triangles.begin() + 3 * t + 3);
  }
  data.positions.emplace_back(-1, -1, 0);  // used by no triangle
  data.normals.assign(data.positions.size(), glm::vec3(0, 0, 1));
  return data;
}

TEST(HalfEdgeBuild, RandomMeshesWithSeamsAndBordersMatchTheReferenceBuild) {
  const struct {
    std::uint32_t seed;
    int width, height;
    bool oriented;
  } cases[] = {{1, 2, 2, true},   {2, 3, 7, false},  {3, 12, 9, true},  {4, 40, 30, false},
               {5, 2, 50, false}, {6, 90, 80, true}, {7, 90, 80, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const MeshData data = randomMesh(c.seed, c.width, c.height, c.oriented);
    if (data.triangleIndices.empty()) {
      continue;
    }
    expectSameAsReference(data, c.oriented);
  }
}

TEST(HalfEdgeBuild, ManyTrianglesAroundOneVertexLinkAsTheReference) {
  // A fan of 3000 triangles around one centre: one vertex with thousands of edges, some of them shared
  // by three triangles.
  MeshData data;
  data.positions.emplace_back(0, 0, 0);
  const int spokes = 3000;
  for (int i = 0; i < spokes; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / spokes;
    data.positions.emplace_back(std::cos(angle), std::sin(angle), 0);
  }
  for (std::uint32_t i = 1; i <= spokes; ++i) {
    const std::uint32_t next = i % spokes + 1;
    data.triangleIndices.insert(data.triangleIndices.end(), {0, i, next});
    if (i % 7 == 0) {
      data.triangleIndices.insert(data.triangleIndices.end(), {0, next, i});
    }
  }
  data.normals.assign(data.positions.size(), glm::vec3(0, 0, 1));
  expectSameAsReference(data, false);
}

}  // namespace
