/*
 * Empty multiple and power shape the values; wireframe affects only the view.
 */
#include "venation/venation_imprint_params.h"

VenationImprintParams::VenationImprintParams() {
  transform.add("empty multiple", FloatParameter(0.5f, unboundedFloatMin, unboundedFloatMax, "%.3f"));
  transform.add("power", FloatParameter(0.5f, 0.01f, 1.0f, "%.3f"));
  view.add("wireframe", BoolParameter(false));
}
