// The two passes of the mesh build that pair half-edges along their edges: linking opposites, and the
// wireframe that draws each edge once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/elements/huge_pages.h"

namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};

std::size_t nextCorner(std::size_t k) {
  return k % 3 == 2 ? k - 2 : k + 1;
}

}  // namespace

void HalfEdgeMesh::linkOpposites() {
  // Linking is keyed by the ordered pair of merged vertices, so seam copies link across the seam. Every
  // half-edge is filed under the lower of its two vertices, as (other vertex, half-edge), by a counting
  // sort; each vertex's list is then sorted, which leaves the half-edges of one edge side by side in
  // half-edge order. Both passes walk memory mostly in order, where a table keyed by the pair was
  // probed at random, one cache miss per half-edge.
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
  std::vector<std::uint64_t> filed;
  resizeOnHugePages(filed, ends.back());
  for (std::size_t k = 0; k < _halfEdges.size(); ++k) {
    const std::size_t a = indexOf(_halfEdges[k].vertex), b = indexOf(_halfEdges[k].next->vertex);
    if (a != b) {
      filed[ends[std::min(a, b)]++] = std::uint64_t{std::max(a, b)} << 32 | k;
    }
  }
  // ends[v] is now one past the list of vertex v.
  std::uint32_t begin = 0;
  for (std::size_t lower = 0; lower < _vertices.size(); ++lower) {
    const auto first = filed.begin() + begin, last = filed.begin() + ends[lower];
    begin = ends[lower];
    std::sort(first, last);
    // Replays, edge by edge, the rule "a half-edge links to the last half-edge recorded before it the
    // other way round": on an edge of more than two triangles, or of two triangles of the same
    // orientation, a later half-edge takes over the link.
    for (auto it = first; it != last;) {
      const std::uint64_t other = *it >> 32;
      std::uint32_t lastUp = kNone, lastDown = kNone;  // last half-edge leaving the lower, the other vertex
      for (; it != last && *it >> 32 == other; ++it) {
        const auto k = static_cast<std::uint32_t>(*it);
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
