/*
 * Runs a project without a window. OpenedRun loads it with a fixed camera and pointer, applies the
 * settings and refuses output nodes that have unlinked inputs. runProject then prepares the output
 * folder, plays each node that has a simulation in upstream-first order, evaluates the graph, and
 * has every output node write its file. A GPU starts only when a node first asks for a texture
 * saver. The report is one JSON line on out; progress goes to err only when err is a terminal.
 */
#include "project_run.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "camera/camera.h"
#include "command_error.h"
#include "mesh/ply.h"
#include "node/node_graph.h"
#include "node/simulation_node.h"
#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "parameter_setting.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "still_input.h"

namespace fs = std::filesystem;

namespace {

// Iterations for a simulation the command line gives no count for and whose "stop after:" is off.
constexpr int kDefaultIterations = 1000;

// A node's name in files and in the report: its title, made a file name ("Colored mesh" becomes
// "colored_mesh"), with its number in the project when another node has the same title.
std::string nameOf(const NodeGraph& graph, const Node& node) {
  const std::string title = kindTitle(node);
  std::string name;
  for (char c : title) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  }
  const NodeGraphStorage& storage = graph.graph();
  std::size_t index = 0;
  int sameTitle = 0;
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    sameTitle += kindTitle(*storage[v]) == title;
    // Finds the node's own vertex in the same pass that counts titles. Two Paint nodes at vertices
    // 2 and 4 become paint_2 and paint_4.
    index = storage[v].get() == &node ? v : index;
  }
  return sameTitle > 1 ? name + "_" + std::to_string(index) : name;
}

// True only when each input pin ends some edge; a node with no inputs counts as linked.
bool linked(const NodeGraph& graph, const Node& node) {
  const NodeGraphStorage& storage = graph.graph();
  for (const Pin& input : node.inputs) {
    const bool hasLink = std::any_of(boost::edges(storage).first, boost::edges(storage).second,
                                     [&](LinkEdge edge) { return storage[edge].endPin == &input; });
    if (!hasLink) {
      return false;
    }
  }
  return true;
}

// A progress line on the error stream, redrawn in place, when that is a terminal.
class Progress {
 public:
  explicit Progress(std::ostream& err) : err(err), shown(isatty(STDERR_FILENO) == 1) {}
  void show(const std::string& what, int done, int total) {
    if (!shown) {
      return;
    }
    constexpr int kWidth = 30;
    // Uses long long so that done·30 cannot overflow, and is capped at a full bar. For example,
    // 250 of 1000 fills 7 cells, and a total of zero shows the bar full.
    const int filled =
        total > 0 ? static_cast<int>(std::min<long long>(kWidth, static_cast<long long>(done) * kWidth / total))
                  : kWidth;
    err << '\r' << what << " [" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done << '/'
        << total << std::flush;
  }
  void end() {
    if (shown) {
      err << '\n';
    }
  }

 private:
  std::ostream& err;
  bool shown;
};

// --iterations overrides every node. Otherwise the node's own count applies when its "stop after:"
// is on, and kDefaultIterations when it is off.
int iterationsFor(SimulationNode& simulation, const RunOptions& options) {
  if (options.iterations) {
    return *options.iterations;
  }
  ParameterGroup& group = simulation.simulationParams.group;
  return group.getBool("stop after:") ? group.getInt("iterations") : kDefaultIterations;
}

