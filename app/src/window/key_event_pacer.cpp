#include "window/key_event_pacer.h"

#include <algorithm>
#include <utility>

namespace {

bool changesState(const KeyEvent& event) {
  return event.action == kKeyPressed || event.action == kKeyReleased;
}

}  // namespace

KeyEventPacer::KeyEventPacer(Deliver deliver) : deliver_(std::move(deliver)) {}

void KeyEventPacer::onKey(const KeyEvent& event) {
  // Nothing overtakes a held event: the GUI must see the keys in the order they moved.
  if (held_.empty() && mayDeliverNow(event)) {
    deliver(event);
  } else {
    held_.push_back(event);
  }
}

void KeyEventPacer::endFrame() {
  changedThisFrame_.clear();
  pressedThisFrame_ = false;
  deliveredAtFrameEnd_ = false;
  while (!held_.empty() && mayDeliverNow(held_.front())) {
    const KeyEvent event = held_.front();
    held_.pop_front();
    deliver(event);
    deliveredAtFrameEnd_ = true;
  }
}

bool KeyEventPacer::mayDeliverNow(const KeyEvent& event) const {
  if (!changesState(event)) {
    return true;
  }
  // A release after a press would change the modifiers the pressed key is read with.
  if (event.action == kKeyReleased && pressedThisFrame_) {
    return false;
  }
  return std::find(changedThisFrame_.begin(), changedThisFrame_.end(), event.key) == changedThisFrame_.end();
}

void KeyEventPacer::deliver(const KeyEvent& event) {
  if (changesState(event)) {
    changedThisFrame_.push_back(event.key);
    pressedThisFrame_ = pressedThisFrame_ || event.action == kKeyPressed;
  }
  deliver_(event);
}
