// KeyEventPacer against a stand-in for Dear ImGui 1.86's keyboard: a down flag per key, set and
// cleared by the delivered events and read once a frame. Each case is a script of key events and
// frame ends, and what each frame reads.
#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/key_event_pacer.h"

namespace {

// Keys by one letter in the scripts; the codes are GLFW's.
const std::map<char, int> kKeys = {
    {'D', 261 /* Delete */}, {'C', 341 /* left Ctrl */}, {'S', 340 /* left Shift */}, {'A', 65}, {'B', 66}};

// What the GUI reads in one frame: the letters of the keys down in alphabetical order,
// and whether the loop must run the next frame without waiting for input.
struct FrameSeen {
  std::string down;
  bool pending = false;
  bool operator==(const FrameSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameSeen& seen) {
  return out << "{\"" << seen.down << "\", " << (seen.pending ? "pending" : "idle") << "}";
}

// Delivered events set and clear the flags as Dear ImGui's GLFW backend does; repeats set nothing.
class FrameSampledKeyboard {
 public:
  FrameSampledKeyboard() : pacer([this](const KeyEvent& event) { receive(event); }) {}

  // Plays `script`: "+X" presses X, "-X" releases it, "*X" repeats it, "'x" types the character x,
  // "|" ends a frame after the GUI read the flags. Returns what each frame read.
  std::vector<FrameSeen> play(const std::string& script) {
    std::vector<FrameSeen> frames;
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
      if (word == "|") {
        FrameSeen seen{downKeys(), false};
        pacer.endFrame();
        seen.pending = pacer.hasPending();
        frames.push_back(seen);
        continue;
      }
      if (word[0] == '\'') {
        const KeyEvent event{0, 0, kCharacterTyped, 0, static_cast<unsigned>(word[1])};
        sent.push_back(event);
        pacer.onKey(event);
        continue;
      }
      const int action = word[0] == '+' ? kKeyPressed : word[0] == '-' ? kKeyReleased : kKeyRepeated;
      const KeyEvent event{kKeys.at(word[1]), 0, action, 0};
      sent.push_back(event);
      pacer.onKey(event);
    }
    return frames;
  }

  KeyEventPacer pacer;
  std::vector<KeyEvent> sent;
  std::vector<KeyEvent> delivered;
  // Characters as the GUI takes them: Dear ImGui's text fields drop those that come while Ctrl is down.
  std::string typed;

 private:
  void receive(const KeyEvent& event) {
    delivered.push_back(event);
    if (event.action == kCharacterTyped) {
      if (!down[kKeys.at('C')]) {
        typed += static_cast<char>(event.codepoint);
      }
      return;
    }
    if (event.action != kKeyRepeated) {
      down[event.key] = event.action == kKeyPressed;
    }
  }

  std::string downKeys() const {
    std::string letters;
    for (const auto& [letter, code] : kKeys) {
      auto it = down.find(code);
      if (it != down.end() && it->second) {
        letters += letter;
      }
    }
    return letters;
  }

  std::map<int, bool> down;
};

bool sameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const KeyEvent& x, const KeyEvent& y) {
    return x.key == y.key && x.scancode == y.scancode && x.action == y.action && x.mods == y.mods &&
           x.codepoint == y.codepoint;
  });
}

struct PacingCase {
  const char* name;
  const char* script;
  std::vector<FrameSeen> frames;
};

TEST(KeyEventPacer, EveryChangeOfAKeyIsReadByAFrameOfItsOwnInTheOrderItHappened) {
  const PacingCase cases[] = {
      {"a tap inside one frame is down in that frame and up in the next", "+D -D | |", {{"D", true}, {"", false}}},
      {"two taps inside one frame are two presses, each change a frame later",
       "+D -D +D -D | | | |",
       {{"D", true}, {"", true}, {"D", true}, {"", false}}},
      {"a long press is delivered as it comes",
       "+D | | -D | |",
       {{"D", false}, {"D", false}, {"", false}, {"", false}}},
      {"Ctrl held across a tap is down with the key",
       "+C | +D -D | | -C |",
       {{"C", false}, {"CD", true}, {"C", false}, {"", false}}},
      {"Ctrl released right after the tap stays down until the key is up",
       "+C | +D -D -C | |",
       {{"C", false}, {"CD", true}, {"", false}}},
      {"Ctrl let go before the key of its chord is still down when the key goes down",
       "+C | +D -C -D | | |",
       {{"C", false}, {"CD", true}, {"", false}, {"", false}}},
      {"Ctrl and Shift pressed with the tap are down in the tap's frame",
       "+C +S +D -D -S -C | |",
       {{"CDS", true}, {"", false}}},
      {"events behind a held release wait for it", "+D -D +A -A | | |", {{"D", true}, {"A", true}, {"", false}}},
      {"taps of two keys in one frame are read together", "+D +A -D -A | |", {{"AD", true}, {"", false}}},
      {"repeats change nothing and pass on", "+D | *D *D | -D |", {{"D", false}, {"D", false}, {"", false}}},
      {"a release and press again within one frame keep the key up for a frame",
       "+D | -D +D | | -D |",
       {{"D", false}, {"", true}, {"D", false}, {"", false}}},
  };
  for (const PacingCase& row : cases) {
    SCOPED_TRACE(row.name);
    FrameSampledKeyboard keyboard;
    EXPECT_EQ(keyboard.play(row.script), row.frames);
    EXPECT_TRUE(sameEvents(keyboard.delivered, keyboard.sent)) << "every event reaches the GUI once, in order";
  }
}

// Text typed right after a Ctrl chord (select all, then the new value) waits behind the chord's
// held releases, so the GUI takes every character.
TEST(KeyEventPacer, CharactersTypedAfterAChordWaitForItsReleases) {
  FrameSampledKeyboard keyboard;
  const std::vector<FrameSeen> frames = keyboard.play("+C +A -A -C '2 +B '5 -B '5 | | | |");
  EXPECT_EQ(keyboard.typed, "255");
  EXPECT_EQ(frames.front().down, "AC");
  EXPECT_TRUE(sameEvents(keyboard.delivered, keyboard.sent));
}

TEST(KeyEventPacer, ClearForgetsHeldEvents) {
  FrameSampledKeyboard keyboard;
  keyboard.play("+D -D +D");
  ASSERT_TRUE(keyboard.pacer.hasPending());
  keyboard.pacer.clear();
  EXPECT_FALSE(keyboard.pacer.hasPending());
  EXPECT_EQ(keyboard.play("| |"), (std::vector<FrameSeen>{{"D", false}, {"D", false}}));
  EXPECT_EQ(keyboard.delivered.size(), 1u);
}

}  // namespace
