// Painted weights in project files: stored exactly and compressed, and a damaged or misfitting array
// refused or reported without touching the open graph.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/camera.h"
#include "project/project_fixture.h"
#include "support/fake_window_input.h"
#include "weights/paint_node.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using project_testing::addMesh;
using project_testing::ProjectTest;
using testing_support::readFile;

// Each test saves one mesh and one Paint node into the temporary folder, reopens the file with the
// same lent camera and input, and compares the result with painted.
class PaintedWeights : public ProjectTest {
 protected:
  // A project of the Mimulus petal and a Paint node holding `weights` (one per vertex when empty: a
  // ramp of values no run-length code would shrink).
  json savedWith(std::vector<float> weights = {}) {
    NodeGraph graph;
    addMesh(graph, 2);
    // Flushing links and evaluating hands the new node the mesh; only then does weights() have one
    // entry per vertex.
    auto* paint = static_cast<PaintNode*>(findMenuItem("Paint")->add(graph, lent));
    graph.flushPendingLinks();
    graph.evaluate();
    if (weights.empty()) {
      weights.resize(paint->weights().size());
      for (std::size_t i = 0; i < weights.size(); ++i) {
        // Each value is i times 0.618034 modulo 1, so neighbouring values always differ: i = 0, 1
        // and 2 give 0, 0.618034 and 0.236068.
        weights[i] = static_cast<float>(std::fmod(static_cast<double>(i) * 0.618034, 1.0));
      }
    }
    paint->paint()->weights = weights;
    // Read back from the node rather than the argument, so the comparison is against what the node
    // holds.
    painted = paint->weights();
    EXPECT_EQ(saveProject(path, graph, {}), "");
    return json::parse(readFile(path));
  }

  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  NodeMenuContext lent{&camera, &input};
  fs::path path = folder.path / "painted.orvessa";
  std::vector<float> painted;
};

TEST_F(PaintedWeights, OpenBitForBitAndSaveToTheSameBytes) {
  const json saved = savedWith();
  const std::string bytes = readFile(path);
  EXPECT_EQ(saved["version"], 2);
  // Stored as binary, not as a list of numbers: 4 bytes a value at most before compression.
  EXPECT_LT(bytes.size(), painted.size() * 4 * 4 / 3 + 2000);

  ProjectLoad opened = loadProject(path, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  EXPECT_EQ(opened.message, "");
  opened.graph->evaluate();
  auto* paint = dynamic_cast<PaintNode*>(opened.graph->selectedNode());
  ASSERT_NE(paint, nullptr);
  ASSERT_NE(paint->paint(), nullptr);
  EXPECT_EQ(paint->paint()->weights, painted);

  const fs::path again = folder.path / "again.orvessa";
  ASSERT_EQ(saveProject(again, *opened.graph, opened.positions), "");
  // Saving the reopened graph must reproduce the same bytes, including the compressed weights.
  EXPECT_EQ(readFile(again), bytes);
}

TEST_F(PaintedWeights, DamagedOrMisfittingWeightsAreRefusedOrReported) {
  const json good = savedWith();
  // Node 1 is the Paint node; its base64 text is kept so the cases can damage a copy of it.
  const std::string zlib = good["nodes"][1]["data"]["weights"]["zlib"];
  const std::size_t count = painted.size();
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    std::string message;
    bool opens;
    bool kept;  // the weights open as painted
  };
  auto weights = [](json& f) -> json& { return f["nodes"][1]["data"]["weights"]; };
  // "cut short" keeps a multiple of four characters (1001 becomes 500), so the text still decodes
  // and fails only when inflated. A count one above the mesh's still opens, but the weights are no
  // longer the painted ones.
  const std::vector<Case> cases = {
      {"as saved", [](json&) {}, "", true, true},
      {"a version 1 file", [](json& f) { f["version"] = 1; }, "", true, true},
      {"another mesh's count", [&](json& f) { weights(f)["count"] = count + 1; },
       "node 1 (Paint): the painted weights (" + std::to_string(count + 1) + ") do not fit the mesh's", true, false},
      {"not base64", [&](json& f) { weights(f)["zlib"] = "*" + zlib.substr(1); }, "not base64 text", false, false},
      {"cut short", [&](json& f) { weights(f)["zlib"] = zlib.substr(0, zlib.size() / 2 / 4 * 4); },
       "do not inflate to " + std::to_string(count) + " numbers", false, false},
      {"not an array",
       [&](json& f) {
         weights(f) = json::array({0.5, 0.5});
       },
       "is not {\"count\": N", false, false},
      {"unknown data", [](json& f) { f["nodes"][1]["data"]["strokes"] = 3; }, "unknown data \"strokes\"", false, false},
      {"data on the Mesh node", [](json& f) { f["nodes"][0]["data"] = json::object(); },
       "node 0 (Mesh): this kind of node keeps no \"data\"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so one case's edit never leaks into the next.
    json file = good;
    c.edit(file);
    // The unnamed stream closes at the end of this statement, before the file is opened.
    std::ofstream(path) << file.dump();
    ProjectLoad opened = loadProject(path, lent);
    // An empty message is found at position 0, so the clean cases check only whether the file
    // opens.
    EXPECT_NE(opened.message.find(c.message), std::string::npos) << opened.message;
    // ASSERT ends the loop at the first case whose open or refusal is wrong.
    ASSERT_EQ(opened.graph != nullptr, c.opens) << opened.message;
    if (opened.graph) {
      const auto& paint = dynamic_cast<const PaintNode&>(*opened.graph->selectedNode());
      EXPECT_EQ(paint.weights() == painted, c.kept);
    }
  }
}

// Values an edited file may hold: outside [0, 1] they are brought into it with a note, and a value that
// is not a number refuses the file.
TEST_F(PaintedWeights, ValuesOutsideZeroToOneAreBoundedAndNonNumbersRefused) {
  // This first save only fills painted with the ramp, so the edited copy has the mesh's length.
  savedWith();
  std::vector<float> weights = painted;
  weights[0] = 1.5f;
  weights[1] = -2.0f;
  savedWith(weights);
  ProjectLoad opened = loadProject(path, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  EXPECT_NE(opened.message.find("node 1 (Paint): the painted weights: 2 outside [0, 1] were brought into it"),
            std::string::npos)
      << opened.message;
  const auto& paint = dynamic_cast<const PaintNode&>(*opened.graph->selectedNode());
  // 1.5 is brought down to 1 and -2.0 up to 0: these are the two values the note counts.
  EXPECT_EQ(paint.weights()[0], 1.0f);
  EXPECT_EQ(paint.weights()[1], 0.0f);

  weights[0] = std::numeric_limits<float>::quiet_NaN();
  savedWith(weights);
  opened = loadProject(path, lent);
  // A NaN refuses the whole file rather than being bounded.
  EXPECT_EQ(opened.graph, nullptr);
  EXPECT_NE(opened.message.find("a stored value is not a finite number"), std::string::npos) << opened.message;
}

}  // namespace
