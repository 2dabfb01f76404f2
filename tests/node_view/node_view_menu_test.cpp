// The "Nodes" menu bar and the node context menus, driven by clicking what is drawn.
#include <cctype>
#include <cfloat>
#include <ostream>
#include <string>
#include <vector>

#include "node/simulation_node.h"
#include "node_view/node_view_harness.h"
#include "transform/multiply_node.h"

namespace node_view_testing {
namespace {

using NodeViewMenu = NodeViewTest;

// Adding Multiply links only its mesh input, to the mesh node's output, so the graph holds exactly
// one link.
TEST_F(NodeViewMenu, MultiplyArrivesLinkedToTheMeshSelectedAndInView) {
  MultiplyNode* node = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_NE(node, nullptr);

  const std::vector<const Link*> meshLinks = linksInto(*node->findInput("mesh"));
  ASSERT_EQ(meshLinks.size(), 1u);
  EXPECT_EQ(meshLinks[0]->startPin, root()->findOutput("mesh"));
  EXPECT_TRUE(linksInto(*node->findInput("vertex values a")).empty());
  EXPECT_TRUE(linksInto(*node->findInput("vertex values b")).empty());
  EXPECT_EQ(linkCount(), 1u);

  EXPECT_EQ(view->getSelectedNode(), node);
  EXPECT_EQ(selectedCount(), 1);
  // The link is live: the next evaluation delivered the root's mesh.
  ASSERT_NE(root()->findOutput("mesh")->data, nullptr);
  // This compares pointers, so the input must share the root's output data rather than hold an
  // equal copy.
  EXPECT_EQ(node->findInput("mesh")->data, root()->findOutput("mesh")->data);

  const std::optional<NodeOnScreen> where = locate(*node);
  ASSERT_TRUE(where);
  // locate reads the title from the canvas's drawn text, so this also requires the title to be
  // drawn in the latest frame.
  EXPECT_TRUE(canvasClip().Contains(where->title)) << "the new node is centred in the visible canvas";
}

// Every simulation node comes from its menu; those that need nothing but the mesh build their model
// at once and play and stop from the buttons of their panel.
TEST_F(NodeViewMenu, SimulationNodesArriveFromTheirMenusAndPlayFromTheirPanel) {
  struct Item {
    const char* menu;
    const char* item;
    const char* title;
    bool runsOnTheMeshAlone;
  };
  // runsOnTheMeshAlone marks the reaction-diffusion rows, which must have a simulation and a
  // drawable right after adding; Venation and Diffusion must have neither.
  const Item items[] = {
      {"Venation", "Venation", "Venation", false},
      {"Diffusion", "Diffusion", "Diffusion", false},
      {"Reaction-Diffusion", "Activator-inhibitor", "Reaction-diffusion:\nActivator-inhibitor", true},
      {"Reaction-Diffusion", "Activator-inhibitor (Ding)", "Reaction-diffusion:\nActivator-inhibitor (Ding)", true},
      {"Reaction-Diffusion", "Gray-Scott", "Reaction-diffusion:\nGray-Scott", true},
      {"Reaction-Diffusion", "Constrained activator-inhibitor", "Reaction-diffusion:\nConstrained activator-inhibitor",
       true},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.item);
    // dynamic_cast yields null for a node that is not a SimulationNode, and the next assertion
    // reports it.
    auto* node = dynamic_cast<SimulationNode*>(clickMenuItem(item.menu, item.item));
    ASSERT_NE(node, nullptr);
    // A title may span two lines joined by a newline, so it can differ from the menu item's text.
    EXPECT_EQ(node->name, item.title);
    idle();
    EXPECT_EQ(view->getSelectedNode(), node);
    EXPECT_EQ(node->hasSimulation(), item.runsOnTheMeshAlone);
    EXPECT_EQ(node->drawable() != nullptr, item.runsOnTheMeshAlone);
    if (!item.runsOnTheMeshAlone) {
      continue;
    }
    // The panel is taller than the test window's "Params": wheel down to its controls.
    GuiInput wheel;
    // The wheel goes over the middle of Params so that window scrolls, not the canvas.
    wheel.mouse = window("Params")->Rect().GetCenter();
    wheel.wheel = -20.0f;
    frame(wheel);
    idle();
    // findText reads the latest frame's draw list, so the idle frame above is the one that shows
    // the scrolled panel.
    const std::optional<ImRect> play = findText(*window("Params"), "Play");
    ASSERT_TRUE(play);
    click(play->GetCenter());
    EXPECT_TRUE(node->isRunning());
    // The label is read again only after another frame has drawn the panel with the node running.
    idle();
    const std::optional<ImRect> stop = findText(*window("Params"), "Stop");
    ASSERT_TRUE(stop) << "a running node offers Stop";
    click(stop->GetCenter());
    EXPECT_FALSE(node->isRunning());
  }
}

TEST_F(NodeViewMenu, MenusStandInTheirOrderLeftToRight) {
  // Starts below any x so the first menu passes; each later title must start strictly to the right
  // of the one before.
  float left = -FLT_MAX;
  for (const char* menu :
       {"Paint", "Selection", "Venation", "Diffusion", "Reaction-Diffusion", "Transform", "Output"}) {
    SCOPED_TRACE(menu);
    const std::optional<ImRect> title = findText(*window("Nodes"), menu);
    ASSERT_TRUE(title);
    EXPECT_GT(title->Min.x, left);
    left = title->Min.x;
  }
}

// One row of the parameterised menu test; the pin names are in declaration order, and the item
// text must equal the new node's title.
struct MenuItemCase {
  const char* menu;
  const char* item;  // also the title of the node it adds
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
};

// gtest prints a row with this instead of its raw bytes, so failures name the menu item.
void PrintTo(const MenuItemCase& row, std::ostream* out) {
  *out << row.item;
}

// Keeps the pins' order, so a missing, extra or reordered pin fails the comparison.
std::vector<std::string> pinNames(const std::vector<Pin>& pins) {
  std::vector<std::string> names;
  for (const Pin& pin : pins) {
    names.push_back(pin.name);
  }
  return names;
}

class NodeViewMenuItem : public NodeViewTest, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(NodeViewMenuItem, AddsItsNodeLinkedToTheMeshAndSelected) {
  const MenuItemCase& row = GetParam();
  Node* node = clickMenuItem(row.menu, row.item);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name, row.item);
  EXPECT_EQ(pinNames(node->inputs), row.inputs);
  EXPECT_EQ(pinNames(node->outputs), row.outputs);
  // Every row's node has a "mesh" input, and it must be linked to the mesh node's output.
  const std::vector<const Link*> meshLinks = linksInto(*node->findInput("mesh"));
  ASSERT_EQ(meshLinks.size(), 1u);
  EXPECT_EQ(meshLinks[0]->startPin, root()->findOutput("mesh"));
  EXPECT_EQ(view->getSelectedNode(), node);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, NodeViewMenuItem,
    ::testing::Values(
        MenuItemCase{"Selection", "Threshold selection", {"mesh", "vertex values"}, {"vertex selection", "mask"}},
        MenuItemCase{"Selection", "Random selection", {"mesh", "acceptance probability"}, {"vertex selection", "mask"}},
        MenuItemCase{"Venation", "Venation", {"mesh", "root vertices"}, {"venation"}},
        MenuItemCase{"Venation", "Venation imprint", {"mesh", "venation"}, {"vertex values"}},
        MenuItemCase{"Transform", "Color ramp", {"mesh", "vertex values"}, {"vertex colors"}},
        MenuItemCase{"Transform", "Value ramp", {"mesh", "vertex values"}, {"vertex values"}},
        MenuItemCase{"Output", "Colored mesh", {"mesh", "vertex colors"}, {}},
        MenuItemCase{"Output", "Color texture", {"mesh", "vertex colors"}, {}},
        MenuItemCase{"Paint", "Paint", {"mesh"}, {"vertex values"}}),
    [](const ::testing::TestParamInfo<MenuItemCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so blanks and
      // hyphens are dropped: "Threshold selection" becomes Thresholdselection.
      std::string name;
      for (const char* c = info.param.item; *c != '\0'; ++c) {
        // The cast keeps chars above 127 from reaching isalnum as negative values, which it does
        // not accept.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
          name += *c;
        }
      }
      return name;
    });

