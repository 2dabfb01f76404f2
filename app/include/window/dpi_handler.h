// DpiHandler: keeps the GUI's font and style scale equal to the primary monitor's content
// scale, re-reading it on every framebuffer resize. Needs a current Dear ImGui context.
#pragma once

#include "window/events.h"
#include "window/input_source.h"
#include "window/observer.h"

class DpiHandler final : public Observer<FramebufferResizeEvent> {
 public:
  // Builds the singleton (replacing any earlier one), subscribes it to `input`'s framebuffer
  // resizes and applies the current content scale at once. `input` must outlive it.
  static DpiHandler& create(IWindowInput& input);
  // The same on WindowInput's events.
  static DpiHandler& create();
  // Throws std::runtime_error "Dpi handler has not been itialized." before create.
  static DpiHandler& get();
  static void destroy();

  DpiHandler(const DpiHandler&) = delete;
  DpiHandler& operator=(const DpiHandler&) = delete;
  ~DpiHandler() override;

  // Multiplier for GUI sizes laid out by hand.
  float getScale() const { return scale_; }

  // The sizes are ignored: a framebuffer resize is only the moment to re-read the scale.
  void notify(const FramebufferResizeEvent& event) override;

  // When the content scale differs from the GUI's font scale, prints "DPI: <scale>", scales
  // every style size by new / old and sets the font scale.
  void refreshScale();

 private:
  explicit DpiHandler(IWindowInput& input);

  IWindowInput* input_;
  float scale_ = 1.0f;
};
