// The button group driven frame by frame through this frame's key and mouse states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/input.h"
#include "graphics/gdi/button_group.h"
#include "platform/input.h"

namespace {

// The sound callbacks take no arguments, so they record into this shared string in the order they
// fire. Run empties it before each update, which leaves one frame's sounds to compare.
std::string gPlayed;
void PlayedDecided() { gPlayed += 'D'; }
void PlayedCancel() { gPlayed += 'C'; }
void PlayedMoved() { gPlayed += 'M'; }
void PlayedSwitched() { gPlayed += 'S'; }

// Keys a frame can hold, by letter.
struct KeyLetter {
  char letter;
  int vk;
};
// ApplyFrame sets a state for each key in this table on every frame. A key whose letter is absent
// from Frame::keys counts as up, and a letter with no entry here has no effect.
const KeyLetter kKeys[] = {{'u', kVkUp},     {'d', kVkDown},    {'l', kVkLeft},    {'r', kVkRight}, {'e', kVkReturn},
                           {'x', kVkEscape}, {'s', kVkShift},   {'c', kVkControl}, {'a', kVkMenu}};

// One frame of input and what the group must make of it.
struct Frame {
  int x, y;          // mouse
  int left, right;   // buttons down
  const char* keys;  // letters of kKeys held down
  // 0 is nothing, 1 the hover moved, 2 a button decided, 3 keyboard mode entered or left.
  int result;
  // -1 means that no button is hovered.
  int hovered;
  int mode;          // keyboardMode
  int decided;       // checked with result 2
  const char* sounds;
  // As the last member with a default, it can be left out of a row. The held-arrow script sets it
  // to 10 to cover the whole wait in one row.
  int repeat = 1;    // the frame is run this many times with the same expectation
};

// Button i of the column lies at x 10..109, y 50 + 20 i .. 69 + 20 i on the screen.
constexpr int kOffX = 300, kOffY = 300;
// The middle of a button in the column: x is 10 + 50, y is 50 + 20 i + 10. Button 2 covers y
// 90..109, and BY(2) is 100. In the row, x 300 falls inside the third button (210..309), so there
// it is kOffY that keeps the mouse off.
constexpr int BX = 60;
constexpr int BY(int i) { return 60 + 20 * i; }

// n buttons of 100 x 20, linked as a ring up and down (column) or left and right (row).
std::vector<ButtonRecord> Menu(int n, bool column) {
  std::vector<ButtonRecord> b(n);
  for (int i = 0; i < n; ++i) {
    b[i] = {};
    b[i].x = column ? 0 : 100 * i;
    b[i].y = column ? 20 * i : 0;
    b[i].w = 100;
    b[i].h = 20;
    // -1 means no link. The two directions across the menu's axis keep it, which is what lets a
    // row test Down without a down link.
    for (int d = 0; d < 4; ++d) b[i].neighbour[d] = -1;
    // Adding n before the remainder keeps the index from going negative: for i = 0 and n = 4 it
    // gives 3, the last button.
    b[i].neighbour[column ? kButtonUp : kButtonLeft] = (i + n - 1) % n;
    b[i].neighbour[column ? kButtonDown : kButtonRight] = (i + 1) % n;
  }
  return b;
}

// Feeds one frame in, without updating the group. The raw mouse fields are written before
// MouseUpdate so that it works on this frame's values. The expectation fields of the frame are not
// read here.
void ApplyFrame(const Frame& f) {
  gMouse.rawX = f.x;
  gMouse.rawY = f.y;
  gMouse.rawLeft = f.left;
  gMouse.rawRight = f.right;
  MouseUpdate();
  for (const KeyLetter& k : kKeys) {
    int s = KeyGetState(k.vk);
    bool wasDown = s == kKeyPressed || s == kKeyHeld;
    bool down = std::strchr(f.keys, k.letter) != nullptr;
    // The new state depends on the one left by the frame before. With keys "e", "e", "", "" Enter
    // goes pressed, held, released, up. Scripts therefore need a frame without the key between two
    // presses, or the second would count as held.
    KeySetState(k.vk, down ? (wasDown ? kKeyHeld : kKeyPressed) : (wasDown ? kKeyReleased : kKeyUp));
  }
}

class ButtonGroupTest : public ::testing::Test {
 protected:
  // FrameScripts also calls this by hand between scenarios, so it has to reset all the global
  // state a script can leave behind: sounds, keys and mouse.
  void SetUp() override {
    ButtonGroupSetSounds(PlayedDecided, PlayedCancel, PlayedMoved, PlayedSwitched);
    gPlayed.clear();
    KeyClearAll();
    gMouse = {};
    // Current and raw position start equal, so a first frame at the same spot is not a mouse
    // movement.
    gMouse.x = gMouse.rawX = kOffX;
    gMouse.y = gMouse.rawY = kOffY;
  }
  // The callbacks are global and outlive the fixture, so they are taken out again after each test.
  void TearDown() override { ButtonGroupSetSounds(nullptr, nullptr, nullptr, nullptr); }

