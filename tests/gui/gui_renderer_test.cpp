// The GUI renderer on a real adapter, offscreen: ImGui frames of known rectangles and text are rendered
// into a cleared RGBA8Unorm texture and read back. Wrong vertex layouts, projections, scissors, blend
// states, index offsets or buffer growth all show up as wrong texels.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "buffer/texture.h"
#include "gui/gui_renderer.h"
#include "support/gpu_context.h"
#include "support/offscreen_pass.h"
#include "webgpu/commands.h"
#include "webgpu/readback.h"

namespace gui {
namespace {

using norvale::webgpu::Texture;
using norvale::webgpu::WGPUContext;
using Texel = std::array<std::uint8_t, 4>;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr Texel kClear = {0, 0, 255, 255};

struct Image {
  std::vector<std::uint8_t> texels;
  std::uint32_t width = 0;

  Texel at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
  }
};

bool near(const Texel& a, const Texel& b) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(int{a[c]} - int{b[c]}) > 1) {
      return false;
    }
  }
  return true;
}

class GuiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = norvale::webgpu::testing::gpuContext();
    ASSERT_GPU_CONTEXT(context);
    imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    // Without the anti-aliased fringe a filled triangle is exactly 3 indices, so a frame can have an odd
    // index count (6 bytes), which the upload must pad to the 4-byte multiple queue writes take.
    ImGui::GetStyle().AntiAliasedFill = false;
    renderer.init(*context, 3, WGPUTextureFormat_RGBA8Unorm);
  }

  void TearDown() override {
    renderer.shutdown();
    if (imgui != nullptr) {
      ImGui::DestroyContext(imgui);
    }
  }

  // One ImGui frame of a framebufferScale-scaled display covering the 64 × 48 target, whose background draw
  // list `draw` fills (in display coordinates).
  ImDrawData* buildFrame(float framebufferScale, const std::function<void(ImDrawList&)>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth / framebufferScale, kHeight / framebufferScale);
    io.DisplayFramebufferScale = ImVec2(framebufferScale, framebufferScale);
    ImGui::NewFrame();
    draw(*ImGui::GetBackgroundDrawList());
    ImGui::Render();
    return ImGui::GetDrawData();
  }

  // Clears a targetWidth × targetHeight texture to kClear, renders drawData into it and reads it back.
  // Fails the test when the pass was invalid.
  Image renderFrame(ImDrawData* drawData, std::optional<std::uint32_t> targetWidth = std::nullopt,
                    std::optional<std::uint32_t> targetHeight = std::nullopt) {
    const std::uint32_t width = targetWidth.value_or(kWidth);
    const std::uint32_t height = targetHeight.value_or(kHeight);
    Texture target(width, height, context->getDevice(), WGPUTextureFormat_RGBA8Unorm, 4,
                   WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
    const bool valid = norvale::webgpu::testing::drawOffscreen(
        *context, target, nullptr,
        [&](WGPURenderPassEncoder pass) {
          if (targetWidth) {
            renderer.render(drawData, pass, width, height);
          } else {
            renderer.render(drawData, pass);
          }
        },
        WGPUColor{0.0, 0.0, 1.0, 1.0});
    EXPECT_TRUE(valid) << "the GUI pass was invalid";
    std::optional<std::vector<std::uint8_t>> texels = norvale::webgpu::readTexture(*context, target);
    target.release();
    EXPECT_TRUE(texels.has_value()) << "read-back failed";
    return Image{texels.value_or(std::vector<std::uint8_t>(std::size_t{width} * height * 4)), width};
  }

  WGPUContext* context = nullptr;
  ImGuiContext* imgui = nullptr;
  GuiRenderer renderer;
};

// Framebuffer-pixel coordinates divided by the scale give display coordinates.
void drawScene(ImDrawList& list, float scale) {
  auto at = [scale](float x, float y) { return ImVec2(x / scale, y / scale); };
  list.AddRectFilled(at(8, 8), at(24, 24), IM_COL32(255, 0, 0, 255));
  list.PushClipRect(at(40, 0), at(64, 20), false);
  list.AddRectFilled(at(28, 8), at(60, 40), IM_COL32(0, 255, 0, 255));
  list.PopClipRect();
  list.AddRectFilled(at(4, 28), at(20, 44), IM_COL32(255, 255, 255, 128));
  list.AddTriangleFilled(at(52, 24), at(64, 24), at(52, 36), IM_COL32(255, 255, 0, 255));
}

struct Probe {
  const char* name;
  std::uint32_t x, y;
  Texel expected;
};

