// A project for the whole-program tests and measurements that drive the window: a preset petal,
// Gray-Scott stopping after a count, a ramp and a "Colored mesh" output saving to a given path, written
// by hand as the project file holds it, with the nodes side by side so that each title can be clicked.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

inline std::string spacedPatternProject(const std::string& preset, int iterations,
                                        const std::filesystem::path& saveTo) {
  return R"({"version": 2, "mesh": {"preset": ")" + preset + R"("},
 "nodes": [
  {"type": "Mesh", "position": [20, 40]},
  {"type": "Gray-Scott", "position": [320, 40], "parameters": {"Start": {"seed": 11},
   "Simulation": {"iterations": )" +
         std::to_string(iterations) + R"(, "stop after:": true, "play on reset": false}}},
  {"type": "Color ramp", "position": [620, 40], "parameters": {"Config": {"stops": 2},
   "Stops": {"color 0": [0.95, 0.9, 0.85], "color 1": [0.55, 0.1, 0.45], "position 0": 0.0, "position 1": 0.6}}},
  {"type": "Colored mesh", "position": [920, 40], "output": {"path": ")" +
         saveTo.string() + R"("}}],
 "links": [
  {"from": {"node": 0, "pin": "mesh"}, "to": {"node": 1, "pin": "mesh"}},
  {"from": {"node": 0, "pin": "mesh"}, "to": {"node": 2, "pin": "mesh"}},
  {"from": {"node": 0, "pin": "mesh"}, "to": {"node": 3, "pin": "mesh"}},
  {"from": {"node": 1, "pin": "u concentrations"}, "to": {"node": 2, "pin": "vertex values"}},
  {"from": {"node": 2, "pin": "vertex colors"}, "to": {"node": 3, "pin": "vertex colors"}}]})";
}

}  // namespace testsupport
