// Parameter values of one node in a project file: {"group": {"entry": value}}, with floats and ints
// as numbers, switches as booleans and colours as [r, g, b].
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

struct Node;

// A file the project reader refuses; the text says what and where.
struct ProjectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every entry of every group the node shows.
nlohmann::json saveParameters(Node& node);

// What restoreParameters does with a number outside its entry's bounds: a file's is brought into them;
// a value the node itself held (undo and redo) is kept as it was, since some defaults lie outside the
// bounds the widgets keep to.
enum class OutOfBounds { BringIn, Keep };

// Sets the entries `saved` names, group by group in the node's order (see IParameters::groupChanged).
// Entries the file leaves out keep their defaults. Throws ProjectError for a group or entry the node
// does not have, or a value of the wrong kind; a number out of bounds is brought into them and a line
// saying so is added to `notes`. `where` names the node in messages.
void restoreParameters(Node& node, const nlohmann::json& saved, const std::string& where, std::string& notes,
                       OutOfBounds outOfBounds = OutOfBounds::BringIn);
