// ImGui presentation of StatusMessage; the timing rule lives in status_message.cpp.
#include <imgui.h>

#include "node/status_message.h"

void StatusMessage::draw() const {
  if (auto shown = text(Clock::now())) {
    ImGui::TextUnformatted(shown->c_str());
  }
}
