/*
 * Lays out and drives the node graph UI. A "Nodes" window with menus and the node editor spans the
 * bottom, and a "Params" window for the selected node sits at the top right; both are sized from
 * the width and height that resize events deliver. Each frame, draw submits the nodes, then
 * pending links, then existing links, and afterwards turns the editor's context menus, deletions,
 * new links and selection into graph changes and recorded edits. The editor context is created in
 * init, made current around each use, and released explicitly.
 */
#include "node/node_view.h"

#include <imgui.h>

#include <array>
#include <cassert>
#include <stdexcept>

#include "mesh/mesh_node.h"
#include "node/pin.h"
#include "node_view_edits.h"
#include "node_view_opening.h"
#include "panel/node_body.h"
#include "panel/node_panel.h"
#include "project/node_menu.h"
#include "window/dpi_handler.h"
#include "window/input_source.h"

namespace ed = norvale::node_editor;

namespace {

// No title bar, no resize, no move, no scrollbar, no collapse; "Nodes" adds a menu bar.
constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoCollapse;
constexpr ImGuiWindowFlags kNodesWindow = kFixedWindow | ImGuiWindowFlags_MenuBar;

ImVec4 toImVec4(const glm::vec4& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

// Editor ids are 64-bit while graph ids are int, so this narrows them back.
int plain(std::uint64_t id) {
  return static_cast<int>(id);
}

}  // namespace

NodeView::NodeView(NodeMenuContext lentToNodes, std::function<Clock::time_point()> clock)
    : nodes(std::make_unique<NodeGraph>()),
      lent(std::move(lentToNodes)),
      watch(std::make_unique<EditWatch>()),
      clock(std::move(clock)) {
  // The input is required, because the constructor subscribes to it and the destructor
  // unsubscribes without checking.
  if (lent.input == nullptr) {
    throw std::invalid_argument("The node view needs the window's input.");
  }
  lent.input->windowResize().subscribe(this);
  followSelection();
}

void NodeView::followSelection() {
  // The editor's selection follows the view's.
  nodes->setSelectionListener([this](int nodeId) {
    if (!editor) {
      return;
    }
    ed::EditorContext* previous = ed::currentEditor();
    ed::setCurrentEditor(editor.get());
    ed::selectNode(static_cast<std::uint64_t>(nodeId), keepEditorSelection);
    ed::setCurrentEditor(previous);
  });
}

NodeView::~NodeView() {
  lent.input->windowResize().unsubscribe(this);
}

void NodeView::init() {
  ed::Config config;
  editor = ed::createEditor(config);
  ed::setCurrentEditor(editor.get());
  ed::navigateToContent(-1.0f);
  places = std::make_unique<EditorPlaces>(editor.get());
  // The mesh node becomes the root, which the context menu and handleNodeDeletion both refuse to
  // delete.
  rootNode = addNode<MeshNode>();
}

void NodeView::evaluate() {
  followOpening();
  nodes->evaluate();
}

void NodeView::notify(const WindowResizeEvent& event) {
  windowWidth = event.width;
  windowHeight = event.height;
}

IDrawable* NodeView::selectedDrawable() const {
  Node* selected = nodes->selectedNode();
  // Requires a selected node, which is checked only by this assert in debug builds.
  assert(selected != nullptr && "selectedNode != nullptr");
  return selected->drawable();
}

bool NodeView::editorNeedsFrames() const {
  return editor && editor->state().needsFrames();
}

void NodeView::release() {
  if (editor) {
    // The pointer is moved out, so editor is null afterwards and a second release does nothing.
    ed::destroyEditor(std::move(editor));
  }
}

void NodeView::draw() {
  const float W = static_cast<float>(windowWidth);
  const float H = static_cast<float>(windowHeight);

  // For example, with a window 1000 px tall and a nodesHeightRatio of 0.4, the Nodes window is 400
  // px tall at y 600, and Params fills the 600 px above it.
  ImGui::SetNextWindowSize(ImVec2(W, nodesHeightRatio * H));
  ImGui::SetNextWindowPos(ImVec2(0.0f, (1.0f - nodesHeightRatio) * H));
  ImGui::Begin("Nodes", nullptr, kNodesWindow);
  // Shortcuts are handled before the popups are drawn, so a request made by key opens its popup in
  // the same frame.
  handleFileShortcuts();
  handleEditShortcuts();
  drawMenuBar();
  drawRecoveryPopup();
  drawDiscardPopup();
  drawPathPopup();

  ed::setCurrentEditor(editor.get());
  ed::begin("My Editor", ImVec2(W, editorHeightRatio * H));
  const NodeGraphStorage& graph = nodes->graph();
  // Every node body is submitted before any link, because links refer to pins submitted in this
  // frame.
  for (NodeVertex v = 0; v < boost::num_vertices(graph); ++v) {
    drawNodeBody(*graph[v]);
  }
  // A node just added from a menu is centred once, then forgotten.
  if (createdNode != nullptr) {
    ed::centerNodeOnScreen(static_cast<std::uint64_t>(createdNode->id));
    createdNode = nullptr;
  }
  // Links go in only now, after this frame's nodes and pins have been submitted to the editor.
  nodes->flushPendingLinks();
  for (auto [edge, edgeEnd] = boost::edges(graph); edge != edgeEnd; ++edge) {
    const Link& link = graph[*edge];
    ed::link(static_cast<std::uint64_t>(link.id), static_cast<std::uint64_t>(link.startPin->id),
             static_cast<std::uint64_t>(link.endPin->id), toImVec4(pinTypeColor(link.endPin->type)), 2.0f);
  }
  // These run inside the editor's begin and end, where its create and delete queries are valid;
  // recordDeletion follows both delete passes so that one command holds nodes and links.
  handleContextMenus();
  handleNodeDeletion();
  handleCreate();
  handleLinkDeletion();
  recordDeletion();
  handleSelection();
  // The view is fitted on the first frame and whenever fitView has been set.
  if (firstFrame || fitView) {
    ed::navigateToContent(0.0f);
    fitView = false;
  }
  ed::end();
  ed::setCurrentEditor(nullptr);
  ImGui::End();
  recordMoves();

  ImGui::SetNextWindowSize(ImVec2(paramsWidthRatio * W, (1.0f - nodesHeightRatio) * H));
  ImGui::SetNextWindowPos(ImVec2((1.0f - paramsWidthRatio) * W, 0.0f));
  ImGui::Begin("Params", nullptr, kFixedWindow);
  Node* selected = nodes->selectedNode();
  // The watch starts before the panel draws, so its before-state excludes this frame's edits.
  watchParameters(selected);
  if (selected) {
    drawPanel(*selected);
  }
  // Compared after the panel has drawn, so an edit made in this frame is seen.
  recordParameterEdit(selected);
  ImGui::End();

  recordStrokes();
  recordMeshChoice();
  // Cleared last, because handleSelection and the view fit read it during the frame.
  firstFrame = false;
  keepRecoveryCopy();
}

void NodeView::drawMenuBar() {
  if (!ImGui::BeginMenuBar()) {
    return;
  }
  const float s = DpiHandler::get().getScale();
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(16.0f * s, 7.0f * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f * s, 16.0f * s));
  drawFileMenu();
  drawEditMenu();
  for (const NodeMenu& menu : nodeMenus()) {
    if (ImGui::BeginMenu(menu.title)) {
      for (const NodeMenuItem& item : menu.items) {
        if (ImGui::MenuItem(item.title, nullptr, false, true)) {
          // A null result adds nothing and records no edit; otherwise the new node is centred
          // during this frame's editor pass.
          createdNode = item.add(*nodes, lent);
          if (createdNode) {
            edits.record(addedNodes({createdNode->id}, std::string("Add ") + item.title));
          }
        }
      }
      ImGui::EndMenu();
    }
  }
  ImGui::PopStyleVar(2);
  // While an opening is in progress it takes the status spot; otherwise the last message is shown.
  if (opening) {
    drawOpening();
  } else if (!message.empty()) {
    ImGui::TextUnformatted(message.c_str());
  }
  ImGui::EndMenuBar();
}

