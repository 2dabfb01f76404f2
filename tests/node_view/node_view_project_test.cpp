// Project files in the view: the "File" shortcuts and the typed path, the title's unsaved mark, and
// files that cannot be opened leaving the open graph exactly as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "mesh/mesh_node.h"
#include "node_view/node_view_harness.h"
#include "support/ply_builder.h"
#include "transform/value_ramp_node.h"
#include "weights/paint_node.h"

namespace node_view_testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string fileText(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::size_t nodeCount(NodeView& view) {
  return boost::num_vertices(view.graph().graph());
}

TEST_F(NodeViewTest, ShortcutsSaveToATypedPathStartAnewAndOpenIt) {
  auto* ramp = addFromMenu<ValueRampNode>("Transform", "Value ramp");
  ASSERT_NE(ramp, nullptr);
  idle();
  EXPECT_EQ(view->windowTitle(), "Orvessa - unsaved project *");

  pressShortcut('S');  // no file yet: asks for one
  ASSERT_NE(topPopup(), nullptr);
  typeLine("petal");

  ASSERT_TRUE(fs::exists("petal.orvessa")) << view->projectMessage();
  EXPECT_EQ(view->windowTitle(), "Orvessa - petal.orvessa");
  EXPECT_EQ(view->projectMessage(), "Saved petal.orvessa.");

  ramp->params.configuration.entry("stops").commit(3);
  ramp->params.syncStops();
  showAllNodes();
  const ImVec2 title = titleOnScreen(*ramp);
  drag(title, ImVec2(title.x + 40.0f, title.y + 30.0f));  // an edit: the file is behind
  EXPECT_EQ(view->windowTitle(), "Orvessa - petal.orvessa *");
  pressShortcut('S');  // saves to the same file without asking
  EXPECT_EQ(topPopup(), nullptr);
  EXPECT_EQ(view->windowTitle(), "Orvessa - petal.orvessa");

  pressShortcut('N');
  EXPECT_EQ(nodeCount(*view), 1u);
  EXPECT_EQ(view->getSelectedNode(), root());
  EXPECT_EQ(view->windowTitle(), "Orvessa");

  pressShortcut('O');
  typeLine("petal");

  ASSERT_EQ(nodeCount(*view), 2u) << view->projectMessage();
  EXPECT_EQ(linkCount(), 1u);
  auto* opened = dynamic_cast<ValueRampNode*>(view->getSelectedNode());
  ASSERT_NE(opened, nullptr) << "the node selected when saved is selected again";
  EXPECT_EQ(opened->params.stopCount(), 3);
  EXPECT_NE(locate(*opened), std::nullopt) << "drawn in the editor";
  EXPECT_EQ(view->windowTitle(), "Orvessa - petal.orvessa");
}

// Work no file holds is not thrown away by one key or the close button: New, Open and closing ask
// "Save", "Discard" or "Cancel" first.
TEST_F(NodeViewTest, NewAndOpenAskBeforeDiscardingUnsavedChanges) {
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  ASSERT_TRUE(view->hasUnsavedChanges());

  pressShortcut('N');
  EXPECT_EQ(nodeCount(*view), 2u);
  answerUnsavedQuestion("Cancel");
  idle();
  EXPECT_EQ(topPopup(), nullptr);
  EXPECT_EQ(nodeCount(*view), 2u) << "Cancel kept the graph";

  pressShortcut('O');
  answerUnsavedQuestion("Discard");
  ImGuiWindow* pathPopup = topPopup();
  ASSERT_NE(pathPopup, nullptr);
  EXPECT_TRUE(findText(*pathPopup, "Open project:")) << "Open asks for the path once the changes may go";
  EXPECT_EQ(nodeCount(*view), 2u) << "nothing replaced before a file is chosen";
  const std::optional<ImRect> cancel = findText(*pathPopup, "Cancel");
  ASSERT_TRUE(cancel);
  click(cancel->GetCenter());

  view->saveProjectAs("kept");
  idle();
  pressShortcut('N');  // saved: nothing to ask
  EXPECT_EQ(nodeCount(*view), 1u);
}

// "Save" in the question saves first (asking for a path when there is no file yet) and goes on only
// once the file is written.
TEST_F(NodeViewTest, SaveInTheQuestionSavesBeforeGoingOn) {
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  pressShortcut('N');
  answerUnsavedQuestion("Save");
  ASSERT_NE(topPopup(), nullptr);
  ASSERT_TRUE(findText(*topPopup(), "Save project as:")) << "no file yet: Save asks for one";
  typeLine("asked");
  EXPECT_TRUE(fs::exists("asked.orvessa")) << view->projectMessage();
  EXPECT_EQ(nodeCount(*view), 1u) << "New followed the save";

  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  view->saveProjectAs("second");
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  pressShortcut('N');
  answerUnsavedQuestion("Save");  // with a file: saved there at once
  EXPECT_EQ(nodeCount(*view), 1u);
  EXPECT_EQ(json::parse(fileText("second.orvessa"))["nodes"].size(), 3u);
}

struct CloseAnswer {
  const char* button;
  bool closes;
  std::size_t savedNodes;  // in the file afterwards
};

class CloseQuestion : public NodeViewTest, public ::testing::WithParamInterface<CloseAnswer> {};

TEST_P(CloseQuestion, TheCloseButtonAsksWhileChangesAreUnsaved) {
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  ASSERT_TRUE(view->saveProjectAs("closing"));
  idle();
  ASSERT_FALSE(view->hasUnsavedChanges());
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();

  EXPECT_FALSE(view->requestClose());
  idle(2);  // the question opens, then shows
  answerUnsavedQuestion(GetParam().button);
  EXPECT_EQ(view->closeApproved(), GetParam().closes);
  EXPECT_EQ(json::parse(fileText("closing.orvessa"))["nodes"].size(), GetParam().savedNodes);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         ::testing::Values(CloseAnswer{"Cancel", false, 2}, CloseAnswer{"Discard", true, 2},
                                           CloseAnswer{"Save", true, 3}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(NodeViewTest, NothingUnsavedClosesAtOnce) {
  EXPECT_TRUE(view->requestClose());
  EXPECT_TRUE(view->closeApproved());
}

TEST_F(NodeViewTest, PaintingMarksTheProjectChangedAndTheWeightsAreSaved) {
  auto* paint = addFromMenu<PaintNode>("Paint", "Paint");
  ASSERT_NE(paint, nullptr);
  idle();
  ASSERT_TRUE(view->saveProjectAs("painted"));
  idle();
  ASSERT_NE(paint->paint(), nullptr);
  ASSERT_TRUE(paint->paint()->paintAt(onScreen(meshPoint(*root()))));
  idle();  // the button is up: the stroke is complete
  EXPECT_EQ(view->windowTitle(), "Orvessa - painted.orvessa *");

  const std::vector<float> painted = paint->weights();
  pressShortcut('S');
  ASSERT_TRUE(restartWith("painted"));
  auto* opened = dynamic_cast<PaintNode*>(view->getSelectedNode());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->weights(), painted);
  EXPECT_EQ(view->windowTitle(), "Orvessa - painted.orvessa");
}

// A run that ends without saving (a crash, a kill) leaves a recovery copy at most a minute old, which
// the next start offers.
TEST_F(NodeViewTest, UnsavedChangesAreCopiedEveryMinuteAndOfferedAtTheNextStart) {
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  ASSERT_TRUE(view->saveProjectAs("crash"));
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  now += NodeView::recoveryInterval / 2;
  idle();
  EXPECT_FALSE(fs::exists("crash.orvessa.recovery")) << "written before a minute of unsaved changes";
  now += NodeView::recoveryInterval;
  idle();
  ASSERT_TRUE(fs::exists("crash.orvessa.recovery"));

  ASSERT_TRUE(restartWith("crash"));  // the earlier view ended without a word, as a killed program does
  EXPECT_EQ(nodeCount(*view), 2u);
  answerPopup("crash.orvessa.", "Restore");
  idle();
  EXPECT_EQ(nodeCount(*view), 3u);
  EXPECT_EQ(view->windowTitle(), "Orvessa - crash.orvessa *") << "restored work is not in the file yet";

  pressShortcut('S');
  EXPECT_EQ(view->windowTitle(), "Orvessa - crash.orvessa");
  EXPECT_FALSE(fs::exists("crash.orvessa.recovery")) << "saved, the copy is no longer needed";
}

TEST_F(NodeViewTest, ANewProjectsRecoveryCopyIsKeptInTheStateFolderUntilDiscarded) {
  ASSERT_NE(addFromMenu<ValueRampNode>("Transform", "Value ramp"), nullptr);
  idle();
  now += NodeView::recoveryInterval * 2;
  idle(2);
  const fs::path copy = fs::absolute("state/orvessa/unsaved.orvessa");
  ASSERT_TRUE(fs::exists(copy));

  ASSERT_TRUE(restartWith(""));
  answerPopup("a new project.", "Discard");
  idle();
  EXPECT_EQ(nodeCount(*view), 1u);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(topPopup(), nullptr);
}

// Looking at another node changes nothing of the work; a project opened before the first frame (from
// the command line) shows the node it was saved with, unchanged.
TEST_F(NodeViewTest, TheViewedNodeIsKeptButIsNotAnEdit) {
  auto* ramp = addFromMenu<ValueRampNode>("Transform", "Value ramp");
  ASSERT_NE(ramp, nullptr);
  idle();
  ASSERT_TRUE(view->saveProjectAs("viewed"));
  view->selectNode(root());
  idle();
  EXPECT_FALSE(view->hasUnsavedChanges()) << "selecting a node marked the project changed";

  ASSERT_TRUE(view->saveProjectAs("viewed"));  // now viewing the mesh node
  ASSERT_TRUE(restartWith("viewed"));
  EXPECT_EQ(view->getSelectedNode(), root());
  view->selectNode(view->graph().graph()[1].get());  // the ramp, second in the file
  ASSERT_TRUE(view->saveProjectAs("viewed"));        // and now the ramp

  ASSERT_TRUE(restartWith("viewed"));
  EXPECT_NE(dynamic_cast<ValueRampNode*>(view->getSelectedNode()), nullptr) << "the saved view is not shown";
  EXPECT_EQ(view->windowTitle(), "Orvessa - viewed.orvessa");
  view->selectNode(root());
  idle();
  EXPECT_EQ(view->windowTitle(), "Orvessa - viewed.orvessa");
}

TEST_F(NodeViewTest, SaveAsAsksForAPathEvenWithAFile) {
  ASSERT_TRUE(view->saveProjectAs("first"));
  pressShortcut('S', true);
  ASSERT_NE(topPopup(), nullptr);
  typeLine("second");  // the field holds the current file's path, selected: typing replaces it

  EXPECT_TRUE(fs::exists("second.orvessa"));
  EXPECT_EQ(view->windowTitle(), "Orvessa - second.orvessa");
}

struct BadFile {
  const char* name;
  // The file's text, made from a good one.
  std::function<std::string(json)> text;
  const char* message;
  bool opens = false;  // out-of-range values are brought into bounds, not refused
};

TEST_F(NodeViewTest, FilesThatCannotBeOpenedLeaveTheOpenGraphAsItWas) {
  auto* first = addFromMenu<ValueRampNode>("Transform", "Value ramp");
  auto* second = addFromMenu<ValueRampNode>("Transform", "Value ramp");
  ASSERT_TRUE(first && second);
  // The file that opens replaces the graph, and `first` with it: only its id outlives that.
  const int firstId = first->id;
  ASSERT_TRUE(view->graph().createLink(first->findOutput("vertex values"), second->findInput("vertex values")));
  idle();
  ASSERT_TRUE(view->saveProjectAs("good"));
  const json good = json::parse(fileText("good.orvessa"));
  auto link = [](int from, const char* fromPin, int to, const char* toPin) {
    return json{{"from", {{"node", from}, {"pin", fromPin}}}, {"to", {{"node", to}, {"pin", toPin}}}};
  };
  auto edited = [](std::function<void(json&)> edit) {
    return [edit](json file) {
      edit(file);
      return file.dump();
    };
  };

  const std::vector<BadFile> cases = {
      {"not JSON", [](json) { return std::string("petal graph"); }, "bad.orvessa: not a project file"},
      {"truncated", [](json file) { return file.dump(2).substr(0, 200); }, "bad.orvessa: not a project file"},
      {"newer version", edited([](json& f) { f["version"] = 3; }), "format version 3 by a newer Orvessa"},
      {"unknown node type", edited([](json& f) { f["nodes"][1]["type"] = "Sparkle"; }),
       "node 1: unknown node type \"Sparkle\""},
      {"unknown parameter", edited([](json& f) { f["nodes"][2]["parameters"]["Config"]["sparkle"] = 1; }),
       "node 2 (Value ramp): unknown parameter \"Config/sparkle\""},
      {"link to a missing pin", edited([&](json& f) { f["links"].push_back(link(1, "vertex values", 2, "petals")); }),
       "node 2 (Value ramp) has no input \"petals\""},
      {"cycle", edited([&](json& f) { f["links"].push_back(link(2, "vertex values", 1, "vertex values")); }),
       "the link would close a cycle"},
      {"second link into one input", edited([&](json& f) { f["links"].push_back(link(0, "mesh", 2, "mesh")); }),
       "Value ramp.mesh): that input already has a link"},
      {"missing mesh file", edited([](json& f) {
         f["mesh"] = {{"path", "gone.ply"}};
       }),
       "the Mesh node: could not load"},
      {"value out of range", edited([](json& f) { f["nodes"][1]["parameters"]["Stops"]["position 1"] = 7.5; }),
       "node 1 (Value ramp): parameter \"Stops/position 1\" = 7.5 is out of its bounds [0, 1]; set to 1", true},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("bad.orvessa") << c.text(good);
    NodeGraph* before = &view->graph();

    EXPECT_EQ(view->openProject("bad"), c.opens);

    EXPECT_NE(view->projectMessage().find(c.message), std::string::npos) << view->projectMessage();
    if (!c.opens) {
      EXPECT_EQ(&view->graph(), before);
      EXPECT_EQ(nodeCount(*view), 3u);
      EXPECT_EQ(linkCount(), 3u);
    }
    idle();
  }
  auto* clamped = dynamic_cast<ValueRampNode*>(view->graph().findNode(firstId));
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(clamped->params.stopValues.getFloat("position 1"), 1.0f);

  EXPECT_FALSE(view->openProject("absent"));
  EXPECT_EQ(view->projectMessage(), "Could not open: absent.orvessa: could not read the file (is the name right?)");
}

// A project whose mesh is a large file: its mesh loads on a worker while the open graph stays in use;
// Cancel keeps the graph, and a file refused once its mesh has loaded keeps it too.
TEST_F(NodeViewTest, AProjectWithALargeMeshOpensInTheBackgroundWhileTheGraphStays) {
  std::ofstream("big.ply", std::ios::binary) << testsupport::gridPly(330, 0.0, 0.0, false).bytes("ascii");
  ASSERT_GT(std::filesystem::file_size("big.ply"), MeshNode::kForegroundBytes);
  const json project = {
      {"version", 2},
      {"mesh", {{"path", "big.ply"}}},
      {"nodes", {{{"type", "Mesh"}, {"position", {0, 0}}}, {{"type", "Gray-Scott"}, {"position", {300, 0}}}}},
      {"links", {{{"from", {{"node", 0}, {"pin", "mesh"}}}, {"to", {{"node", 1}, {"pin", "mesh"}}}}}},
  };
  std::ofstream("big.orvessa") << project.dump();
  NodeGraph* before = &view->graph();
  // The load waits until the test lets it go, however fast the machine.
  std::atomic<bool> released{false};
  view->openingLoader = [&](const std::string& path, MeshLoadControl* control) {
    while (!released.load() && !control->cancelRequested.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return loadMeshFile(path, control);
  };

  ASSERT_TRUE(view->openProject("big", /*inBackground=*/true)) << view->projectMessage();
  ASSERT_TRUE(view->openingProgress());
  EXPECT_EQ(view->openingProgress()->file, "big.orvessa");
  idle();
  EXPECT_EQ(&view->graph(), before) << "the graph went before the mesh had loaded";
  view->cancelOpening();
  EXPECT_FALSE(view->openingProgress());
  EXPECT_EQ(view->projectMessage(), "Opening big.orvessa cancelled.");
  idle();
  EXPECT_EQ(&view->graph(), before);
  EXPECT_EQ(view->windowTitle(), "Orvessa");

  ASSERT_TRUE(view->openProject("big", true));
  idle();
  EXPECT_TRUE(view->openingProgress());
  released.store(true);
  view->waitForOpening();
  EXPECT_FALSE(view->openingProgress());
  EXPECT_EQ(view->projectMessage(), "Opened big.orvessa.");
  ASSERT_EQ(nodeCount(*view), 2u);
  const auto mesh = std::static_pointer_cast<const Mesh>(view->getRootNode()->findOutput("mesh")->data);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->elements.vertices().size(), 331u * 331u);  // n + 1 vertices a side
  EXPECT_EQ(view->windowTitle(), "Orvessa - big.orvessa");
  idle();

  json refused = project;
  refused["nodes"][1]["type"] = "Sparkle";
  std::ofstream("refused.orvessa") << refused.dump();
  NodeGraph* opened = &view->graph();
  ASSERT_TRUE(view->openProject("refused", true));
  view->waitForOpening();
  EXPECT_EQ(&view->graph(), opened);
  EXPECT_EQ(view->projectMessage(), "Could not open: refused.orvessa: node 1: unknown node type \"Sparkle\"");
}

}  // namespace
}  // namespace node_view_testing
