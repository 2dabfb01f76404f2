// The part every simulation node's panel ends with.
#pragma once

class SimulationNode;

// The "Simulation" group, "Play" or "Stop", "Reset", the counters, a note on sub-steps, and why the
// last run stopped by itself.
void drawSimulationControls(SimulationNode& node);
