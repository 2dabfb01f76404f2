/*
 * Declares the paint node's settings in brush, weight, view and output groups, each float with a
 * default, a lower bound and three-decimal display.
 */
#include "weights/paint_params.h"

PaintParams::PaintParams() {
  brush.add("radius", FloatParameter(0.5f, 0.0f, unboundedFloatMax, "%.3f"));
  weight.add("delta", FloatParameter(0.02f, 0.0f, unboundedFloatMax, "%.3f"));
  weight.add("maximum", FloatParameter(1.0f, 0.0f, unboundedFloatMax, "%.3f"));
  weight.add("subtract", BoolParameter(false));
  view.add("wireframe", BoolParameter(false));
  output.add("seconds delay", FloatParameter(1.0f, 0.1f, unboundedFloatMax, "%.3f"));
}
