#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "assimp_import.h"

namespace {

// Passes Assimp's progress on; Assimp stops reading when it is told to.
class Progress : public Assimp::ProgressHandler {
 public:
  explicit Progress(ProgressObserver* observer) : observer(observer) {}
  bool Update(float percentage) override {
    cancelled = cancelled || (observer != nullptr && percentage >= 0.0f &&
                              !observer->report(std::min(1.0f, std::max(0.0f, percentage))));
    return !cancelled;
  }
  bool cancelled = false;

 private:
  ProgressObserver* observer;
};

// Corners equal in position, normal and texture coordinates (bit for bit) become one attribute index, as
// a PLY file would give them once: Assimp gives some formats (OBJ, STL) a vertex per corner. An open
// addressing table of attribute indices, compared against the arrays themselves, keeps this to a probe
// or two per corner without an allocation each.
class CornerJoin {
 public:
  CornerJoin(MeshData& data, bool normals, bool uvs, std::size_t corners) : data(data), normals(normals), uvs(uvs) {
    std::size_t capacity = 16;
    while (capacity < 2 * corners) {
      capacity *= 2;
    }
    slots.assign(capacity, kEmpty);
  }

  // The attribute index of the corner, added to the arrays when it is new; nothing once 32-bit indices
  // run out.
  std::optional<std::uint32_t> index(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    std::size_t slot = hash(position, normal, uv) & (slots.size() - 1);
    while (slots[slot] != kEmpty) {
      const std::uint32_t at = slots[slot];
      if (same(data.positions[at], position) && (!normals || same(data.normals[at], normal)) &&
          (!uvs || same(data.uvs[at], uv))) {
        return at;
      }
      slot = (slot + 1) & (slots.size() - 1);
    }
    if (data.positions.size() >= kEmpty) {
      return std::nullopt;
    }
    slots[slot] = static_cast<std::uint32_t>(data.positions.size());
    data.positions.push_back(position);
    if (normals) {
      data.normals.push_back(normal);
    }
    if (uvs) {
      data.uvs.push_back(uv);
    }
    return slots[slot];
  }

 private:
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

  template <int N>
  static bool same(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  std::uint64_t hash(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](float value) {
      h ^= std::bit_cast<std::uint32_t>(value);
      h *= 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    };
    mix(position.x);
    mix(position.y);
    mix(position.z);
    if (normals) {
      mix(normal.x);
      mix(normal.y);
      mix(normal.z);
    }
    if (uvs) {
      mix(uv.x);
      mix(uv.y);
    }
    return h;
  }

  MeshData& data;
  bool normals;
  bool uvs;
  std::vector<std::uint32_t> slots;
};

// Appends the scene's meshes (after PreTransformVertices, each holds its nodes' transforms).
std::string appendMeshes(const aiScene& scene, bool keepNormals, MeshData& data) {
  bool allNormals = keepNormals;
  bool allUvs = true;
  std::size_t corners = 0;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    if (!(mesh.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))) {
      continue;
    }
    allNormals = allNormals && mesh.HasNormals();
    allUvs = allUvs && mesh.HasTextureCoords(0);
    corners += mesh.mNumVertices;
  }
  if (corners == 0) {
    return "the file holds no triangles or polygons";
  }
  CornerJoin join(data, allNormals, allUvs, corners);
  std::vector<std::uint32_t> polygon;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    if (!(mesh.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))) {
      continue;
    }
    // The attribute index of each of the mesh's vertices.
    std::vector<std::uint32_t> attribute(mesh.mNumVertices);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      const glm::vec3 position(mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z);
      const glm::vec3 normal =
          allNormals ? glm::vec3(mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z) : glm::vec3(0.0f);
      const glm::vec2 uv =
          allUvs ? glm::vec2(mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y) : glm::vec2(0.0f);
      const std::optional<std::uint32_t> at = join.index(position, normal, uv);
      if (!at) {
        return "more vertices than 32-bit indices can name";
      }
      attribute[v] = *at;
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices < 3) {
        continue;
      }
      polygon.clear();
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        if (face.mIndices[k] >= mesh.mNumVertices) {
          return "a face names vertex " + std::to_string(face.mIndices[k]) + " of a mesh of " +
                 std::to_string(mesh.mNumVertices);
        }
        polygon.push_back(attribute[face.mIndices[k]]);
      }
      for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
        data.triangleIndices.insert(data.triangleIndices.end(), {polygon[0], polygon[k], polygon[k + 1]});
      }
    }
  }
  if (data.triangleIndices.empty()) {
    return "the file holds no triangles or polygons";
  }
  return "";
}

