// The Gaussian brush of the Paint node: one stroke event around a picked point, as pure arithmetic
// over a mesh and its weights.
#pragma once

#include <vector>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/util/geometry.h"

struct BrushStroke {
  float radius;   // in mesh units (the parameter times the mesh's average edge length)
  float delta;    // scale of the Gaussian
  float maximum;  // weights stay within [0, maximum]
  bool subtract;
};

// Floods triangles from the hit triangle while any corner lies strictly within the radius of the hit
// point, and changes each such corner's weight by ±delta times the normal density with standard
// deviation radius at its distance, clamped to [0, maximum]. A vertex changes once per flooded
// triangle that contains it. weights holds one entry per merged vertex.
void applyBrush(const HalfEdgeMesh& mesh, const RayHit& hit, const BrushStroke& stroke, std::vector<float>& weights);
