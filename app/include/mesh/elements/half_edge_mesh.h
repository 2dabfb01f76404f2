// HalfEdgeMesh: the immutable CPU petal mesh. Keeps the attribute arrays as loaded, merges attribute
// indices with bitwise-equal positions into vertices and links triangles through half-edges.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "mesh/elements/mesh_elements.h"
#include "mesh/progress_observer.h"

// The loaded attribute arrays of a mesh, read-only, in the order a PLY file stores them.
struct MeshArrays {
  const std::vector<glm::vec3>& _positions;
  const std::vector<glm::vec3>& _normals;
  const std::vector<glm::vec2>& _uvs;
  const std::vector<std::uint32_t>& _triangleIndices;
};

// Thrown by a mesh build whose progress observer asked it to stop: the constructor never finishes, so no
// half-built mesh exists anywhere.
struct MeshBuildCancelled : std::exception {
  const char* what() const noexcept override { return "The mesh build was cancelled."; }
};

class HalfEdgeMesh {
 public:
  // Takes the arrays over. Throws std::invalid_argument "Mesh has no vertices.", "Mesh has no
  // normals.", "Mesh has no indices." (checked in that order), "Mesh has incomplete triangles.", for a
  // NaN or infinite position, for a position that no triangle uses, and for input a loader should never
  // produce: arrays of different lengths, an index count that is not a multiple of 3, or an index beyond
  // the positions. Linear in the number of indices (up to a sort of the edges around a vertex of
  // unusually many triangles); allocates a fixed number of arrays whatever the size, and keeps only the
  // elements and their lists once built. With a progress observer, reports the fraction of the build's
  // steps done before each step and throws MeshBuildCancelled when the observer says to stop; the mesh
  // built is the same with or without one.
  HalfEdgeMesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
               std::vector<std::uint32_t> triangleIndices, ProgressObserver* progress = nullptr);

  // Element pointers are handed out for the life of the mesh, so it stays where it was built.
  HalfEdgeMesh(const HalfEdgeMesh&) = delete;
  HalfEdgeMesh& operator=(const HalfEdgeMesh&) = delete;
  HalfEdgeMesh(HalfEdgeMesh&&) = delete;
  HalfEdgeMesh& operator=(HalfEdgeMesh&&) = delete;

  // Merged vertices in order of first appearance of their position; per-vertex data follows this order.
  const std::vector<Vertex>& vertices() const { return _vertices; }
  const std::vector<Triangle>& triangles() const { return _triangles; }
  // Half-edge k belongs to corner k of _triangleIndices.
  const std::vector<HalfEdge>& halfEdges() const { return _halfEdges; }
  const Triangle& triangle(std::size_t t) const { return _triangles[t]; }

  MeshArrays arrays() const { return {_positions, _normals, _uvs, _triangleIndices}; }
  std::size_t attributeCount() const;

  // Index of a vertex in vertices(); throws std::out_of_range for a vertex of another mesh.
  std::size_t vertexIndex(const Vertex& vertex) const;
  // Merged vertex of an attribute index.
  std::size_t vertexOfAttribute(std::uint32_t attributeIndex) const { return _indexToVertex.at(attributeIndex); }
  // Index of a triangle in triangles().
  std::size_t triangleIndex(const Triangle& triangle) const;

  glm::vec3 position(const Vertex& vertex) const { return _positions[vertex.indices.front()]; }
  // Corner positions in corner order.
  std::array<glm::vec3, 3> trianglePositions(const Triangle& triangle) const;
  // cross(p1 - p0, p2 - p0); unnormalised its length is twice the area.
  glm::vec3 triangleNormal(const Triangle& triangle, bool normalize) const;
  float triangleArea(const Triangle& triangle) const;

  // Triangles using a vertex, ascending.
  std::span<Triangle* const> vertexTriangles(std::size_t vertexIndex) const;
  // The triangle and every triangle sharing a vertex with it, ascending. Allocates a set per call.
  std::set<const Triangle*> adjacentTriangles(const Triangle& triangle) const;
  // The same into a caller's buffer (cleared first, sorted, no duplicates), for loops that must not allocate.
  void adjacentTriangles(const Triangle& triangle, std::vector<const Triangle*>& out) const;

  // Mean triangle edge length (interior edges counted once per triangle): the unit of length parameters.
  float averageEdgeLength() const { return _averageEdgeLength; }

  // Writes value at every attribute index of a merged vertex, so seam copies show the same result.
  // array holds one entry per attribute index.
  template <class T>
  void setVertexAttribute(std::size_t vertexIndex, std::vector<T>& array, const T& value) const {
    assert(array.size() >= attributeCount() && "array.size() >= attributeCount()");
    for (std::uint32_t i : _vertices[vertexIndex].indices) {
      array[i] = value;
    }
  }

  const std::vector<glm::vec3> _positions;
  const std::vector<glm::vec3> _normals;
  const std::vector<glm::vec2> _uvs;
  const std::vector<std::uint32_t> _triangleIndices;
  // Wireframe: two attribute indices per edge, each edge once (drawn by its first half-edge), in
  // half-edge order. Only drawing needs it; what never draws may free it (releaseLineIndices).
  const std::vector<std::uint32_t>& _lineIndices = _wireframe;

  // Frees the wireframe array; _lineIndices is empty afterwards.
  void releaseLineIndices() { std::vector<std::uint32_t>().swap(_wireframe); }

 private:
  void validate() const;
  void mergeVertices();
  void buildTriangles();
  void linkOpposites();
  void collectVertexTriangles();
  void buildWireframe();
  void computeStatistics();
  std::size_t indexOf(const Vertex* vertex) const { return static_cast<std::size_t>(vertex - _vertices.data()); }
  std::size_t indexOf(const HalfEdge* he) const { return static_cast<std::size_t>(he - _halfEdges.data()); }

  std::vector<std::uint32_t> _wireframe;
  std::vector<Vertex> _vertices;
  std::vector<Triangle> _triangles;
  std::vector<HalfEdge> _halfEdges;
  // Attribute indices are dense, so the attribute-to-vertex map is an array.
  std::vector<std::uint32_t> _indexToVertex;
  // The attribute indices of every vertex, vertex after vertex: Vertex::indices are views into it, so
  // merging allocates once instead of once per vertex.
  std::vector<std::uint32_t> _vertexIndices;
  // Triangles of vertex v are _vertexTriangles[_vertexTriangleOffsets[v] .. _vertexTriangleOffsets[v + 1]),
  // in triangle order: one allocation instead of one set per vertex.
  std::vector<std::uint32_t> _vertexTriangleOffsets;
  std::vector<Triangle*> _vertexTriangles;
  float _averageEdgeLength = 0.0f;
};
