#include "node/node.h"

#include <algorithm>
#include <cassert>

#include "node/input_update.h"
#include "node/parameter_group.h"
#include "node/version.h"

Node::Node(int id, std::string name, glm::vec4 color) : id(id), name(std::move(name)), color(color) {}

Node::~Node() = default;

namespace {
Pin* findByName(std::vector<Pin>& pins, const std::string& pinName) {
  auto it = std::find_if(pins.begin(), pins.end(), [&](const Pin& pin) { return pin.name == pinName; });
  return it == pins.end() ? nullptr : &*it;
}
}  // namespace

Pin* Node::findInput(const std::string& pinName) {
  return findByName(inputs, pinName);
}
Pin* Node::findOutput(const std::string& pinName) {
  return findByName(outputs, pinName);
}

std::vector<ParameterGroup*> Node::parameterGroups() {
  IParameters* set = parameters();
  return set ? set->groups() : std::vector<ParameterGroup*>{};
}

std::uint64_t Node::outputVersion(const Pin& pin) const {
  return handleVersion(pin.data);
}

void Node::updateOutputVersions() {
  for (Pin& pin : outputs) {
    pin.version = outputVersion(pin);
  }
}

void Node::update(const std::vector<Link*>& inputLinks) {
  // Empty vectors do not allocate: an unchanged frame costs one comparison per link.
  std::vector<Link*> updatedLinks;
  std::vector<Pin*> disconnectedPins;
  collectInputChanges(inputLinks, updatedLinks, disconnectedPins);
  // evaluate sees the inputs' previous data on the pins; they take the new data only afterwards.
  notifyInputChanges(updatedLinks, disconnectedPins);
  applyInputChanges(updatedLinks, disconnectedPins);
  // Re-versioned within this update, so downstream nodes updating later in the frame see it.
  updateOutputVersions();
  if (IDrawable* shown = drawable(); shown && (selected || !updatesDrawableOnlyWhenSelected())) {
    shown->refresh();
  }
}

void Node::collectInputChanges(const std::vector<Link*>& inputLinks, std::vector<Link*>& updatedLinks,
                               std::vector<Pin*>& disconnectedPins) {
  for (Link* link : inputLinks) {
    assert((link && link->startPin && link->endPin) && "link && link->startPin && link->endPin");
    if (link->endPin->version != link->startPin->version) {
      updatedLinks.push_back(link);
    }
  }
  // A scan instead of a set of unconnected pins: a handful of inputs, and nothing to allocate.
  for (Pin& pin : inputs) {
    const bool linked =
        std::any_of(inputLinks.begin(), inputLinks.end(), [&](const Link* link) { return link->endPin == &pin; });
    if (!linked && pin.data) {
      disconnectedPins.push_back(&pin);
    }
  }
}

void Node::notifyInputChanges(const std::vector<Link*>& updatedLinks, const std::vector<Pin*>& disconnectedPins) {
  if (updatedLinks.empty() && disconnectedPins.empty()) {
    return;  // nothing can be marked changed; skip building the record every frame
  }
  InputUpdate update(inputs);
  for (const Link* link : updatedLinks) {
    assert((link && link->startPin && link->endPin) && "link && link->startPin && link->endPin");
    if (update.contains(link->endPin->name)) {
      update.set(link->endPin->name, link->startPin->data);
    }
  }
  for (const Pin* pin : disconnectedPins) {
    assert(pin && "pin");
    if (update.contains(pin->name)) {
      update.set(pin->name, PinData());
    }
  }
  if (update.anyChanged) {
    evaluate(update);
  }
}

void Node::applyInputChanges(const std::vector<Link*>& updatedLinks, const std::vector<Pin*>& disconnectedPins) {
  for (Link* link : updatedLinks) {
    if (link->endPin->data != link->startPin->data) {
      link->endPin->data = link->startPin->data;
    }
    link->endPin->version = link->startPin->version;
  }
  for (Pin* pin : disconnectedPins) {
    pin->data.reset();
    pin->version = 0;
  }
}

void Node::declarePins(int& nextId, std::initializer_list<PinDeclaration> inputDeclarations,
                       std::initializer_list<PinDeclaration> outputDeclarations) {
  assert(inputs.empty() && outputs.empty() && "pins are declared once, by the constructor");
  // Reserved up front: links hold pin addresses, so the vectors must never reallocate later.
  inputs.reserve(inputDeclarations.size());
  outputs.reserve(outputDeclarations.size());
  for (const PinDeclaration& declaration : inputDeclarations) {
    inputs.emplace_back(nextId++, declaration.name, declaration.type);
  }
  for (const PinDeclaration& declaration : outputDeclarations) {
    outputs.emplace_back(nextId++, declaration.name, declaration.type);
  }
  for (Pin& pin : inputs) {
    pin.node = this;
    pin.kind = PinKind::Input;
  }
  for (Pin& pin : outputs) {
    pin.node = this;
    pin.kind = PinKind::Output;
  }
}

void Node::clearOutputs() {
  for (Pin& pin : outputs) {
    pin.data.reset();
  }
}
