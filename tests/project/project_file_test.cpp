// Project files: every node kind of the menus survives save and open with its place, parameters and
// links; the Mesh node's custom file is kept relative to the project when it lies below it; typed
// paths become project file names.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/camera.h"
#include "mesh/mesh_node.h"
#include "node/simulation_node.h"
#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "project/project_fixture.h"
#include "support/fake_window_input.h"
#include "transform/color_ramp_node.h"
#include "weights/paint_node.h"

namespace {

namespace fs = std::filesystem;
using project_testing::addMesh;
using project_testing::describe;
using project_testing::ProjectTest;
using project_testing::setEveryParameter;
using testing_support::readFile;

// Writes the file `good` with one edit to path and opens it; the open's message must hold `message`, and
// the file must open or be refused as `opens` says.
ProjectLoad openEdited(const fs::path& path, nlohmann::json file, const std::function<void(nlohmann::json&)>& edit,
                       const std::string& message, bool opens) {
  edit(file);
  std::ofstream(path) << file.dump();
  ProjectLoad opened = loadProject(path);
  EXPECT_NE(opened.message.find(message), std::string::npos) << opened.message;
  EXPECT_EQ(opened.graph != nullptr, opens) << opened.message;
  return opened;
}

// Walks the menu table, so a node kind added to a menu is covered here without a new test.
TEST_F(ProjectTest, EveryMenuNodeKindOpensAsSaved) {
  // What the view lends to the nodes that follow the 3D view (painting).
  Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  FakeWindowInput input;
  const NodeMenuContext lent{&camera, &input};
  int kinds = 0;
  for (const NodeMenu& menu : nodeMenus()) {
    for (const NodeMenuItem& item : menu.items) {
      SCOPED_TRACE(std::string(menu.title) + " / " + item.title);
      NodeGraph graph;
      MeshNode* mesh = addMesh(graph, 2);
      Node* node = item.add(graph, lent);
      ASSERT_NE(node, nullptr);
      graph.flushPendingLinks();
      setEveryParameter(*node);
      if (auto* paint = dynamic_cast<PaintNode*>(node)) {
        graph.evaluate();  // gives it the mesh to paint on
        paint->paint()->weights.back() = 0.5f;
      }
      if (auto* simulation = dynamic_cast<SimulationNode*>(node)) {
        // With a run to keep, where the node keeps runs: "play on reset" plays it as the graph
        // evaluates, up to the step limit.
        if (!simulation->keptArrayNames().empty()) {
          simulation->simulationParams.group.entry("keep result in project").commit(true);
        }
        graph.evaluate();
        simulation->stop();
      }
      graph.selectNode(node);
      const NodePositions positions = {{mesh->id, {-12.5f, 40.0f}}, {node->id, {310.25f, 0.125f}}};
      const fs::path path = folder.path / "kind.orvessa";

      ASSERT_EQ(saveProject(path, graph, positions), "");
      ProjectLoad opened = loadProject(path, lent);

      ASSERT_NE(opened.graph, nullptr) << opened.message;
      EXPECT_EQ(opened.message, "");
      EXPECT_EQ(describe(*opened.graph, opened.positions), describe(graph, positions));
      const fs::path again = folder.path / "again.orvessa";
      ASSERT_EQ(saveProject(again, *opened.graph, opened.positions), "");
      EXPECT_EQ(readFile(again), readFile(path)) << "saved again, the file changed";
      // "play on reset" is on now, yet a simulation opens stopped.
      opened.graph->evaluate();
      if (auto* simulation = dynamic_cast<SimulationNode*>(opened.graph->selectedNode())) {
        EXPECT_TRUE(simulation->simulationParams.playOnReset());
        EXPECT_FALSE(simulation->isRunning());
        const bool kept = !simulation->keptArrayNames().empty() && simulation->hasSimulation();
        EXPECT_EQ(simulation->iterationCount.load(),
                  kept ? static_cast<SimulationNode*>(node)->iterationCount.load() : 0);
      }
      ++kinds;
    }
  }
  EXPECT_GT(kinds, 0);
}

TEST_F(ProjectTest, MenuTitlesNameEachNodeKindOnce) {
  std::set<std::string> titles;
  for (const NodeMenu& menu : nodeMenus()) {
    for (const NodeMenuItem& item : menu.items) {
      EXPECT_TRUE(titles.insert(item.title).second) << item.title << " would name two kinds in a file";
      EXPECT_NE(std::string(item.title), "Mesh") << "the root node's type name";
    }
  }
}

TEST_F(ProjectTest, CustomMeshIsStoredRelativeOnlyBesideOrBelowTheProject) {
  struct Case {
    const char* name;
    fs::path mesh;          // relative to the temporary folder, or absolute
    const char* projectIn;  // folder of the project, in the temporary folder
    std::string stored;     // what the file holds
  };
  const fs::path preset = fs::path(ORVESSA_SOURCE_DIR) / "data/mimulus.ply";
  const std::vector<Case> cases = {
      {"beside", "work/petal.ply", "work", "petal.ply"},
      {"below", "work/meshes/petal.ply", "work", "meshes/petal.ply"},
      {"elsewhere", preset, "work", preset.generic_string()},
      {"above", "petal.ply", "work/sub", (folder.path / "petal.ply").generic_string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path meshFile = folder.path / c.mesh;
    if (meshFile != preset) {
      fs::create_directories(meshFile.parent_path());
      fs::copy_file(preset, meshFile, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(folder.path / c.projectIn);
    NodeGraph graph;
    auto* mesh = graph.addNode<MeshNode>();
    mesh->customPath = meshFile.string();
    mesh->useCustom = true;
    ASSERT_TRUE(mesh->load());
    const fs::path project = folder.path / c.projectIn / "p.orvessa";

    ASSERT_EQ(saveProject(project, graph, {}), "");

    EXPECT_EQ(nlohmann::json::parse(readFile(project))["mesh"]["path"], c.stored);
    ProjectLoad opened = loadProject(project);
    ASSERT_NE(opened.graph, nullptr) << opened.message;
    const auto& reopened = dynamic_cast<const MeshNode&>(*opened.graph->rootNode());
    EXPECT_TRUE(reopened.useCustom);
    EXPECT_EQ(fs::path(reopened.customPath), meshFile.lexically_normal());
  }
}

TEST_F(ProjectTest, TheShownMeshIsSavedWhilePanelEditsAreUnfinished) {
  struct Case {
    const char* name;
    const char* customPath;  // typed, never loaded
    int selectedPreset;      // chosen, not yet loaded
  };
  const std::vector<Case> cases = {
      {"custom ticked, path empty", "", 2},
      {"custom path half typed", "data/mimu", 2},
      {"another preset chosen", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeGraph graph;
    MeshNode* mesh = addMesh(graph, 2);
    mesh->useCustom = *c.customPath != '\0' || c.selectedPreset == 2;
    mesh->customPath = c.customPath;
    mesh->selectedPreset = c.selectedPreset;

    ASSERT_EQ(saveProject(folder.path / "p.orvessa", graph, {}), "");

    EXPECT_EQ(nlohmann::json::parse(readFile(folder.path / "p.orvessa"))["mesh"],
              (nlohmann::json{{"preset", "Mimulus"}}));
  }
}

TEST_F(ProjectTest, ProjectAndItsMeshMoveTogether) {
  fs::create_directories(folder.path / "before");
  fs::copy_file(fs::path(ORVESSA_SOURCE_DIR) / "data/mimulus.ply", folder.path / "before/petal.ply");
  NodeGraph graph;
  auto* mesh = graph.addNode<MeshNode>();
  mesh->customPath = (folder.path / "before/petal.ply").string();
  mesh->useCustom = true;
  ASSERT_TRUE(mesh->load());
  ASSERT_EQ(saveProject(folder.path / "before/p.orvessa", graph, {}), "");

  fs::rename(folder.path / "before", folder.path / "after");
  ProjectLoad opened = loadProject(folder.path / "after/p.orvessa");

  ASSERT_NE(opened.graph, nullptr) << opened.message;
  EXPECT_EQ(dynamic_cast<const MeshNode&>(*opened.graph->rootNode()).customPath,
            (folder.path / "after/petal.ply").string());
}

TEST_F(ProjectTest, SavingKeepsTheReplacedFilesPermissions) {
  const fs::path path = folder.path / "shared.orvessa";
  testing_support::writeFile(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  NodeGraph graph;
  addMesh(graph, 0);

  ASSERT_EQ(saveProject(path, graph, {}), "");

  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"shared.orvessa"}) << "no temporary left behind";
  EXPECT_NE(loadProject(path).graph, nullptr);
}

TEST_F(ProjectTest, SavingIntoAMissingFolderSaysSoAndWritesNothing) {
  NodeGraph graph;
  addMesh(graph, 0);

  const std::string problem = saveProject(folder.path / "missing/p.orvessa", graph, {});

  EXPECT_NE(problem.find("p.orvessa: could not write"), std::string::npos) << problem;
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ProjectTest, TypedPathsResolveAgainstTheWorkingFolderWithTheExtension) {
  const fs::path here = fs::current_path();
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {"petal", here / "petal.orvessa"},
      {"work/petal.orvessa", here / "work/petal.orvessa"},
      {"/tmp/petal.json", "/tmp/petal.json.orvessa"},
      {"../petal.v2", here / "../petal.v2.orvessa"},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(projectPath(typed), expected) << typed;
  }
}

// The settings of the nodes that save files are checked like parameters: a size the node does not offer
// or a setting of the wrong kind refuses the file, a padding out of bounds is brought into them.
TEST_F(ProjectTest, ExportSettingsOpenAsSavedAndBadOnesAreRefusedOrBounded) {
  NodeGraph graph;
  addMesh(graph, 2);
  auto* texture = graph.addNode<ColorTextureNode>();
  texture->size = 2048;
  texture->padding = 3;
  texture->path = "exports/petal";
  graph.selectNode(texture);
  const NodePositions positions = {{graph.rootNode()->id, {0.0f, 0.0f}}, {texture->id, {200.0f, 0.0f}}};
  const fs::path path = folder.path / "texture.orvessa";
  ASSERT_EQ(saveProject(path, graph, positions), "");
  const nlohmann::json good = nlohmann::json::parse(readFile(path));
  EXPECT_EQ(good["nodes"][1]["output"], (nlohmann::json{{"path", "exports/petal"}, {"size", 2048}, {"padding", 3}}));

  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"as saved", [](nlohmann::json&) {}, "", true},
      {"size not offered", [](nlohmann::json& f) { f["nodes"][1]["output"]["size"] = 300; },
       "node 1 (Color texture): texture size 300 is not one of 256, 512, 1024, 2048, 4096", false},
      {"padding out of bounds", [](nlohmann::json& f) { f["nodes"][1]["output"]["padding"] = 40; },
       "node 1 (Color texture): texture padding 40 is out of its bounds [0, 16]; set to 16", true},
      // Read as int, these would wrap to 512 and 2 and pass.
      {"size beyond int", [](nlohmann::json& f) { f["nodes"][1]["output"]["size"] = 4294967808LL; },
       "texture size 4294967808 is not one of", false},
      {"padding beyond int", [](nlohmann::json& f) { f["nodes"][1]["output"]["padding"] = 4294967298LL; },
       "texture padding 4294967298 is out of its bounds [0, 16]; set to 16", true},
      {"path not text", [](nlohmann::json& f) { f["nodes"][1]["output"]["path"] = 7; },
       "node 1 (Color texture): output path is not text", false},
      {"unknown setting", [](nlohmann::json& f) { f["nodes"][1]["output"]["dpi"] = 300; },
       "node 1 (Color texture): unknown output setting \"dpi\"", false},
      {"on a node that saves nothing",
       [](nlohmann::json& f) {
         f["nodes"][0]["output"] = {{"path", "x"}};
       },
       "\"output\" settings, but the node saves no file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectLoad opened = openEdited(path, good, c.edit, c.message, c.opens);
    if (c.opens && opened.graph) {
      const auto& reopened = dynamic_cast<const ColorTextureNode&>(*opened.graph->selectedNode());
      EXPECT_EQ(reopened.size, 2048);
      EXPECT_EQ(reopened.padding, std::string(c.message).empty() ? 3 : 16);
      EXPECT_EQ(reopened.path, "exports/petal");
    }
  }
}

// The coloured mesh's choice of PLY format: kept as saved, ASCII for files from before the choice, and a
// format it does not write refuses the file.
TEST_F(ProjectTest, TheColoredMeshFormatOpensAsSavedOrAsciiWhenAbsent) {
  NodeGraph graph;
  addMesh(graph, 2);
  auto* output = graph.addNode<ColoredMeshNode>();
  output->format = ColoredMeshFormat::BinaryByteColors;
  graph.selectNode(output);
  const NodePositions positions = {{graph.rootNode()->id, {0.0f, 0.0f}}, {output->id, {200.0f, 0.0f}}};
  const fs::path path = folder.path / "colored.orvessa";
  ASSERT_EQ(saveProject(path, graph, positions), "");
  const nlohmann::json good = nlohmann::json::parse(readFile(path));
  EXPECT_EQ(good["nodes"][1]["output"]["format"], "binary");

  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
    std::optional<ColoredMeshFormat> format;  // nothing: refused
  };
  const std::vector<Case> cases = {
      {"as saved", [](nlohmann::json&) {}, "", ColoredMeshFormat::BinaryByteColors},
      {"from before the choice", [](nlohmann::json& f) { f["nodes"][1]["output"].erase("format"); }, "",
       ColoredMeshFormat::AsciiFloatColors},
      {"a format it does not write", [](nlohmann::json& f) { f["nodes"][1]["output"]["format"] = "xml"; },
       "node 1 (Colored mesh): PLY format \"xml\" is not \"ascii\" or \"binary\"", std::nullopt},
      {"not text", [](nlohmann::json& f) { f["nodes"][1]["output"]["format"] = 1; }, "PLY format 1 is not",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectLoad opened = openEdited(path, good, c.edit, c.message, c.format.has_value());
    if (c.format && opened.graph) {
      EXPECT_EQ(dynamic_cast<const ColoredMeshNode&>(*opened.graph->selectedNode()).format, *c.format);
    }
  }
}

// Numbers are read as the doubles JSON holds and checked before they become floats: a colour component
// outside [0, 1] (even beyond float's range) is brought into it and reported, a float parameter beyond
// float's range goes to its bound, and a node placed beyond the canvas refuses the file.
TEST_F(ProjectTest, NumbersBeyondFloatsAndColoursOutsideZeroToOneAreBoundedOrRefused) {
  NodeGraph graph;
  addMesh(graph, 2);
  auto* ramp = graph.addNode<ColorRampNode>();
  graph.selectNode(ramp);
  const NodePositions positions = {{graph.rootNode()->id, {0.0f, 0.0f}}, {ramp->id, {200.0f, 0.0f}}};
  const fs::path path = folder.path / "ramp.orvessa";
  ASSERT_EQ(saveProject(path, graph, positions), "");
  const nlohmann::json good = nlohmann::json::parse(readFile(path));
  // The ramp's first colour and first float entry, wherever the groups keep them.
  std::string colourGroup, colourEntry, floatGroup, floatEntry;
  for (const auto& [group, entries] : good["nodes"][1]["parameters"].items()) {
    for (const auto& [entry, value] : entries.items()) {
      if (value.is_array() && colourGroup.empty()) {
        colourGroup = group, colourEntry = entry;
      } else if (value.is_number_float() && floatGroup.empty()) {
        floatGroup = group, floatEntry = entry;
      }
    }
  }
  ASSERT_FALSE(colourGroup.empty());
  ASSERT_FALSE(floatGroup.empty());
  const std::string colourName = "parameter \"" + colourGroup + "/" + colourEntry + "\"";
  const std::string floatName = "parameter \"" + floatGroup + "/" + floatEntry + "\"";

  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    std::string message;
    bool opens;
    glm::vec3 colour;  // of the ramp's first colour entry, when the file opens
  };
  const nlohmann::json& savedColour = good["nodes"][1]["parameters"][colourGroup][colourEntry];
  const glm::vec3 saved(savedColour[0].get<float>(), savedColour[1].get<float>(), savedColour[2].get<float>());
  auto colour = [&](nlohmann::json& f) -> nlohmann::json& {
    return f["nodes"][1]["parameters"][colourGroup][colourEntry];
  };
  const std::vector<Case> cases = {
      {"as saved", [](nlohmann::json&) {}, "", true, saved},
      {"colour beyond float's range",
       [&](nlohmann::json& f) { colour(f)[0] = 1e300; },
       colourName + "[0] = 1e+300 is out of its bounds [0, 1]; set to 1",
       true,
       {1.0f, saved.y, saved.z}},
      {"colour below zero",
       [&](nlohmann::json& f) { colour(f)[2] = -0.5; },
       colourName + "[2] = -0.5 is out of its bounds [0, 1]; set to 0",
       true,
       {saved.x, saved.y, 0.0f}},
      {"float beyond float's range",
       [&](nlohmann::json& f) { f["nodes"][1]["parameters"][floatGroup][floatEntry] = -1e300; },
       floatName + " = -1e+300 is out of its bounds", true, saved},
      {"position beyond float's range", [](nlohmann::json& f) { f["nodes"][1]["position"][0] = 1e300; },
       "node 1 (Color ramp): \"position\" [1e+300, 0.0] lies beyond the canvas", false, saved},
      {"position far off the canvas", [](nlohmann::json& f) { f["nodes"][1]["position"][1] = -3e7; },
       "lies beyond the canvas", false, saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectLoad opened = openEdited(path, good, c.edit, c.message, c.opens);
    if (c.opens && opened.graph) {
      auto& reopened = *opened.graph->selectedNode();
      for (ParameterGroup* group : reopened.parameterGroups()) {
        if (group->name == colourGroup) {
          EXPECT_EQ(std::get<Color3Parameter>(group->entry(colourEntry).parameter).value.load(), c.colour);
        }
      }
    }
  }
}

}  // namespace
