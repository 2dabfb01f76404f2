/*
 * Draws the selected node's properties panel. drawPanel looks up the node's exact class in a table
 * of per-kind panel functions. Any other PerVertexNode falls back to the per-vertex panel, and
 * every remaining node gets just the standard header and parameters. Simulation panels end with
 * the shared controls, and output panels end with path, Save, refusal and status.
 */
#include "panel/node_panel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "diffusion/diffusion_node.h"
#include "mesh/mesh_node.h"
#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "output/seam_padding.h"
#include "panel/widgets.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "simulation_controls.h"
#include "transform/multiply_node.h"
#include "venation/venation_imprint_node.h"
#include "venation/venation_node.h"

namespace {

// A ramp or a selection: an edit applies to the model at once.
void drawPerVertexPanel(PerVertexNode& node) {
  // Only a frame that reports an edit calls parametersEdited.
  if (drawStandardPanel(node)) {
    node.parametersEdited();
  }
  if (!node.refusal().empty()) {
    ImGui::TextUnformatted(node.refusal().c_str());
  }
}

void drawMeshPanel(MeshNode& mesh) {
  drawStandardPanel(mesh);
  // selectedPreset indexes presetLabels directly, so it must stay within the table's range.
  if (ImGui::BeginCombo("model", MeshNode::presetLabels[static_cast<std::size_t>(mesh.selectedPreset)])) {
    for (int i = 0; i < static_cast<int>(MeshNode::presetLabels.size()); ++i) {
      const bool isSelected = i == mesh.selectedPreset;
      if (ImGui::Selectable(MeshNode::presetLabels[static_cast<std::size_t>(i)], isSelected)) {
        mesh.selectedPreset = i;  // the node loads it in its next update
      }
      if (isSelected) {
        ImGui::SetItemDefaultFocus();
      }
    }
    ImGui::EndCombo();
  }
  ImGui::Dummy(ImVec2(10.0f, 0.0f));
  ImGui::Checkbox("use custom", &mesh.useCustom);
  // The path field and Load stay disabled until use custom is ticked.
  ImGui::BeginDisabled(!mesh.useCustom);
  ImGui::InputText("path", &mesh.customPath);
  if (ImGui::Button("Load")) {
    mesh.requestLoad();
  }
  ImGui::EndDisabled();
  // The bar and Cancel appear only while loadProgress returns a value.
  if (const std::optional<MeshNode::LoadProgress> progress = mesh.loadProgress()) {
    ImGui::ProgressBar(progress->fraction, ImVec2(-FLT_MIN, 0.0f), progress->phase);
    if (ImGui::Button("Cancel")) {
      mesh.cancelLoad();
    }
  }
  // Nothing is shown when statusText returns no text for the current time.
  if (const std::optional<std::string> text = mesh.statusText(StatusMessage::Clock::now())) {
    ImGui::TextUnformatted(text->c_str());
  }
}

void drawDiffusionPanel(DiffusionNode& node) {
  drawStandardPanel(node);
  drawSimulationControls(node);
  drawInputProblem(node.inputProblem);
}

// A new seed starts the run over from it; the other parameters apply from the next step.
template <class T>
void drawReactionDiffusionPanel(ReactionDiffusionNode<T>& node) {
  // The seed is read before drawing, so a change, typed or from New seed, can be spotted
  // afterwards and restart the run.
  const std::uint32_t seed = node.params.seed();
  drawStandardPanel(node);
  if (node.params.seed() != seed) {
    node.reset();
  }
  drawSimulationControls(node);
  drawInputProblem(node.inputProblem);
}

void drawVenationPanel(VenationNode& node) {
  // drawHeader and drawParameterSet are called separately instead of drawStandardPanel, so a
  // different item width can be pushed between them.
  drawHeader(node);
  // Widgets end a label column's width before the panel's edge, scaled with the fonts.
  ImGui::PushItemWidth(-160.0f * ImGui::GetIO().FontGlobalScale);
  const std::uint32_t seed = node.params.seed();
  drawParameterSet(node.params);
  ImGui::PopItemWidth();
  if (node.params.seed() != seed) {
    node.reset();
  }
  drawSimulationControls(node);
  drawInputProblem(node.rootProblem);
}

void drawImprintPanel(VenationImprintNode& node) {
  if (drawStandardPanel(node)) {
    node.parametersEdited();
  }
  drawInputProblem(node.inputProblem);
}

void drawMultiplyPanel(MultiplyNode& node) {
  drawStandardPanel(node);
  drawInputProblem(node.inputProblem);
}

// The "path" field, "Save" (offered with colours to save, a path, and no save in flight), the refusal
// line and the status line.
void drawPathAndSave(MeshColorsOutputNode& node) {
  // Edits node.path in place; Save calls saveFromPanel, and the status line is drawn after it.
  ImGui::InputText("path", &node.path);
  ImGui::BeginDisabled(!node.hasColors() || node.path.empty() || !node.canSave());
  if (ImGui::Button("Save")) {
    node.saveFromPanel();
  }
  ImGui::EndDisabled();
  if (!node.refusal().empty()) {
    ImGui::TextUnformatted(node.refusal().c_str());
  }
  drawStatus(node.status);
}

void drawColoredMeshPanel(ColoredMeshNode& node) {
  drawStandardPanel(node);
  // The enum goes through an int for Combo, so its values must match positions in
  // kColoredMeshFormatLabels.
  int format = static_cast<int>(node.format);
  if (ImGui::Combo("format", &format, kColoredMeshFormatLabels.data(),
                   static_cast<int>(kColoredMeshFormatLabels.size()))) {
    node.format = static_cast<ColoredMeshFormat>(format);
  }
  drawPathAndSave(node);
}

// 1024 gives "1024 x 1024".
std::string sizeLabel(std::int32_t size) {
  return std::to_string(size) + " x " + std::to_string(size);
}

void drawColorTexturePanel(ColorTextureNode& node) {
  drawStandardPanel(node);
  if (ImGui::BeginCombo("size", sizeLabel(node.size).c_str())) {
    for (const std::int32_t offered : ColorTextureNode::sizes) {
      const bool isSelected = offered == node.size;
      if (ImGui::Selectable(sizeLabel(offered).c_str(), isSelected)) {
        // A choice writes node.size directly, with no edit reported.
        node.size = offered;
      }
      if (isSelected) {
        ImGui::SetItemDefaultFocus();
      }
    }
    ImGui::EndCombo();
  }
  // AlwaysClamp keeps a typed value within 0..kMaxSeamPadding as well.
  ImGui::SliderInt("padding", &node.padding, 0, kMaxSeamPadding, "%d", ImGuiSliderFlags_AlwaysClamp);
  drawPathAndSave(node);
}

using Panel = std::function<void(Node&)>;

// Pairs T's type_index with a wrapper that static_casts the Node to T. The cast holds because
// drawPanel finds the wrapper by the node's exact dynamic class.
template <class T>
std::pair<const std::type_index, Panel> panelOf(void (*draw)(T&)) {
  return {std::type_index(typeid(T)), [draw](Node& node) { draw(static_cast<T&>(node)); }};
}

// The panel of every node kind that has one of its own, by the node's exact class.
const std::unordered_map<std::type_index, Panel>& panels() {
  // A function-local static, built on first use.
  static const std::unordered_map<std::type_index, Panel> table = {
      panelOf<MeshNode>(drawMeshPanel),
      panelOf<DiffusionNode>(drawDiffusionPanel),
      panelOf<ReactionDiffusionNode<ActivatorInhibitor>>(drawReactionDiffusionPanel<ActivatorInhibitor>),
      panelOf<ReactionDiffusionNode<ActivatorInhibitorDing>>(drawReactionDiffusionPanel<ActivatorInhibitorDing>),
      panelOf<ReactionDiffusionNode<ConstrainedAH>>(drawReactionDiffusionPanel<ConstrainedAH>),
      panelOf<ReactionDiffusionNode<GrayScott>>(drawReactionDiffusionPanel<GrayScott>),
      panelOf<VenationNode>(drawVenationPanel),
      panelOf<VenationImprintNode>(drawImprintPanel),
      panelOf<MultiplyNode>(drawMultiplyPanel),
      panelOf<ColoredMeshNode>(drawColoredMeshPanel),
      panelOf<ColorTextureNode>(drawColorTexturePanel),
  };
  return table;
}

}  // namespace

void drawPanel(Node& node) {
  // typeid of a Node reference yields the dynamic class, so a subclass of a listed class finds no
  // entry and falls through to the checks below.
  if (const auto found = panels().find(std::type_index(typeid(node))); found != panels().end()) {
    found->second(node);
  } else if (auto* perVertex = dynamic_cast<PerVertexNode*>(&node)) {
    drawPerVertexPanel(*perVertex);
  } else {
    drawStandardPanel(node);
  }
}
