// One project grows one pattern: opened in separate fresh processes (where nothing else has drawn a
// random number before), played in one go or in pieces, with the outputs following the run or not, its
// simulations end in the same states; new seeds give others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "node/simulation_node.h"
#include "project/project_fixture.h"
#include "support/fake_window_input.h"
#include "weights/paint_node.h"

namespace {

namespace fs = std::filesystem;
using project_testing::addMesh;
using project_testing::ProjectTest;

// The "node ..." lines run_project prints for the project played `iterations` in `pieces`.
std::vector<std::string> playInAProcess(const fs::path& project, int iterations, int pieces, bool follow = false) {
  // The tool and project paths sit in single quotes so that spaces in them survive the shell, and
  // 2>&1 folds the tool's error messages into the captured text. For example, 500 iterations in 3
  // pieces with follow passes "500 3 follow".
  const std::string command = std::string("'") + ORVESSA_RUN_PROJECT + "' '" + project.string() + "' " +
                              std::to_string(iterations) + " " + std::to_string(pieces) + (follow ? " follow" : "") +
                              " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "could not start " << command;
    return {};
  }
  std::string output;
  char buffer[4096];
  // fread returns 0 at the end of the output, which ends the loop; all of the output is read
  // before pclose waits for the tool.
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    output.append(buffer, n);
  }
  // pclose yields the tool's exit status. A nonzero status fails the test with the whole output
  // attached: 2 for bad usage, or 1 for a failed load or a node that did not stop.
  EXPECT_EQ(pclose(pipe), 0) << output;
  std::vector<std::string> lines;
  std::istringstream text(output);
  for (std::string line; std::getline(text, line);) {
    // rfind from position 0 only tests for the "node " prefix, so any other printed line is
    // dropped.
    if (line.rfind("node ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

class SeparateRuns : public ProjectTest {
 protected:
  // Paint -> Random selection -> Venation, and Gray-Scott, on one petal, saved to `path`.
  void saveProjectOfThree(const fs::path& path, bool newSeeds) {
    NodeGraph graph;
    addMesh(graph, 2);
    auto* paint = static_cast<PaintNode*>(findMenuItem("Paint")->add(graph, lent));
    Node* selection = findMenuItem("Random selection")->add(graph, lent);
    Node* venation = findMenuItem("Venation")->add(graph, lent);
    Node* grayScott = findMenuItem("Gray-Scott")->add(graph, lent);
    graph.flushPendingLinks();
    graph.createLink(paint->findOutput("vertex values"), selection->findInput("acceptance probability"));
    graph.createLink(selection->findOutput("vertex selection"), venation->findInput("root vertices"));
    // The graph is evaluated before the paint's weights are written, and the write sets every 40th
    // vertex (0, 40, 80, …) to 0.5.
    graph.evaluate();
    std::vector<float>& weights = paint->paint()->weights;
    for (std::size_t i = 0; i < weights.size(); i += 40) {
      weights[i] = 0.5f;
    }
    // Only groups that hold a "seed" entry are touched, each seed going up by one, so the reseeded
    // project differs from the first in its seeds alone.
    if (newSeeds) {
      for (Node* node : {selection, venation, grayScott}) {
        for (ParameterGroup* group : node->parameterGroups()) {
          const auto& entries = group->entries();
          if (std::any_of(entries.begin(), entries.end(), [](const ParameterEntry& e) { return e.name == "seed"; })) {
            group->entry("seed").commit(group->getInt("seed") + 1);
          }
        }
      }
    }
    graph.evaluate();
    // An empty message from saveProject is taken as success; anything else stops this fixture
    // step.
    ASSERT_EQ(saveProject(path, graph, {}), "");
  }

  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  NodeMenuContext lent{&camera, &input};
};

TEST_F(SeparateRuns, OneProjectGrowsOnePatternInEveryProcessAndNewSeedsAnother) {
  const fs::path project = folder.path / "three.orvessa";
  saveProjectOfThree(project, false);
  // One line is expected per simulation node, Venation and Gray-Scott, each reporting 500
  // iterations.
  const std::vector<std::string> first = playInAProcess(project, 500, 1);
  ASSERT_EQ(first.size(), 2u) << "Venation and Gray-Scott";
  for (const std::string& line : first) {
    EXPECT_NE(line.find(" 500 "), std::string::npos) << line << ": not 500 iterations";
  }
  // Fresh processes, play in 4 pieces, and play in 3 pieces with outputs following must all print
  // exactly the same lines, hashes included.
  EXPECT_EQ(playInAProcess(project, 500, 1), first) << "a second process grew another pattern";
  EXPECT_EQ(playInAProcess(project, 500, 4), first) << "played in pieces, the pattern differs";
  EXPECT_EQ(playInAProcess(project, 500, 3, /*follow=*/true), first)
      << "with the outputs following the run, the pattern differs";

  const fs::path reseeded = folder.path / "reseeded.orvessa";
  saveProjectOfThree(reseeded, true);
  const std::vector<std::string> other = playInAProcess(reseeded, 500, 1);
  ASSERT_EQ(other.size(), first.size());
  // Lines are compared by position: both projects are built by the same steps, so their nodes come
  // in the same order.
  for (std::size_t i = 0; i < other.size(); ++i) {
    EXPECT_NE(other[i], first[i]) << "new seeds, yet the same state";
  }
}

}  // namespace
