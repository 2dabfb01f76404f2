// The check every node taking per-vertex data makes before using it: an array linked in from the
// chain of another mesh has another length, and indexing the mesh with it would read or write
// beyond its vertices.
#pragma once

#include <cstddef>
#include <string>

#include "mesh/elements/half_edge_mesh.h"

// Empty when count is the mesh's number of merged vertices; otherwise the one line a node's panel
// shows, e.g. "Inputs from different meshes: 12 values for 16 vertices."
std::string perVertexMismatch(std::size_t count, const HalfEdgeMesh& mesh);
