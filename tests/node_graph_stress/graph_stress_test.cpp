// Thousands of random editor operations on a graph rooted in the real Mesh node: add any node of the
// menus, link random pins (compatible or not: the graph must refuse what it cannot take), delete nodes
// and links, select, play, stop and reset simulations, change parameters within their bounds and switch
// the preset petal. The graph is evaluated after every step and its invariants checked: at most one
// link per input, no cycle, unique ids, every link between live pins of the nodes it joins. The seed is
// fixed, so a failure names a step that replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mesh/mesh_node.h"
#include "node/node_graph.h"
#include "node/parameter_group.h"
#include "node/simulation_node.h"
#include "project/node_menu.h"

namespace {

// The Mesh node loads its presets from "data" in the working directory.
class InSourceFolder {
 public:
  InSourceFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(ORVESSA_SOURCE_DIR); }
  ~InSourceFolder() { std::filesystem::current_path(previous); }

 private:
  std::filesystem::path previous;
};

std::vector<Node*> allNodes(const NodeGraph& graph) {
  std::vector<Node*> nodes;
  for (NodeVertex v : boost::make_iterator_range(boost::vertices(graph.graph()))) {
    nodes.push_back(graph.graph()[v].get());
  }
  return nodes;
}

bool ownsPin(const std::vector<Pin>& pins, const Pin* pin) {
  return std::any_of(pins.begin(), pins.end(), [&](const Pin& p) { return &p == pin; });
}

// Every invariant the editor relies on; returns what is broken, or nothing.
std::string brokenInvariant(const NodeGraph& graph) {
  const NodeGraphStorage& g = graph.graph();
  std::set<int> ids;
  for (Node* node : allNodes(graph)) {
    if (!ids.insert(node->id).second) {
      return "node id " + std::to_string(node->id) + " is not unique";
    }
    for (const std::vector<Pin>* pins : {&node->inputs, &node->outputs}) {
      for (const Pin& pin : *pins) {
        if (!ids.insert(pin.id).second) {
          return "pin id " + std::to_string(pin.id) + " is not unique";
        }
        if (pin.node != node) {
          return "pin " + std::to_string(pin.id) + " does not point back to its node";
        }
      }
    }
  }
  std::set<int> linkIds;
  std::map<const Pin*, int> linksIntoPin;
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(g))) {
    const Link& link = g[edge];
    const Node* source = g[boost::source(edge, g)].get();
    const Node* target = g[boost::target(edge, g)].get();
    if (!linkIds.insert(link.id).second) {
      return "link id " + std::to_string(link.id) + " is not unique";
    }
    if (!ownsPin(source->outputs, link.startPin) || !ownsPin(target->inputs, link.endPin)) {
      return "link " + std::to_string(link.id) +
             " joins a pin that is not an output of its source and an input of "
             "its target";
    }
    if (++linksIntoPin[link.endPin] > 1) {
      return "input " + std::to_string(link.endPin->id) + " has two links";
    }
  }
  // Acyclic: repeatedly remove vertices without incoming links.
  const std::size_t count = boost::num_vertices(g);
  std::vector<std::size_t> incoming(count, 0);
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(g))) {
    ++incoming[boost::target(edge, g)];
  }
  std::vector<NodeVertex> ready;
  for (NodeVertex v = 0; v < count; ++v) {
    if (incoming[v] == 0) {
      ready.push_back(v);
    }
  }
  std::size_t removed = 0;
  while (!ready.empty()) {
    const NodeVertex v = ready.back();
    ready.pop_back();
    ++removed;
    for (LinkEdge edge : boost::make_iterator_range(boost::out_edges(v, g))) {
      if (--incoming[boost::target(edge, g)] == 0) {
        ready.push_back(boost::target(edge, g));
      }
    }
  }
  if (removed != count) {
    return "the links form a cycle";
  }
  return {};
}

// A value for a parameter: often a bound, otherwise anywhere between them (near zero where unbounded,
// so that a run stays short).
class RandomEdit {
 public:
  explicit RandomEdit(std::mt19937& random) : random(random) {}

  void operator()(FloatParameter& p) {
    const float low = std::max(p.min, -10.0f);
    const float high = std::min(p.max, 10.0f);
    commitTo = pick(low, high, std::uniform_real_distribution<float>(low, high)(random));
  }
  void operator()(IntParameter& p) {
    const int low = std::max(p.min, -20);
    const int high = std::min(p.max, 200);
    commitTo = static_cast<float>(pick(low, high, std::uniform_int_distribution<int>(low, high)(random)));
  }
  void operator()(BoolParameter&) { flag = random() % 2 == 0; }
  void operator()(Color3Parameter&) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    color = glm::vec3(unit(random), unit(random), unit(random));
  }

  void apply(ParameterEntry& entry) {
    std::visit(*this, entry.parameter);
    if (std::holds_alternative<FloatParameter>(entry.parameter)) {
      entry.commit(commitTo);
    } else if (std::holds_alternative<IntParameter>(entry.parameter)) {
      entry.commit(static_cast<int>(commitTo));
    } else if (std::holds_alternative<BoolParameter>(entry.parameter)) {
      entry.commit(flag);
    } else {
      entry.commit(color);
    }
  }

 private:
  template <class T>
  T pick(T low, T high, T between) {
    switch (random() % 5) {
      case 0:
        return low;
      case 1:
        return high;
      default:
        return between;
    }
  }

  std::mt19937& random;
  float commitTo = 0.0f;
  bool flag = false;
  glm::vec3 color{0.0f};
};

