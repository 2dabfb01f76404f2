// Vertex, HalfEdge and Triangle: the connectivity records a HalfEdgeMesh links together.
#pragma once

#include <cstdint>
#include <span>

struct HalfEdge;
struct Triangle;

// A merged vertex: every attribute index that shares one position.
struct Vertex {
  std::span<const std::uint32_t> indices;  // increasing, never empty once built; held by the mesh
  HalfEdge* halfEdge = nullptr;            // first half-edge (in half-edge order) leaving this vertex

  // The vertex is the origin of its own half-edge.
  bool valid() const;
};

// Half-edge k of a mesh belongs to corner k of its triangle index array.
struct HalfEdge {
  HalfEdge* opposite = nullptr;  // null on a border edge
  HalfEdge* next = nullptr;      // next corner of the same triangle
  Vertex* vertex = nullptr;      // origin; the target is next->vertex
  Triangle* triangle = nullptr;

  // Part of a closed 3-cycle of half-edges with valid vertices, all bounding the same triangle.
  bool complete() const;
};

struct Triangle {
  HalfEdge* halfEdge = nullptr;  // the half-edge of corner 0

  // Origin of corner i (0, 1 or 2).
  Vertex* vertex(int i) const;
  bool complete() const;
};
