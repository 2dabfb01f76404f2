// What the view lends to the nodes it creates: the 3D view's camera and the window input, for nodes
// that follow the pointer in the 3D view (painting). Without a window both are null.
#pragma once

class Camera;
class IWindowInput;

struct NodeMenuContext {
  Camera* camera = nullptr;
  IWindowInput* input = nullptr;
};
