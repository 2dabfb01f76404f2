// The Color texture node on a real adapter: which file a typed path becomes, what the PNG holds (read
// back with the PNG decoder), seam padding, and saves that must fail or be refused without a file.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drawable_gpu/gpu_drawables.h"
#include "mesh/mesh.h"
#include "output/color_texture_node.h"
#include "support/gpu_context.h"
#include "support/node_driver.h"
#include "support/paced_loop.h"
#include "support/quad_mesh.h"
#include "support/temp_folder.h"
#include "texture_program/texture_exporter.h"

namespace {

namespace fs = std::filesystem;
using Colors = std::vector<glm::vec3>;
using Pixel = std::array<unsigned, 4>;
using testing_support::updateWith;

struct Image {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;

  Pixel at(unsigned x, unsigned y) const {
    const unsigned char* p = &rgba[4 * (static_cast<std::size_t>(y) * width + x)];
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel where texture coordinate (u, v) falls: row 0 is v = 1.
  Pixel atUv(float u, float v) const {
    return at(static_cast<unsigned>(u * width), static_cast<unsigned>((1.0f - v) * height));
  }
};

Image readPng(const fs::path& file) {
  Image image;
  unsigned char* data = nullptr;
  const unsigned error = lodepng_decode32_file(&data, &image.width, &image.height, file.c_str());
  EXPECT_EQ(error, 0u) << file << ": " << lodepng_error_text(error);
  if (error == 0) {
    image.rgba.assign(data, data + 4ull * image.width * image.height);
  }
  std::free(data);
  return image;
}

constexpr Pixel kBackground{0, 0, 0, 0};

class ColorTextureNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
    drawables = std::make_unique<GpuDrawables>(*context);
    node = std::make_unique<ColorTextureNode>(nextId, [this](StatusMessage& status) {
      return std::make_unique<TextureExporter>(context, *drawables, 512, &status);
    });
  }

  // Triangles over the given texture coordinates, each vertex placed at (u, v, 0), one colour per vertex.
  void connect(const std::vector<glm::vec2>& uvs, const std::vector<std::uint32_t>& indices, Colors vertexColors) {
    MeshData data;
    for (const glm::vec2& uv : uvs) {
      data.positions.emplace_back(uv, 0.0f);
    }
    data.normals.assign(uvs.size(), glm::vec3(0, 0, 1));
    data.uvs = uvs;
    data.triangleIndices = indices;
    connect(std::make_shared<Mesh>(std::move(data)), std::move(vertexColors));
  }
  void connect(std::shared_ptr<Mesh> mesh, Colors vertexColors) {
    colors = std::make_shared<Colors>(std::move(vertexColors));
    updateWith(*node, {mesh, colors});
    ASSERT_NE(node->drawable(), nullptr);
  }
  // The square [lo, hi]^2 of texture space in two triangles, all of one colour.
  void connectSquare(float lo, float hi, glm::vec3 color) {
    connect({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}, {0, 1, 2, 0, 2, 3}, Colors(4, color));
  }

  // Saves to name in the folder and delivers callbacks until the save has ended.
  bool saveAs(const std::string& name) {
    node->path = (folder.path / name).string();
    if (!node->save()) {
      return false;
    }
    return waitForSave();
  }
  bool waitForSave() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (node && node->isSaving() && std::chrono::steady_clock::now() < deadline) {
      context->processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !node || !node->isSaving();
  }
  std::string statusText() const { return node->status.text(StatusMessage::Clock::now()).value_or(""); }

  norvale::webgpu::WGPUContext* context = nullptr;
  std::unique_ptr<GpuDrawables> drawables;  // outlives the node's exporter
  int nextId = 1;
  std::shared_ptr<Colors> colors;
  std::unique_ptr<ColorTextureNode> node;
  testing_support::TempFolder folder;
};

TEST_F(ColorTextureNodeTest, TypedPathsGetThePngExtensionUnlessTheyEndInIt) {
  connectSquare(0.25f, 0.75f, {1, 0, 0});
  node->size = 256;
  for (const char* name : {"out", "kept.png", "kept.PNG", "mixed.Png"}) {
    ASSERT_TRUE(saveAs(name)) << name;
    EXPECT_EQ(statusText(), "Save successful.");
  }
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.png", "kept.png", "kept.PNG", "mixed.Png.png"}));
}

TEST_F(ColorTextureNodeTest, AMeshWithoutUvsGivesTheUvMessageAndNoFile) {
  connect(testsupport::quadMesh(), Colors(4, glm::vec3(1.0f)));
  EXPECT_FALSE(saveAs("out"));
  EXPECT_EQ(statusText(), "Could not save.\nCannot create texture: the mesh does not have UV coordinates.");
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ColorTextureNodeTest, ColoursBecomeBytesOverTheBackground) {
  connectSquare(0.25f, 0.75f, {1.0f, 0.5f, 0.0f});
  ASSERT_TRUE(saveAs("out"));
  const Image image = readPng(folder.path / "out.png");
  ASSERT_EQ(image.width, 512u);
  EXPECT_EQ(image.atUv(0.5f, 0.5f), (Pixel{255, 128, 0, 255}));
  EXPECT_EQ(image.atUv(0.1f, 0.1f), kBackground);
  EXPECT_EQ(image.atUv(0.9f, 0.6f), kBackground);
}