constexpr Texel kRed = {255, 0, 0, 255};
constexpr Texel kGreen = {0, 255, 0, 255};
// White at alpha 128/255 over opaque blue: colour and alpha both blend with source alpha.
constexpr Texel kHalfWhiteOverBlue = {128, 128, 255, 191};

const Probe kSceneProbes[] = {
    {"inside the red rectangle", 16, 16, kRed},
    {"red rectangle, first pixel", 8, 8, kRed},
    {"red rectangle, last pixel", 23, 23, kRed},
    {"just outside the red rectangle", 24, 16, kClear},
    {"outside everything", 2, 2, kClear},
    {"clipped rectangle inside the clip", 50, 12, kGreen},
    {"clipped rectangle left of the clip", 35, 12, kClear},
    {"clipped rectangle below the clip", 50, 30, kClear},
    {"clip boundary, last pixel left out", 39, 12, kClear},
    {"clip boundary, first pixel in", 40, 12, kGreen},
    {"clip boundary, last row in", 50, 19, kGreen},
    {"clip boundary, first row out", 50, 20, kClear},
    {"translucent rectangle blends", 10, 36, kHalfWhiteOverBlue},
    {"inside the triangle", 54, 26, {255, 255, 0, 255}},
    {"beyond the triangle's diagonal", 62, 34, kClear},
};

class GuiRendererScaleTest : public GuiRendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(GuiRendererScaleTest, RectanglesAndClipRectangleLandOnTheirPixels) {
  ASSERT_GPU_CONTEXT(context);
  const float scale = GetParam();
  ImDrawData* drawData = buildFrame(scale, [scale](ImDrawList& list) { drawScene(list, scale); });
  ASSERT_EQ(drawData->TotalIdxCount % 2, 1) << "the scene no longer has an odd index count";
  const Image image = renderFrame(drawData);
  for (const Probe& probe : kSceneProbes) {
    SCOPED_TRACE(probe.name);
    const Texel texel = image.at(probe.x, probe.y);
    EXPECT_TRUE(near(texel, probe.expected))
        << "got " << int{texel[0]} << ", " << int{texel[1]} << ", " << int{texel[2]} << ", " << int{texel[3]};
  }
}

INSTANTIATE_TEST_SUITE_P(FramebufferScale, GuiRendererScaleTest, ::testing::Values(1.0f, 2.0f));

TEST_F(GuiRendererTest, TargetSmallerThanTheFramebufferStaysValid) {
  // A window resize reaches ImGui a frame before the surface: the scissor must stay inside the target.
  ASSERT_GPU_CONTEXT(context);
  const Image image = renderFrame(buildFrame(1.0f, [](ImDrawList& list) { drawScene(list, 1.0f); }), 32, 24);
  EXPECT_EQ(image.at(16, 16), kRed);
  EXPECT_EQ(image.at(2, 2), kClear);
}

// Colour of framebuffer pixel (x, y) in the gradient frame.
ImU32 gradient(int x, int y) {
  return IM_COL32(x * 4, y * 5, 128, 255);
}

TEST_F(GuiRendererTest, LargerFrameGrowsBuffersAndHonoursVertexOffsets) {
  ASSERT_GPU_CONTEXT(context);
  // A small frame first: it fits the initial buffers.
  renderFrame(buildFrame(1.0f, [](ImDrawList& list) { drawScene(list, 1.0f); }));
  std::vector<std::uint64_t> initialSizes;
  for (int frame = 0; frame < renderer.getFramesInFlight(); ++frame) {
    initialSizes.push_back(renderer.getVertexBufferSize(frame));
  }

  // Then one pixel-sized rectangle per pixel, seven times over (86016 vertices): the first six layers in
  // black, the last in a gradient. Past 65536 vertices ImGui starts a command with a vertex offset; a
  // renderer ignoring it would draw the black layer's vertices instead of the gradient.
  ImDrawData* drawData = buildFrame(1.0f, [](ImDrawList& list) {
    for (int layer = 0; layer < 7; ++layer) {
      for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
          list.AddRectFilled(ImVec2(x, y), ImVec2(x + 1, y + 1), layer < 6 ? IM_COL32(0, 0, 0, 255) : gradient(x, y));
        }
      }
    }
  });
  bool hasVertexOffset = false;
  for (int list = 0; list < drawData->CmdListsCount; ++list) {
    for (const ImDrawCmd& command : drawData->CmdLists[list]->CmdBuffer) {
      hasVertexOffset = hasVertexOffset || command.VtxOffset > 0;
    }
  }
  ASSERT_TRUE(hasVertexOffset) << "the frame does not exercise vertex offsets";

  const Image image = renderFrame(drawData);
  bool grew = false;
  for (int frame = 0; frame < renderer.getFramesInFlight(); ++frame) {
    EXPECT_GE(renderer.getVertexBufferSize(frame), initialSizes[frame]) << "buffers never shrink";
    grew = grew || renderer.getVertexBufferSize(frame) >= std::uint64_t{86016} * sizeof(ImDrawVert);
  }
  EXPECT_TRUE(grew) << "no vertex buffer grew to hold the large frame";

  int wrong = 0;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const ImU32 packed = gradient(static_cast<int>(x), static_cast<int>(y));
      const Texel expected = {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                              static_cast<std::uint8_t>(packed >> 16), 255};
      if (image.at(x, y) != expected && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is not the gradient";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct TextCase {
  const char* name;
  // Run before the frame: may rebuild the font atlas, as a change of content scale does.
  std::function<void(GuiRenderer&)> before;
};

