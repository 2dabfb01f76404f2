/*
 * Saves and restores what a node holds beyond its parameters: a Paint node's weights and a
 * simulation node's kept run. saveNodeData and restoreNodeData choose the kind with dynamic_cast,
 * testing Paint first, and hand off to the matching helper. Restoring checks every key it meets
 * and refuses unknown ones. Data that only fails to match the opened mesh's vertex count is
 * dropped, with a line in notes instead of an error.
 */
#include "project_node_data.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "mesh/mesh.h"
#include "node/simulation_node.h"
#include "node/version.h"
#include "project/project_parameters.h"
#include "project_arrays.h"
#include "weights/paint_node.h"

using nlohmann::json;

namespace {

json savePaintData(const PaintNode& paint, ProjectText kind) {
  const std::vector<float>& weights = paint.weights();
  if (weights.empty()) {
    return {};  // never had a mesh: nothing painted
  }
  if (kind == ProjectText::Work) {
    // Work text carries only the count and a foldContents hash, which is enough to tell a change
    // without encoding every value.
    return {{"weights", {{"count", weights.size()}, {"hash", foldContents(0, weights)}}}};
  }
  return {{"weights", encodeFloats(weights)}};
}

// A run moves on by itself and is no edit of the project: only the file holds it.
json saveRunData(SimulationNode& simulation, ProjectText kind) {
  if (kind == ProjectText::Work) {
    return {};
  }
  // A simulation with no run to keep writes nothing, so its data is left out entirely rather than
  // saved as an empty run.
  const std::optional<KeptRun> run = simulation.keptRun();
  if (!run) {
    return {};
  }
  json saved = {{"iterations", run->iterations}};
  // A run that carries meshVertices records it as "vertices", which restoreRunData compares
  // against the opened mesh.
  if (run->meshVertices) {
    saved["vertices"] = *run->meshVertices;
  }
  for (const auto& [name, values] : run->arrays) {
    saved[name] = encodeFloats(values);
  }
  return {{"run", std::move(saved)}};
}

void restorePaintData(PaintNode& paint, const json& saved, std::size_t meshVertices, const std::string& where,
                      std::string& notes) {
  for (const auto& [key, value] : saved.items()) {
    if (key != "weights") {
      throw ProjectError(where + ": unknown data \"" + key + "\"");
    }
    const std::string what = where + ": the painted weights";
    // The count is read before decoding, so an array of the wrong size is skipped without being
    // inflated.
    const std::size_t count = encodedCount(value, what);
    if (count != meshVertices) {
      notes += what + " (" + std::to_string(count) + ") do not fit the mesh's " + std::to_string(meshVertices) +
               " vertices; painting starts from 0\n";
      // restoreWeights is not called, so the node keeps whatever weights it already had.
      continue;
    }
    std::vector<float> weights = decodeFloats(value, what);
    // Brushes keep weights in [0, 1]; an edited file may not.
    const auto outside = std::count_if(weights.begin(), weights.end(), [](float w) { return w < 0.0f || w > 1.0f; });
    if (outside > 0) {
      for (float& w : weights) {
        w = std::clamp(w, 0.0f, 1.0f);
      }
      notes += what + ": " + std::to_string(outside) + " outside [0, 1] were brought into it\n";
    }
    paint.restoreWeights(std::move(weights));
  }
}

void restoreRunData(SimulationNode& simulation, const json& saved, const Mesh* mesh, const std::string& where,
                    std::string& notes) {
  // With no opened mesh the vertex count is 0, so any stored array that has values counts as a
  // mismatch.
  const std::size_t meshVertices = mesh ? mesh->elements.vertices().size() : 0;
  const bool perVertex = simulation.keptArraysPerVertex();
  // Keys are checked before anything else, so an empty data object restores nothing and any key
  // other than "run" is refused.
  for (const auto& [key, value] : saved.items()) {
    if (key != "run") {
      throw ProjectError(where + ": unknown data \"" + key + "\"");
    }
  }
  if (!saved.contains("run")) {
    return;
  }
  const json& run = saved["run"];
  const std::string what = where + ": the kept run";
  if (!run.is_object()) {
    throw ProjectError(what + " is not an object");
  }
  const std::vector<std::string> names = simulation.keptArrayNames();
  std::set<std::string> expected(names.begin(), names.end());
  expected.insert("iterations");
  // A per-vertex run takes its length from the mesh, so only the other kind may carry "vertices";
  // in a per-vertex run it is an unknown entry.
  if (!perVertex) {
    expected.insert("vertices");
  }
  for (const auto& [key, value] : run.items()) {
    if (!expected.contains(key)) {
      throw ProjectError(what + ": unknown entry \"" + key + "\"");
    }
  }
  // Parsed text holds a count as an unsigned number; one written in memory (undo keeps a deleted node's
  // run) as a signed one.
  const json& iterations = run.contains("iterations") ? run["iterations"] : json();
  constexpr int kMostIterations = std::numeric_limits<int>::max();
  // A missing "iterations" becomes null and fails both tests; the range check keeps the get<int>
  // below from overflowing.
  const bool isCount = iterations.is_number_unsigned()
                           ? iterations.get<std::uint64_t>() <= std::uint64_t{kMostIterations}
                           : iterations.is_number_integer() && iterations.get<std::int64_t>() >= 0 &&
                                 iterations.get<std::int64_t>() <= kMostIterations;
  if (!isCount) {
    throw ProjectError(what + ": \"iterations\" is not a count of iterations");
  }
  KeptRun kept{run["iterations"].get<int>(), {}, std::nullopt};
  if (!perVertex) {
    // The arrays are of any length: the run names its mesh by its vertex count.
    if (!run.contains("vertices") || !run["vertices"].is_number_unsigned()) {
      throw ProjectError(what + ": \"vertices\" is not a vertex count");
    }
    kept.meshVertices = run["vertices"].get<std::size_t>();
    // Returning here resumes nothing, so the simulation starts over, as the note says.
    if (*kept.meshVertices != meshVertices) {
      notes += what + " (grown on " + std::to_string(*kept.meshVertices) + " vertices) does not fit the mesh's " +
               std::to_string(meshVertices) + " vertices; the simulation starts over\n";
      return;
    }
  }
  for (const std::string& name : names) {
    if (!run.contains(name)) {
      throw ProjectError(what + " has no \"" + name + "\"");
    }
    const std::size_t count = encodedCount(run[name], what + " \"" + name + "\"");
    // The first array of the wrong length ends the restore with a note, and arrays already decoded
    // are discarded along with kept.
    if (perVertex && count != meshVertices) {
      notes += what + " (" + std::to_string(count) + " values) does not fit the mesh's " +
               std::to_string(meshVertices) + " vertices; the simulation starts over\n";
      return;
    }
    kept.arrays.emplace_back(name, decodeFloats(run[name], what + " \"" + name + "\""));
  }
  // The node's own consistency check runs only when a mesh is open, and a problem it names is an
  // error, not a note.
  if (const std::string problem = mesh ? simulation.keptRunProblem(kept, mesh->elements) : std::string();
      !problem.empty()) {
    throw ProjectError(what + ": " + problem);
  }
  simulation.resumeOnOpen(std::move(kept));
}

}  // namespace

