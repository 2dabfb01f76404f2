// A project opening in the background: its text, read when it was asked for, and the load of its mesh.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "mesh/mesh_load.h"
#include "node/node_view.h"

struct NodeView::Opening {
  std::filesystem::path file;
  std::string text;
  // Cancelled and joined when the opening goes.
  std::unique_ptr<MeshLoadJob> job;
};
