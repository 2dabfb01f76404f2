// Node: the base of every processing step in the graph — title, colour, fixed input and output
// pins, and the per-frame update that re-evaluates the node only when its inputs changed. A node is a
// model: its panel and its body in the editor are drawn by the view (panel/), never by the node.
//
// A concrete node's constructor takes (int& nextId, ...) and declares its pins once. A node holds
// no GPU object: what it shows is a drawable of plain arrays, which the window uploads.
//
//   explicit ValueRampNode(int& nextId)
//       : Node(nextId++, "Value ramp", nodeColor(NodeCategory::Values)) {
//     declarePins(nextId, {{"mesh", PinType::Mesh}, {"vertex values", PinType::VertexValues}},
//                 {{"vertex values", PinType::VertexValues}});
//   }
//
// Its evaluate reads inputs from the update and publishes outputs into its output pins:
//
//   void evaluate(InputUpdate& update) override {
//     auto* values = update.get<std::vector<float>>("vertex values");
//     if (!values) { clearOutputs(); return; }
//     outputs[0].data = std::make_shared<std::vector<float>>(ramp(*values));
//   }
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "node/drawable.h"
#include "node/iparameters.h"
#include "node/link.h"
#include "node/pin.h"

class InputUpdate;
class ParameterGroup;

struct PinDeclaration {
  std::string name;
  PinType type;
};

struct Node {
  bool selected = false;     // driven by the graph's selectNode only
  int id;                    // editor id, unique among nodes and pins
  std::string name;          // title
  std::vector<Pin> inputs;   // declaration order, fixed after construction
  std::vector<Pin> outputs;  // declaration order, fixed after construction
  glm::vec4 color;           // header colour

  Node(int id, std::string name, glm::vec4 color);
  // Pins point back at their node and links point at pins: a node never moves.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  // First pin of that list with that name, or null.
  Pin* findInput(const std::string& pinName);
  Pin* findOutput(const std::string& pinName);

  // Version of an output: the hash of its handle's address, so it changes exactly when a
  // different object is published (an empty handle gives 0).
  virtual std::uint64_t outputVersion(const Pin& pin) const;
  // False for nodes whose drawable must follow their data even when not viewed.
  virtual bool updatesDrawableOnlyWhenSelected() const { return true; }
  virtual void setSelected(bool isSelected) { selected = isSelected; }
  // Recomputes the outputs from `update`; runs only when an input changed or was disconnected,
  // while the input pins still hold their previous data. Never touches input pins.
  virtual void evaluate(InputUpdate& update) = 0;
  // Classes that refill an output object in place override this to fold a hash of the
  // contents into outputVersion(pin) (see foldContents in node/version.h).
  virtual void updateOutputVersions();
  // One frame: collect, notify (may evaluate), apply, re-version outputs, refresh the drawable.
  virtual void update(const std::vector<Link*>& inputLinks);
  virtual void collectInputChanges(const std::vector<Link*>& inputLinks, std::vector<Link*>& updatedLinks,
                                   std::vector<Pin*>& disconnectedPins);
  virtual void notifyInputChanges(const std::vector<Link*>& updatedLinks, const std::vector<Pin*>& disconnectedPins);
  virtual void applyInputChanges(const std::vector<Link*>& updatedLinks, const std::vector<Pin*>& disconnectedPins);
  // After the node's parameters were edited (in its panel, or set by undo and redo): brings what
  // follows from them up to date at once, for nodes that do not read them live.
  virtual void parametersEdited() {}
  // Called on every node before the graph is destroyed.
  virtual void shutdown() {}
  virtual IDrawable* drawable() { return nullptr; }
  virtual IParameters* parameters() { return nullptr; }
  // When this node will look different without any input, for a frame loop that sleeps while
  // nothing changes: `now` (or earlier) while it changes every frame, a later time for a change
  // due then (a status text timing out), nothing when only input changes it.
  virtual std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point /*now*/) const {
    return std::nullopt;
  }
  // Every parameter group the node shows, in drawing order: those of parameters(), and more in
  // classes that show further groups of their own. Project files save and restore these.
  virtual std::vector<ParameterGroup*> parameterGroups();

 protected:
  // Declares all pins once, from the constructor of the concrete class: ids are taken from
  // `nextId` in order (inputs first), then every pin gets its node and kind.
  void declarePins(int& nextId, std::initializer_list<PinDeclaration> inputDeclarations,
                   std::initializer_list<PinDeclaration> outputDeclarations);
  // Drops every published output (what evaluate does when a required input is missing).
  void clearOutputs();
};
