// A node's body inside the node-editor canvas: the coloured title band, then its inputs on the left
// and its outputs on the right, each pin with a marker in its type's colour. ImGui and editor code.
#pragma once

struct Node;

// Inside the editor's begin and end.
void drawNodeBody(const Node& node);
