// What the "Params" window shows of a node: its kind's panel, a view over the node's model that draws
// its state and turns the designer's gestures into calls on the model (edits, Play, Load, Save). Panels
// are registered per node kind (node_panel.cpp); a kind without its own panel gets the standard one, a
// header and the node's parameter groups. ImGui code; only a program with a window links it.
#pragma once

struct Node;

// Inside the "Params" window.
void drawPanel(Node& node);
