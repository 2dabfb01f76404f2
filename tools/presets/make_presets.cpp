// Writes the preset petals and the application icon into a data folder:
//   make_presets <data folder>
// platycodon.ply and mimulus.ply as ASCII, platycodon_dense.ply as binary little endian, icon.png.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <lodepng.h>

#include <glm/common.hpp>

#include "flower_icon.h"
#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"
#include "petal_shapes.h"

namespace {

// Moves the bounding box centre to the origin, where the camera looks.
void centre(MeshData& data) {
  glm::vec3 low(1e9f), high(-1e9f);
  for (const glm::vec3& p : data.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const glm::vec3 middle = 0.5f * (low + high);
  for (glm::vec3& p : data.positions) {
    p -= middle;
  }
}

// The petals are shaped in the xy plane with the cup opening towards +z. The 3D view starts with the
// eye on +x looking at the origin with +y up, so turn them a quarter about y: the inside of the cup
// then faces the eye, tip up.
void faceTheCamera(MeshData& data) {
  const auto turn = [](glm::vec3& v) { v = glm::vec3(v.z, v.y, -v.x); };
  for (glm::vec3& p : data.positions) {
    turn(p);
  }
  for (glm::vec3& n : data.normals) {
    turn(n);
  }
}

struct Preset {
  const char* file;
  PetalShape shape;
  int targetVertices;
  UvLayout uvLayout;
  std::optional<float> seamAt;
  bool binary;
};

bool writePreset(const std::filesystem::path& folder, const Preset& preset) {
  RowMeshOptions options;
  options.spacing = spacingForVertexCount(preset.shape, preset.targetVertices);
  options.uvLayout = preset.uvLayout;
  options.seamAt = preset.seamAt;
  MeshData data = meshRows(preset.shape, options);
  centre(data);
  faceTheCamera(data);
  try {
    const HalfEdgeMesh mesh(data.positions, data.normals, data.uvs, data.triangleIndices);
    std::printf("%s: %zu attribute indices, %zu vertices, %zu triangles, mean edge %.4f\n", preset.file,
                mesh.attributeCount(), mesh.vertices().size(), mesh.triangles().size(), mesh.averageEdgeLength());
    const std::string path = (folder / preset.file).string();
    return savePly(path, mesh.arrays(), {}, preset.binary) == kPlyOk;
  } catch (const std::exception& error) {
    std::printf("%s: %s\n", preset.file, error.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const Preset presets[] = {
      {"platycodon.ply", platycodonPetal(), 4500, UvLayout::Planar, std::nullopt, false},
      {"platycodon_dense.ply", platycodonPetal(), 45000, UvLayout::Planar, std::nullopt, true},
      {"mimulus.ply", mimulusPetal(), 4000, UvLayout::Parametric, 0.5f, false},
  };
  bool ok = true;
  for (const Preset& preset : presets) {
    ok = writePreset(folder, preset) && ok;
  }
  constexpr unsigned kIconSize = 64;
  const std::vector<std::uint8_t> icon = drawFlowerIcon(kIconSize);
  const std::string iconPath = (folder / "icon.png").string();
  if (const unsigned error = lodepng_encode32_file(iconPath.c_str(), icon.data(), kIconSize, kIconSize)) {
    std::printf("LodePNG encoder error %u: %s\n", error, lodepng_error_text(error));
    ok = false;
  }
  return ok ? 0 : 1;
}
