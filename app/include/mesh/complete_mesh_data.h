// Completing the arrays of a loaded mesh file before a mesh is built from them: triangles that collapse
// onto a repeated vertex are dropped, and vertex normals are computed when the file has none.
#pragma once

#include <cstddef>
#include <string>

#include "mesh/mesh_data.h"

// What completeMeshData changed.
struct MeshDataCompletion {
  std::size_t droppedTriangles = 0;
  bool normalsComputed = false;

  // One sentence per change, on lines of their own, for a status line; empty when nothing changed.
  std::string summary() const;
};

// Drops every triangle that uses one merged vertex twice (a repeated attribute index, or two indices at
// one position), then, when normals are empty, fills them: each attribute index gets the angle-weighted mean of the
// unit normals of the triangles around its merged vertex, each pointing to the side from which the triangle's corners
// run counter-clockwise (a vertex on no triangle of positive area gets (0, 0, 1)). Input that no mesh can be built from
// anyway (an index count not a multiple of 3, an index beyond the positions) is left as it is, for the mesh's own
// checks to refuse.
MeshDataCompletion completeMeshData(MeshData& data);
