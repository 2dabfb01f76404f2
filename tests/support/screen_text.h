// Finding words on a screenshot of the program: each word is drawn the way the GUI draws it with
// Dear ImGui's default font at its natural size (the program's scale on a 100 % monitor), and
// looked for as text in one colour on a background in another. A black-box test finds menus, menu items and
// node titles this way wherever the layout happens to put them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "support/x_session.h"

namespace testsupport {

struct ScreenRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  int centerX() const { return (x0 + x1) / 2; }
  int centerY() const { return (y0 + y1) / 2; }
};

// Every place inside `area` where `word` is drawn, top to bottom then left to right; each rectangle
// holds the word's inked pixels.
std::vector<ScreenRect> findWord(const Image& image, std::string_view word, ScreenRect area);
// The first of those places, if any.
std::optional<ScreenRect> findFirstWord(const Image& image, std::string_view word, ScreenRect area);

}  // namespace testsupport
