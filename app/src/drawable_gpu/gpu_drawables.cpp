/*
 * Caches GPU buffers for drawables, keyed by the identity of a mesh or drawable. Each entry holds
 * a weak lifetime token, and collect erases entries once their owner is gone. sync returns a
 * mesh's shared buffers, as triangles or lines, plus a per-drawable colour buffer rewritten when
 * the revision changes. A drawable without a mesh gets line buffers that grow within a generation,
 * uploading only the appended vertices and indices.
 */
#include "drawable_gpu/gpu_drawables.h"

#include <algorithm>
#include <span>
#include <vector>

#include "mesh/mesh.h"
#include "webgpu/wgpu_context.h"

namespace {

using norvale::webgpu::Buffer;

// Copy-source as well, so that uploads can be read back and checked, and grown buffers keep their data.
constexpr WGPUBufferUsage kVertexUsage = WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;
constexpr WGPUBufferUsage kIndexUsage = WGPUBufferUsage_Index | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;

std::uint32_t count(std::size_t size) {
  return static_cast<std::uint32_t>(size);
}

// A buffer holding all of values, at least one element long (WebGPU refuses none).
template <class T>
Buffer uploaded(const norvale::webgpu::WGPUContext& context, WGPUBufferUsage usage, std::uint32_t width,
                const std::vector<T>& values) {
  // At least one element even for an empty vector; the real counts are kept separately for
  // drawing.
  Buffer buffer(context.getDevice(), usage, width, std::max<std::uint32_t>(count(values.size()), 1), 4);
  buffer.write(context.getQueue(), values);
  return buffer;
}

// Released, not destroyed: a frame already submitted may still draw from them.
void release(std::initializer_list<Buffer*> buffers) {
  for (Buffer* buffer : buffers) {
    buffer->release();
  }
}

// Erases the entries whose drawable is gone, which releases their buffers.
template <class Map>
void eraseGone(Map& map) {
  // An expired token means the owner is destroyed, and erasing runs the destructor that releases
  // the buffers.
  std::erase_if(map, [](const auto& entry) { return entry.second->alive.expired(); });
}

}  // namespace

WGPUPrimitiveTopology primitiveTopology(DrawTopology topology) {
  return topology == DrawTopology::Lines ? WGPUPrimitiveTopology_LineList : WGPUPrimitiveTopology_TriangleList;
}

// One set per mesh identity, shared by every drawable of that mesh.
struct GpuDrawables::MeshBuffers {
  std::weak_ptr<const void> alive;
  Buffer positions;
  Buffer normals;
  Buffer triangles;
  Buffer lines;
  std::optional<Buffer> uvs;
  // The index counts are kept apart because an empty index buffer still holds one element.
  std::uint32_t triangleIndices;
  std::uint32_t lineIndices;

  MeshBuffers(const norvale::webgpu::WGPUContext& context, const Mesh& mesh)
      : alive(mesh.lifetime()),
        positions(uploaded(context, kVertexUsage, 3, mesh.elements._positions)),
        normals(uploaded(context, kVertexUsage, 3, mesh.elements._normals)),
        triangles(uploaded(context, kIndexUsage, 1, mesh.elements._triangleIndices)),
        lines(uploaded(context, kIndexUsage, 1, mesh.elements._lineIndices)),
        triangleIndices(count(mesh.elements._triangleIndices.size())),
        lineIndices(count(mesh.elements._lineIndices.size())) {
    if (!mesh.elements._uvs.empty()) {
      uvs = uploaded(context, kVertexUsage, 2, mesh.elements._uvs);
    }
  }
  ~MeshBuffers() {
    release({&positions, &normals, &triangles, &lines});
    if (uvs) {
      uvs->release();
    }
  }
  // Not copyable, so each buffer is released by exactly one destructor.
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;
};

// One per drawable identity; the revision tells whether the colours must be rewritten.
struct GpuDrawables::ColorBuffer {
  std::weak_ptr<const void> alive;
  Buffer buffer;
  std::size_t elements;
  std::uint64_t revision;

  ~ColorBuffer() { buffer.release(); }
};

// Append-only line storage; vertices and indices count what the GPU already holds.
struct GpuDrawables::LineBuffers {
  std::weak_ptr<const void> alive;
  std::uint64_t generation;
  std::uint64_t revision = 0;
  // Capacities in elements, starting at the vectors' capacity and at least 2.
  std::uint32_t vertexRoom;
  std::uint32_t indexRoom;
  std::size_t vertices = 0;  // uploaded
  std::size_t indices = 0;   // uploaded
  Buffer positions;
  Buffer normals;
  Buffer colors;
  Buffer indexBuffer;

  LineBuffers(const norvale::webgpu::WGPUContext& context, const IDrawable& drawable, const DrawnLines& lines)
      : alive(drawable.lifetime()),
        generation(lines.generation),
        vertexRoom(std::max<std::uint32_t>(count(lines.positions.capacity()), 2)),
        indexRoom(std::max<std::uint32_t>(count(lines.indices.capacity()), 2)),
        positions(context.getDevice(), kVertexUsage, 3, vertexRoom, 4),
        normals(context.getDevice(), kVertexUsage, 3, vertexRoom, 4),
        colors(context.getDevice(), kVertexUsage, 3, vertexRoom, 4),
        indexBuffer(context.getDevice(), kIndexUsage, 1, indexRoom, 4) {}
  ~LineBuffers() { release({&positions, &normals, &colors, &indexBuffer}); }
  LineBuffers(const LineBuffers&) = delete;
  LineBuffers& operator=(const LineBuffers&) = delete;

