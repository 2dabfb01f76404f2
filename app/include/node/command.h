// Command: one edit of the document as a designer thinks of it (add a node, delete a selection, link,
// move nodes, one widget interaction, one paint stroke, the mesh choice), able to undo and redo itself.
// Widgets edit the graph live, so most commands are recorded after their edit happened; apply redoes
// it, revert undoes it, and the pair can alternate any number of times.
//
//   history.record(std::make_unique<MoveCommand>(...));   // the drag already moved the nodes
//   history.undo(document);                                 // revert
//   history.redo(document);                                 // apply
#pragma once

#include <cstddef>
#include <string>

#include <glm/vec2.hpp>

#include "node/node_menu_context.h"

class NodeGraph;

// Where the nodes lie on the editor's canvas (top-left corners, canvas units), by node id. The editor
// keeps them; tests keep them in a map.
class NodePlaces {
 public:
  virtual ~NodePlaces() = default;
  virtual glm::vec2 place(int nodeId) const = 0;
  virtual void setPlace(int nodeId, glm::vec2 at) = 0;
};

// What a command edits: the graph, the places of its nodes, and what the view lends to nodes it
// creates again.
struct Document {
  NodeGraph& graph;
  NodePlaces& places;
  NodeMenuContext lent;
};

class Command {
 public:
  virtual ~Command() = default;
  // The edit as the Edit menu names it after "Undo " or "Redo ": "Delete Gray-Scott", "feed".
  virtual std::string name() const = 0;
  // Makes the edit (again).
  virtual void apply(Document& document) = 0;
  // Takes the edit back.
  virtual void revert(Document& document) = 0;
  // Roughly the memory the command holds, for the history's bound.
  virtual std::size_t bytes() const = 0;
};
