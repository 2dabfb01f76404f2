// NodeView: owns the node graph and presents it. Each frame it evaluates the graph, draws the "Nodes"
// window (a menu bar with "File" and the node types above the node-editor canvas "My Editor") and the
// "Params" window of the selected node, and turns the user's gestures in the canvas into graph
// operations. The selected node is also the one the 3D view shows. "File" (and Ctrl+N, Ctrl+O, Ctrl+S,
// Ctrl+Shift+S) starts, opens and saves project files (project/project_file.h); "Edit" (and Ctrl+Z,
// Ctrl+Shift+Z, Ctrl+Y) undoes and redoes every edit (node/history.h).
//
//   NodeView view(NodeMenuContext{&camera, &WindowInput::get(), textureSaver});   // subscribes to resizes
//   view.init();                                             // after the GUI context exists
//   every frame, inside the GUI frame: view.evaluate(); view.draw(); program.setDrawable(view.selectedDrawable());
//   at exit: view.release();
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mesh/mesh_load.h"
#include "node/history.h"
#include "node/node_graph.h"
#include "node/node_menu_context.h"
#include "node_editor/node_editor.h"
#include "project/project_file.h"
#include "window/events.h"
#include "window/observer.h"

class NodeView : public Observer<WindowResizeEvent> {
 public:
  using Clock = std::chrono::steady_clock;

  // lent goes to the nodes the view creates; its input must be set (the view follows window resizes).
  // `clock` times the recovery copies (tests pass their own).
  explicit NodeView(NodeMenuContext lent, std::function<Clock::time_point()> clock = &Clock::now);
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
  void selectNode(Node* node) { nodes->selectNode(node); }
  void selectNode(int id) { nodes->selectNode(id); }

  NodeGraph& graph() { return *nodes; }
  Node* getRootNode() const { return rootNode; }
  Node* getSelectedNode() const { return nodes->selectedNode(); }

  // Project files. Each returns whether it succeeded and leaves a line in projectMessage; a file that
  // cannot be opened leaves the open graph as it was. Paths as typed by the user (see projectPath).
  // "New": a graph holding only a fresh Mesh node, and no file.
  void newProject();
  // A project whose mesh is a preset or a small file opens at once. With `inBackground`, a larger
  // mesh file first loads on a worker while the open graph stays in use: the menu bar shows the
  // progress and "Cancel", and the new graph replaces the open one in the first frame after the load
  // (openingProgress is set meanwhile). Returns false when the file was refused at once.
  bool openProject(std::string_view typedPath, bool inBackground = false);
  struct OpeningProgress {
    std::string file;   // the project's file name
    const char* phase;  // meshLoadPhaseLabel
    float fraction;     // of the whole load, 0 to 1
  };
  std::optional<OpeningProgress> openingProgress() const;
  // Stops the opening in progress; the open graph stays and the message says so.
  void cancelOpening();
  // Blocks until the opening in progress has loaded its mesh, then finishes it as a frame would.
  void waitForOpening();
  // While an opening is in progress, when its progress is next redrawn: the frame loop wakes for it.
  std::optional<Clock::time_point> nextOpeningFrame(Clock::time_point now) const;
  // What an opening in the background runs to load the mesh; tests put one here that waits.
  MeshLoadJob::Loader openingLoader = loadMeshFile;
  // Saves to the project's file; without one, asks for a path as "Save as..." does.
  bool saveProject();
  bool saveProjectAs(std::string_view typedPath);
  const std::string& projectMessage() const { return message; }
  // Recovery copies. While there are unsaved changes, every recoveryInterval a copy of the project is
  // written to recoveryPath(its file); saving, or throwing the changes away, removes it.
  static constexpr std::chrono::seconds recoveryInterval{60};
  // When the next copy is due, if one is: the frame loop wakes for it.
  std::optional<Clock::time_point> nextRecoveryCopy() const { return recoveryDue; }
  // At start, after any project named on the command line was opened: a recovery copy left by a run
  // that ended without saving is offered ("Restore" or "Discard").
  void offerRecovery();

  // The window's close button. Without unsaved changes it may close at once (true); with them, the
  // view asks "Save", "Discard" or "Cancel" first and closeApproved turns true after the first two.
  bool requestClose();
  bool closeApproved() const { return closeAllowed; }
  // "Orvessa", then the project file's name and " *" while it has unsaved changes.
  std::string windowTitle() const;
  // Whether the document's revision differs from the one its file holds (from a new project on: the
  // fresh graph's); restored recovery work is unsaved until saved.
  bool hasUnsavedChanges() const { return !edits.isSaved(); }

