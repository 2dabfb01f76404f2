// What a node holds beyond its parameters, under its "data" in a project file: a Paint node's
// painted weights, {"weights": <array>}, and a simulation's kept run,
// {"run": {"iterations": N, <array name>: <array>, ...}} (arrays as project_arrays.h writes them).
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "node/project_file.h"

struct Node;

// The node's data; empty for a node that keeps none. For ProjectText::Work the weights are stood for
// by their count and a hash of their contents, which tells a change as well at a fraction of the cost,
// and a run is left out: playing is no edit.
nlohmann::json saveNodeData(Node& node, ProjectText kind);

// Gives the node what `saved` holds. `meshVertices` is the opened mesh's vertex count: weights or a run
// stored for another count do not fit it, so the node starts afresh and a line in `notes` says so. Throws
// ProjectError for data on a node that keeps none, an unknown entry or a damaged array.
void restoreNodeData(Node& node, const nlohmann::json& saved, std::size_t meshVertices, const std::string& where,
                     std::string& notes);
