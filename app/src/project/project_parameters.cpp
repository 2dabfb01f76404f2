/*
 * Writes a node's parameter groups to JSON as {group: {entry: value}} and reads them back. ToJson
 * and ValueReader are visitors over the parameter variant. ToJson turns each kind into a number, a
 * boolean or an [r, g, b] array. ValueReader checks the kind of the saved value and, unless told
 * to keep it, clamps it into the entry's bounds and adds a note. Restoring checks every group
 * before touching any entry, and then tells the node about each of its groups.
 */
#include "project/project_parameters.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "node/node.h"
#include "node/parameter_group.h"

using nlohmann::json;

namespace {

struct ToJson {
  json operator()(const FloatParameter& p) const { return p.value.load(); }
  json operator()(const IntParameter& p) const { return p.value.load(); }
  json operator()(const BoolParameter& p) const { return p.value.load(); }
  json operator()(const Color3Parameter& p) const {
    const glm::vec3 c = p.value.load();
    return json::array({c.r, c.g, c.b});
  }
};

// Default stream formatting uses six significant digits, which keeps notes short: 0.1234567 prints
// as 0.123457.
std::string formatNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Reads one saved value into its entry; `name` is "group/entry" for messages.
class ValueReader {
 public:
  ValueReader(const json& saved, std::string name, std::string& notes, OutOfBounds outOfBounds)
      : saved(saved), name(std::move(name)), notes(notes), outOfBounds(outOfBounds) {}

  // Any JSON number is accepted for a float, a whole one included.
  void operator()(FloatParameter& p) const { p.value.store(static_cast<float>(bounded(number(), p.min, p.max))); }
  void operator()(IntParameter& p) const {
    if (!saved.is_number_integer()) {
      throw ProjectError(name + " is not a whole number");
    }
    // Bounded as a double before the cast, so 300 against [0, 100] is stored as 100 with a note.
    p.value.store(static_cast<int>(bounded(saved.get<double>(), p.min, p.max)));
  }
  void operator()(BoolParameter& p) const {
    if (!saved.is_boolean()) {
      throw ProjectError(name + " is not true or false");
    }
    p.value.store(saved.get<bool>());
  }
  void operator()(Color3Parameter& p) const {
    if (!saved.is_array() || saved.size() != 3 ||
        !std::all_of(saved.begin(), saved.end(), [](const json& c) { return c.is_number(); })) {
      throw ProjectError(name + " is not a colour [r, g, b]");
    }
    // Read as the wide numbers they are written as: a component beyond float's range must be brought
    // into [0, 1] before it becomes a float.
    glm::vec3 colour;
    for (int c = 0; c < 3; ++c) {
      // The component index goes into the note, as in "name[1] = 2 is out of its bounds".
      colour[c] = static_cast<float>(bounded(saved[c].get<double>(), 0.0, 1.0, "[" + std::to_string(c) + "]"));
    }
    p.value.store(colour);
  }

 private:
  double number() const {
    if (!saved.is_number()) {
      throw ProjectError(name + " is not a number");
    }
    return saved.get<double>();
  }
  // Clamped into [min, max], with a note when that changed the value; `part` names a component.
  double bounded(double value, double min, double max, const std::string& part = "") const {
    // Keep skips both the clamp and the note, so the value is stored as read.
    if (outOfBounds == OutOfBounds::Keep) {
      return value;
    }
    const double kept = std::clamp(value, min, max);
    // Only a change is noted; a value already within bounds adds nothing.
    if (kept != value) {
      notes += name + part + " = " + formatNumber(value) + " is out of its bounds [" + formatNumber(min) + ", " +
               formatNumber(max) + "]; set to " + formatNumber(kept) + "\n";
    }
    return kept;
  }

  const json& saved;
  std::string name;
  std::string& notes;
  OutOfBounds outOfBounds;
};

ParameterEntry* findEntry(ParameterGroup& group, const std::string& entryName) {
  // The entry list is searched first, so an unknown name gives null here instead of being passed
  // to group.entry.
  for (const ParameterEntry& entry : group.entries()) {
    if (entry.name == entryName) {
      return &group.entry(entryName);
    }
  }
  return nullptr;
}

}  // namespace

json saveParameters(Node& node) {
  json groups = json::object();
  for (ParameterGroup* group : node.parameterGroups()) {
    json& entries = groups[group->name] = json::object();
    for (const ParameterEntry& entry : group->entries()) {
      entries[entry.name] = std::visit(ToJson{}, entry.parameter);
    }
  }
  return groups;
}

void restoreParameters(Node& node, const json& saved, const std::string& where, std::string& notes,
                       OutOfBounds outOfBounds) {
  if (!saved.is_object()) {
    throw ProjectError(where + ": \"parameters\" is not an object");
  }
  const std::vector<ParameterGroup*> groups = node.parameterGroups();
  for (const auto& [groupName, entries] : saved.items()) {
    // Every group name and shape is checked before any value is stored.
    const bool known =
        std::any_of(groups.begin(), groups.end(), [&name = groupName](auto* g) { return g->name == name; });
    if (!known) {
      throw ProjectError(where + ": unknown parameter group \"" + groupName + "\"");
    }
    if (!entries.is_object()) {
      throw ProjectError(where + ": parameter group \"" + groupName + "\" is not an object");
    }
  }
  for (ParameterGroup* group : groups) {
    // Groups that the file leaves out keep their current values.
    if (saved.contains(group->name)) {
      for (const auto& [entryName, value] : saved[group->name].items()) {
        const std::string label = "parameter \"" + group->name + "/" + entryName + "\"";
        ParameterEntry* entry = findEntry(*group, entryName);
        if (!entry) {
          throw ProjectError(where + ": unknown " + label);
        }
        std::visit(ValueReader(value, where + ": " + label, notes, outOfBounds), entry->parameter);
      }
    }
    // groupChanged is called for every group of the node, whether or not the file held it.
    if (IParameters* set = node.parameters()) {
      set->groupChanged(*group);
    }
  }
}
