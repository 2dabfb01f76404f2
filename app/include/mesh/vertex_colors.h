// Per-vertex results turned into per-attribute-index colours, the form the GPU colour buffers and the
// exported files take. Plain functions, so the colour rules are checked without a GPU.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"

// Largest entry; 0 for no entries.
float largestValue(std::span<const float> values);

// For each merged vertex v with a value: t = values[v] / maximum and the colour high * t + low * (1 - t)
// (t not clamped, so values beyond 0..maximum give colours beyond the two ends), or low when maximum is
// 0, written at every attribute index of v. colors holds one entry per attribute index. No allocation.
void colorByValue(const HalfEdgeMesh& mesh, std::span<const float> values, float maximum, glm::vec3 low, glm::vec3 high,
                  std::vector<glm::vec3>& colors);

// One colour per merged vertex copied to every attribute index of that vertex. No allocation.
void spreadVertexColors(const HalfEdgeMesh& mesh, std::span<const glm::vec3> vertexColors,
                        std::vector<glm::vec3>& colors);
