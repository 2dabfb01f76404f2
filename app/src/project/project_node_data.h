// What a node holds beyond its parameters, under its "data" in a project file: a Paint node's
// painted weights, {"weights": <array>}, and a simulation's kept run,
// {"run": {"iterations": N, <array name>: <array>, ...}} (arrays as project_arrays.h writes them).
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "project/project_file.h"

struct Node;
class Mesh;

// The node's data; empty for a node that keeps none. For ProjectText::Work the weights are stood for
// by their count and a hash of their contents, which tells a change as well at a fraction of the cost,
// and a run is left out: playing is no edit.
nlohmann::json saveNodeData(Node& node, ProjectText kind);

// Gives the node what `saved` holds. `mesh` is the opened mesh (null when none loaded): weights or a run
// stored for another vertex count do not fit it, so the node starts afresh and a line in `notes` says so.
// Throws ProjectError for data on a node that keeps none, an unknown entry, a damaged array or a run
// that cannot continue on the mesh (SimulationNode::keptRunProblem).
void restoreNodeData(Node& node, const nlohmann::json& saved, const Mesh* mesh, const std::string& where,
                     std::string& notes);
