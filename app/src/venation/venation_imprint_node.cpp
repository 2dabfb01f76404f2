/*
 * Graph node that builds a VenationImprint from a mesh and a venation grown on that mesh, then
 * publishes its per-vertex values. A missing input, or a venation from another mesh, drops the
 * model, the drawable and the output. Parameter edits only recompute the values in place.
 */
#include "venation/venation_imprint_node.h"

#include "mesh/mesh.h"
#include "node/input_update.h"
#include "node/node_color.h"
#include "node/version.h"

VenationImprintNode::VenationImprintNode(int& nextId)
    : Node(nextId++, "Venation imprint", nodeColor(NodeCategory::Venation)) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"venation", PinType::Venation}},
              {{"vertex values", PinType::VertexValues}});
}

void VenationImprintNode::evaluate(InputUpdate& update) {
  Mesh* mesh = update.get<Mesh>("mesh");
  const Venation* venation = update.get<Venation>("venation");
  inputProblem.clear();
  // The check runs only when both inputs exist; a missing input drops the output without a
  // message.
  if (mesh && venation && !VenationImprint::grownOn(*venation, mesh->elements)) {
    inputProblem = "Input \"venation\" was grown on another mesh.";
  }
  if (!mesh || !venation || !inputProblem.empty()) {
    drop();
    return;
  }
  model = std::make_shared<VenationImprint>(mesh->elements, *venation, params);
  valuesDrawable = std::make_unique<VenationImprintDrawable>(model, mesh, params);
  // Aliases the values: the pin shares ownership of the whole imprint.
  outputs[0].data = PinData(model, const_cast<std::vector<float>*>(&model->values()));
}

void VenationImprintNode::applyParameterEdit() {
  if (model) {
    model->computeValues();
    ++editsApplied;
  }
}

std::uint64_t VenationImprintNode::outputVersion(const Pin& pin) const {
  if (!pin.data) {
    return 0;
  }
  std::size_t seed = Node::outputVersion(pin);
  // Edits change the values behind the same pin data, so the edit count goes into the version for
  // downstream nodes to see.
  boost::hash_combine(seed, editsApplied);
  return seed;
}

void VenationImprintNode::drop() {
  valuesDrawable.reset();
  model.reset();
  clearOutputs();
}
