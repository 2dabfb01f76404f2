/*
 * Keeps one global handler that matches the Dear ImGui scale to the primary monitor's content
 * scale: it reads the scale when created and on each framebuffer resize, rescales style sizes by
 * the ratio and sets the font scale. The GUI context must exist before create is called.
 */
#include "window/dpi_handler.h"

#include <cassert>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <imgui.h>

#include "window/window_input.h"

namespace {

std::unique_ptr<DpiHandler> instance;

}  // namespace

DpiHandler& DpiHandler::create(IWindowInput& input) {
  // The old handler goes first, so it unsubscribes from its input before the new one subscribes.
  instance.reset();
  instance.reset(new DpiHandler(input));
  instance->refreshScale();
  return *instance;
}

DpiHandler& DpiHandler::create() {
  return create(WindowInput::get());
}

DpiHandler& DpiHandler::get() {
  if (!instance) {
    throw std::runtime_error("Dpi handler has not been itialized.");
  }
  return *instance;
}

void DpiHandler::destroy() {
  instance.reset();
}

DpiHandler::DpiHandler(IWindowInput& input) : input_(&input) {
  input_->framebufferResize().subscribe(this);
}

DpiHandler::~DpiHandler() {
  input_->framebufferResize().unsubscribe(this);
}

void DpiHandler::notify(const FramebufferResizeEvent& /*event*/) {
  refreshScale();
}

void DpiHandler::refreshScale() {
  assert(ImGui::GetCurrentContext() != nullptr && "the GUI context must exist before the DPI handler");
  ImGuiIO& io = ImGui::GetIO();
  const float oldScale = io.FontGlobalScale;
  const float newScale = input_->getContentScale().x;
  // A broken monitor report must not shrink the GUI to nothing.
  if (!(newScale > 0.0f)) {
    return;
  }
  if (newScale != oldScale) {
    std::cout << "DPI: " << newScale << "\n";
    // A font scale of 0 set elsewhere would make the ratio infinite; the style then stays.
    if (oldScale > 0.0f) {
      // Sizes compound: going from 1.0 to 1.5 multiplies them by 1.5, then from 1.5 to 2.0 by
      // 1.333, leaving them twice their starting size.
      ImGui::GetStyle().ScaleAllSizes(newScale / oldScale);
    }
    io.FontGlobalScale = newScale;
  }
  scale_ = newScale;
}
