/*
 * Declares the venation's parameters in three groups: flower growth, sources and veins. Each entry
 * gives a default, a lower and upper bound, and a display format.
 */
#include "venation/venation_params.h"

#include "node/seed.h"

VenationParams::VenationParams() {
  flowerGrowth.add("iterations/growth step", IntParameter(1, 1, unboundedIntMax, "%d"));
  sources.add("sources/triangle", FloatParameter(1.0f, 0.1f, unboundedFloatMax, "%.3f"));
  sources.add("max failed inserts", IntParameter(1000, 1, unboundedIntMax, "%d"));
  sources.add("birth dist. to veins", FloatParameter(1.0f, 0.01f, unboundedFloatMax, "%.3f"));
  sources.add("birth dist. to sources", FloatParameter(1.0f, 0.01f, unboundedFloatMax, "%.3f"));
  sources.add("kill dist. to veins", FloatParameter(1.0f, 0.01f, unboundedFloatMax, "%.3f"));
  // The seed joins the sources group, where seed() reads it back.
  addSeed(sources);
  veins.add("segment length", FloatParameter(0.3f, 0.001f, unboundedFloatMax, "%.3f"));
  veins.add("thickness of newest", FloatParameter(0.001f, 0.0001f, 0.1f, "%.3f"));
  veins.add("thickness build-up", IntParameter(3, 1, unboundedIntMax, "%d"));
}

std::uint32_t VenationParams::seed() const {
  return seedOf(sources);
}
