// The typical road of a user, end to end, in one run of the real program: choose a petal, grow a
// Gray-Scott pattern, export it as a coloured mesh and as a texture, grow veins from a threshold
// selection and imprint them, paint, close (saving the project when asked) and open it again. Everything goes through
// the window (menus, pins, buttons and fields found by their text on screenshots) and is read back from screenshots,
// standard output and the written files. A failing step leaves its screenshot in the test's working folder and names
// it.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "app/program_screen.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;
using testsupport::clickAt;
using testsupport::findFirstWord;
using testsupport::findWord;
using testsupport::runCommand;
using testsupport::screenshotUntil;

namespace {

// Pixels of the reaction-diffusion colours (blue based) in `r`.
int bluePixels(const Image& image, Rect r) {
  return countPixels(image, r, [](const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 40; });
}

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    run = startProgram(/*withIcon=*/true);
    ASSERT_TRUE(run->window) << run->failure;
    display = run->session->display();
    const std::optional<Regions> found = maximisedRegions(display, *run->window);
    ASSERT_TRUE(found) << "the window was not maximised";
    regions = *found;
  }

  // Marks the start of a step; a failure inside it keeps a screenshot named after it.
  class Step {
   public:
    Step(Road& road, std::string name) : road(road), name(std::move(name)), partsBefore(result().total_part_count()) {}
    ~Step() {
      for (int k = partsBefore; k < result().total_part_count(); ++k) {
        if (result().GetTestPartResult(k).failed()) {
          road.keepScreenshot(name);
          return;
        }
      }
    }

   private:
    static const ::testing::TestResult& result() {
      return *::testing::UnitTest::GetInstance()->current_test_info()->result();
    }
    Road& road;
    std::string name;
    int partsBefore;
  };

  void keepScreenshot(const std::string& step) {
    std::optional<Image> shot = testsupport::screenshot(display);
    if (!shot) {
      ADD_FAILURE() << "step \"" << step << "\" failed, and no screenshot could be taken";
      return;
    }
    for (std::size_t i = 3; i < shot->rgba.size(); i += 4) {
      shot->rgba[i] = 255;
    }
    std::string file = "road_" + step + ".png";
    std::replace(file.begin(), file.end(), ' ', '_');
    const fs::path path = fs::absolute(file);
    lodepng_encode32_file(path.c_str(), shot->rgba.data(), shot->width, shot->height);
    ADD_FAILURE() << "step \"" << step << "\" failed; its screenshot is " << path << "\n" << run->program->diagnosis();
  }

  Image shotNow() {
    std::optional<Image> shot = testsupport::screenshot(display);
    if (!shot) {
      ADD_FAILURE() << "no screenshot";
      return {};
    }
    return *shot;
  }

  // Opens `menu` of the "Nodes" menu bar and chooses `item`: the first place of the item's text
  // below the menu's title, which may share its word ("Paint" in "Paint", "Venation" in "Venation").
  void choose(const char* menu, const char* item) {
    const Image before = shotNow();
    std::vector<Rect> titles = findWord(before, menu, regions.nodes);
    ASSERT_FALSE(titles.empty()) << "no menu \"" << menu << "\"";
    const Rect title = titles.front();  // the menu bar is the top of the Nodes window
    clickAt(display, title.centerX(), title.centerY());
    auto entryIn = [&](const Image& s) -> std::optional<Rect> {
      for (const Rect& place : findWord(s, item, regions.nodes)) {
        if (place.y0 > title.y1 && std::abs(place.x0 - title.x0) < 40) {
          return place;
        }
      }
      return std::nullopt;
    };
    const std::optional<Image> open =
        screenshotUntil(display, 10s, [&](const Image& s) { return entryIn(s).has_value(); });
    ASSERT_TRUE(open && entryIn(*open)) << "the menu \"" << menu << "\" shows no \"" << item << "\"";
    const Rect entry = *entryIn(*open);
    clickAt(display, entry.centerX(), entry.centerY());
    std::this_thread::sleep_for(1s);
  }

  // The title of the node titled `title`: below the menu bar, not the start of a longer title
  // ("Venation" in "Venation imprint"), and the topmost place of the text, since words are found
  // whatever their case and pin names lie below titles ("venation").
  static std::optional<Rect> nodeTitle(const Image& shot, Rect nodes, const std::string& title) {
    static const char* const kLongerTitles[] = {"Venation imprint"};
    std::vector<Rect> titles = findWord(shot, title, nodes);
    std::vector<Rect> longer;
    for (const char* other : kLongerTitles) {
      if (std::string_view(other).starts_with(title + " ")) {
        const std::vector<Rect> found = findWord(shot, other, nodes);
        longer.insert(longer.end(), found.begin(), found.end());
      }
    }
    std::erase_if(titles, [&](const Rect& r) {
      return r.y0 < nodes.y0 + 60 ||
             std::any_of(longer.begin(), longer.end(), [&](const Rect& l) { return l.x0 == r.x0 && l.y0 == r.y0; });
    });
    if (titles.empty()) {
      return std::nullopt;
    }
    return *std::min_element(titles.begin(), titles.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
  }

  // The place of `pin` on the node titled `title`: below the title and within a node's width of its
  // left edge; a node's outputs are drawn below its inputs, so of a name that is both (the
  // reaction-diffusion node's "u concentrations") the output is the lower one.
  enum class Side { Input, Output };
  static std::optional<Rect> pinOf(const Image& shot, Rect nodes, const char* title, const char* pin, Side side) {
    constexpr int kNodeWidth = 180;  // the widest node at the GUI's natural font size, and less than two nodes
    const std::optional<Rect> node = nodeTitle(shot, nodes, title);
    if (!node) {
      return std::nullopt;
    }
    std::optional<Rect> best;
    for (const Rect& place : findWord(shot, pin, nodes)) {
      if (place.y0 <= node->y1 || place.x0 < node->x0 - 12 || place.x0 > node->x0 + kNodeWidth) {
        continue;
      }
      if (!best || (side == Side::Output ? place.y0 > best->y0 : place.y0 < best->y0)) {
        best = place;
      }
    }
    return best;
  }

  // Drags a link from the output `fromPin` of `fromTitle` to the input `toPin` of `toTitle`, between
  // the middles of the pins' names. The places are taken from two screenshots that agree, the second
  // after the pointer moved over the editor's empty lower band: the editor may still have a view
  // change to show (a new node is centred), and a press must land where the pins are drawn now. On a
  // busy machine the view can still move after that, so the press lands on a node and the drag moves
  // it: then Ctrl+Z takes the move back and the link is tried again.
  void link(const char* fromTitle, const char* fromPin, const char* toTitle, const char* toPin) {
    auto ends = [&](const Image& s) {
      return std::make_pair(pinOf(s, regions.nodes, fromTitle, fromPin, Side::Output),
                            pinOf(s, regions.nodes, toTitle, toPin, Side::Input));
    };
    auto same = [](const std::optional<Rect>& a, const std::optional<Rect>& b) {
      return a && b && a->x0 == b->x0 && a->y0 == b->y0;
    };
    auto titles = [&](const Image& s) {
      return std::make_pair(nodeTitle(s, regions.nodes, fromTitle), nodeTitle(s, regions.nodes, toTitle));
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::optional<Rect> from, to;
      const auto deadline = std::chrono::steady_clock::now() + 15s;
      for (int nudge = 0; std::chrono::steady_clock::now() < deadline; ++nudge) {
        const auto [firstFrom, firstTo] = ends(shotNow());
        const int x = regions.nodes.x0 + 40 + 20 * (nudge % 2);
        runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(regions.nodes.y1 - 30), display);
        std::this_thread::sleep_for(600ms);
        std::tie(from, to) = ends(shotNow());
        if (same(from, firstFrom) && same(to, firstTo)) {
          break;
        }
      }
      ASSERT_TRUE(from) << "no output \"" << fromPin << "\" on \"" << fromTitle << "\"";
      ASSERT_TRUE(to) << "no input \"" << toPin << "\" on \"" << toTitle << "\"";
      const auto before = titles(shotNow());
      dragBetween(display, from->centerX(), from->centerY(), to->centerX(), to->centerY());
      std::this_thread::sleep_for(600ms);
      const auto after = titles(shotNow());
      // Titles not found before the drag cannot tell a move: nothing to take back then.
      if (!before.first || !before.second || (same(before.first, after.first) && same(before.second, after.second))) {
        return;
      }
      runCommand("xdotool key ctrl+z", display);
      std::this_thread::sleep_for(600ms);
    }
    FAIL() << "dragging from \"" << fromPin << "\" to \"" << toPin << "\" kept moving a node instead of linking";
  }

  // Pans the node editor with a right drag over its empty lower band, by `dx` pixels.
  void panEditor(int dx) {
    const Rect& nodes = regions.nodes;
    const int y = nodes.y1 - 30;
    const int x0 = dx > 0 ? nodes.x0 + 100 : nodes.x1 - 100;
    runCommand("xdotool mousemove " + std::to_string(x0) + " " + std::to_string(y), display);
    std::this_thread::sleep_for(300ms);
    runCommand("xdotool mousedown 3", display);
    for (int step = 1; step <= 8; ++step) {
      runCommand("xdotool mousemove " + std::to_string(x0 + dx * step / 8) + " " + std::to_string(y), display);
      std::this_thread::sleep_for(60ms);
    }
    runCommand("xdotool mouseup 3", display);
    std::this_thread::sleep_for(800ms);
  }

  // Clicks a node's title to select it.
  void selectNode(const char* title) {
    const std::optional<Rect> node = nodeTitle(shotNow(), regions.nodes, title);
    ASSERT_TRUE(node) << "no node \"" << title << "\" in the editor";
    clickAt(display, node->centerX(), node->centerY());
    std::this_thread::sleep_for(1s);
  }

  // Clicks the button labelled `label` in the "Params" window.
  void press(const char* label) {
    const std::optional<Image> shot = screenshotUntil(
        display, 10s, [&](const Image& s) { return findFirstWord(s, label, regions.params).has_value(); });
    ASSERT_TRUE(shot);
    const std::optional<Rect> button = findFirstWord(*shot, label, regions.params);
    ASSERT_TRUE(button) << "no \"" << label << "\" in the Params window";
    clickAt(display, button->centerX(), button->centerY());
  }

  // Types `text` into the text field left of the label `label` in the "Params" window.
  void typeInto(const char* label, const std::string& text) {
    const Image shot = shotNow();
    const std::optional<Rect> field = findFirstWord(shot, label, regions.params);
    ASSERT_TRUE(field) << "no field \"" << label << "\" in the Params window";
    clickAt(display, field->x0 - 60, field->centerY());
    typeAndWaitUntilSettled(display, text, regions.params);
  }

  // Types `value` into the first field of the row labelled `label` in the "Params" window (the red
  // of a colour editor), entered with Ctrl+click as on any slider or drag field.
  void setFirstField(const char* label, const char* value) {
    const Image shot = shotNow();
    const std::optional<Rect> row = findFirstWord(shot, label, regions.params);
    ASSERT_TRUE(row) << "no \"" << label << "\" in the Params window";
    const int x = regions.params.x0 + 30, y = row->centerY();
    runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y), display);
    std::this_thread::sleep_for(300ms);
    runCommand("xdotool keydown ctrl", display);
    std::this_thread::sleep_for(200ms);
    runCommand("xdotool click 1", display);
    std::this_thread::sleep_for(200ms);
    runCommand("xdotool keyup ctrl", display);
    std::this_thread::sleep_for(500ms);
    runCommand("xdotool key ctrl+a", display);
    runCommand(std::string("xdotool type --delay 40 ") + value, display);
    runCommand("xdotool key Return", display);
    std::this_thread::sleep_for(800ms);
  }

  // Chooses `entry` in the combo whose shown value is `current`, in the "Params" window.
  void chooseInCombo(const char* current, const char* entry) {
    const Image shot = shotNow();
    const std::optional<Rect> combo = findFirstWord(shot, current, regions.params);
    ASSERT_TRUE(combo) << "no combo showing \"" << current << "\"";
    clickAt(display, combo->centerX(), combo->centerY());
    const Rect below{regions.params.x0, combo->y1, regions.params.x1, regions.view.y1 + 400};
    const std::optional<Image> open =
        screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, entry, below).has_value(); });
    ASSERT_TRUE(open);
    const std::optional<Rect> item = findFirstWord(*open, entry, below);
    ASSERT_TRUE(item) << "the combo offers no \"" << entry << "\"";
    clickAt(display, item->centerX(), item->centerY());
    std::this_thread::sleep_for(1s);
  }

  // Presses "Save" after typing `name` as the path, until the panel says it succeeded.
  void saveAs(const std::string& name) {
    typeInto("path", name);
    press("Save");
    const std::optional<Image> shot = screenshotUntil(
        display, 15s, [&](const Image& s) { return findFirstWord(s, "successful.", regions.params).has_value(); });
    ASSERT_TRUE(shot && findFirstWord(*shot, "successful.", regions.params)) << "no \"Save successful.\"";
  }

  std::unique_ptr<testsupport::ProgramRun> run;
  std::string display;
  Regions regions;
};