void NodeView::handleContextMenus() {
  ed::suspend();
  if (ed::showNodeContextMenu(&contextNodeId)) {
    ImGui::OpenPopup("Node Context Menu");
  } else if (ed::showLinkContextMenu(&contextLinkId)) {
    ImGui::OpenPopup("Link Context Menu");
  }
  ed::resume();

  ed::suspend();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 8.0f));
  if (ImGui::BeginPopup("Node Context Menu")) {
    // The node may be gone since the menu opened, in which case the popup stays empty.
    if (Node* node = nodes->findNode(plain(contextNodeId.get()))) {
      ImGui::TextUnformatted("Node Context Menu");
      ImGui::Separator();
      ImGui::Text("ID: %d", node->id);
      ImGui::Text("Type: %s", node->name.c_str());
      ImGui::Text("Inputs: %d", static_cast<int>(node->inputs.size()));
      ImGui::Text("Outputs: %d", static_cast<int>(node->outputs.size()));
      // The root offers no Delete, and handleNodeDeletion also rejects its deletion.
      if (node != rootNode) {
        ImGui::Separator();
        if (ImGui::MenuItem("Delete")) {
          // Deletion goes through the editor, so it reaches handleNodeDeletion just as a key press
          // would.
          ed::deleteNode(contextNodeId);
        }
      }
    }
    ImGui::EndPopup();
  }
  if (ImGui::BeginPopup("Link Context Menu")) {
    if (Link* link = nodes->findLink(plain(contextLinkId.get()))) {
      ImGui::TextUnformatted("Link Context Menu");
      ImGui::Separator();
      ImGui::Text("ID: %d", link->id);
      ImGui::Text("From: %s.%s (ID: %d)", link->startPin->node->name.c_str(), link->startPin->name.c_str(),
                  link->startPin->id);
      ImGui::Text("To: %s.%s (ID: %d)", link->endPin->node->name.c_str(), link->endPin->name.c_str(), link->endPin->id);
      ImGui::Separator();
      if (ImGui::MenuItem("Delete")) {
        ed::deleteLink(contextLinkId);
      }
    }
    ImGui::EndPopup();
  }
  ImGui::PopStyleVar();
  ed::resume();
}

