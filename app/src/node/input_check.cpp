#include "node/input_check.h"

// Matching counts give no message; otherwise, for example, 3 values on a 4-vertex mesh yields "...
// 3 values for 4 vertices."
std::optional<std::string> vertexCountMismatch(const std::string& inputName, std::size_t values, std::size_t vertices) {
  if (values == vertices) {
    return std::nullopt;
  }
  return "Input \"" + inputName + "\" does not match the mesh: " + std::to_string(values) + " values for " +
         std::to_string(vertices) + " vertices.";
}
