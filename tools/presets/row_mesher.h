// Meshes a petal given as a family of rows: row v (0 = base, 1 = tip) is the curve u -> outline(u, v),
// u running across the petal from its left to its right rim. Points are spread along each row about
// one spacing apart and neighbouring rows are zipped into nearly equilateral triangles, so the mesh has
// no slivers even where the petal narrows to a point.
#pragma once

#include <functional>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "mesh/mesh_data.h"

struct PetalShape {
  // Planar position of the point at parameters (u, v).
  std::function<glm::vec2(float u, float v)> outline;
  // Height above the plane at a planar position; the lifted surface is what the file holds.
  std::function<float(glm::vec2 p, float u, float v)> height;
  // The tip row is a single point.
  bool pointedTip = false;
};

enum class UvLayout {
  Planar,      // the planar outline scaled into the unit square: shape-true texture
  Parametric,  // (u, v): every row spans the whole width of the texture
};

struct RowMeshOptions {
  float spacing = 0.03f;
  UvLayout uvLayout = UvLayout::Planar;
  // Parametric layout only: the row at this fraction of the rows is repeated under new attribute
  // indices; the part below it moves to the top of the texture, the part above to the bottom.
  std::optional<float> seamAt;
};

// Counter-clockwise seen from +z, with area-weighted vertex normals shared by seam copies.
MeshData meshRows(const PetalShape& shape, const RowMeshOptions& options);

// Spacing that gives about targetVertices points.
float spacingForVertexCount(const PetalShape& shape, int targetVertices);
