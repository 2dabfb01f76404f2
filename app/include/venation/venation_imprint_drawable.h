// VenationImprintDrawable: the imprint's values on the mesh, red on the veins fading to dark grey
// far from them, scaled by the largest value; drawn as a wireframe when the node's "wireframe" is set.
#pragma once

#include <memory>

#include "mesh/vertex_values_drawable.h"
#include "venation/venation_imprint.h"
#include "venation/venation_imprint_params.h"

class VenationImprintDrawable : public VertexValuesDrawable {
 public:
  VenationImprintDrawable(std::shared_ptr<const VenationImprint> imprint, Mesh* mesh,
                          const VenationImprintParams& params);

  bool isWireframe() const override { return params.wireframe(); }

 private:
  std::shared_ptr<const VenationImprint> imprint;  // keeps the values alive
  const VenationImprintParams& params;
};
