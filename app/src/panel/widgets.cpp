/*
 * Shared ImGui widgets for node panels. drawStandardPanel draws a coloured header, then every
 * group of the node's parameter set. Each entry's widget edits a copy of its atomic value and
 * commits it through the entry, and any group that reports an edit is passed to the set's
 * groupChanged. Groups with an entry named "seed" also get a New seed button.
 */
#include "panel/widgets.h"

#include <imgui.h>

#include <algorithm>

#include "node/iparameters.h"
#include "node/node.h"
#include "node/parameter_group.h"
#include "node/seed.h"
#include "node/status_message.h"

namespace {
// The widget choice and the bounds of an edit are the model's (widgetFor, ParameterEntry::commit): a
// widget edits a local copy and commits it only when it reports an edit.
struct EntryWidget {
  // The entry being drawn; its name labels the widget, and its commit says whether the value was
  // taken.
  ParameterEntry& entry;

  bool operator()(FloatParameter& p) const {
    float value = p.value.load();
    // The slider clamps to min..max; the input box steps by 0.1, or 1.0 fast, and does not clamp,
    // which leaves the bounds to commit.
    const bool edited = widgetFor(entry.parameter) == ParameterWidget::Slider
                            ? ImGui::SliderFloat(entry.name.c_str(), &value, p.min, p.max, p.format.c_str(),
                                                 ImGuiSliderFlags_AlwaysClamp)
                            : ImGui::InputFloat(entry.name.c_str(), &value, 0.1f, 1.0f, p.format.c_str());
    // commit runs only after an edit, and the result is true only if it took the value.
    return edited && entry.commit(value);
  }
  bool operator()(IntParameter& p) const {
    int value = p.value.load();
    const bool edited =
        widgetFor(entry.parameter) == ParameterWidget::Slider
            ? ImGui::SliderInt(entry.name.c_str(), &value, p.min, p.max, p.format.c_str(), ImGuiSliderFlags_AlwaysClamp)
            : ImGui::InputInt(entry.name.c_str(), &value, 1, 10);
    return edited && entry.commit(value);
  }
  bool operator()(BoolParameter& p) const {
    bool value = p.value.load();
    return ImGui::Checkbox(entry.name.c_str(), &value) && entry.commit(value);
  }
  bool operator()(Color3Parameter& p) const {
    glm::vec3 value = p.value.load();
    // ColorEdit3 writes three floats from &value.x onward, relying on glm::vec3 keeping x, y and z
    // contiguous.
    return ImGui::ColorEdit3(entry.name.c_str(), &value.x) && entry.commit(value);
  }
};
}  // namespace

bool drawGroup(ParameterGroup& group) {
  ImGui::Separator();
  ImGui::TextUnformatted(group.name.c_str());
  bool changed = false;
  for (ParameterEntry& entry : group.editableEntries()) {
    // Every entry is drawn every frame, whatever the others reported.
    changed = std::visit(EntryWidget{entry}, entry.parameter) || changed;
  }
  ImGui::Dummy(ImVec2(0.0f, 8.0f));
  return changed;
}

bool drawNewSeedButton(ParameterGroup& group) {
  if (!ImGui::Button("New seed")) {
    return false;
  }
  group.entry("seed").commit(freshSeed());
  return true;
}

bool drawParameterSet(IParameters& set) {
  bool changed = false;
  // Every group is drawn, whatever an earlier one reported.
  for (ParameterGroup* group : set.groups()) {
    bool edited = drawGroup(*group);
    // A group is seeded when any of its entries() is named exactly "seed".
    const bool seeded = std::any_of(group->entries().begin(), group->entries().end(),
                                    [](const ParameterEntry& entry) { return entry.name == "seed"; });
    if (seeded) {
      edited = drawNewSeedButton(*group) || edited;
    }
    if (edited) {
      // groupChanged runs at most once per group per frame, after its widgets and the seed button.
      set.groupChanged(*group);
    }
    changed = edited || changed;
  }
  return changed;
}

void drawHeader(const Node& node) {
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const ImVec2 titleSize = ImGui::CalcTextSize(node.name.c_str());
  const ImVec2 headerSize(ImGui::GetWindowWidth(), titleSize.y + 0.35f * ImGui::GetFontSize());
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  // The band is widened by the window padding on every side, so drawn at the top of a panel it
  // reaches the borders.
  const ImVec2 topLeft(cursor.x - padding.x, cursor.y - padding.y);
  const ImVec2 bottomRight(cursor.x + headerSize.x + padding.x, cursor.y + headerSize.y + padding.y);
  const glm::vec4& c = node.color;
  ImGui::GetWindowDrawList()->AddRectFilled(topLeft, bottomRight,
                                            ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, 0.8f)));
  ImGui::TextColored(ImVec4(0.0f, 0.0f, 0.0f, 1.0f), "%s", node.name.c_str());
  // Advances the layout past the band's width and one further font height.
  ImGui::Dummy(ImVec2(headerSize.x, ImGui::GetFontSize()));
}

bool drawStandardPanel(Node& node) {
  drawHeader(node);
  // Widgets take 60% of the window width: 240 pixels in a 400-pixel panel.
  ImGui::PushItemWidth(0.6f * ImGui::GetWindowWidth());
  // A node without a parameter set shows only its header and reports no change.
  const bool changed = node.parameters() != nullptr && drawParameterSet(*node.parameters());
  ImGui::PopItemWidth();
  return changed;
}

void drawInputProblem(const std::string& text) {
  if (!text.empty()) {
    // Wrapped: a reason can be longer than the panel is wide.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.35f, 1.0f));
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
  }
}

void drawStatus(const StatusMessage& status) {
  if (auto shown = status.text(StatusMessage::Clock::now())) {
    ImGui::TextUnformatted(shown->c_str());
  }
}
