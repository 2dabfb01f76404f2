// SimulationParams: the run limits and publishing options every simulation node shows under its
// own parameters. All entries are silent: editing them never re-evaluates the node.
#pragma once

#include "node/iparameters.h"
#include "node/parameter_group.h"

class SimulationParams : public IParameters {
 public:
  // `keepsRuns`: the node can keep its run in a project, and shows "keep result in project".
  explicit SimulationParams(bool keepsRuns = true);

  // Each read is a fresh atomic load: the worker reads the limits before every step, so an edit
  // applies to the run in progress.
  bool stopAfter() const { return group.getBool("stop after:"); }
  int iterations() const { return group.getInt("iterations"); }
  bool playOnReset() const { return group.getBool("play on reset"); }
  bool updateOutputWhilePlaying() const { return group.getBool("update output while playing"); }
  // Whether a saved project holds the run's state, to show it again and continue from it.
  bool keepResult() const { return keepsRuns && group.getBool("keep result in project"); }

  // Draws the "Simulation" group; always false, its entries being silent.
  std::vector<ParameterGroup*> groups() override { return {&group}; }

  ParameterGroup group{"Simulation"};

 private:
  bool keepsRuns;
};
