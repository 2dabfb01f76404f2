#include "weights/paint_node.h"

#include <cassert>
#include <utility>

#include "node/input_update.h"
#include "node/node_color.h"
#include "node/version.h"

PaintNode::PaintNode(int& nextId, Camera& camera, IWindowInput& input, std::function<Clock::time_point()> clock)
    : Node(nextId++, "Paint", glm::vec4(86.0f / 255.0f, 108.0f / 255.0f, 186.0f / 255.0f, 1.0f)),
      camera(camera),
      input(input),
      clock(std::move(clock)),
      debounce(this->clock()) {
  declarePins(nextId, {{"mesh", PinType::Mesh}}, {{"vertex values", PinType::VertexValues}});
}

PaintNode::~PaintNode() {
  // The drawable reads the painter's weights: it goes first.
  paintDrawable.reset();
  painter.reset();
}

void PaintNode::setSelected(bool isSelected) {
  if (isSelected != selected && painter) {
    painter->setActive(isSelected);
  }
  Node::setSelected(isSelected);
}

void PaintNode::evaluate(InputUpdate& update) {
  // Copied, not moved: downstream nodes may still hold the old painter's weights until they update.
  std::vector<float> carried = painter ? painter->weights : std::move(kept);
  kept.clear();
  paintDrawable.reset();
  painter.reset();
  mesh.reset();
  Mesh* meshInput = update.get<Mesh>("mesh");
  if (meshInput == nullptr) {
    kept = std::move(carried);
    clearOutputs();
    return;
  }
  mesh = std::static_pointer_cast<const Mesh>(update.handle("mesh"));
  painter = std::make_shared<Paint>(meshInput->elements, camera, input, params);
  if (carried.size() == painter->weights.size()) {
    painter->weights = std::move(carried);
  } else {
    // The weights of the mesh left wait aside for it to come back (a mesh choice undone); those
    // waiting already come back if this mesh is theirs.
    std::vector<float> earlier = std::exchange(aside, std::move(carried));
    if (earlier.size() == painter->weights.size()) {
      painter->weights = std::move(earlier);
    }
  }
  painter->setActive(selected);
  paintDrawable = std::make_unique<PaintDrawable>(*painter, meshInput, params);
  // The weights live as long as the painter, also on the pins of downstream nodes.
  outputs[0].data = std::shared_ptr<std::vector<float>>(painter, &painter->weights);
}

void PaintNode::updateOutputVersions() {
  Pin* pin = findOutput("vertex values");
  assert(pin && "pin");
  const std::uint64_t base = outputVersion(*pin);
  std::uint64_t version = base;
  if (painter) {
    version = foldContents(version, painter->weights);
  }
  if (const std::optional<std::uint64_t> publish = debounce.update(base, version, clock(), params.secondsDelay())) {
    pin->version = *publish;
  }
}

void PaintNode::setWeights(const std::vector<std::uint32_t>& vertices, const std::vector<float>& values) {
  std::vector<float>& weights = painter ? painter->weights : kept;
  for (std::size_t i = 0; i < vertices.size() && i < values.size(); ++i) {
    if (vertices[i] < weights.size()) {
      weights[vertices[i]] = values[i];
    }
  }
}
