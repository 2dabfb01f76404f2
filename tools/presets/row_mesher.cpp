/*
 * Builds a petal mesh from a PetalShape. placeNodes lays rows along the centre curve and splits
 * each row into segments of about one spacing, collapsing a pointed tip to one node. meshRows
 * flattens the rows into one node list with per-row start offsets and lifts each node by height.
 * It then zips each pair of neighbouring rows into triangles, optionally duplicating one seam row,
 * and derives normals and UVs per node. spacingForVertexCount reruns placeNodes to tune the
 * spacing.
 */
#include "row_mesher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace {

struct Node {
  glm::vec2 planar;
  float u;
  float v;
};

// The curve is measured as a 400-segment polyline over t in [0, 1].
float curveLength(const std::function<glm::vec2(float)>& curve) {
  constexpr int kSamples = 400;
  float length = 0.0f;
  glm::vec2 previous = curve(0.0f);
  for (int i = 1; i <= kSamples; ++i) {
    const glm::vec2 p = curve(static_cast<float>(i) / kSamples);
    length += glm::distance(previous, p);
    previous = p;
  }
  return length;
}

// Rows of nodes; rows[k][j] is node j of row k.
std::vector<std::vector<Node>> placeNodes(const PetalShape& shape, float spacing) {
  const float centreLength = curveLength([&](float v) { return shape.outline(0.5f, v); });
  // Rows sit one equilateral-triangle height apart, with at least two. For example, a centre
  // length of 2 at spacing 0.05 gives 2 / 0.0433 = 46.2, so 46 rows plus the base row.
  const int rowCount = std::max(2, static_cast<int>(std::lround(centreLength / (spacing * std::sqrt(3.0f) / 2))));
  std::vector<std::vector<Node>> rows(static_cast<std::size_t>(rowCount) + 1);
  for (int k = 0; k <= rowCount; ++k) {
    const float v = static_cast<float>(k) / rowCount;
    std::vector<Node>& row = rows[static_cast<std::size_t>(k)];
    if (k == rowCount && shape.pointedTip) {
      row.push_back({shape.outline(0.5f, v), 0.5f, v});
      continue;
    }
    const float width = curveLength([&](float u) { return shape.outline(u, v); });
    // At least one segment is used, so every row except a pointed tip has two or more nodes.
    const int segments = std::max(1, static_cast<int>(std::lround(width / spacing)));
    for (int j = 0; j <= segments; ++j) {
      const float u = static_cast<float>(j) / segments;
      row.push_back({shape.outline(u, v), u, v});
    }
  }
  return rows;
}

// Zips rows a (below) and b (above) into triangles, advancing along whichever row's next point comes
// first across the petal.
void zipRows(std::size_t a0, std::size_t aCount, std::size_t b0, std::size_t bCount, std::vector<std::uint32_t>& out) {
  // Zipping always emits (aCount - 1) + (bCount - 1) triangles. Take aCount 3 and bCount 2: a1 at
  // 0.5 comes before b1 at 1 and gives (a0, a1, b0); then a tie advances b and gives (a1, b1, b0);
  // finally b is exhausted and (a1, a2, b1) follows.
  std::size_t i = 0;
  std::size_t j = 0;
  const auto param = [](std::size_t index, std::size_t count) {
    return count == 1 ? 0.5 : static_cast<double>(index) / static_cast<double>(count - 1);
  };
  while (i + 1 < aCount || j + 1 < bCount) {
    const bool advanceA = j + 1 >= bCount || (i + 1 < aCount && param(i + 1, aCount) < param(j + 1, bCount));
    if (advanceA) {
      out.insert(out.end(), {static_cast<std::uint32_t>(a0 + i), static_cast<std::uint32_t>(a0 + i + 1),
                             static_cast<std::uint32_t>(b0 + j)});
      ++i;
    } else {
      out.insert(out.end(), {static_cast<std::uint32_t>(a0 + i), static_cast<std::uint32_t>(b0 + j + 1),
                             static_cast<std::uint32_t>(b0 + j)});
      ++j;
    }
  }
}

}  // namespace

