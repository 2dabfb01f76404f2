#include "node/parameter_group.h"

#include <stdexcept>
#include <utility>

bool ParameterEntry::commit(float edited) {
  auto& p = std::get<FloatParameter>(parameter);
  p.value.store(boundedEdit(p, edited));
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

const ParameterEntry& ParameterGroup::entry(const std::string& entryName) const {
  for (const ParameterEntry& candidate : entryList) {
    if (candidate.name == entryName) {
      return candidate;
    }
  }
  throw std::runtime_error("Parameter <" + entryName + "> not found.");
}

ParameterEntry& ParameterGroup::entry(const std::string& entryName) {
  return const_cast<ParameterEntry&>(std::as_const(*this).entry(entryName));
}

bool ParameterGroup::getBool(const std::string& entryName) const {
  return std::get<BoolParameter>(entry(entryName).parameter).value.load();
}

float ParameterGroup::getFloat(const std::string& entryName) const {
  return std::get<FloatParameter>(entry(entryName).parameter).value.load();
}

int ParameterGroup::getInt(const std::string& entryName) const {
  return std::get<IntParameter>(entry(entryName).parameter).value.load();
}

glm::vec3 ParameterGroup::getColor3(const std::string& entryName) const {
  return std::get<Color3Parameter>(entry(entryName).parameter).value.load();
}
