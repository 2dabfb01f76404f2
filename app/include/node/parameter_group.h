// ParameterGroup: a titled list of named parameters, drawn as widgets in the "Params" window and
// read by name from node code (also from simulation worker threads).
//
// A parameter set declares its groups in its constructor and reads values through accessors:
//
//   struct DiffusionParams : IParameters {
//     ParameterGroup group{"Diffusion"};
//     explicit DiffusionParams(float defaultD) { group.add("scalarD", FloatParameter(defaultD, 0.0f, 1.0f, "%.4f")); }
//     float scalarD() const { return group.getFloat("scalarD"); }
//     std::vector<ParameterGroup*> groups() override { return {&group}; }
//   };
//
// Panels draw the groups as widgets (panel/widgets.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "node/parameter.h"

struct ParameterEntry {
  std::string name;     // widget label and lookup key
  Parameter parameter;  // value and limits
  bool silent = false;  // edits are stored but never reported as changes

  // Stores an edited value as the widget does (bounded, see boundedEdit) and returns whether
  // the edit is reported as a change. The kind must match (std::bad_variant_access otherwise).
  bool commit(float edited);
  bool commit(int edited);
  bool commit(bool edited);
  bool commit(const glm::vec3& edited);
};

class ParameterGroup {
 public:
  explicit ParameterGroup(std::string name);
  virtual ~ParameterGroup() = default;

  // Appends an entry; only from a parameter set's constructor, since worker threads scan the
  // entries without a lock (a ResizableParameterGroup, which no worker reads, also later).
  void add(std::string entryName, Parameter parameter, bool silent = false);

  // The value of the first entry with that name, read atomically. An unknown name throws
  // std::runtime_error "Parameter <name> not found."; another kind throws
  // std::bad_variant_access. Linear scans with string compares that build no string, so a worker may
  // read them every step (never per vertex).
  bool getBool(std::string_view entryName) const;
  float getFloat(std::string_view entryName) const;
  int getInt(std::string_view entryName) const;
  glm::vec3 getColor3(std::string_view entryName) const;

  // The entry with that name (same error as the lookups), for edits made outside the widgets.
  ParameterEntry& entry(std::string_view entryName);
  const ParameterEntry& entry(std::string_view entryName) const;
  const std::vector<ParameterEntry>& entries() const { return entryList; }
  // The entries for widgets to edit: their values change (atomically), the list does not.
  std::span<ParameterEntry> editableEntries() { return entryList; }

  std::string name;

 protected:
  // Drops the last `count` entries (all of them when there are fewer). Only groups no worker
  // reads may offer this: see ResizableParameterGroup.
  void removeLast(std::size_t count);

 private:
  std::vector<ParameterEntry> entryList;
};
