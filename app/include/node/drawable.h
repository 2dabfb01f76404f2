// IDrawable: what a node shows in the 3D view, as plain arrays: a mesh's geometry (or lines of its
// own) and one colour per element. Nothing here touches the GPU: the window's drawing side
// (drawable_gpu/) uploads what changed, so a graph is shown, exported and tested the same way with
// or without a window.
//
//   void refresh() override {            // on the UI thread, from the node's update
//     computeColors(model, colours);
//     changed();                         // the next frame uploads the colours
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class Mesh;

enum class DrawTopology : std::uint8_t { Lines, Triangles };

// Geometry a drawable makes itself (the vein network): line vertices and index pairs. They only grow,
// except when the drawable starts over, which counts a new generation.
struct DrawnLines {
  const std::vector<glm::vec3>& positions;
  const std::vector<std::uint32_t>& indices;
  std::uint64_t generation;
};

class IDrawable {
 public:
  IDrawable();
  virtual ~IDrawable() = default;
  IDrawable(const IDrawable&) = delete;
  IDrawable& operator=(const IDrawable&) = delete;

  // The mesh whose positions, normals, texture coordinates and indices are drawn, or null for a
  // drawable with lines of its own.
  virtual const Mesh* mesh() const = 0;
  // Lines of the mesh (its edges) or its triangles; always Lines for lines of its own.
  virtual DrawTopology topology() const = 0;
  // The drawable's own lines when mesh() is null.
  virtual std::optional<DrawnLines> lines() const { return std::nullopt; }
  // One colour per element (attribute index of the mesh, or line vertex), or null: coloured by position.
  virtual const std::vector<glm::vec3>* colors() const { return nullptr; }
  // Brings the arrays up to date with the node's model; on the UI thread, from the node's update.
  virtual void refresh() {}

  // Moves whenever the colours or the geometry changed: what shows the drawable uploads then.
  std::uint64_t revision() const { return revision_; }
  // Unique among all drawables of the process, never reused (unlike an address).
  std::uint64_t identity() const { return identity_; }
  // Expires when the drawable goes, so that what holds its uploads can let them go too.
  std::weak_ptr<const void> lifetime() const { return alive_; }

 protected:
  void changed() { ++revision_; }

 private:
  std::uint64_t revision_ = 0;
  std::uint64_t identity_;
  std::shared_ptr<const void> alive_;
};
