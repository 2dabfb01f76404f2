/*
 * Builds a Mesh by moving a MeshData's four arrays into its elements.
 */
#include "mesh/mesh.h"

Mesh::Mesh(MeshData&& data, ProgressObserver* progress)
    : elements(std::move(data.positions), std::move(data.normals), std::move(data.uvs), std::move(data.triangleIndices),
               progress) {}
