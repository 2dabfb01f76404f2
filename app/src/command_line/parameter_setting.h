// "--set NODE.PARAM=VALUE": NODE is a node's title when no other node has it, or "#ID", the node's
// index in the project file; PARAM is the label its panel shows; VALUE a number, "true" or "false",
// or "r,g,b" for a colour.
#pragma once

#include <string>

class NodeGraph;

// Sets the value, as the panel would, before anything runs. Throws CommandError (kExitParameter)
// naming the unknown node or parameter, or a value of another kind or out of the parameter's bounds.
void applySetting(NodeGraph& graph, const std::string& setting);
