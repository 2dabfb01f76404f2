// Writes the seeds of the importers' fuzz targets: the small files of the import tests, each into the
// folder of its format.
//   import_fuzz_seeds FOLDER      writes FOLDER/obj, FOLDER/gltf, FOLDER/stl, FOLDER/off
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/foreign_mesh_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: import_fuzz_seeds FOLDER\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace testsupport;
  const struct {
    const char* folder;
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"obj", "square.obj", kObjSquare},
      {"obj", "pentagon.obj", kObjPentagon},
      {"obj", "seam.obj", kObjSeam},
      {"obj", "two_objects.obj", kObjTwoObjects},
      {"gltf", "square.gltf", gltfSquare()},
      {"gltf", "square.glb", glbSquare()},
      {"stl", "square_ascii.stl", kAsciiStlSquare},
      {"stl", "square_binary.stl", binaryStlSquare()},
      {"off", "square.off", kOffSquare},
  };
  for (const auto& seed : seeds) {
    const fs::path folder = fs::path(argv[1]) / seed.folder;
    fs::create_directories(folder);
    std::ofstream(folder / seed.name, std::ios::binary) << seed.bytes;
  }
  return 0;
}