TEST_F(ColorTextureNodeTest, CoordinatesAboveOneWrapBelowZeroClipAndRowZeroIsTheTop) {
  // Three small triangles of one colour each: around u = 1.25 (wraps to 0.25), around u = -0.25
  // (clipped) and at the top edge v = 0.9 to 1.
  connect({{1.2f, 0.45f},
           {1.3f, 0.45f},
           {1.25f, 0.55f},
           {-0.3f, 0.45f},
           {-0.2f, 0.45f},
           {-0.25f, 0.55f},
           {0.6f, 0.9f},
           {0.9f, 0.9f},
           {0.75f, 1.0f}},
          {0, 1, 2, 3, 4, 5, 6, 7, 8},
          {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  ASSERT_TRUE(saveAs("out"));
  const Image image = readPng(folder.path / "out.png");
  EXPECT_EQ(image.atUv(0.25f, 0.48f), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.atUv(0.75f, 0.48f), kBackground);
  EXPECT_EQ(image.atUv(0.75f, 0.92f), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(image.at(256 + 128, 510), kBackground) << "v = 0 is the last row";
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    EXPECT_NE(image.rgba[i + 1], 255) << "the clipped green triangle shows at pixel " << i / 4;
  }
  // The top triangle's apex touches v = 1: its colour reaches the first rows.
  bool topRowPainted = false;
  for (unsigned x = 0; x < image.width; ++x) {
    topRowPainted = topRowPainted || image.at(x, 2)[3] == 255;
  }
  EXPECT_TRUE(topRowPainted);
}

TEST_F(ColorTextureNodeTest, EveryOfferedSizeWritesAnImageOfThatSize) {
  connectSquare(0.25f, 0.75f, {0, 1, 0});
  for (const std::int32_t size : ColorTextureNode::sizes) {
    node->size = size;
    const std::string name = "size" + std::to_string(size);
    ASSERT_TRUE(saveAs(name));
    const Image image = readPng(folder.path / (name + ".png"));
    EXPECT_EQ(image.width, static_cast<unsigned>(size));
    EXPECT_EQ(image.height, static_cast<unsigned>(size));
    EXPECT_EQ(image.atUv(0.5f, 0.5f), (Pixel{0, 255, 0, 255})) << size;
  }
}

TEST_F(ColorTextureNodeTest, PaddingGrowsIslandsWithTheirEdgeColoursAndNoFarther) {
  // Red on the left edge of the island, blue on the right, so each side has its own edge colour.
  connect({{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}, {0, 1, 2, 0, 2, 3},
          {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}});
  node->size = 256;
  ASSERT_TRUE(saveAs("plain"));
  node->padding = 4;
  ASSERT_TRUE(saveAs("padded"));
  const Image plain = readPng(folder.path / "plain.png");
  const Image padded = readPng(folder.path / "padded.png");
  const unsigned row = 128;
  unsigned left = 0;
  while (plain.at(left, row)[3] == 0) {
    ++left;
  }
  unsigned right = plain.width - 1;
  while (plain.at(right, row)[3] == 0) {
    --right;
  }
  // Grown pixels copy an edge pixel of their island within the same reach (rows of one column may differ
  // by a rounding step).
  auto edgeColours = [&](unsigned column) {
    std::set<Pixel> found;
    for (unsigned y = row - 4; y <= row + 4; ++y) {
      found.insert(plain.at(column, y));
    }
    return found;
  };
  for (unsigned step = 1; step <= 4; ++step) {
    EXPECT_EQ(edgeColours(left).count(padded.at(left - step, row)), 1u) << step << " left of the island";
    EXPECT_EQ(edgeColours(right).count(padded.at(right + step, row)), 1u) << step << " right of the island";
  }
  EXPECT_GT(plain.at(left, row)[0], 240u) << "the left edge is red";
  EXPECT_LT(plain.at(left, row)[2], 15u);
  EXPECT_EQ(padded.at(left - 5, row), kBackground);
  EXPECT_EQ(padded.at(right + 5, row), kBackground);
  EXPECT_EQ(padded.at(left, row), plain.at(left, row)) << "covered pixels keep their colour";
}

TEST_F(ColorTextureNodeTest, ASaveInFlightRefusesAnotherAndDeletingTheNodeLeavesNoFile) {
  connectSquare(0.25f, 0.75f, {1, 1, 1});
  node->path = (folder.path / "first").string();
  ASSERT_TRUE(node->save());
  node->path = (folder.path / "second").string();
  EXPECT_FALSE(node->save());
  EXPECT_EQ(statusText().rfind("Could not save.\n", 0), 0u) << statusText();
  node.reset();
  // Callbacks of the abandoned save arrive into nothing.
  for (int frame = 0; frame < 200; ++frame) {
    context->processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(folder.entries().empty());
}

// A save's steps arrive as GPU callbacks, which only a frame delivers: with no input after "Save", the
// loop keeps drawing frames until the file is written and its status shows, and then it may sleep.
TEST_F(ColorTextureNodeTest, ASaveCompletesAndShowsItsStatusWithNoInput) {
  connectSquare(0.25f, 0.75f, glm::vec3(1.0f, 0.0f, 0.0f));
  node->path = (folder.path / "unattended").string();
  ASSERT_TRUE(node->save());
  const testsupport::PacedLoop loop;
  auto frame = [this] { context->processEvents(); };
  auto nextChange = [this](testsupport::PacedLoop::Clock::time_point at) { return node->nextChange(at); };
  EXPECT_TRUE(loop.runUntil(frame, nextChange, [this] { return !node->isSaving(); }));
  EXPECT_EQ(statusText(), "Save successful.");
  EXPECT_TRUE(fs::exists(folder.path / "unattended.png"));
}

}  // namespace