template <class T>
T& anyOf(std::vector<T>& items, std::mt19937& random) {
  return items[random() % items.size()];
}

TEST(GraphStress, RandomEditorOperationsKeepTheGraphWhole) {
  InSourceFolder inSource;
  std::vector<const NodeMenuItem*> items;
  for (const NodeMenu& menu : nodeMenus()) {
    for (const NodeMenuItem& item : menu.items) {
      items.push_back(&item);
    }
  }

  std::mt19937 random(1313u);
  NodeGraph graph;
  MeshNode* mesh = graph.addNode<MeshNode>();
  graph.selectNode(mesh);  // as the editor starts
  // How much of each kind happened: a run that never got far (say, every link refused) proves little.
  std::map<std::string, int> done;
  constexpr int kSteps = 2000;
  constexpr std::size_t kMostNodes = 10;  // keeps each evaluation, and so the run, short
  for (int step = 0; step < kSteps; ++step) {
    std::vector<Node*> nodes = allNodes(graph);
    std::string operation;
    switch (random() % 10) {
      case 0:
      case 1: {
        if (nodes.size() >= kMostNodes) {
          break;
        }
        const NodeMenuItem* item = anyOf(items, random);
        operation = std::string("add ") + item->title;
        done["nodes added"] += item->add(graph, NodeMenuContext{}) != nullptr;
        graph.flushPendingLinks();
        break;
      }
      case 2:
      case 3: {
        std::vector<Pin*> pins;
        for (Node* node : nodes) {
          for (std::vector<Pin>* list : {&node->inputs, &node->outputs}) {
            for (Pin& pin : *list) {
              pins.push_back(&pin);
            }
          }
        }
        Pin* a = anyOf(pins, random);
        // Half the time a pin of the other kind and the same type: mostly a link the graph takes.
        std::vector<Pin*> matching;
        for (Pin* pin : pins) {
          if (pin->kind != a->kind && pin->type == a->type) {
            matching.push_back(pin);
          }
        }
        Pin* b = random() % 2 == 0 && !matching.empty() ? anyOf(matching, random) : anyOf(pins, random);
        operation = "link pin " + std::to_string(a->id) + " to pin " + std::to_string(b->id);
        const bool allowed = graph.canLink(a, b);
        EXPECT_EQ(graph.createLink(a, b).has_value(), allowed) << operation;
        done["links made"] += allowed;
        break;
      }
      case 4: {
        std::vector<int> linkIds;
        for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph.graph()))) {
          linkIds.push_back(graph.graph()[edge].id);
        }
        const int id = linkIds.empty() ? 99 : anyOf(linkIds, random);
        operation = "delete link " + std::to_string(id);
        graph.removeLink(id);
        break;
      }
      case 5: {
        Node* node = anyOf(nodes, random);
        operation = "delete node " + node->name;
        graph.removeNode(node->id);
        break;
      }
      case 6: {
        Node* node = anyOf(nodes, random);
        operation = "select " + node->name;
        graph.selectNode(node);
        break;
      }
      case 7: {
        auto* simulation = dynamic_cast<SimulationNode*>(anyOf(nodes, random));
        if (simulation == nullptr) {
          break;
        }
        const int action = static_cast<int>(random() % 3);
        operation = std::string(action == 0 ? "play " : action == 1 ? "stop " : "reset ") + simulation->name;
        done["runs played, stopped or reset"] += 1;
        if (action == 0) {
          simulation->play();
        } else if (action == 1) {
          simulation->stop();
        } else {
          simulation->reset();
        }
        break;
      }
      case 8: {
        Node* node = anyOf(nodes, random);
        std::vector<ParameterGroup*> groups = node->parameterGroups();
        if (groups.empty()) {
          break;
        }
        ParameterGroup* group = anyOf(groups, random);
        if (group->entries().empty()) {
          break;
        }
        ParameterEntry& entry = const_cast<ParameterEntry&>(group->entries()[random() % group->entries().size()]);
        operation = "edit " + node->name + " " + group->name + "/" + entry.name;
        RandomEdit(random).apply(entry);
        done["parameters edited"] += 1;
        if (IParameters* set = node->parameters()) {
          set->groupChanged(*group);
        }
        break;
      }
      default: {
        // Rarely: every switch loads a petal and rebuilds everything downstream.
        if (random() % 4 != 0) {
          break;
        }
        mesh->selectedPreset = static_cast<int>(random() % MeshNode::presetFiles.size());
        operation = std::string("switch to ") + MeshNode::presetFiles[static_cast<std::size_t>(mesh->selectedPreset)];
        break;
      }
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + operation);
    graph.evaluate();
    const std::string broken = brokenInvariant(graph);
    ASSERT_EQ(broken, "");
    ASSERT_NE(graph.selectedNode(), nullptr);
    ASSERT_EQ(graph.rootNode(), mesh);
  }
  for (const char* kind : {"nodes added", "links made", "runs played, stopped or reset", "parameters edited"}) {
    EXPECT_GE(done[kind], 50) << kind;
  }
}

}  // namespace
