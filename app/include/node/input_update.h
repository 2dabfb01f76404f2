// InputUpdate: what a node's evaluate receives — the current data of every input, by pin name,
// and which of them changed in this update.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "node/pin.h"

class InputUpdate {
 public:
  // One entry per input pin, holding that pin's current data, nothing marked changed.
  explicit InputUpdate(const std::vector<Pin>& inputs);

  bool contains(const std::string& name) const { return values.contains(name); }

  // Replaces the value of `name` and marks it changed.
  void set(const std::string& name, PinData data);

  // The data of `name` viewed as T, or null when the name is absent or its handle is empty.
  // The pointer borrows from this record (and from the pins sharing the handle): keep the
  // record alive while using it. The pin type fixes T (see PinType).
  template <class T>
  T* get(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The untyped handle of `name` (empty when absent), for nodes that keep a share of the input.
  PinData handle(const std::string& name) const;

  bool changed(const std::string& name) const;

  bool anyChanged = false;

 private:
  std::map<std::string, PinData> values;
  std::map<std::string, bool> changedFlags;
};