void NodeView::handleNodeDeletion() {
  if (ed::beginDelete()) {
    ed::NodeId id;
    while (ed::queryDeletedNode(&id)) {
      if (rootNode != nullptr && plain(id.get()) == rootNode->id) {
        ed::rejectDeletedItem();
      } else {
        const int nodeId = plain(id.get());
        // The place is read before accepting, since the editor forgets a node as it deletes it.
        watch->deletedPlaces[nodeId] = places->place(nodeId);
        if (ed::acceptDeletedItem(true)) {
          // Only accepted ids are kept; recordDeletion turns them into one command later in the
          // frame.
          watch->deletedNodes.push_back(nodeId);
        }
      }
    }
  }
  ed::endDelete();
}

void NodeView::handleCreate() {
  if (ed::beginCreate(ImVec4(1, 1, 1, 1), 1.0f)) {
    ed::PinId startId, endId;
    if (ed::queryNewLink(&startId, &endId)) {
      Pin* start = nodes->findPin(plain(startId.get()));
      Pin* end = nodes->findPin(plain(endId.get()));
      // A linkable pair is drawn green and thick, and a refused one red and thin.
      if (nodes->canLink(start, end)) {
        if (ed::acceptNewItem(ImVec4(128 / 255.0f, 1.0f, 128 / 255.0f, 1.0f), 4.0f)) {
          assert(start->node && end->node && "startPin->node && endPin->node");
          // The input's link so far, which the new one replaces.
          std::optional<LinkRecord> replaced;
          // Either pin may be the input because a drag can start at either end; the last link
          // ending at one of them is kept as the replaced link.
          for (auto [edge, edgeEnd] = boost::edges(nodes->graph()); edge != edgeEnd; ++edge) {
            const Link& link = nodes->graph()[*edge];
            if (link.endPin == start || link.endPin == end) {
              replaced = recordLink(link);
            }
          }
          // A link is recorded only if createLink actually made it, together with the replaced
          // link so that undo can restore it.
          if (const std::optional<int> linkId = nodes->createLink(start, end)) {
            edits.record(linkChange(recordLink(*nodes->findLink(*linkId)), std::move(replaced)));
          }
        }
      } else {
        ed::rejectNewItem(ImVec4(1.0f, 128 / 255.0f, 128 / 255.0f, 1.0f), 1.0f);
      }
    }
  }
  ed::endCreate();
}

void NodeView::handleLinkDeletion() {
  if (ed::beginDelete()) {
    ed::LinkId id;
    while (ed::queryDeletedLink(&id)) {
      if (ed::acceptDeletedItem(true)) {
        watch->deletedLinks.push_back(plain(id.get()));
      }
    }
  }
  ed::endDelete();
}

void NodeView::handleSelection() {
  if (firstFrame) {
    // A project opened before the first frame (from the command line) keeps the node it viewed.
    Node* viewed = nodes->selectedNode();
    selectNode(viewed != nullptr ? viewed : rootNode);
    return;
  }
  // Only two ids are fetched, which is enough to tell one selected node from several.
  std::array<ed::NodeId, 2> selectedIds{};
  const int count = ed::getSelectedNodes(selectedIds.data(), static_cast<int>(selectedIds.size()));
  std::array<int, 2> ids{plain(selectedIds[0].get()), plain(selectedIds[1].get())};
  // With several selected, the editor's selection is cleared first: selecting the kept node then leaves
  // exactly that one selected in the editor too.
  if (count >= 2) {
    ed::clearSelection();
  }
  // No node selected may mean a link was clicked: the mesh node becomes the viewed node beside the link,
  // which stays selected in the editor so that Delete still removes it.
  keepEditorSelection = count == 0;
  // The graph decides which node is viewed; its selection listener calls back into the editor
  // while keepEditorSelection is set.
  nodes->applyEditorSelection(std::span<const int>(ids.data(), static_cast<std::size_t>(count)));
  keepEditorSelection = false;
}