  // Clearing the group comes first because it would wipe the sound setting made next. The group
  // works on the vector's own records, so the vector must outlive its use and must not be resized
  // meanwhile.
  void Open(std::vector<ButtonRecord>* buttons, int soundOn = 1) {
    group = {};
    if (soundOn) ButtonGroupEnableSound(&group);
    ButtonGroupInit(&group, buttons->data(), (int32_t)buttons->size(), 10, 50);
  }

  // Applies a frame, updates the group and compares what came of it. A wrong result ends this call
  // through ASSERT_EQ, skipping the remaining repeats, but the calling test goes on with its next
  // frame.
  void Run(const Frame& f, const std::string& where) {
    for (int r = 0; r < f.repeat; ++r) {
      ApplyFrame(f);
      gPlayed.clear();
      std::string at = where + " (repeat " + std::to_string(r) + ")";
      ASSERT_EQ(ButtonGroupUpdate(&group), f.result) << at;
      EXPECT_EQ(group.result, f.result) << at;
      EXPECT_EQ(group.hovered, f.hovered) << at;
      EXPECT_EQ(group.keyboardMode, f.mode) << at;
      // In frames with another result the expected decided value is not looked at; the scripts
      // write -1 there.
      if (f.result == kButtonDecided) {
        EXPECT_EQ(group.decided, f.decided) << at;
      }
      EXPECT_EQ(gPlayed, f.sounds) << at;
      // No button but the group's hovered one shows hovered.
      for (int i = 0; i < group.count; ++i) {
        // With hovered at -1 nothing is skipped, so all the buttons must then show unhovered.
        if (i == group.hovered) continue;
        EXPECT_EQ(group.buttons[i].hovered, 0) << at << " button " << i;
      }
    }
  }

