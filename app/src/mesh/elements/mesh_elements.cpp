/*
 * Checks the links of a half-edge mesh: a vertex is valid when its half-edge points back to it,
 * and a triangle is complete when three next steps from its half-edge close a loop of valid
 * vertices, all on that triangle.
 */
#include "mesh/elements/mesh_elements.h"

#include <cassert>

bool Vertex::valid() const {
  return halfEdge != nullptr && halfEdge->vertex == this;
}

bool HalfEdge::complete() const {
  const HalfEdge* second = next;
  if (second == nullptr || second->next == nullptr || second->next->next != this) {
    return false;
  }
  const HalfEdge* third = second->next;
  for (const HalfEdge* he : {this, second, third}) {
    if (he->vertex == nullptr || !he->vertex->valid() || he->triangle == nullptr || he->triangle != triangle) {
      return false;
    }
  }
  return true;
}

// Takes i next steps from the triangle's half-edge, so halfEdge and its next links must be set;
// complete() checks this.
Vertex* Triangle::vertex(int i) const {
  assert((i == 0 || i == 1 || i == 2) && "i == 0 || i == 1 || i == 2");
  const HalfEdge* he = halfEdge;
  for (int k = 0; k < i; ++k) {
    he = he->next;
  }
  return he->vertex;
}

bool Triangle::complete() const {
  return halfEdge != nullptr && halfEdge->complete();
}
