// MeshColorsOutputNode: the base of the output nodes that save a mesh's per-vertex colours to a file
// ("Colored mesh", "Color texture"). It shows the mesh painted with its input colours, keeps the typed
// path and the status line, and draws the path field and the "Save" button the subclass acts on.
#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "mesh/mesh.h"
#include "mesh/per_vertex_node.h"
#include "mesh/vertex_colors_drawable.h"
#include "node/status_message.h"

// The input colours on the mesh.
class ColoredMeshDrawable : public VertexColorsDrawable {
 public:
  using VertexColorsDrawable::VertexColorsDrawable;
};

class MeshColorsOutputNode : public PerVertexNode {
 public:
  // Makes a new drawable over the current "mesh" and "vertex colors" on every change, or drops it
  // when one is missing. Colours of another length than the mesh's vertex count are refused (no
  // drawable, nothing to save) and refusal() says why.
  void evaluate(InputUpdate& update) override;

  IDrawable* drawable() override { return coloredDrawable.get(); }
  // When the status line goes away.
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point now) const override {
    return status.hidesAt(now);
  }

  // What the panel's "Save" does: saves the colours to path; offered only while there are colours to
  // save, a path, and canSave holds.
  bool hasColors() const { return coloredDrawable != nullptr; }
  virtual bool canSave() const { return true; }
  virtual void saveFromPanel() = 0;

  std::string path;
  StatusMessage status{"Save successful.", "Could not save."};

 protected:
  // Declares the inputs "mesh" and "vertex colors".
  MeshColorsOutputNode(int& nextId, std::string title, glm::vec4 color);

  std::unique_ptr<ColoredMeshDrawable> coloredDrawable;
  std::shared_ptr<const Mesh> mesh;  // the mesh of the drawable, shared with the input pin
};
