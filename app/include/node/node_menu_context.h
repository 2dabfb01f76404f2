// What the view lends to the nodes it creates: the 3D view's camera and the window input, for nodes
// that follow the pointer in the 3D view (painting), and what renders colour textures on the GPU.
// Without a window all of them are empty.
#pragma once

#include <functional>
#include <memory>

class Camera;
class ITextureSaver;
class IWindowInput;
class StatusMessage;

struct NodeMenuContext {
  Camera* camera = nullptr;
  IWindowInput* input = nullptr;
  std::function<std::unique_ptr<ITextureSaver>(StatusMessage& status)> textureSaver = {};
};
