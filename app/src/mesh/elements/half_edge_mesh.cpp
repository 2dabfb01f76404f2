#include "mesh/elements/half_edge_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "mesh/elements/huge_pages.h"
#include "mesh/elements/position_merge.h"

HalfEdgeMesh::HalfEdgeMesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                           std::vector<std::uint32_t> triangleIndices, ProgressObserver* progress)
    : _positions(std::move(positions)),
      _normals(std::move(normals)),
      _uvs(std::move(uvs)),
      _triangleIndices(std::move(triangleIndices)) {
  validate();
  // Each step is one pass or two over the arrays, a tenth of a second or so at a million vertices: a
  // report between steps moves the bar often enough, and a cancel is heard before the next one.
  static constexpr std::array<void (HalfEdgeMesh::*)(), 6> kSteps = {
      &HalfEdgeMesh::mergeVertices,          &HalfEdgeMesh::buildTriangles, &HalfEdgeMesh::linkOpposites,
      &HalfEdgeMesh::collectVertexTriangles, &HalfEdgeMesh::buildWireframe, &HalfEdgeMesh::computeStatistics};
  for (std::size_t step = 0; step < kSteps.size(); ++step) {
    if (progress != nullptr && !progress->report(static_cast<float>(step) / static_cast<float>(kSteps.size()))) {
      throw MeshBuildCancelled();
    }
    (this->*kSteps[step])();
  }
}

void HalfEdgeMesh::validate() const {
  if (_positions.empty()) {
    throw std::invalid_argument("Mesh has no vertices.");
  }
  if (_normals.empty()) {
    throw std::invalid_argument("Mesh has no normals.");
  }
  if (_triangleIndices.empty()) {
    throw std::invalid_argument("Mesh has no indices.");
  }
  // The checks below guard against arrays no loader of ours produces; without them a caller's slip
  // would become out-of-bounds reads here and in every GPU upload.
  if (_normals.size() != _positions.size() || (!_uvs.empty() && _uvs.size() != _positions.size())) {
    throw std::invalid_argument("Mesh attribute arrays differ in length.");
  }
  if (_triangleIndices.size() % 3 != 0) {
    throw std::invalid_argument("Mesh index count is not a multiple of 3.");
  }
  for (const glm::vec3& p : _positions) {
    // One NaN or infinity would spread through every length, area and simulation step.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      throw std::invalid_argument("Mesh has a position that is not a finite number.");
    }
  }
  const std::uint32_t largest = *std::max_element(_triangleIndices.begin(), _triangleIndices.end());
  if (largest >= _positions.size()) {
    throw std::invalid_argument("Mesh has a triangle index beyond its vertices.");
  }
}

void HalfEdgeMesh::mergeVertices() {
  PositionMerge merge = mergePositions(_positions);
  _indexToVertex = std::move(merge.vertexOfIndex);
  // Counting sort of the attribute indices by vertex; ascending within each vertex because the indices
  // are visited in order. ends[v] ends up one past the last index of vertex v.
  std::vector<std::uint32_t> ends(std::size_t{merge.vertexCount} + 1, 0);
  for (std::uint32_t v : _indexToVertex) {
    ++ends[v + 1];
  }
  for (std::size_t v = 0; v < merge.vertexCount; ++v) {
    ends[v + 1] += ends[v];
  }
  resizeOnHugePages(_vertexIndices, _indexToVertex.size());
  for (std::uint32_t i = 0; i < _indexToVertex.size(); ++i) {
    _vertexIndices[ends[_indexToVertex[i]]++] = i;
  }
  resizeOnHugePages(_vertices, merge.vertexCount);
  std::uint32_t begin = 0;
  for (std::size_t v = 0; v < _vertices.size(); ++v) {
    _vertices[v].indices = std::span<const std::uint32_t>(_vertexIndices.data() + begin, ends[v] - begin);
    begin = ends[v];
  }
}

void HalfEdgeMesh::buildTriangles() {
  assert(_triangleIndices.size() % 3 == 0 && "_triangleIndices.size() % 3 == 0");
  resizeOnHugePages(_triangles, _triangleIndices.size() / 3);
  resizeOnHugePages(_halfEdges, _triangleIndices.size());
  for (std::size_t t = 0; t < _triangles.size(); ++t) {
    Triangle& triangle = _triangles[t];
    HalfEdge* corners = &_halfEdges[3 * t];
    for (std::size_t i = 0; i < 3; ++i) {
      HalfEdge& he = corners[i];
      Vertex& vertex = _vertices[_indexToVertex[_triangleIndices[3 * t + i]]];
      he.vertex = &vertex;
      he.triangle = &triangle;
      if (vertex.halfEdge == nullptr) {
        vertex.halfEdge = &he;
      }
    }
    triangle.halfEdge = &corners[0];
    corners[0].next = &corners[1];
    corners[1].next = &corners[2];
    corners[2].next = &corners[0];
    // A real check, not an assertion: every corner's vertex must start a half-edge of its own (a vertex
    // without a half-edge would break every walk around it), and nothing later in the build changes
    // what this checks.
    if (!triangle.complete()) {
      throw std::invalid_argument("Mesh has incomplete triangles.");
    }
  }
}