// Plays `iterations` more iterations, as Play with "stop after:" does in the window (a kept run goes on
// from where it was saved).
void play(NodeGraph& graph, SimulationNode& simulation, int iterations, const std::string& name, Progress& progress) {
  ParameterGroup& group = simulation.simulationParams.group;
  group.entry("stop after:").commit(true);
  group.entry("iterations").commit(iterations);
  const int from = simulation.iterationCount.load();
  simulation.play();
  // Polls every 2 ms until the simulation stops itself at the committed count. Progress is
  // measured from the count at the start.
  while (simulation.isRunning()) {
    progress.show(name, simulation.iterationCount.load() - from, iterations);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const int played = simulation.iterationCount.load() - from;
  progress.show(name, played, iterations);
  progress.end();
  graph.evaluate();
  // Fewer iterations than asked, such as 400 of 1000, means the simulation stopped early, and that
  // is a run failure.
  if (played < iterations) {
    throw CommandError(kExitRunFailed, kindTitle(simulation) + " stopped after " + std::to_string(played) + " of " +
                                           std::to_string(iterations) + " iterations");
  }
}

// Writes one output node's file; returns its path.
fs::path writeOutput(MeshColorsOutputNode& output, const fs::path& stem, const std::function<void()>& processEvents) {
  // path is the stem without an extension; plyPathFor and pngPathFor give the name of the file
  // actually written.
  output.path = stem.string();
  const auto failed = [&](const std::string& detail) {
    return CommandError(kExitRunFailed, kindTitle(output) + " could not write " + stem.string() + ": " + detail);
  };
  if (!output.hasColors()) {
    throw failed("it has no colours (its inputs give none)");
  }
  if (auto* mesh = dynamic_cast<ColoredMeshNode*>(&output)) {
    if (mesh->save() != kPlyOk) {
      throw failed(mesh->status.lastDetail());
    }
    return plyPathFor(output.path);
  }
  auto* texture = dynamic_cast<ColorTextureNode*>(&output);
  if (texture == nullptr) {
    throw failed("this kind of output cannot be written without a window");
  }
  if (!texture->save()) {
    throw failed(texture->status.lastDetail());
  }
  // The texture save finishes after save() returns, and pumping the GPU's events lets it complete.
  // Without a GPU, processEvents is empty and the loop only sleeps.
  while (texture->isSaving()) {
    if (processEvents) {
      processEvents();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!texture->status.succeeded()) {
    throw failed(texture->status.lastDetail());
  }
  return pngPathFor(output.path);
}

// Opens the project (Paint nodes get a camera and a pointer that never move) and applies the settings.
struct OpenedRun {
  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  StillInput still;
  ProjectLoad opened;

  // The camera and StillInput are members so that the pointers handed to loadProject stay valid
  // for as long as the graph lives.
  OpenedRun(const fs::path& project, const std::vector<std::string>& settings, TextureSaverMaker textureSaver) {
    opened = loadProject(project, NodeMenuContext{&camera, &still, std::move(textureSaver)});
    if (!opened.graph) {
      throw CommandError(kExitProject, opened.message);
    }
    for (const std::string& setting : settings) {
      applySetting(*opened.graph, setting);
    }
    // Checked after the settings are applied and before any folder is made or any simulation
    // plays, so bad input fails without writing anything.
    for (Node* node : opened.graph->upstreamFirst()) {
      if (dynamic_cast<MeshColorsOutputNode*>(node) && !linked(*opened.graph, *node)) {
        throw CommandError(kExitProject,
                           kindTitle(*node) + " has an input without a link: it would have nothing to write");
      }
    }
  }
};

}  // namespace

void prepareOutputFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) {
    throw CommandError(kExitOutputFolder, "cannot create the output folder " + folder.string() +
                                              (error ? ": " + error.message() : ": a file has that name"));
  }
  // Creating and then removing a probe file tests that files can be written; a folder that exists
  // but refuses files fails here.
  const fs::path probe = folder / ".orvessa-write-test";
  if (!std::ofstream(probe)) {
    throw CommandError(kExitOutputFolder, "cannot write in the output folder " + folder.string());
  }
  fs::remove(probe, error);
}

void checkRun(const fs::path& project, const std::vector<std::string>& settings) {
  // An empty texture saver maker is passed, so a check never starts a GPU.
  OpenedRun check(project, settings, {});
}

void runProject(const RunOptions& options, std::ostream& out, std::ostream& err,
                const std::function<OffscreenGpu()>& startGpu) {
  const auto started = std::chrono::steady_clock::now();
  std::optional<OffscreenGpu> gpu;
  // The GPU starts lazily, on the first saver a node asks for; a GPU without a saver gives null.
  OpenedRun run(options.project, options.settings, [&](StatusMessage& status) -> std::unique_ptr<ITextureSaver> {
    if (!gpu) {
      gpu = startGpu ? startGpu() : OffscreenGpu{};
    }
    return gpu->textureSaver ? gpu->textureSaver(status) : nullptr;
  });
  NodeGraph& graph = *run.opened.graph;
  const std::vector<Node*> nodes = graph.upstreamFirst();
  prepareOutputFolder(options.out);

  graph.evaluate();
  Progress progress(err);
  nlohmann::json iterations = nlohmann::json::object();
  for (Node* node : nodes) {
    if (auto* simulation = dynamic_cast<SimulationNode*>(node); simulation && simulation->hasSimulation()) {
      const std::string name = nameOf(graph, *node);
      play(graph, *simulation, iterationsFor(*simulation, options), name, progress);
      // Records the node's whole count, which includes the iterations of a kept run.
      iterations[name] = simulation->iterationCount.load();
    }
  }
  graph.evaluate();
  nlohmann::json files = nlohmann::json::array();
  for (Node* node : nodes) {
    if (auto* output = dynamic_cast<MeshColorsOutputNode*>(node)) {
      files.push_back(
          writeOutput(*output, options.out / nameOf(graph, *node), gpu ? gpu->processEvents : std::function<void()>())
              .string());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << nlohmann::json{{"files", files}, {"iterations", iterations}, {"seconds", seconds}}.dump() << std::endl;
}
