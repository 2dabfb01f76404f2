// The two passes of the mesh build that pair half-edges along their edges: linking opposites, and the
// wireframe that draws each edge once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"

namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};

std::size_t nextCorner(std::size_t k) {
  return k % 3 == 2 ? k - 2 : k + 1;
}

}  // namespace

void HalfEdgeMesh::linkOpposites() {
  // Linking is keyed by the ordered pair of merged vertices, so seam copies link across the seam. Every
  // half-edge is filed under the lower of its two vertices (a counting sort, so each vertex's list keeps
  // half-edge order); a list is then sorted by the other vertex, which leaves the half-edges of one edge
  // side by side in half-edge order. Both passes walk memory mostly in order, where a table keyed by the
  // pair was probed at random, one cache miss per half-edge.
  std::vector<std::uint32_t> ends(_vertices.size() + 1, 0);
  for (const HalfEdge& he : _halfEdges) {
    const std::size_t a = indexOf(he.vertex), b = indexOf(he.next->vertex);
    if (a != b) {
      ++ends[std::min(a, b) + 1];
    }
  }
  for (std::size_t v = 0; v < _vertices.size(); ++v) {
    ends[v + 1] += ends[v];
  }
  std::vector<std::uint32_t> filed(ends.back());
  for (std::size_t k = 0; k < _halfEdges.size(); ++k) {
    const std::size_t a = indexOf(_halfEdges[k].vertex), b = indexOf(_halfEdges[k].next->vertex);
    if (a != b) {
      filed[ends[std::min(a, b)]++] = static_cast<std::uint32_t>(k);
    }
  }
  // ends[v] is now one past the list of vertex v.
  std::vector<std::uint64_t> edges;  // (other vertex, half-edge) of one list, reused
  std::uint32_t begin = 0;
  for (std::size_t lower = 0; lower < _vertices.size(); ++lower) {
    edges.clear();
    for (std::uint32_t i = begin; i < ends[lower]; ++i) {
      const HalfEdge& he = _halfEdges[filed[i]];
      const std::uint64_t other = indexOf(he.vertex) == lower ? indexOf(he.next->vertex) : indexOf(he.vertex);
      edges.push_back(other << 32 | filed[i]);
    }
    begin = ends[lower];
    std::sort(edges.begin(), edges.end());
    // Replays, edge by edge, the rule "a half-edge links to the last half-edge recorded before it the
    // other way round": on an edge of more than two triangles, or of two triangles of the same
    // orientation, a later half-edge takes over the link.
    for (std::size_t i = 0; i < edges.size();) {
      const std::uint64_t other = edges[i] >> 32;
      std::uint32_t lastUp = kNone, lastDown = kNone;  // last half-edge leaving the lower, the other vertex
      for (; i < edges.size() && edges[i] >> 32 == other; ++i) {
        const std::uint32_t k = static_cast<std::uint32_t>(edges[i]);
        HalfEdge& he = _halfEdges[k];
        std::uint32_t reversed;
        if (indexOf(he.vertex) == lower) {
          lastUp = k;
          reversed = lastDown;
        } else {
          lastDown = k;
          reversed = lastUp;
        }
        if (reversed != kNone) {
          he.opposite = &_halfEdges[reversed];
          _halfEdges[reversed].opposite = &he;
        }
      }
    }
  }
}

void HalfEdgeMesh::buildWireframe() {
  // An edge is drawn by the first of its half-edges: one without an opposite, or one whose opposite
  // comes later. The half-edges of an edge join the same two positions, so the picture is the same as
  // drawing every triangle's three sides.
  auto draws = [this](std::size_t k) {
    const HalfEdge* opposite = _halfEdges[k].opposite;
    return opposite == nullptr || indexOf(opposite) > k;
  };
  std::size_t lines = 0;
  for (std::size_t k = 0; k < _halfEdges.size(); ++k) {
    lines += draws(k) ? 1 : 0;
  }
  _wireframe.reserve(2 * lines);
  for (std::size_t k = 0; k < _halfEdges.size(); ++k) {
    if (draws(k)) {
      _wireframe.push_back(_triangleIndices[k]);
      _wireframe.push_back(_triangleIndices[nextCorner(k)]);
    }
  }
}