json saveNodeData(Node& node, ProjectText kind) {
  if (const auto* paint = dynamic_cast<const PaintNode*>(&node)) {
    return savePaintData(*paint, kind);
  }
  if (auto* simulation = dynamic_cast<SimulationNode*>(&node)) {
    return saveRunData(*simulation, kind);
  }
  return {};
}

void restoreNodeData(Node& node, const json& saved, const Mesh* mesh, const std::string& where, std::string& notes) {
  auto* paint = dynamic_cast<PaintNode*>(&node);
  auto* simulation = dynamic_cast<SimulationNode*>(&node);
  // Data is refused on a node that can hold none, including a simulation that names no kept
  // arrays.
  if (paint == nullptr && (simulation == nullptr || simulation->keptArrayNames().empty())) {
    throw ProjectError(where + ": this kind of node keeps no \"data\"");
  }
  if (!saved.is_object()) {
    throw ProjectError(where + ": \"data\" is not an object");
  }
  // A node that is both Paint and a simulation is restored as Paint only, matching the order
  // saveNodeData tests.
  if (paint != nullptr) {
    restorePaintData(*paint, saved, mesh ? mesh->elements.vertices().size() : 0, where, notes);
  } else {
    restoreRunData(*simulation, saved, mesh, where, notes);
  }
}
