// Parameters of the selection nodes: a "View" group with the silent "wireframe" switch, which
// changes only the display, and a "Selection" group whose edits re-run the selection.
#pragma once

#include <cstdint>

#include "node/iparameters.h"
#include "node/parameter_group.h"

class SelectionParams : public IParameters {
 public:
  bool wireframe() const { return view.getBool("wireframe"); }

  std::vector<ParameterGroup*> groups() override { return {&view, &selection}; }

  ParameterGroup view{"View"};
  ParameterGroup selection{"Selection"};

 protected:
  SelectionParams();
};

class RandomSelectionParams : public SelectionParams {
 public:
  RandomSelectionParams();
  // How many vertices to select (at most the mesh's vertex count).
  int vertices() const { return selection.getInt("vertices"); }
  // Rejected draws after which the selection stops short.
  int maxFails() const { return selection.getInt("max fails"); }
  // Where the draws start (1 unless set; a node from the menus gets a fresh one).
  std::uint32_t seed() const;
};

class ThresholdSelectionParams : public SelectionParams {
 public:
  ThresholdSelectionParams();
  // Vertices whose value is strictly above it are selected.
  float threshold() const { return selection.getFloat("threshold"); }
};