void HalfEdgeMesh::collectVertexTriangles() {
  _vertexTriangleOffsets.assign(_vertices.size() + 1, 0);
  for (const HalfEdge& he : _halfEdges) {
    ++_vertexTriangleOffsets[indexOf(he.vertex) + 1];
  }
  for (std::size_t v = 0; v < _vertices.size(); ++v) {
    _vertexTriangleOffsets[v + 1] += _vertexTriangleOffsets[v];
  }
  std::vector<std::uint32_t> fill(_vertexTriangleOffsets.begin(), _vertexTriangleOffsets.end() - 1);
  resizeOnHugePages(_vertexTriangles, _halfEdges.size());
  std::size_t used = 0;
  for (std::size_t t = 0; t < _triangles.size(); ++t) {
    Triangle& triangle = _triangles[t];
    for (std::size_t i = 0; i < 3; ++i) {
      // Corner i's half-edge is 3t + i, in triangle order.
      const std::size_t v = indexOf(_halfEdges[3 * t + i].vertex);
      // A triangle with a repeated vertex is listed once for it.
      const std::size_t begin = _vertexTriangleOffsets[v];
      if (fill[v] > begin && _vertexTriangles[fill[v] - 1] == &triangle) {
        continue;
      }
      _vertexTriangles[fill[v]++] = &triangle;
      ++used;
    }
  }
  if (used != _vertexTriangles.size()) {
    // Compact away the slots left by repeated vertices.
    std::uint32_t write = 0;
    for (std::size_t v = 0; v < _vertices.size(); ++v) {
      const std::size_t begin = _vertexTriangleOffsets[v];
      _vertexTriangleOffsets[v] = write;
      for (std::size_t k = begin; k < fill[v]; ++k) {
        _vertexTriangles[write++] = _vertexTriangles[k];
      }
    }
    _vertexTriangleOffsets[_vertices.size()] = write;
    _vertexTriangles.resize(write);
  }
}

void HalfEdgeMesh::computeStatistics() {
  double sum = 0.0;
  for (std::size_t t = 0; t < _triangles.size(); ++t) {
    // The corners' own positions: bitwise those of their merged vertices, read in order.
    const glm::vec3 p0 = _positions[_triangleIndices[3 * t]], p1 = _positions[_triangleIndices[3 * t + 1]],
                    p2 = _positions[_triangleIndices[3 * t + 2]];
    sum += glm::length(p1 - p0) + glm::length(p2 - p0) + glm::length(p1 - p2);
  }
  _averageEdgeLength = static_cast<float>(sum / (3.0 * static_cast<double>(_triangles.size())));
}

std::size_t HalfEdgeMesh::attributeCount() const {
  assert(_positions.size() == _normals.size() && (_uvs.empty() || _uvs.size() == _positions.size()) &&
         "_positions.size() == _normals.size() && (_uvs.empty() || _uvs.size() == _positions.size())");
  return _positions.size();
}

std::size_t HalfEdgeMesh::vertexIndex(const Vertex& vertex) const {
  // Compared as addresses: std::less orders pointers into unrelated arrays too.
  const std::less<const Vertex*> before;
  if (before(&vertex, _vertices.data()) || !before(&vertex, _vertices.data() + _vertices.size())) {
    throw std::out_of_range("Vertex of another mesh.");
  }
  return indexOf(&vertex);
}

std::size_t HalfEdgeMesh::triangleIndex(const Triangle& triangle) const {
  assert(&triangle >= _triangles.data() && &triangle < _triangles.data() + _triangles.size() &&
         "triangle belongs to this mesh");
  return static_cast<std::size_t>(&triangle - _triangles.data());
}

std::array<glm::vec3, 3> HalfEdgeMesh::trianglePositions(const Triangle& triangle) const {
  assert(triangle.complete() && "triangle.complete()");
  return {position(*triangle.vertex(0)), position(*triangle.vertex(1)), position(*triangle.vertex(2))};
}

glm::vec3 HalfEdgeMesh::triangleNormal(const Triangle& triangle, bool normalize) const {
  const auto [p0, p1, p2] = trianglePositions(triangle);
  const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
  return normalize ? glm::normalize(n) : n;
}

float HalfEdgeMesh::triangleArea(const Triangle& triangle) const {
  return 0.5f * glm::length(triangleNormal(triangle, false));
}

std::span<Triangle* const> HalfEdgeMesh::vertexTriangles(std::size_t vertexIndex) const {
  const std::size_t begin = _vertexTriangleOffsets[vertexIndex];
  const std::size_t end = _vertexTriangleOffsets[vertexIndex + 1];
  return {_vertexTriangles.data() + begin, end - begin};
}

std::set<const Triangle*> HalfEdgeMesh::adjacentTriangles(const Triangle& triangle) const {
  assert(triangle.complete() && "triangle.complete()");
  std::set<const Triangle*> result;
  for (int i = 0; i < 3; ++i) {
    for (const Triangle* t : vertexTriangles(vertexIndex(*triangle.vertex(i)))) {
      result.insert(t);
    }
  }
  return result;
}

void HalfEdgeMesh::adjacentTriangles(const Triangle& triangle, std::vector<const Triangle*>& out) const {
  assert(triangle.complete() && "triangle.complete()");
  out.clear();
  for (int i = 0; i < 3; ++i) {
    for (const Triangle* t : vertexTriangles(vertexIndex(*triangle.vertex(i)))) {
      out.push_back(t);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}