  // Every edit made in the view, for undo and redo (node_view_edits.cpp). New and Open start afresh.
  const History& history() const { return edits; }
  void undo();
  void redo();
  // The document the view's commands edit.
  Document document();
  // The editor's node positions, by node id.
  NodePositions nodePositions() const;

  // Shares of the window given to "Params" (width) and "Nodes" (height); the 3D view takes the rest.
  static constexpr float paramsWidthRatio = 0.2f;
  static constexpr float nodesHeightRatio = 0.4f;
  static constexpr float editorHeightRatio = 0.35f;

 private:
  void drawMenuBar();
  // "File" menu, its shortcuts and the popup that asks for a path (node_view_file.cpp).
  void drawFileMenu();
  void handleFileShortcuts();
  void drawPathPopup();
  // "Edit" menu and its shortcuts (node_view_edit_menu.cpp).
  void drawEditMenu();
  void handleEditShortcuts();
  // New, Open and closing the window replace the graph: with unsaved changes, only after "Save" (once
  // the save succeeded) or "Discard" in a popup.
  enum class Replacement { None, New, Open, Close };
  void requestUnlessUnsaved(Replacement replacement);
  void replaceProject(Replacement replacement);
  // Saves, asking for a path when the project has no file yet, and then goes on to `replacement`.
  void saveThen(Replacement replacement);
  void drawDiscardPopup();
  // Opening in the background (node_view_opening.cpp): takes the finished load's graph, each frame;
  // installs an opened graph and names it in the message; the progress line in the menu bar.
  void followOpening();
  bool finishOpening(const std::filesystem::path& path, ProjectLoad opened);
  void drawOpening();
  // Puts a complete graph in place of the current one, its nodes where `positions` says; its history
  // starts afresh.
  void replaceGraph(std::unique_ptr<NodeGraph> graph, const NodePositions& positions);
  // Edits made live by widgets, turned into commands once each is complete (node_view_edits.cpp): a
  // panel interaction, a drag of nodes, a paint stroke, a mesh shown from another file; and the
  // deletions the editor asked for this frame, as one command.
  void watchParameters(Node* selected);
  void recordParameterEdit(Node* selected);
  void recordMoves();
  void recordStrokes();
  void recordMeshChoice();
  void recordDeletion();
  // Undo or redo when there is a step to take, then resyncWatches: what the watches know follows the
  // document again.
  void step(bool (History::*possible)() const, void (History::*move)(Document&));
  void resyncWatches();
  void followSelection();
  // Writes the recovery copy when it is due (node_view_recovery.cpp).
  void keepRecoveryCopy();
  // Removes the current project's recovery copy: the changes are saved or thrown away. A copy still
  // offered at start stays until its question is answered.
  void dropRecoveryCopy();
  void drawRecoveryPopup();
  void handleContextMenus();
  void handleNodeDeletion();
  void handleCreate();
  void handleLinkDeletion();
  void handleSelection();

  std::unique_ptr<NodeGraph> nodes;
  Node* rootNode = nullptr;
  Node* createdNode = nullptr;
  norvale::node_editor::NodeId contextNodeId;
  norvale::node_editor::LinkId contextLinkId;
  NodeMenuContext lent;  // what nodes the view creates follow the 3D view with (painting), and save textures with
  std::unique_ptr<norvale::node_editor::EditorContext> editor;
  bool firstFrame = true;
  // While set, selecting a node adds it to the editor's selection instead of replacing it.
  bool keepEditorSelection = false;
  int windowWidth = 0;
  int windowHeight = 0;

  std::filesystem::path projectFile;  // empty until opened or saved
  History edits;
  std::unique_ptr<NodePlaces> places;  // the editor's, once it exists
  struct EditWatch;
  std::unique_ptr<EditWatch> watch;
  bool fitView = false;
  std::string message;
  enum class PathRequest { None, Open, SaveAs } pathRequest = PathRequest::None;
  Replacement pendingReplacement = Replacement::None;
  Replacement afterSave = Replacement::None;  // waits for the path of a first save
  std::function<Clock::time_point()> clock;
  std::optional<Clock::time_point> recoveryDue;  // set while there are unsaved changes
  std::uint64_t recoveredRevision = 0;           // what the last recovery copy holds
  std::filesystem::path offeredRecovery;         // a copy found at start, until answered
  bool closeAllowed = false;
  bool pathPopupToOpen = false;
  char typedPath[1024] = {};
  struct Opening;
  std::unique_ptr<Opening> opening;  // a project whose mesh loads in the background
};

template <class T>
T* NodeView::addNode() {
  T* node = nodes->addNode<T>();
  createdNode = node;
  return node;
}