TEST_F(GuiRendererTest, TextSamplesTheFontAtlas) {
  ASSERT_GPU_CONTEXT(context);
  const TextCase cases[] = {
      {"atlas uploaded by init", [](GuiRenderer&) {}},
      {"atlas rebuilt, uploaded again by newFrame",
       [](GuiRenderer& guiRenderer) {
         ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
         fonts.Clear();
         fonts.AddFontDefault();
         guiRenderer.newFrame();
       }},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    row.before(renderer);
    ASSERT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    const Image image = renderFrame(buildFrame(
        1.0f, [](ImDrawList& list) { list.AddText(ImVec2(2, 2), IM_COL32(255, 255, 255, 255), "Orvessa"); }));
    // Inside the text's bounding box, glyph pixels are (partly) white and the gaps between strokes keep
    // the background: an unsampled atlas gives no white, a wrongly sampled one solid blocks.
    int changed = 0;
    int white = 0;
    int total = 0;
    for (std::uint32_t y = 2; y < 15; ++y) {
      for (std::uint32_t x = 2; x < 2 + 7 * 7; ++x) {
        const Texel texel = image.at(x, y);
        ++total;
        changed += texel != kClear ? 1 : 0;
        white += texel == Texel{255, 255, 255, 255} ? 1 : 0;
      }
    }
    EXPECT_GT(white, 20) << "no glyph reached full coverage";
    EXPECT_GT(changed, 30);
    EXPECT_LT(changed, total * 2 / 3) << "glyphs drawn as solid blocks";
    EXPECT_EQ(image.at(40, 40), kClear) << "text drawn outside its line";
  }
}

struct NothingCase {
  const char* name;
  std::function<void(ImDrawList&)> draw;
  std::function<void(ImDrawData&, GuiRenderer&)> before;
};

TEST_F(GuiRendererTest, FramesThatDrawNothingLeaveTheTargetClear) {
  ASSERT_GPU_CONTEXT(context);
  auto rectangle = [](ImDrawList& list) { list.AddRectFilled(ImVec2(0, 0), ImVec2(64, 48), IM_COL32(255, 0, 0, 255)); };
  const NothingCase cases[] = {
      {"empty frame", [](ImDrawList&) {}, [](ImDrawData&, GuiRenderer&) {}},
      {"zero-sized display", rectangle, [](ImDrawData& data, GuiRenderer&) { data.DisplaySize = ImVec2(0, 0); }},
      {"clip rectangle outside the display",
       [](ImDrawList& list) {
         list.PushClipRect(ImVec2(100, 100), ImVec2(200, 200), false);
         list.AddRectFilled(ImVec2(0, 0), ImVec2(64, 48), IM_COL32(255, 0, 0, 255));
         list.PopClipRect();
       },
       [](ImDrawData&, GuiRenderer&) {}},
      {"after shutdown", rectangle, [](ImDrawData&, GuiRenderer& guiRenderer) { guiRenderer.shutdown(); }},
  };
  for (const NothingCase& row : cases) {
    SCOPED_TRACE(row.name);
    ImDrawData* drawData = buildFrame(1.0f, row.draw);
    row.before(*drawData, renderer);
    const Image image = renderFrame(drawData);
    int drawn = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        drawn += image.at(x, y) != kClear ? 1 : 0;
      }
    }
    EXPECT_EQ(drawn, 0);
  }
  EXPECT_EQ(ImGui::GetIO().BackendRendererName, nullptr) << "shutdown withdraws the renderer from ImGui";
}

}  // namespace
}  // namespace gui
