// DpiHandler: follows the primary monitor's content scale on framebuffer resizes, printing
// the new scale and rescaling the GUI style from whatever scale it had.
#include <gtest/gtest.h>

#include <imgui.h>

#include "support/fake_window_input.h"
#include "window/dpi_handler.h"

namespace {

// The handler rescales the current ImGui style, so it is destroyed before the context in TearDown.
class DpiHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { ImGui::CreateContext(); }
  void TearDown() override {
    DpiHandler::destroy();
    ImGui::DestroyContext();
  }

  FakeWindowInput input;
};

// `styleFactor` is the new scale over the old font scale when the monitor reports a positive
// scale, else 1; for example, going back from 2.0 to 1.0 gives 0.5.
struct ScaleCase {
  const char* name;
  float fontScaleBefore;
  float contentScale;
  const char* printed;
  float styleFactor;
};

TEST_F(DpiHandlerTest, CreationAppliesTheContentScaleAtOnce) {
  const ScaleCase cases[] = {
      {"150 % monitor", 1.0f, 1.5f, "DPI: 1.5\n", 1.5f},
      {"unchanged", 1.0f, 1.0f, "", 1.0f},
      {"back from 200 %", 2.0f, 1.0f, "DPI: 1\n", 0.5f},
      {"monitor reports no scale", 1.0f, 0.0f, "", 1.0f},
  };
  for (const ScaleCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Resetting the style for each row keeps one row's scaling from compounding into the next.
    ImGui::GetStyle() = ImGuiStyle();
    const ImGuiStyle reference = ImGui::GetStyle();
    ImGui::GetIO().FontGlobalScale = row.fontScaleBefore;
    input.contentScale = glm::vec2(row.contentScale);

    ::testing::internal::CaptureStdout();
    DpiHandler::create(input);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), row.printed);

    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_FLOAT_EQ(style.WindowPadding.x, reference.WindowPadding.x * row.styleFactor);
    EXPECT_FLOAT_EQ(style.ItemSpacing.y, reference.ItemSpacing.y * row.styleFactor);
    EXPECT_FLOAT_EQ(style.ScrollbarSize, reference.ScrollbarSize * row.styleFactor);
    // A scale of 0 is ignored: the font scale stays as it was and nothing is printed.
    const float expectedScale = row.contentScale > 0.0f ? row.contentScale : row.fontScaleBefore;
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, expectedScale);
    // Destroying the handler lets the next row's `create` apply its scale from scratch.
    DpiHandler::destroy();
  }
}

TEST_F(DpiHandlerTest, ScaleIsReadAgainOnlyOnAFramebufferResize) {
  input.contentScale = glm::vec2(1.5f);
  ::testing::internal::CaptureStdout();
  DpiHandler& handler = DpiHandler::create(input);
  const float paddingAt150 = ImGui::GetStyle().WindowPadding.x;

  // Moving to another monitor changes the content scale but sends no framebuffer resize.
  input.contentScale = glm::vec2(2.0f);
  // The handler keeps the scale it read at creation until it gets a resize.
  EXPECT_FLOAT_EQ(handler.getScale(), 1.5f);

  // On a resize it reads 2.0 and rescales the style by 2.0 / 1.5 from the state it left at 1.5.
  input.framebufferResize().notify(FramebufferResizeEvent{1920, 1080});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "DPI: 1.5\nDPI: 2\n");
  EXPECT_FLOAT_EQ(handler.getScale(), 2.0f);
  EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 2.0f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.x, paddingAt150 * 2.0f / 1.5f);
}

}  // namespace
