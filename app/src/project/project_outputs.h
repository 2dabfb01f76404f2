// Settings of the nodes that save files which are not parameter entries: the typed file path of
// "Colored mesh" and "Color texture", and the texture's size and padding, as
// {"path": "...", "size": 1024, "padding": 4} under a node's "output".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct Node;

// The node's settings; empty for a node that saves no file.
nlohmann::json saveOutputSettings(Node& node);

// Sets what `saved` names. Throws ProjectError for settings on a node that saves no file, an unknown
// setting, a value of the wrong kind or a texture size that is not offered; a padding out of its bounds
// is brought into them and a line saying so is added to `notes`. `where` names the node in messages.
void restoreOutputSettings(Node& node, const nlohmann::json& saved, const std::string& where, std::string& notes);
