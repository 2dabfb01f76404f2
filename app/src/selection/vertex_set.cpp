/*
 * Adds a vertex index to the selection when the flag is true and erases it otherwise.
 */
#include "selection/vertex_set.h"

void VertexSet::set(std::size_t index, bool selected) {
  if (selected) {
    vertices.insert(index);
  } else {
    vertices.erase(index);
  }
}