MeshData meshRows(const PetalShape& shape, const RowMeshOptions& options) {
  const std::vector<std::vector<Node>> rows = placeNodes(shape, options.spacing);
  std::vector<Node> nodes;
  std::vector<std::size_t> rowStart;
  for (const std::vector<Node>& row : rows) {
    rowStart.push_back(nodes.size());
    nodes.insert(nodes.end(), row.begin(), row.end());
  }
  // Without a seam, seamRow is rows.size(), which matches no row. A seamAt of 0.5 over 47 rows
  // picks row 23.
  const std::size_t seamRow =
      options.seamAt ? static_cast<std::size_t>(std::lround(*options.seamAt * (rows.size() - 1))) : rows.size();

  MeshData data;
  for (const Node& node : nodes) {
    data.positions.emplace_back(node.planar, shape.height(node.planar, node.u, node.v));
  }
  // Seam copies: the seam row repeated; triangles above the seam use them.
  std::vector<std::uint32_t> seamCopy(nodes.size(), 0);
  if (seamRow < rows.size()) {
    for (std::size_t j = 0; j < rows[seamRow].size(); ++j) {
      // Copies are appended after every node in row order; nodeOf relies on this to map a copy
      // back to its node.
      seamCopy[rowStart[seamRow] + j] = static_cast<std::uint32_t>(data.positions.size());
      data.positions.push_back(data.positions[rowStart[seamRow] + j]);
    }
  }
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    const std::size_t first = data.triangleIndices.size();
    zipRows(rowStart[k], rows[k].size(), rowStart[k + 1], rows[k + 1].size(), data.triangleIndices);
    // Only rows k and k + 1 take part in this zip, so an index below rowStart[k + 1] is a seam-row
    // node and is swapped for its copy.
    if (k == seamRow) {
      for (std::size_t i = first; i < data.triangleIndices.size(); ++i) {
        std::uint32_t& index = data.triangleIndices[i];
        if (index < rowStart[k + 1]) {
          index = seamCopy[index];
        }
      }
    }
  }

  // Area-weighted normals over nodes, so seam copies share their normal.
  const auto nodeOf = [&](std::uint32_t index) {
    if (index < nodes.size()) {
      return static_cast<std::size_t>(index);
    }
    return rowStart[seamRow] + (index - nodes.size());
  };
  std::vector<glm::vec3> nodeNormals(nodes.size(), glm::vec3(0.0f));
  for (std::size_t o = 0; o < data.triangleIndices.size(); o += 3) {
    const glm::vec3& p0 = data.positions[data.triangleIndices[o]];
    const glm::vec3& p1 = data.positions[data.triangleIndices[o + 1]];
    const glm::vec3& p2 = data.positions[data.triangleIndices[o + 2]];
    // The cross product's length is twice the triangle's area, so summing it unnormalised weights
    // by area. A copy and its original add into the same node.
    const glm::vec3 weighted = glm::cross(p1 - p0, p2 - p0);
    for (int c = 0; c < 3; ++c) {
      nodeNormals[nodeOf(data.triangleIndices[o + c])] += weighted;
    }
  }
  for (std::uint32_t i = 0; i < data.positions.size(); ++i) {
    data.normals.push_back(glm::normalize(nodeNormals[nodeOf(i)]));
  }

  glm::vec2 low(1e9f), high(-1e9f);
  for (const Node& node : nodes) {
    low = glm::min(low, node.planar);
    high = glm::max(high, node.planar);
  }
  // With seamV 0.5, a node at v 0.25 gets 0.75, a copy on the seam gets 0, the original seam node
  // gets 1, and the tip gets 0.5.
  const float seamV = seamRow < rows.size() ? rows[seamRow].front().v : 1.0f;
  for (std::uint32_t i = 0; i < data.positions.size(); ++i) {
    const Node& node = nodes[nodeOf(i)];
    if (options.uvLayout == UvLayout::Planar) {
      data.uvs.push_back((node.planar - low) / (high - low));
    } else if (seamRow >= rows.size()) {
      data.uvs.emplace_back(node.u, node.v);
    } else {
      // Below the seam (and the seam row's first copy) on top of the texture, above it at the bottom.
      const bool upperIsland = i >= nodes.size() || node.v > seamV;
      data.uvs.emplace_back(node.u, upperIsland ? node.v - seamV : node.v + (1.0f - seamV));
    }
  }
  return data;
}

float spacingForVertexCount(const PetalShape& shape, int targetVertices) {
  // The node count scales roughly with 1 / spacing squared, so each pass scales the spacing by the
  // square root of count over target. A count of 9000 against 4500 multiplies it by 1.414. Eight
  // passes run with no convergence test, and seam copies are not counted.
  float spacing = 0.05f;
  for (int iteration = 0; iteration < 8; ++iteration) {
    std::size_t count = 0;
    for (const auto& row : placeNodes(shape, spacing)) {
      count += row.size();
    }
    spacing *= std::sqrt(static_cast<float>(count) / static_cast<float>(targetVertices));
  }
  return spacing;
}
