// What the node view watches to turn live edits into commands.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "node/node_view.h"
#include "project/graph_commands.h"

// The editor's node places, as commands read and set them.
class EditorPlaces : public NodePlaces {
 public:
  explicit EditorPlaces(norvale::node_editor::EditorContext* editor) : editor(editor) {}
  glm::vec2 place(int nodeId) const override;
  void setPlace(int nodeId, glm::vec2 at) override;

 private:
  norvale::node_editor::EditorContext* editor;  // owned by the view, which owns this too
};

// Places as the editor had them before it forgot the nodes it deleted, then the editor's.
class RememberedPlaces : public NodePlaces {
 public:
  RememberedPlaces(NodePlaces& editor, const std::map<int, glm::vec2>& remembered)
      : editor(editor), remembered(remembered) {}
  glm::vec2 place(int nodeId) const override;
  void setPlace(int nodeId, glm::vec2 at) override { editor.setPlace(nodeId, at); }

 private:
  NodePlaces& editor;
  const std::map<int, glm::vec2>& remembered;
};

struct NodeView::EditWatch {
  // The panel interaction in progress: the node and its parameters before it began.
  struct ParameterWatch {
    int nodeId;
    nlohmann::json before;
    bool changed = false;
  };
  std::optional<ParameterWatch> parameters;
  // Places as of the last completed drag (or command); nodes not in it yet are new.
  std::map<int, glm::vec2> places;
  // The mesh shown, and the one undo or redo asked for while it loads.
  std::optional<MeshChoice> mesh;
  std::optional<MeshChoice> awaitedMesh;
  // What the editor asked to delete this frame, and where those nodes were.
  std::vector<int> deletedNodes;
  std::map<int, glm::vec2> deletedPlaces;
  std::vector<int> deletedLinks;
};
