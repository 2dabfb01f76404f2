/*
 * Registers a simulation node's run settings in one parameter group; the keep-result option exists
 * only for nodes that keep runs.
 */
#include "node/simulation_params.h"

#include <limits>

SimulationParams::SimulationParams(bool keepsRuns) : keepsRuns(keepsRuns) {
  group.add("stop after:", BoolParameter(false), true);
  group.add("iterations", IntParameter(1, 1, std::numeric_limits<int>::max(), "%d"), true);
  group.add("play on reset", BoolParameter(false), true);
  group.add("update output while playing", BoolParameter(false), true);
  if (keepsRuns) {
    group.add("keep result in project", BoolParameter(true), true);
  }
}