// lines holds the popup's texts in drawing order; name labels the test.
struct ContextMenuCase {
  const char* name;
  bool onMesh;  // else on a Multiply node
  std::vector<std::string> lines;
};

void PrintTo(const ContextMenuCase& row, std::ostream* out) {
  *out << row.name;
}

class NodeContextMenu : public NodeViewTest, public ::testing::WithParamInterface<ContextMenuCase> {};

TEST_P(NodeContextMenu, RightClickShowsTheNodesFactsAndDeleteOnlyForDeletableNodes) {
  const ContextMenuCase& row = GetParam();
  Node* multiply = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_NE(multiply, nullptr);
  showAllNodes();
  // Multiply is added in both rows, so it stays the selected node whichever node is right-clicked.
  const Node& target = row.onMesh ? *root() : *multiply;

  ImGuiWindow* popup = openContextMenu(target);
  ASSERT_NE(popup, nullptr) << "no popup after a right click";
  std::vector<std::string> lines;
  // Each TextRun is one drawn line, so lines lists the popup's content in drawing order.
  for (const TextRun& run : drawnText(*popup)) {
    lines.push_back(run.text);
  }
  EXPECT_EQ(lines, row.lines);
  // A right click without a drag neither selects nor moves anything.
  EXPECT_EQ(view->getSelectedNode(), multiply);
}

// The mesh row expects no inputs and no Delete line; the Multiply row expects three inputs and
// Delete last.
INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeContextMenu,
    ::testing::Values(
        ContextMenuCase{"Mesh", true, {"Node Context Menu", "ID: 1", "Type: Mesh", "Inputs: 0", "Outputs: 1"}},
        ContextMenuCase{
            "Multiply", false, {"Node Context Menu", "ID: 3", "Type: Multiply", "Inputs: 3", "Outputs: 1", "Delete"}}),
    [](const ::testing::TestParamInfo<ContextMenuCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace node_view_testing
