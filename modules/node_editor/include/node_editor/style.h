// Look of the node-editor canvas: node body, borders, pin pivots, links and selection colours.
#pragma once

#include "node_editor/geometry.h"

namespace norvale::node_editor {

// Style values that callers push and pop around the pins they draw.
enum class StyleVar {
  PivotAlignment,  // where on the pin's rectangle links attach, (0, 0) top-left to (1, 1) bottom-right
  PivotSize,       // size of the attachment area; links attach at its centre, so only the alignment moves them
};

struct Style {
  Vec2 nodePadding{8.0f, 8.0f};  // between the node border and what the caller draws inside
  float nodeRounding = 12.0f;
  float nodeBorderWidth = 1.5f;
  float hoveredNodeBorderWidth = 3.0f;
  float selectedNodeBorderWidth = 3.5f;
  Vec2 pivotAlignment{0.5f, 0.5f};
  Vec2 pivotSize{0.0f, 0.0f};
  float linkStrength = 100.0f;  // how far the curve leaves a pin horizontally, in canvas units
  float gridSpacing = 32.0f;    // canvas units between grid lines

  Color background{0.20f, 0.20f, 0.20f, 0.94f};
  Color grid{0.47f, 0.47f, 0.47f, 0.16f};
  Color nodeBackground{0.13f, 0.13f, 0.13f, 0.78f};
  Color nodeBorder{1.0f, 1.0f, 1.0f, 0.38f};
  Color hoveredNodeBorder{0.2f, 0.6f, 1.0f, 1.0f};
  Color selectedNodeBorder{1.0f, 0.69f, 0.2f, 1.0f};
  Color selectedLink{1.0f, 0.69f, 0.2f, 1.0f};
  Color selectionRectFill{0.2f, 0.6f, 1.0f, 0.25f};
  Color selectionRectBorder{0.2f, 0.6f, 1.0f, 0.9f};
};

}  // namespace norvale::node_editor
