// VenationImprint: a vein network printed into per-vertex values, 0 on the veins and rising with
// distance from them, thick veins printing wider than thin ones. Distances are computed once, from
// the network as of one step boundary, by walking the triangles along every segment and visiting
// their corners; the transform to values is applied again whenever its parameters change.
#pragma once

#include <limits>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"
#include "venation/venation.h"
#include "venation/venation_imprint_params.h"
#include "venation/venation_snapshot.h"

class VenationImprint {
 public:
  // Marks a vertex no segment has touched.
  static constexpr float untouched = std::numeric_limits<float>::max();

  // venation must have been grown on mesh (see grownOn); params must outlive the imprint. Reads
  // the network as of the venation's last step boundary.
  VenationImprint(const HalfEdgeMesh& mesh, const Venation& venation, const VenationImprintParams& params);
  // The same from a network already copied out; its nodes must lie on mesh.
  VenationImprint(const HalfEdgeMesh& mesh, const VenationSnapshot& network, const VenationImprintParams& params);

  // Whether a venation's nodes lie on this mesh: an imprint of another mesh's veins is refused.
  static bool grownOn(const Venation& venation, const HalfEdgeMesh& mesh) { return &venation.mesh() == &mesh; }

  // The transform again over the stored distances: values = (min(d, scale) / scale)^power with
  // scale = "empty multiple" x the largest reached distance; 1 everywhere when scale <= 0.
  void computeValues();

  const std::vector<float>& values() const { return vertexValues; }
  const std::vector<float>& distances() const { return vertexDistances; }

  // The triangles a segment from start to end passes, walking with stepTowards from the start's
  // triangle; when the walk stalls short of the end's triangle, that one closes the list.
  std::vector<const Triangle*> trianglesAlong(const VeinNode& start, const VeinNode& end) const;

 private:
  void computeDistances(const VenationSnapshot& network);
  void imprintSegment(const VeinNode& veinStart, const VeinNode& veinEnd, float minThickness, float maxThickness);

  const HalfEdgeMesh& mesh;
  const VenationImprintParams& params;
  std::vector<float> vertexDistances;
  std::vector<float> vertexValues;
};
