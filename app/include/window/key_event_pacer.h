// KeyEventPacer: hands key events on to a GUI that reads key states only once a frame, so that
// the GUI sees every press and every release however short the tap.
//
// Dear ImGui 1.86 keeps one down flag per key and compares it from frame to frame: a key pressed
// and released between two frames never looks pressed. The pacer lets each key change its state
// at most once a frame: a change that would be the key's second one in the current frame is held
// back, and everything after it waits behind it, so the GUI sees events in the order they
// happened (a Ctrl released just after a tap of Delete is still down in the frame that sees Delete
// go down). Once a key has gone down in a frame, releases wait for the next frame too, so the frame
// that sees the press sees the modifiers held with it, whichever of them is let go first (scripted
// input releases Ctrl before the letter of a Ctrl chord). Repeats change no state; they pass
// straight on unless something waits before them, and so do typed characters.
// Plain logic, fed by the window layer; it knows nothing of GLFW or the GUI.
#pragma once

#include <deque>
#include <functional>
#include <vector>

// Key actions, numbered as GLFW numbers them, and a typed character: text reaches the GUI through
// the same queue, since a GUI drops characters typed while it still sees Ctrl held down.
inline constexpr int kKeyReleased = 0;
inline constexpr int kKeyPressed = 1;
inline constexpr int kKeyRepeated = 2;
inline constexpr int kCharacterTyped = 3;

struct KeyEvent {
  int key = 0;
  int scancode = 0;
  int action = kKeyPressed;
  int mods = 0;
  unsigned codepoint = 0;  // for kCharacterTyped
};

class KeyEventPacer {
 public:
  using Deliver = std::function<void(const KeyEvent&)>;

  // `deliver` receives each event when its frame has come, in the order the events arrived.
  explicit KeyEventPacer(Deliver deliver);

  // An event from the window: delivered now, or held for a later frame.
  void onKey(const KeyEvent& event);
  // The GUI has read the key states of the frame that ends here. Delivers the held events that
  // may go into the next frame, stopping at the first that would change a key a second time.
  void endFrame();
  // Whether the next frame has key changes to show that no new input will announce: events still
  // held, or handed on by the last endFrame. A frame loop that waits for input must not wait then.
  bool hasPending() const { return !held_.empty() || deliveredAtFrameEnd_; }
  // Forgets the held events, for when their receiver has gone.
  void clear() {
    held_.clear();
    deliveredAtFrameEnd_ = false;
  }

 private:
  bool mayDeliverNow(const KeyEvent& event) const;
  void deliver(const KeyEvent& event);

  Deliver deliver_;
  std::deque<KeyEvent> held_;
  // Keys that changed state in the current frame; a frame sees only a few, so a vector suffices.
  std::vector<int> changedThisFrame_;
  bool pressedThisFrame_ = false;
  bool deliveredAtFrameEnd_ = false;
};
