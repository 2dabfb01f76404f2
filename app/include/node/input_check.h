// Checks of the arrays a node receives against its mesh. Every node takes its mesh from the same
// root, but a values array can still come from a node that last ran on another mesh (a custom PLY
// that replaced the preset, say); such input is refused with a line the node's panel shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Nothing when the counts agree, else "Input <name> does not match the mesh: N values for M vertices."
std::optional<std::string> vertexCountMismatch(const std::string& inputName, std::size_t values, std::size_t vertices);
