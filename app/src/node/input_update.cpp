/*
 * Records a node's inputs by pin name for one evaluation: construction copies each pin's current
 * data as unchanged, and set replaces a value, marking both that name and the whole record as
 * changed.
 */
#include "node/input_update.h"

InputUpdate::InputUpdate(const std::vector<Pin>& inputs) {
  for (const Pin& pin : inputs) {
    // emplace keeps the first pin when two share a name.
    values.emplace(pin.name, pin.data);
    changedFlags.emplace(pin.name, false);
  }
}

void InputUpdate::set(const std::string& name, PinData data) {
  values[name] = std::move(data);
  changedFlags[name] = true;
  anyChanged = true;
}

PinData InputUpdate::handle(const std::string& name) const {
  auto it = values.find(name);
  // An unknown name gives a default PinData instead of failing.
  return it == values.end() ? PinData() : it->second;
}

bool InputUpdate::changed(const std::string& name) const {
  auto it = changedFlags.find(name);
  return it != changedFlags.end() && it->second;
}
