// NodeView: owns the node graph and presents it. Each frame it evaluates the graph, draws the "Nodes"
// window (a menu bar of node types above the node-editor canvas "My Editor") and the "Params" window of
// the selected node, and turns the user's gestures in the canvas into graph operations. The selected
// node is also the one the 3D view shows.
//
//   NodeView view(&context, &camera, WindowInput::get());   // subscribes to window resizes
//   view.init();                                             // after the GUI context exists
//   every frame, inside the GUI frame: view.evaluate(); view.draw(); program.setDrawable(view.selectedDrawable());
//   at exit: view.release();
#pragma once

#include <memory>

#include "node/node_graph.h"
#include "node_editor/node_editor.h"
#include "window/events.h"
#include "window/observer.h"

class Camera;
class IWindowInput;

class NodeView : public Observer<WindowResizeEvent> {
 public:
  NodeView(norvale::webgpu::WGPUContext* context, Camera* camera, IWindowInput& input);
  // Unsubscribes, then shuts down and destroys every node.
  ~NodeView() override;
  NodeView(const NodeView&) = delete;
  NodeView& operator=(const NodeView&) = delete;

  // Creates the node-editor context and the root mesh node.
  void init();
  // Updates every node once, in topological order.
  void evaluate();
  // Both windows and the editor's events; inside a GUI frame.
  void draw();
  // The selected node's drawable, possibly null. Requires a selected node (from the first draw on).
  IDrawable* selectedDrawable() const;
  // Whether the canvas changes over the next frames without input (see EditorState::needsFrames).
  bool editorNeedsFrames() const;
  // Destroys the node-editor context, which keeps its view state in "NodeEditor.json".
  void release();

  void notify(const WindowResizeEvent& event) override;

  // Adds a node of class T; every node but the root starts linked to the root's "mesh" output, which
  // also selects it once the link is inserted.
  template <class T>
  T* addNode();
  void selectNode(Node* node) { nodes.selectNode(node); }
  void selectNode(int id) { nodes.selectNode(id); }

  NodeGraph& graph() { return nodes; }
  Node* getRootNode() const { return rootNode; }
  Node* getSelectedNode() const { return nodes.selectedNode(); }

  // Shares of the window given to "Params" (width) and "Nodes" (height); the 3D view takes the rest.
  static constexpr float paramsWidthRatio = 0.2f;
  static constexpr float nodesHeightRatio = 0.4f;
  static constexpr float editorHeightRatio = 0.35f;

 private:
  void drawMenuBar();
  void handleContextMenus();
  void handleNodeDeletion();
  void handleCreate();
  void handleLinkDeletion();
  void handleSelection();

  NodeGraph nodes;
  Node* rootNode = nullptr;
  Node* createdNode = nullptr;
  norvale::node_editor::NodeId contextNodeId;
  norvale::node_editor::LinkId contextLinkId;
  Camera* camera;  // for nodes that follow the 3D view (painting); the graph hands nodes the GPU context
  IWindowInput* input;
  std::unique_ptr<norvale::node_editor::EditorContext> editor;
  bool firstFrame = true;
  // While set, selecting a node adds it to the editor's selection instead of replacing it.
  bool keepEditorSelection = false;
  int windowWidth = 0;
  int windowHeight = 0;
};

template <class T>
T* NodeView::addNode() {
  T* node = nodes.addNode<T>();
  createdNode = node;
  return node;
}
