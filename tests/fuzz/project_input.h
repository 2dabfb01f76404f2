// One input of the project fuzz target, shared with the test that replays the saved crash files: read
// the bytes as a project file in a folder that holds a small mesh, as "Open" does. A refused file must
// give no graph and a message; a file that opens must open again, the same, once saved.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "camera/camera.h"
#include "node/node_graph.h"
#include "project/project_file.h"
#include "support/fake_window_input.h"

namespace fuzz {

// The folder the inputs are read in, with "quad.ply" (the mesh the seeds name) in it.
inline const std::filesystem::path& projectFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made = std::filesystem::temp_directory_path() / "orvessa-project-fuzz";
    std::filesystem::create_directories(made);
    std::ofstream(made / "quad.ply") << "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\n"
                                        "property float y\nproperty float z\nproperty float s\nproperty float t\n"
                                        "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
                                        "0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n3 0 1 2\n3 0 2 3\n";
    return made;
  }();
  return folder;
}

// Whether the input opened; throws when a refusal left a graph or gave no reason, or when a graph that
// opened does not open again from its own saved text.
inline bool openProjectInput(std::string_view bytes) {
  static Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  static FakeWindowInput input;
  const NodeMenuContext lent{&camera, &input};
  ProjectLoad opened = parseProject(bytes, projectFolder(), lent);
  if (!opened.graph) {
    if (opened.message.empty()) {
      throw std::logic_error("a refused file gave no reason");
    }
    return false;
  }
  const std::string saved = formatProject(*opened.graph, opened.positions, projectFolder());
  ProjectLoad again = parseProject(saved, projectFolder(), lent);
  if (!again.graph) {
    throw std::logic_error("a project that opened does not open from its own saved text: " + again.message);
  }
  if (formatProject(*again.graph, again.positions, projectFolder()) != saved) {
    throw std::logic_error("a project saved twice gives different texts");
  }
  return true;
}

}  // namespace fuzz