  ButtonGroup group;
};

// One script. Its frames run in order on one group, so each row starts from the hover, mode and
// key states the rows before it left.
struct Scenario {
  const char* name;
  bool column;
  void (*setup)(ButtonGroup* g);  // after the group is opened; may be null
  int soundOn;
  std::vector<Frame> frames;
};

void DisableOneHideTwo(ButtonGroup* g) {
  // Leaves 0 and 3 as the usable buttons of the column, one unusable for each of the two reasons.
  ButtonGroupSetDisabled(g, 1, 1);
  ButtonGroupSetHidden(g, 2, 1);
}
void DisableTwo(ButtonGroup* g) { ButtonGroupSetDisabled(g, 2, 1); }
void DisableZero(ButtonGroup* g) { ButtonGroupSetDisabled(g, 0, 1); }
void DisableAll(ButtonGroup* g) {
  for (int i = 0; i < g->count; ++i) ButtonGroupSetDisabled(g, i, 1);
}
// 0 leads down into 1 <-> 2, both disabled; 3 is unreachable.
void DeadLoopBelowZero(ButtonGroup* g) {
  // Button 2 led down to 3; now it leads back to 1. Down from 0 then runs 1, 2, 1, 2 and meets
  // neither a usable button nor its start, so a search that waited for either would never end.
  g->buttons[2].neighbour[kButtonDown] = 1;
  ButtonGroupSetDisabled(g, 1, 1);
  ButtonGroupSetDisabled(g, 2, 1);
}

// A click decides on release: the press frame gives 0, and the next frame with the button up over
// the same record gives 2. The first key in mouse mode just switches to keyboard mode without
// moving on or deciding. It starts at the hovered button or else at 0, and if 0 is disabled it
// walks on: in the row, Up reaches 2 by the left link and Down reaches 1 by the right link.
TEST_F(ButtonGroupTest, FrameScripts) {
  // With button 2 disabled, Down from 1 lands on 3, the next Down wraps to 0, and Up goes back to
  // 3 and then 1. A held Down moves from 0 to 1 on the press, stays for ten held frames, then
  // steps to 2, 3 and 0 on successive frames. Keyboard rows repeat one mouse position because a
  // change of one pixel would end keyboard mode.
  const Scenario scenarios[] = {
      {"hover and click decide",
       true, nullptr, 1,
       {{BX, BY(0), 0, 0, "", 1, 0, 0, -1, "M"},
        {BX, BY(0), 0, 0, "", 0, 0, 0, -1, ""},
        {BX, BY(0), 1, 0, "", 0, 0, 0, -1, ""},
        {BX, BY(0), 0, 0, "", 2, 0, 0, 0, "D"},
        {BX, BY(1), 0, 0, "", 1, 1, 0, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {5, BY(0), 0, 0, "", 0, -1, 0, -1, ""},  // left of the column
        {BX, 45, 0, 0, "", 0, -1, 0, -1, ""}}},  // above it
      {"the same without sounds",
       true, nullptr, 0,
       {{BX, BY(0), 0, 0, "", 1, 0, 0, -1, ""},
        {BX, BY(0), 1, 0, "", 0, 0, 0, -1, ""},
        {BX, BY(0), 0, 0, "", 2, 0, 0, 0, ""},
        {kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, ""}}},
      {"a press dragged off decides nothing, dragged back it decides",
       true, nullptr, 1,
       {{BX, BY(0), 0, 0, "", 1, 0, 0, -1, "M"},
        {BX, BY(0), 1, 0, "", 0, 0, 0, -1, ""},
        {kOffX, kOffY, 1, 0, "", 1, -1, 0, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(0), 0, 0, "", 1, 0, 0, -1, "M"},
        {BX, BY(0), 1, 0, "", 0, 0, 0, -1, ""},
        {BX, BY(1), 1, 0, "", 1, -1, 0, -1, "M"},  // another button does not light up under a drag
        {BX, BY(1), 1, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(0), 1, 0, "", 1, 0, 0, -1, "M"},
        {BX, BY(0), 0, 0, "", 2, 0, 0, 0, "D"}}},
      {"disabled and hidden buttons ignore the mouse",
       true, DisableOneHideTwo, 1,
       {{BX, BY(1), 0, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(1), 1, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(1), 0, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(2), 1, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(2), 0, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(3), 0, 0, "", 1, 3, 0, -1, "M"}}},
      {"Enter enters keyboard mode, the next Enter decides",
       true, nullptr, 1,
       {{kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "e", 2, 0, 1, 0, "D"},
        {kOffX, kOffY, 0, 0, "e", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""}}},
      {"keyboard mode starts at the hovered button",
       true, nullptr, 1,
       {{BX, BY(2), 0, 0, "", 1, 2, 0, -1, "M"},
        {BX, BY(2), 0, 0, "e", 3, 2, 1, -1, "S"},
        {BX, BY(2), 0, 0, "", 0, 2, 1, -1, ""},
        {BX, BY(2), 0, 0, "d", 1, 3, 1, -1, "M"}}},
      {"arrows wrap around the ring and skip a disabled button",
       true, DisableTwo, 1,
       {{kOffX, kOffY, 0, 0, "d", 3, 0, 1, -1, "S"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "d", 1, 1, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, 1, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "d", 1, 3, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, 3, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "d", 1, 0, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "u", 1, 3, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "", 0, 3, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "u", 1, 1, 1, -1, "M"}}},
      {"a held arrow moves once, waits ten frames, then moves every frame",
       true, nullptr, 1,
       {{kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "d", 1, 1, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "d", 0, 1, 1, -1, "", 10},
        {kOffX, kOffY, 0, 0, "d", 1, 2, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "d", 1, 3, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "d", 1, 0, 1, -1, "M"},
        {kOffX, kOffY, 0, 0, "u", 1, 3, 1, -1, "M"}}},  // another arrow moves at once
      {"Shift and Ctrl block the arrows, Alt+Enter never decides",
       true, nullptr, 1,
       {{kOffX, kOffY, 0, 0, "sd", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "ae", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "cd", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "sd", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "ae", 0, 0, 1, -1, ""}}},
      {"moving the mouse one pixel or releasing a mouse button leaves keyboard mode",
       true, nullptr, 1,
       {{kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "", 3, 0, 0, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX + 1, kOffY, 0, 1, "", 0, 0, 1, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "", 3, 0, 0, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"},
        {kOffX + 1, kOffY, 1, 0, "", 0, 0, 1, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "", 3, 0, 0, -1, "S"}}},
      {"in a row the first Up walks left and the first Down walks right",
       false, DisableZero, 1,
       {{kOffX, kOffY, 0, 0, "u", 3, 2, 1, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "", 3, 2, 0, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "d", 3, 1, 1, -1, "S"},
        {kOffX + 1, kOffY, 0, 0, "", 0, 1, 1, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "d", 0, 1, 1, -1, ""},  // no down link in a row
        {kOffX + 1, kOffY, 0, 0, "", 0, 1, 1, -1, ""},
        {kOffX + 1, kOffY, 0, 0, "r", 1, 2, 1, -1, "M"}}},
      {"a loop of unusable buttons leaves the cursor where it was",
       true, DeadLoopBelowZero, 1,
       {{kOffX, kOffY, 0, 0, "d", 3, 0, 1, -1, "S"},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "d", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""},
        {kOffX, kOffY, 0, 0, "e", 2, 0, 1, 0, "D"}}},
      {"with nothing usable the keys never enter keyboard mode",
       true, DisableAll, 1,
       {{kOffX, kOffY, 0, 0, "d", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "", 0, -1, 0, -1, ""},
        {kOffX, kOffY, 0, 0, "e", 0, -1, 0, -1, ""},
        {BX, BY(0), 1, 0, "", 0, -1, 0, -1, ""},
        {BX, BY(0), 0, 0, "", 0, -1, 0, -1, ""}}},
  };
  for (const Scenario& s : scenarios) {
    // The framework calls SetUp once per test, not per scenario; without this, keys still held at
    // the end of one script would carry into the next.
    SetUp();
    std::vector<ButtonRecord> buttons = Menu(s.column ? 4 : 3, s.column);
    Open(&buttons, s.soundOn);
    if (s.setup) s.setup(&group);
    for (size_t i = 0; i < s.frames.size(); ++i) Run(s.frames[i], std::string(s.name) + ", frame " + std::to_string(i));
  }
}

TEST_F(ButtonGroupTest, InitSwallowsPendingInput) {
  std::vector<ButtonRecord> buttons = Menu(4, true);
  // The input is made pending before Open, so that Init is what has to clear it.
  KeySetState(kVkReturn, kKeyPressed);
  gMouse.leftReleased = gMouse.rightReleased = gMouse.rawLeft = 1;
  Open(&buttons);
  EXPECT_EQ(KeyGetState(kVkReturn), kKeyUp);
  EXPECT_EQ(gMouse.leftReleased + gMouse.rightReleased + gMouse.rawLeft, 0);
  // No frame is applied in between, so this update and the cancel check see just what Init left.
  EXPECT_EQ(ButtonGroupUpdate(&group), kButtonNothing);
  EXPECT_EQ(ButtonGroupCheckCancel(&group, 3), 0);
  for (const ButtonRecord& b : buttons) EXPECT_EQ(b.dirty, 1);
}

// A button that became unusable after it was pressed or put under the cursor is not decided.
TEST_F(ButtonGroupTest, ButtonDisabledUnderThePlayerIsNotDecided) {
  std::vector<ButtonRecord> buttons = Menu(4, true);
  Open(&buttons);
  Run({BX, BY(1), 0, 0, "", 1, 1, 0, -1, "M"}, "hover");
  Run({BX, BY(1), 1, 0, "", 0, 1, 0, -1, ""}, "press");
  // The press was accepted while the button was usable, so the release has to look at the disabled
  // flag again. The hover is lost as well.
  ButtonGroupSetDisabled(&group, 1, 1);
  Run({BX, BY(1), 0, 0, "", 0, -1, 0, -1, ""}, "release over the disabled button");

  // The same records are opened again. The last step below expects the cursor on button 1,
  // disabled above, so Init has to make it usable again.
  Open(&buttons);
  Run({kOffX, kOffY, 0, 0, "e", 3, 0, 1, -1, "S"}, "enter keyboard mode");
  Run({kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""}, "release Enter");
  // Unlike the mouse hover, the keyboard cursor stays on the button that became unusable. Enter
  // there gives 0, but its down link still leads to 1.
  ButtonGroupSetHidden(&group, 0, 1);
  Run({kOffX, kOffY, 0, 0, "e", 0, 0, 1, -1, ""}, "Enter on the hidden button");
  Run({kOffX, kOffY, 0, 0, "", 0, 0, 1, -1, ""}, "release Enter");
  Run({kOffX, kOffY, 0, 0, "d", 1, 1, 1, -1, "M"}, "the arrows still walk on");
}

// Sets the group's result and the input states directly instead of running updates, so the cancel
// check is tested alone. Button 3 plays the cancel button: deciding it counts as a cancel without
// the cancel sound.
TEST_F(ButtonGroupTest, CancelIsSeenOnce) {
  struct Case {
    const char* name;
    int rightUp, escUp;
    int decided;  // button decided this frame, -1 none
    int want;
    const char* sounds;
  } cases[] = {
      {"right click", 1, 0, -1, 1, "C"},
      {"Esc released", 0, 1, -1, 1, "C"},
      {"both at once", 1, 1, -1, 1, "C"},
      {"nothing", 0, 0, -1, 0, ""},
      {"the cancel button decided", 0, 0, 3, 1, ""},
      {"another button decided, Esc ignored", 0, 1, 2, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<ButtonRecord> buttons = Menu(4, true);
    Open(&buttons);
    // Result, mouse and key are set after Open, which would otherwise clear them.
    group.result = c.decided >= 0 ? kButtonDecided : kButtonNothing;
    group.decided = c.decided;
    gMouse.rightReleased = c.rightUp;
    KeySetState(kVkEscape, c.escUp ? kKeyReleased : kKeyUp);
    gPlayed.clear();
    EXPECT_EQ(ButtonGroupCheckCancel(&group, 3), c.want) << c.name;
    EXPECT_EQ(gPlayed, c.sounds) << c.name;
    // The first call must use up the right click or Esc, so a second call in the same frame finds
    // nothing.
    if (c.decided < 0) {
      EXPECT_EQ(ButtonGroupCheckCancel(&group, 3), 0) << c.name << ": seen twice";
    }
  }
}

// One release of the right button does two things: the update leaves keyboard mode, and the cancel
// check after it still finds the click.
TEST_F(ButtonGroupTest, RightClickInKeyboardModeSwitchesAndCancels) {
  std::vector<ButtonRecord> buttons = Menu(4, true);
  Open(&buttons);
  Run({kOffX, kOffY, 0, 0, "d", 3, 0, 1, -1, "S"}, "enter keyboard mode");
  Run({kOffX, kOffY, 0, 1, "", 0, 0, 1, -1, ""}, "right button down");
  Run({kOffX, kOffY, 0, 0, "", 3, 0, 0, -1, "S"}, "right button up");
  // Drops the "S" of the mode switch, so the cancel sound is compared alone.
  gPlayed.clear();
  EXPECT_EQ(ButtonGroupCheckCancel(&group, 3), 1);
  EXPECT_EQ(gPlayed, "C");
}

TEST_F(ButtonGroupTest, MissingSoundsAndEmptyGroupsAreHarmless) {
  // Open still enables sound for the group, so the moves and the cancel below come to the null
  // callbacks.
  ButtonGroupSetSounds(nullptr, nullptr, nullptr, nullptr);
  std::vector<ButtonRecord> buttons = Menu(4, true);
  Open(&buttons);
  ApplyFrame({BX, BY(0), 0, 0, "", 0, 0, 0, 0, ""});
  EXPECT_EQ(ButtonGroupUpdate(&group), kButtonMoved);
  // The cancel needs a release, which takes a frame with the right button down and one with it up.
  // No update is needed between them.
  ApplyFrame({BX, BY(0), 0, 1, "", 0, 0, 0, 0, ""});
  ApplyFrame({BX, BY(0), 0, 0, "", 0, 0, 0, 0, ""});
  EXPECT_EQ(ButtonGroupCheckCancel(&group, 3), 1);

  ButtonGroup empty = {};
  // No records at all: the hover test and the arrow and Enter handling must cope with a null array
  // and a count of 0.
  ButtonGroupInit(&empty, nullptr, 0, 0, 0);
  ApplyFrame({BX, BY(0), 0, 0, "d", 0, 0, 0, 0, ""});
  EXPECT_EQ(ButtonGroupUpdate(&empty), kButtonNothing);
  ApplyFrame({BX, BY(0), 0, 0, "e", 0, 0, 0, 0, ""});
  EXPECT_EQ(ButtonGroupUpdate(&empty), kButtonNothing);
  EXPECT_EQ(empty.keyboardMode, 0);
}

}  // namespace
