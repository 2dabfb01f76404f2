// MeshColorDrawable: a mesh drawn with one colour per attribute index; the base of every drawable that
// colours the petal.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/mesh.h"
#include "node/drawable.h"

class MeshColorDrawable : public IDrawable {
 public:
  // Every attribute index starts with color; the colour buffer is created here and filled by refresh.
  MeshColorDrawable(norvale::webgpu::WGPUContext* context, Mesh* mesh, glm::vec3 color);
  // Releases the colour buffer.
  ~MeshColorDrawable() override;
  MeshColorDrawable(const MeshColorDrawable&) = delete;
  MeshColorDrawable& operator=(const MeshColorDrawable&) = delete;

  // True: the mesh's edges as a line list; false: its triangles.
  virtual bool isWireframe() const { return false; }

  std::uint32_t getIndexCount() const override { return mesh->indexCount(getTopology()); }
  WGPUPrimitiveTopology getTopology() const override {
    return isWireframe() ? WGPUPrimitiveTopology_LineList : WGPUPrimitiveTopology_TriangleList;
  }
  Buffer getPositionBuffer() const override { return mesh->getPositionBuffer(); }
  Buffer getNormalBuffer() const override { return mesh->getNormalBuffer(); }
  Buffer getIndexBuffer() const override { return mesh->indexBuffer(getTopology()); }
  std::optional<Buffer>& getUvBuffer() override { return mesh->getUvBuffer(); }
  std::optional<Buffer>& getColorBuffer() override { return colorBuffer; }

  // Uploads all of colors (12 bytes each) in one write.
  void refresh(norvale::webgpu::WGPUContext* context) override;

  // The colours as of the last refresh, one per attribute index of the mesh (what an export writes).
  const std::vector<glm::vec3>& attributeColors() const { return colors; }

 protected:
  Mesh* mesh;                     // borrowed; its holder outlives this drawable
  std::vector<glm::vec3> colors;  // one per attribute index, sized once
  std::optional<Buffer> colorBuffer;
};
