// The current editor context, for the free functions of the drawing layer.
#pragma once

#include "node_editor/node_editor.h"

namespace norvale::node_editor {

// The current editor; asserts that one is set, which the caller guarantees.
EditorContext& requireEditor();

}  // namespace norvale::node_editor
