// A mesh of the unit square in two triangles: 4 merged vertices.
#pragma once

#include <memory>

#include "mesh/mesh.h"

namespace testsupport {

inline std::shared_ptr<Mesh> quadMesh(float size = 1.0f) {
  MeshData data;
  data.positions = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
  data.normals.assign(4, glm::vec3(0, 0, 1));
  data.triangleIndices = {0, 1, 2, 0, 2, 3};
  return std::make_shared<Mesh>(std::move(data));
}

}  // namespace testsupport
