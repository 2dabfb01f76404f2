// VenationParams: the growth settings of a Venation node in three groups, "Flower growth",
// "Sources" and "Veins". Lengths are multiples of the mesh's average edge length, so one setting
// behaves alike on petals of any scale. The model reads them afresh at every use, so an edit
// applies from the next step, also during a run.
#pragma once

#include <cstdint>
#include <vector>

#include "node/iparameters.h"
#include "node/parameter_group.h"

class VenationParams : public IParameters {
 public:
  VenationParams();

  int iterationsPerGrowthStep() const { return flowerGrowth.getInt("iterations/growth step"); }
  float sourcesPerTriangle() const { return sources.getFloat("sources/triangle"); }
  int maxFailedInserts() const { return sources.getInt("max failed inserts"); }
  float birthDistanceToVeins() const { return sources.getFloat("birth dist. to veins"); }
  float birthDistanceToSources() const { return sources.getFloat("birth dist. to sources"); }
  float killDistanceToVeins() const { return sources.getFloat("kill dist. to veins"); }
  float segmentLength() const { return veins.getFloat("segment length"); }
  float thicknessOfNewest() const { return veins.getFloat("thickness of newest"); }
  int thicknessBuildUp() const { return veins.getInt("thickness build-up"); }
  // Where the source draws start (1 unless set; a node from the menus gets a fresh one).
  std::uint32_t seed() const;

  std::vector<ParameterGroup*> groups() override { return {&flowerGrowth, &sources, &veins}; }

  ParameterGroup flowerGrowth{"Flower growth"};
  ParameterGroup sources{"Sources"};
  ParameterGroup veins{"Veins"};
};
