/*
 * Keeps a named, ordered list of parameter entries with typed getters and commit functions that
 * store a bounded edit. Each commit returns whether the edit counts as a change, false for entries
 * added as silent; getters look an entry up by name and throw when it is missing or holds another
 * type.
 */
#include "node/parameter_group.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

bool ParameterEntry::commit(float edited) {
  // std::get throws std::bad_variant_access when this overload does not match the stored type.
  auto& p = std::get<FloatParameter>(parameter);
  p.value.store(boundedEdit(p, edited));
  // The value is stored even for a silent entry; only the reported change is suppressed.
  return !silent;
}

bool ParameterEntry::commit(int edited) {
  auto& p = std::get<IntParameter>(parameter);
  p.value.store(boundedEdit(p, edited));
  return !silent;
}

bool ParameterEntry::commit(bool edited) {
  std::get<BoolParameter>(parameter).value.store(edited);
  return !silent;
}

bool ParameterEntry::commit(const glm::vec3& edited) {
  std::get<Color3Parameter>(parameter).value.store(edited);
  return !silent;
}

ParameterGroup::ParameterGroup(std::string name) : name(std::move(name)) {}

void ParameterGroup::add(std::string entryName, Parameter parameter, bool silent) {
  entryList.push_back(ParameterEntry{std::move(entryName), std::move(parameter), silent});
}

void ParameterGroup::removeLast(std::size_t count) {
  // Removes up to count entries from the end; asking for more than exist empties the list, e.g. 5
  // with 3 entries removes 3.
  entryList.erase(entryList.end() - static_cast<std::ptrdiff_t>(std::min(count, entryList.size())), entryList.end());
}

const ParameterEntry& ParameterGroup::entry(std::string_view entryName) const {
  for (const ParameterEntry& candidate : entryList) {
    // Linear scan; with duplicate names the first entry wins.
    if (candidate.name == entryName) {
      return candidate;
    }
  }
  throw std::runtime_error("Parameter <" + std::string(entryName) + "> not found.");
}

ParameterEntry& ParameterGroup::entry(std::string_view entryName) {
  // Reuses the const lookup; casting const away is valid because the object reached here is not
  // const.
  return const_cast<ParameterEntry&>(std::as_const(*this).entry(entryName));
}

bool ParameterGroup::getBool(std::string_view entryName) const {
  return std::get<BoolParameter>(entry(entryName).parameter).value.load();
}

float ParameterGroup::getFloat(std::string_view entryName) const {
  return std::get<FloatParameter>(entry(entryName).parameter).value.load();
}

int ParameterGroup::getInt(std::string_view entryName) const {
  return std::get<IntParameter>(entry(entryName).parameter).value.load();
}

glm::vec3 ParameterGroup::getColor3(std::string_view entryName) const {
  return std::get<Color3Parameter>(entry(entryName).parameter).value.load();
}
