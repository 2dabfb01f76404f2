/*
 * Registers the single coefficient "scalarD" with the value D, the limits 0.00001 and 0.1, and
 * five-decimal display.
 */
#include "diffusion/diffusion_params.h"

DiffusionParams::DiffusionParams(float D) {
  group.add("scalarD", FloatParameter(D, 0.00001f, 0.1f, "%0.5f"));
}
