/*
 * Applies one "--set NODE.PARAM=VALUE" to a loaded graph. applySetting splits the text, findNode
 * finds the node by "#index" or by a single matching title or name, and valueFor turns the value
 * into the JSON a project file holds for that parameter's kind, checked against its bounds. The
 * value then goes through restoreParameters as a one-entry saved group, the same path a loaded
 * project's values take. Every refusal throws CommandError with kExitParameter.
 */
#include "parameter_setting.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_error.h"
#include "node/node_graph.h"
#include "node/parameter_group.h"
#include "project/node_menu.h"
#include "project/project_parameters.h"

namespace {

// Marked noreturn so that findNode can fall through after a refusal without returning a node.
[[noreturn]] void refuse(const std::string& message) {
  throw CommandError(kExitParameter, message);
}

Node& findNode(NodeGraph& graph, const std::string& name) {
  const NodeGraphStorage& storage = graph.graph();
  // A leading "#" picks the vertex by index, so "#3" is storage[3]; "#", "#3a" and any index past
  // the last vertex are refused.
  if (name.starts_with("#")) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index >= boost::num_vertices(storage)) {
      refuse("the project has no node " + name + " (nodes are #0 to #" +
             std::to_string(boost::num_vertices(storage) - 1) + ")");
    }
    return *storage[index];
  }
  std::vector<std::size_t> titled;
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    // A node matches on its kind's title or on its own name. Every match is collected so that a
    // duplicate can be reported instead of one being chosen.
    if (kindTitle(*storage[v]) == name || storage[v]->name == name) {
      titled.push_back(v);
    }
  }
  if (titled.empty()) {
    refuse("the project has no node titled \"" + name + "\"");
  }
  if (titled.size() > 1) {
    std::string which;
    for (std::size_t index : titled) {
      which += (which.empty() ? "#" : ", #") + std::to_string(index);
    }
    refuse("several nodes are titled \"" + name + "\" (" + which + "): name one by its number");
  }
  return *storage[titled.front()];
}

template <class T>
T number(const std::string& text, const std::string& what) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    refuse(what + " takes " + (std::is_integral_v<T> ? "a whole number" : "a number") + ", not \"" + text + "\"");
  }
  return value;
}

template <class T>
void checkBounds(T value, T min, T max, const std::string& what) {
  if (value < min || value > max) {
    std::ostringstream message;
    message << what << " lies between " << min << " and " << max << "; " << value << " is outside";
    refuse(message.str());
  }
}

// The value as the project file writes it, checked against the entry's kind and bounds.
nlohmann::json valueFor(const ParameterEntry& entry, const std::string& text, const std::string& what) {
  // float, int and bool are matched by type, and every other alternative of the variant takes the
  // colour branch.
  return std::visit(
      [&](const auto& parameter) -> nlohmann::json {
        using Kind = std::decay_t<decltype(parameter)>;
        if constexpr (std::is_same_v<Kind, FloatParameter>) {
          const float value = number<float>(text, what);
          // from_chars accepts "inf" and "nan". NaN compares false against both bounds and would
          // pass checkBounds, so both are refused here.
          if (!std::isfinite(value)) {
            refuse(what + " takes a finite number, not \"" + text + "\"");
          }
          checkBounds(value, parameter.min, parameter.max, what);
          return value;
        } else if constexpr (std::is_same_v<Kind, IntParameter>) {
          const int value = number<int>(text, what);
          checkBounds(value, parameter.min, parameter.max, what);
          return value;
        } else if constexpr (std::is_same_v<Kind, BoolParameter>) {
          if (text != "true" && text != "false") {
            refuse(what + " takes true or false, not \"" + text + "\"");
          }
          return text == "true";
        } else {
          nlohmann::json rgb = nlohmann::json::array();
          std::istringstream parts(text);
          // Splits on commas, so "1,0.5,0" gives three channels. Each channel is checked as it is
          // read, so a channel out of range is reported before a wrong count.
          for (std::string part; std::getline(parts, part, ',');) {
            const float channel = number<float>(part, what);
            checkBounds(channel, 0.0f, 1.0f, what + "'s channels each");
            rgb.push_back(channel);
          }
          // Empty text gives no parts, while "1,0" and "1,0,0,0" give the wrong count; all of them
          // fail here.
          if (rgb.size() != 3) {
            refuse(what + " takes a colour as r,g,b (three numbers from 0 to 1), not \"" + text + "\"");
          }
          return rgb;
        }
      },
      entry.parameter);
}

}  // namespace

void applySetting(NodeGraph& graph, const std::string& setting) {
  const std::size_t equals = setting.find('=');
  const std::size_t dot = setting.find('.');
  // The first "." must come before the first "=", with text between them and before the dot.
  // "a=b.c" and ".b=1" are refused; "a.b=" passes with an empty value, which valueFor then
  // refuses.
  if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 || dot + 1 == equals) {
    refuse("--set takes NODE.PARAM=VALUE, not \"" + setting + "\"");
  }
  const std::string nodeName = setting.substr(0, dot);
  const std::string label = setting.substr(dot + 1, equals - dot - 1);
  const std::string text = setting.substr(equals + 1);
  Node& node = findNode(graph, nodeName);
  for (ParameterGroup* group : node.parameterGroups()) {
    for (const ParameterEntry& entry : group->entries()) {
      if (entry.name != label) {
        continue;
      }
      const std::string what = kindTitle(node) + "'s \"" + label + "\"";
      // Built in the stored shape {group: {label: value}} so that restoreParameters applies it as
      // a load would; the notes it returns are dropped.
      nlohmann::json saved = {{group->name, {{label, valueFor(entry, text, what)}}}};
      std::string notes;
      restoreParameters(node, saved, kindTitle(node), notes, OutOfBounds::Keep);
      node.parametersEdited();
      return;
    }
  }
  refuse(kindTitle(node) + " has no parameter \"" + label + "\"");
}
