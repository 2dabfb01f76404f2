// VenationImprintParams: how the imprint turns distances into values ("Transform") and how the
// node shows them ("View").
#pragma once

#include <vector>

#include "node/iparameters.h"
#include "node/parameter_group.h"

class VenationImprintParams : public IParameters {
 public:
  VenationImprintParams();

  // Distances beyond this multiple of the largest reached distance all give 1.
  float emptyMultiple() const { return transform.getFloat("empty multiple"); }
  // Exponent of the curve applied to the normalised distance.
  float power() const { return transform.getFloat("power"); }
  bool wireframe() const { return view.getBool("wireframe"); }

  std::vector<ParameterGroup*> groups() override { return {&transform, &view}; }

  ParameterGroup transform{"Transform"};
  ParameterGroup view{"View"};
};
