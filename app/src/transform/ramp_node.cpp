/*
 * Generic ramp node, shared by the colour and value variants. evaluate drops everything on a
 * missing or ill-sized input. With the same mesh it updates the ramp model in place. Otherwise it
 * builds a new model and a new drawable. The output pin holds the model's output while sharing
 * ownership of the model. recompute reruns the ramp after a parameter change.
 */
#include "transform/ramp_node.h"

#include "node/input_update.h"
#include "node/version.h"

// The node takes the current id and its pins take the ids after it.
template <class T>
RampNode<T>::RampNode(int& nextId, std::string title, NodeCategory category, PinDeclaration output,
                      std::string valueName, Value defaultValue)
    : PerVertexNode(nextId++, std::move(title), nodeColor(category)), params(std::move(valueName), defaultValue) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"vertex values", PinType::VertexValues}}, {std::move(output)});
}

// Clears model, drawable and outputs together, so nothing keeps pointing at a dropped model.
template <class T>
void RampNode<T>::drop() {
  rampDrawable.reset();
  rampModel.reset();
  clearOutputs();
}

template <class T>
void RampNode<T>::evaluate(InputUpdate& update) {
  clearRefusal();
  Mesh* mesh = update.get<Mesh>("mesh");
  const auto* values = update.get<std::vector<float>>("vertex values");
  if (mesh == nullptr || values == nullptr) {
    drop();
    return;
  }
  // An input whose length fitsMesh rejects drops the outputs just like a missing input does.
  if (!fitsMesh(values->size(), *mesh)) {
    drop();
    return;
  }
  const bool meshChanged = update.changed("mesh");
  if (rampModel && !meshChanged) {
    // Updating in place keeps the output vector object at the same address, so the existing
    // drawable and the pin stay valid.
    rampModel->update(*values);
  } else {
    rampDrawable.reset();  // it borrows the old ramp's output
    rampModel = std::make_shared<Ramp<T>>(*values, params);
    // The pin shares ownership of the model, so the output vector lives as long as anyone holds
    // the pin data.
    outputs[0].data = PinData(rampModel, &rampModel->output);
  }
  if (!rampDrawable || meshChanged) {
    rampDrawable = makeDrawable(&rampModel->output, mesh);
  }
}

template <class T>
void RampNode<T>::recompute() {
  if (rampModel) {
    rampModel->apply();
  }
}

template <class T>
void RampNode<T>::updateOutputVersions() {
  Node::updateOutputVersions();
  if (rampModel) {
    outputs[0].version = foldContents(outputs[0].version, rampModel->output);
  }
}

template class RampNode<Color3Value>;
template class RampNode<FloatValue>;
