// ImGui widgets of a parameter group. Only draws: the widget choice and the bounds of an edit
// are decided by widgetFor and ParameterEntry::commit.
#include <imgui.h>

#include "node/parameter_group.h"

namespace {
// Edits a local copy and commits it only when the widget reports an edit.
struct EntryWidget {
  ParameterEntry& entry;

  bool operator()(FloatParameter& p) const {
    float value = p.value.load();
    const bool edited = widgetFor(entry.parameter) == ParameterWidget::Slider
                            ? ImGui::SliderFloat(entry.name.c_str(), &value, p.min, p.max, p.format.c_str(),
                                                 ImGuiSliderFlags_AlwaysClamp)
                            : ImGui::InputFloat(entry.name.c_str(), &value, 0.1f, 1.0f, p.format.c_str());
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
    return ImGui::ColorEdit3(entry.name.c_str(), &value.x) && entry.commit(value);
  }
};
}  // namespace

bool ParameterGroup::draw() {
  ImGui::Separator();
  ImGui::TextUnformatted(name.c_str());
  bool changed = false;
  for (ParameterEntry& entry : entryList) {
    // Every entry is drawn every frame, whatever the others reported.
    changed = std::visit(EntryWidget{entry}, entry.parameter) || changed;
  }
  ImGui::Dummy(ImVec2(0.0f, 8.0f));
  return changed;
}
