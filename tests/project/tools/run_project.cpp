// Opens a project, plays every simulation node in it for a number of iterations, in equal pieces with
// Stop and Play between them, and prints what each node ends with: a line "node <name> <iterations>
// <hash of its state>", for the test that separate processes grow the same pattern from one project.
// With "follow", the nodes' outputs follow the runs ("update output while playing") and the graph is
// evaluated as often as it can be while they play, as a fast frame loop would.
//
//   run_project <project> <iterations> <pieces> [follow]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "camera/camera.h"
#include "node/node_graph.h"
#include "node/simulation_node.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "support/fake_window_input.h"
#include "support/simulation_wait.h"
#include "venation/venation.h"
#include "venation/venation_snapshot.h"

namespace {

// FNV-1a over the bytes of each range in turn.
class Hash {
 public:
  template <class T>
  void add(std::span<const T> values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.size_bytes(); ++i) {
      value = (value ^ bytes[i]) * 1099511628211ull;
    }
  }
  std::uint64_t value = 14695981039346656037ull;
};

std::uint64_t stateHash(const SimulationNode& node) {
  Hash hash;
  for (const Pin& pin : node.outputs) {
    if (!pin.data) {
      continue;
    }
    if (pin.type == PinType::VertexValues) {
      hash.add(std::span<const float>(*static_cast<const std::vector<float>*>(pin.data.get())));
    } else if (pin.type == PinType::Venation) {
      VenationSnapshot network;
      static_cast<const Venation*>(pin.data.get())->copySnapshot(network);
      for (const VeinNode& vein : network.nodes) {
        hash.add(std::span<const float>(&vein.position.x, 3));
        hash.add(std::span<const float>(&vein.thickness, 1));
      }
      hash.add(std::span<const VeinEdge>(network.edges));
    }
  }
  return hash.value;
}

}  // namespace

int main(int argc, char** argv) {
  const bool follow = argc == 5 && std::string(argv[4]) == "follow";
  if ((argc != 4 && !follow) || std::atoi(argv[2]) < 1 || std::atoi(argv[3]) < 1) {
    std::fprintf(stderr, "usage: run_project <project> <iterations> <pieces> [follow]\n");
    return 2;
  }
  const int iterations = std::atoi(argv[2]);
  const int pieces = std::atoi(argv[3]);
  Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  FakeWindowInput input;
  ProjectLoad load = loadProject(argv[1], NodeMenuContext{&camera, &input});
  if (!load.graph) {
    std::fprintf(stderr, "%s\n", load.message.c_str());
    return 1;
  }
  NodeGraph& graph = *load.graph;
  graph.evaluate();
  const NodeGraphStorage& storage = graph.graph();
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    auto* simulation = dynamic_cast<SimulationNode*>(&*storage[v]);
    if (simulation == nullptr || !simulation->hasSimulation()) {
      continue;
    }
    for (int piece = 0; piece < pieces; ++piece) {
      const int steps = iterations / pieces + (piece < iterations % pieces ? 1 : 0);
      simulation->simulationParams.group.entry("stop after:").commit(true);
      simulation->simulationParams.group.entry("iterations").commit(steps);
      simulation->simulationParams.group.entry("update output while playing").commit(follow);
      simulation->play();
      const auto frame = [&] {
        if (follow) {
          graph.evaluate();
        }
      };
      if (!testsupport::waitFor([&] { return !simulation->isRunning(); }, frame)) {
        std::fprintf(stderr, "%s did not stop\n", simulation->name.c_str());
        return 1;
      }
      graph.evaluate();
    }
  }
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    if (const auto* simulation = dynamic_cast<const SimulationNode*>(&*storage[v])) {
      std::string name = simulation->name;
      for (char& c : name) {
        c = c == '\n' || c == ' ' ? '_' : c;
      }
      std::printf("node %s %d %016llx\n", name.c_str(), simulation->iterationCount.load(),
                  static_cast<unsigned long long>(stateHash(*simulation)));
    }
  }
}