// Whether the file's extension is not one Assimp reads the format by.
bool namedOtherwise(const std::string& path, MeshFormat format) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  switch (format) {
    case MeshFormat::Obj:
      return extension != ".obj";
    case MeshFormat::Gltf:
      return extension != ".gltf" && extension != ".glb";
    case MeshFormat::Stl:
      return extension != ".stl";
    case MeshFormat::Off:
      return extension != ".off";
    case MeshFormat::Ply:
      break;
  }
  return false;
}

// The scene's meshes into data, or why there are none.
std::string takeScene(const Assimp::Importer& importer, const aiScene* scene, const Progress& handler,
                      MeshFormat format, MeshData& data) {
  if (handler.cancelled) {
    return "cancelled";
  }
  if (scene == nullptr) {
    const std::string why = importer.GetErrorString();
    return std::string(meshFormatName(format)) +
           " file could not be read: " + (why.empty() ? std::string("no reason given") : why);
  }
  // An STL file's normals are its facets' (one per triangle, so every corner apart): the petal is lit
  // smoothly by normals computed as for any file without them.
  std::string failure = appendMeshes(*scene, format != MeshFormat::Stl, data);
  if (!failure.empty()) {
    data = MeshData{};
    return std::string(meshFormatName(format)) + " file: " + failure;
  }
  return "";
}

// An importer that reads only what the program draws: no lines or points (animation, cameras and lights
// are left in the scene unread). The importer owns the progress handler.
Progress* prepare(Assimp::Importer& importer, ProgressObserver* progress) {
  auto* handler = new Progress(progress);
  importer.SetProgressHandler(handler);
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  return handler;
}

constexpr unsigned kSteps = aiProcess_PreTransformVertices | aiProcess_SortByPType;

// The usual extension of the format, Assimp's hint for a file in memory.
const char* memoryHint(std::string_view bytes, MeshFormat format) {
  switch (format) {
    case MeshFormat::Obj:
      return "obj";
    case MeshFormat::Gltf:
      return bytes.starts_with("glTF") ? "glb" : "gltf";
    case MeshFormat::Stl:
      return "stl";
    case MeshFormat::Off:
      return "off";
    case MeshFormat::Ply:
      break;
  }
  return "ply";
}

}  // namespace

std::string assimpImportBytes(std::string_view bytes, MeshFormat format, MeshData& data, ProgressObserver* progress) {
  data = MeshData{};
  Assimp::Importer importer;
  const Progress* handler = prepare(importer, progress);
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), kSteps, memoryHint(bytes, format));
  return takeScene(importer, scene, *handler, format, data);
}

std::string assimpImportFile(const std::string& path, MeshFormat format, MeshData& data, ProgressObserver* progress) {
  // Assimp chooses its reader by the name's extension, or by content for some formats only: a file whose
  // name says another format is handed over in memory (a glTF file so named cannot reach buffers beside
  // it, which it names relative to itself).
  if (namedOtherwise(path, format)) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return assimpImportBytes(bytes, format, data, progress);
  }
  data = MeshData{};
  Assimp::Importer importer;
  const Progress* handler = prepare(importer, progress);
  return takeScene(importer, importer.ReadFile(path, kSteps), *handler, format, data);
}
