// Large PLY files for the tests of loading in the background: a flat n x n grid of points, two
// triangles a cell, written once into the temporary folder. A grid of n = 400 (3.8 MB in binary) is
// past the size the Mesh node loads at once; n = 600 makes several read pieces and build reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/ply.h"
#include "support/temp_path.h"

namespace testsupport {

inline MeshData gridData(int n) {
  MeshData data;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      data.positions.emplace_back(x, y, 0);
    }
  }
  data.normals.assign(data.positions.size(), glm::vec3(0, 0, 1));
  const auto u = static_cast<std::uint32_t>(n);
  for (std::uint32_t y = 0; y + 1 < u; ++y) {
    for (std::uint32_t x = 0; x + 1 < u; ++x) {
      const std::uint32_t a = y * u + x;
      data.triangleIndices.insert(data.triangleIndices.end(), {a, a + 1, a + u, a + u, a + 1, a + u + 1});
    }
  }
  return data;
}

// The file's path in the temporary folder, under `name` and this process's number.
inline std::string writeGridPly(int n, const std::string& name,
                                PlyEncoding encoding = PlyEncoding::BinaryLittleEndian) {
  const MeshData data = gridData(n);
  std::string bytes;
  formatPly({data.positions, data.normals, data.uvs, data.triangleIndices}, {}, encoding, bytes);
  const std::string path = processTempPath(name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace testsupport
