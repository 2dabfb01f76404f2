// Parameters of the Paint node: the brush radius (in average edge lengths of the mesh), how much a
// stroke adds and up to what, the display switch, and how long painting must pause before downstream
// nodes see the new weights.
#pragma once

#include <vector>

#include "node/iparameters.h"
#include "node/parameter_group.h"

class PaintParams : public IParameters {
 public:
  PaintParams();

  float radius() const { return brush.getFloat("radius"); }
  float delta() const { return weight.getFloat("delta"); }
  float maximum() const { return weight.getFloat("maximum"); }
  bool subtract() const { return weight.getBool("subtract"); }
  bool wireframe() const { return view.getBool("wireframe"); }
  float secondsDelay() const { return output.getFloat("seconds delay"); }

  std::vector<ParameterGroup*> groups() override { return {&brush, &weight, &view, &output}; }

  ParameterGroup brush{"Brush"};
  ParameterGroup weight{"Weight"};
  ParameterGroup view{"View"};
  ParameterGroup output{"Output"};
};