  // Doubles the rooms until the arrays fit; grown buffers keep what they held.
  void grow(const norvale::webgpu::WGPUContext& context, std::size_t neededVertices, std::size_t neededIndices) {
    // A room of 2 needing 5 doubles to 4, then to 8.
    if (neededVertices > vertexRoom) {
      while (neededVertices > vertexRoom) {
        vertexRoom *= 2;
      }
      positions.resize(context, vertexRoom);
      normals.resize(context, vertexRoom);
      colors.resize(context, vertexRoom);
    }
    if (neededIndices > indexRoom) {
      while (neededIndices > indexRoom) {
        indexRoom *= 2;
      }
      indexBuffer.resize(context, indexRoom);
    }
  }
};

GpuDrawables::GpuDrawables(const norvale::webgpu::WGPUContext& context) : context(context) {}

GpuDrawables::~GpuDrawables() = default;

void GpuDrawables::collect() {
  eraseGone(meshes);
  eraseGone(colourings);
  eraseGone(lineSets);
}

DrawBuffers GpuDrawables::sync(const IDrawable& drawable) {
  collect();
  // A drawable with no mesh is drawn from its own lines, or from empty arrays in generation 0.
  if (drawable.mesh() == nullptr) {
    // Without lines of its own either, the drawable shows nothing: no lines.
    static const std::vector<glm::vec3> noPositions;
    static const std::vector<std::uint32_t> noIndices;
    const std::optional<DrawnLines> lines = drawable.lines();
    return lineBuffers(drawable, lines ? *lines : DrawnLines{noPositions, noIndices, 0});
  }
  const MeshBuffers& mesh = meshBuffers(*drawable.mesh());
  const bool asLines = drawable.topology() == DrawTopology::Lines;
  DrawBuffers buffers{primitiveTopology(drawable.topology()),
                      asLines ? mesh.lineIndices : mesh.triangleIndices,
                      mesh.positions,
                      mesh.normals,
                      asLines ? mesh.lines : mesh.triangles,
                      mesh.uvs,
                      std::nullopt};
  // Colours are attached only when there is one per mesh position.
  buffers.colors = colorBuffer(drawable, drawable.mesh()->elements._positions.size());
  return buffers;
}

GpuDrawables::MeshBuffers& GpuDrawables::meshBuffers(const Mesh& mesh) {
  // The first lookup inserts a null entry, which is filled here.
  std::unique_ptr<MeshBuffers>& entry = meshes[mesh.identity()];
  if (!entry) {
    entry = std::make_unique<MeshBuffers>(context, mesh);
  }
  return *entry;
}

std::optional<Buffer> GpuDrawables::colorBuffer(const IDrawable& drawable, std::size_t elements) {
  const std::vector<glm::vec3>* colors = drawable.colors();
  // Missing or wrongly sized colours mean the drawable is drawn without a colour buffer.
  if (colors == nullptr || colors->size() != elements) {
    return std::nullopt;
  }
  std::unique_ptr<ColorBuffer>& entry = colourings[drawable.identity()];
  if (!entry) {
    entry.reset(new ColorBuffer{drawable.lifetime(), uploaded(context, kVertexUsage, 3, *colors), colors->size(),
                                drawable.revision()});
  } else if (entry->revision != drawable.revision()) {
    entry->buffer.write(context.getQueue(), *colors);
    entry->revision = drawable.revision();
  }
  return entry->buffer;
}

DrawBuffers GpuDrawables::lineBuffers(const IDrawable& drawable, const DrawnLines& lines) {
  // A new entry starts with vertices and indices at 0, so the whole array is uploaded.
  std::unique_ptr<LineBuffers>& entry = lineSets[drawable.identity()];
  // Lines only grow within a generation; arrays that shrank anyway start over like a new one.
  if (!entry || entry->generation != lines.generation || lines.positions.size() < entry->vertices ||
      lines.indices.size() < entry->indices) {
    entry = std::make_unique<LineBuffers>(context, drawable, lines);
  }
  LineBuffers& held = *entry;
  if (held.revision != drawable.revision() || held.vertices != lines.positions.size()) {
    held.grow(context, lines.positions.size(), lines.indices.size());
    const WGPUQueue queue = context.getQueue();
    // Only the tail is written: 10 held and 14 now writes 4 positions at byte 120.
    const std::span<const glm::vec3> newPositions(lines.positions.begin() + held.vertices, lines.positions.end());
    held.positions.write(queue, newPositions, held.vertices * sizeof(glm::vec3));
    // Lines get a constant normal of (1, 1, 1) for every new vertex.
    const std::vector<glm::vec3> up(newPositions.size(), glm::vec3(1.0f));
    held.normals.write(queue, up, held.vertices * sizeof(glm::vec3));
    const std::span<const std::uint32_t> newIndices(lines.indices.begin() + held.indices, lines.indices.end());
    held.indexBuffer.write(queue, newIndices, held.indices * sizeof(std::uint32_t));
    // Colours are rewritten in full, and only when there is one per position.
    if (const std::vector<glm::vec3>* colors = drawable.colors(); colors && colors->size() == lines.positions.size()) {
      held.colors.write(queue, *colors);
    }
    held.vertices = lines.positions.size();
    held.indices = lines.indices.size();
    held.revision = drawable.revision();
  }
  return DrawBuffers{WGPUPrimitiveTopology_LineList,
                     count(held.indices),
                     held.positions,
                     held.normals,
                     held.indexBuffer,
                     std::nullopt,
                     held.colors};
}
