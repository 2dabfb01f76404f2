/*
 * Draws a button that commits a fresh random seed when clicked.
 */
#include <imgui.h>

#include "node/seed.h"

bool drawNewSeedButton(ParameterGroup& group) {
  if (!ImGui::Button("New seed")) {
    return false;
  }
  group.entry("seed").commit(freshSeed());
  return true;
}