// Colours of the ASCII PLY's vertex lines (the last three values of each), and how many there are.
std::vector<std::string> colourFields(const std::string& ply, long vertices) {
  std::istringstream lines(ply);
  std::string line;
  while (std::getline(lines, line) && line != "end_header") {
  }
  std::vector<std::string> colours;
  for (long i = 0; i < vertices && std::getline(lines, line); ++i) {
    std::istringstream values(line);
    std::vector<std::string> fields;
    for (std::string field; values >> field;) {
      fields.push_back(field);
    }
    // x y z nx ny nz red green blue [s t]
    if (fields.size() >= 9) {
      colours.push_back(fields[6] + " " + fields[7] + " " + fields[8]);
    }
  }
  return colours;
}

TEST_F(Road, ATypicalSessionFromPetalToPatternVeinsPaintAndFiles) {
  const Rect view = regions.view, nodes = regions.nodes, params = regions.params;

  {
    Step step(*this, "1 start");
    const std::optional<Image> shot = screenshotUntil(display, 15s, [&](const Image& s) {
      return petalShown(s, view) && findFirstWord(s, "Platycodon", params).has_value();
    });
    ASSERT_TRUE(shot);
    ASSERT_TRUE(petalShown(*shot, view)) << "no petal in the 3D view";
    ASSERT_TRUE(findFirstWord(*shot, "model", params)) << "no \"model\" in the Mesh node's panel";
    ASSERT_TRUE(findFirstWord(*shot, "Platycodon", params)) << "the model is not \"Platycodon\"";
  }
  {
    Step step(*this, "2 another petal");
    const Image before = shotNow();
    chooseInCombo("Platycodon", "Mimulus");
    ASSERT_FALSE(HasFatalFailure());
    std::optional<Image> shot = screenshotUntil(
        display, 10s, [&](const Image& s) { return petalShown(s, view) && differingPixels(before, s, view) > 1000; });
    ASSERT_TRUE(shot);
    EXPECT_GT(differingPixels(before, *shot, view), 1000) << "the view still shows the first petal";
    EXPECT_TRUE(findFirstWord(*shot, "Mimulus", params)) << "the panel does not show \"Mimulus\"";
    const Image mimulus = *shot;
    // Back to the first petal for the rest of the road: the other one's texture coordinates cover
    // their whole square, which would leave the texture export no background to show.
    chooseInCombo("Mimulus", "Platycodon");
    ASSERT_FALSE(HasFatalFailure());
    shot = screenshotUntil(display, 10s, [&](const Image& s) { return differingPixels(mimulus, s, view) > 1000; });
    ASSERT_TRUE(shot && differingPixels(mimulus, *shot, view) > 1000) << "the view did not return to the first petal";
  }
  {
    Step step(*this, "3 Gray-Scott");
    choose("Reaction-Diffusion", "Gray-Scott");
    ASSERT_FALSE(HasFatalFailure());
    std::optional<Image> shot = screenshotUntil(display, 10s, [&](const Image& s) {
      return findFirstWord(s, "Play", params).has_value() && bluePixels(s, view) > 200;
    });
    ASSERT_TRUE(shot);
    ASSERT_GT(bluePixels(*shot, view), 200) << "the new node is not shown with its blue-based colours";
    const std::optional<Rect> elapsed = findFirstWord(*shot, "elapsed", params);
    ASSERT_TRUE(elapsed) << "no counter in the panel";
    const Rect counter{params.x0, elapsed->y0 - 2, elapsed->x0 - 2, elapsed->y1 + 2};
    // A new node starts from a seed of its own, and some grow spots that settle within the first
    // seconds: the run shows as the pattern appearing against the unplayed view, and as the counter
    // rising.
    const Image fresh = *shot;
    press("Play");
    std::this_thread::sleep_for(2s);
    const auto [early, later] = twoShots(display, 1500ms);
    EXPECT_GT(differingPixels(fresh, later, view), 200) << "the view does not show the run";
    EXPECT_GT(differingPixels(early, later, counter), 0) << "the iteration counter does not rise";
    press("Stop");
    std::this_thread::sleep_for(1s);
    shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
    ASSERT_TRUE(shot);
    EXPECT_GT(differingPixels(fresh, *shot, counter), 0) << "the iteration counter did not leave 0";
  }
  const long attributeCount = headerCount(readFile(run->workdir / "data" / "platycodon.ply"), "element vertex");
  {
    Step step(*this, "4 coloured mesh");
    choose("Transform", "Color ramp");
    ASSERT_FALSE(HasFatalFailure());
    // Every stop starts dark grey: the last one becomes red, its red field typed in (Ctrl+click).
    setFirstField("color 1", "255");
    ASSERT_FALSE(HasFatalFailure());
    link("Gray-Scott", "u concentrations", "Color ramp", "vertex values");
    ASSERT_FALSE(HasFatalFailure());
    choose("Output", "Colored mesh");
    ASSERT_FALSE(HasFatalFailure());
    link("Color ramp", "vertex colors", "Colored mesh", "vertex colors");
    ASSERT_FALSE(HasFatalFailure());
    saveAs("road");
    ASSERT_FALSE(HasFatalFailure());
    const std::string saved = readFile(run->workdir / "road.ply");
    ASSERT_EQ(saved.rfind("ply\nformat ascii 1.0\n", 0), 0u) << "road.ply is not an ASCII PLY";
    EXPECT_NE(saved.find("property float red\nproperty float green\nproperty float blue\n"), std::string::npos);
    ASSERT_GT(attributeCount, 0);
    ASSERT_EQ(headerCount(saved, "element vertex"), attributeCount) << "one vertex per attribute index of the mesh";
    std::vector<std::string> colours = colourFields(saved, attributeCount);
    ASSERT_EQ(static_cast<long>(colours.size()), attributeCount);
    std::sort(colours.begin(), colours.end());
    EXPECT_NE(colours.front(), colours.back()) << "every vertex has the same colour";
  }
  {
    Step step(*this, "5 colour texture");
    choose("Output", "Color texture");
    ASSERT_FALSE(HasFatalFailure());
    link("Color ramp", "vertex colors", "Color texture", "vertex colors");
    ASSERT_FALSE(HasFatalFailure());
    chooseInCombo("512 x 512", "1024 x 1024");
    ASSERT_FALSE(HasFatalFailure());
    saveAs("road");
    ASSERT_FALSE(HasFatalFailure());
    const fs::path file = run->workdir / "road.png";
    const std::optional<TextureCoverage> texture = readTextureCoverage(file);
    ASSERT_TRUE(texture) << "no PNG at " << file;
    EXPECT_EQ(texture->width, 1024u);
    EXPECT_EQ(texture->height, 1024u);
    EXPECT_GT(texture->opaque, std::size_t(texture->width) * texture->height / 20)
        << "the petal covers little of its texture";
    EXPECT_GT(texture->clear, 0u) << "no transparent background around the petal";
  }
  {
    Step step(*this, "6 veins");
    // The Gray-Scott node lies several nodes to the left by now: the editor is panned back to it
    // first, so that the new node lands beside it.
    if (!pinOf(shotNow(), nodes, "Gray-Scott", "u concentrations", Side::Output)) {
      panEditor(700);
    }
    choose("Selection", "Threshold selection");
    ASSERT_FALSE(HasFatalFailure());
    link("Gray-Scott", "u concentrations", "Threshold selection", "vertex values");
    ASSERT_FALSE(HasFatalFailure());
    choose("Venation", "Venation");
    ASSERT_FALSE(HasFatalFailure());
    link("Threshold selection", "vertex selection", "Venation", "root vertices");
    ASSERT_FALSE(HasFatalFailure());
    // The end of the last link is the selected node: the Venation panel offers Play.
    const Image before = shotNow();
    press("Play");
    ASSERT_FALSE(HasFatalFailure());
    std::optional<Image> shot =
        screenshotUntil(display, 20s, [&](const Image& s) { return differingPixels(before, s, view) > 300; });
    ASSERT_TRUE(shot);
    EXPECT_GT(differingPixels(before, *shot, view), 300) << "no veins appeared in the view";
    press("Stop");

    choose("Venation", "Venation imprint");
    ASSERT_FALSE(HasFatalFailure());
    link("Venation", "venation", "Venation imprint", "venation");
    ASSERT_FALSE(HasFatalFailure());
    choose("Transform", "Value ramp");
    ASSERT_FALSE(HasFatalFailure());
    link("Venation imprint", "vertex values", "Value ramp", "vertex values");
    ASSERT_FALSE(HasFatalFailure());
    shot = screenshotUntil(display, 10s, [&](const Image& s) { return petalShown(s, view); });
    ASSERT_TRUE(shot && petalShown(*shot, view)) << "the value ramp shows nothing";

    // The imprint, the middle of the chain, goes; the ramp after it has no values left to show.
    selectNode("Venation imprint");
    ASSERT_FALSE(HasFatalFailure());
    runCommand("xdotool key --delay 0 Delete", display);
    shot = screenshotUntil(display, 10s, [&](const Image& s) { return !findFirstWord(s, "Venation imprint", nodes); });
    ASSERT_TRUE(shot && !findFirstWord(*shot, "Venation imprint", nodes)) << "Delete left the imprint in place";
    selectNode("Value ramp");
    ASSERT_FALSE(HasFatalFailure());
    shot = screenshotUntil(display, 10s, [&](const Image& s) { return !petalShown(s, view); });
    ASSERT_TRUE(shot);
    EXPECT_FALSE(petalShown(*shot, view)) << "the value ramp still shows values without its input";
  }
  {
    Step step(*this, "7 paint");
    choose("Paint", "Paint");
    ASSERT_FALSE(HasFatalFailure());
    std::this_thread::sleep_for(1s);
    const Image before = shotNow();
    ASSERT_EQ(redPixels(before, view), 0) << "fresh weights are all 0";
    const std::optional<Rect> petal = petalBounds(before, view);
    ASSERT_TRUE(petal) << "no petal in the view";
    dragAcross(display, 1, *petal);
    const std::optional<Image> shot =
        screenshotUntil(display, 10s, [&](const Image& s) { return redPixels(s, view) > 20; });
    ASSERT_TRUE(shot);
    EXPECT_GT(redPixels(*shot, view), 20) << "a stroke across the petal painted nothing visible";
  }
  {
    Step step(*this, "8 close");
    // The work is in no file yet: closing asks first, and "Save" asks for a name, saves, then closes.
    runCommand("wmctrl -c Orvessa", display);
    ASSERT_FALSE(run->program->waitForExit(1s)) << "the program ended without asking";
    ASSERT_EQ(answerCloseQuestion(display, regions, "Save"), "");
    std::this_thread::sleep_for(1s);
    runCommand("xdotool type --delay 40 road", display);
    std::this_thread::sleep_for(500ms);
    runCommand("xdotool key Return", display);
    const std::optional<int> code = run->program->waitForExit(30s);
    ASSERT_TRUE(code) << "the program did not end after saving";
    EXPECT_EQ(*code, 0);
    EXPECT_NE(readFile(run->workdir / "road.orvessa").find("\"weights\""), std::string::npos)
        << "the project holds no painted weights";
    // Standard output holds only the program's own lines: load and save statuses, the texture
    // export's read-back lines, and the display and adapter notes.
    static const char* const kOwnLines[] = {
        "MSH_PLY: ", "Queue work done status: ", "Buffer map status: ", "DPI: ", "WebGPU: "};
    std::istringstream lines(run->program->output());
    for (std::string line; std::getline(lines, line);) {
      const bool own = std::any_of(std::begin(kOwnLines), std::end(kOwnLines),
                                   [&](const char* prefix) { return line.rfind(prefix, 0) == 0; });
      EXPECT_TRUE(own) << "unexpected output: " << line;
    }
    EXPECT_EQ(run->program->errors(), "");
  }
  {
    Step step(*this, "9 open again");
    // Started with the project, the program shows the Paint node it was closed on, with the stroke.
    const fs::path project = run->workdir / "road.orvessa";
    std::unique_ptr<testsupport::ProgramRun> again = startProgram(/*withIcon=*/true, project.string());
    ASSERT_TRUE(again->window) << again->failure;
    const std::optional<Regions> found = maximisedRegions(again->session->display(), *again->window);
    ASSERT_TRUE(found);
    const std::optional<Image> shot =
        screenshotUntil(again->session->display(), 15s, [&](const Image& s) { return redPixels(s, found->view) > 20; });
    ASSERT_TRUE(shot && redPixels(*shot, found->view) > 20) << "the stroke is not shown\n"
                                                            << again->program->diagnosis();
    EXPECT_TRUE(testsupport::findWindow(again->session->display(), "Orvessa - road.orvessa", 5))
        << "opened, the project shows unsaved changes";
  }
}

}  // namespace
