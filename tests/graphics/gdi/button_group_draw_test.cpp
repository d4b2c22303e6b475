// Drawing button groups from a sprite sheet onto a screen surface.
#include <gtest/gtest.h>

#include <vector>

#include "base/input.h"
#include "dib_test_util.h"
#include "graphics/gdi/button_group.h"

using dibtest::Make;
using dibtest::Px;

namespace {

// The sheet: four 10 x 10 pictures side by side (normal, hover, pressed, disabled) in two rows; the
// second row is a shade lighter. Pixel (1, 1) of each picture is the colour key.
constexpr uint32_t kLookColour[4] = {0x110000, 0x002200, 0x000033, 0x444444};
// Adds one to each channel, so 0x002200 in the first row becomes 0x012301 in the second.
constexpr uint32_t kSecondRow = 0x010101;
constexpr uint32_t kKey = 0xFF00FF;
// Neither colour occurs on the sheet, so a pixel tells whether it came from a picture, the
// background or the untouched screen.
constexpr uint32_t kScreen = 0x777777, kBackground = 0x0000AA;
constexpr int32_t kGroupX = 5, kGroupY = 4;

void MakeSheet(DibSurface& sheet) {
  Make(sheet, 40, 20, 24, 0);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 4; ++k) {
      // The right and bottom edges are inclusive, hence the 9 for a picture ten wide. The key
      // pixel has to be set after the fill, which would cover it.
      sheet.FillDibRect(10 * k, 10 * row, 10 * k + 9, 10 * row + 9, kLookColour[k] + row * kSecondRow);
      sheet.SetDibPixel(10 * k + 1, 10 * row + 1, kKey);
    }
}

// Two 4 x 3 buttons at (2, 1) and (8, 1) of the group.
std::vector<ButtonRecord> Buttons(DibSurface* sheet) {
  std::vector<ButtonRecord> b(2);
  for (int i = 0; i < 2; ++i) {
    b[i] = {};
    b[i].x = 2 + 6 * i;
    b[i].y = 1;
    // The button is smaller than its picture, so only the top-left 4 x 3 pixels are shown; the key
    // pixel at (1, 1) is among them.
    b[i].w = 4;
    b[i].h = 3;
    for (int k = 0; k < 4; ++k) {
      // Each look holds the top-left corner of its picture on the sheet: the pressed one, k = 2,
      // starts at x = 20.
      b[i].look[k][0] = 10 * k;
      b[i].look[k][1] = 0;
    }
    for (int d = 0; d < 4; ++d) b[i].neighbour[d] = -1;
    b[i].source = sheet;
  }
  return b;
}

// Screen position of pixel (px, py) of button i.
int32_t SX(int i, int32_t px) { return kGroupX + 2 + 6 * i + px; }
// Both buttons stand at the same height, so no index is needed. Button 1's corner is at SX(1, 0) =
// 5 + 2 + 6 = 13 and SY(0) = 4 + 1 = 5.
int32_t SY(int32_t py) { return kGroupY + 1 + py; }

// The group works on the records in place, so the vector must not be resized while the group uses
// it. Some tests call SetUp again in a loop to get fresh surfaces and records for each case.
class ButtonGroupDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMouse = {};
    MakeSheet(sheet);
    Make(screen, 24, 12, 24, kScreen);
    Make(background, 24, 12, 24, kBackground);
    buttons = Buttons(&sheet);
    group = {};
    // Must follow the assignment to buttons, which may move the records.
    ButtonGroupInit(&group, buttons.data(), 2, kGroupX, kGroupY);
  }

  DibSurface sheet, screen, background;
  std::vector<ButtonRecord> buttons;
  ButtonGroup group;
};

TEST_F(ButtonGroupDrawTest, PictureFollowsTheButtonState) {
  // The order of precedence shows in the rows: hidden wins over hovered, disabled over hovered and
  // pressed, and pressed counts only while the mouse is still over the button.
  struct Case {
    const char* name;
    int disabled, hovered, pressed, hidden;
    uint32_t body;  // the button's pixel (0, 0)
  } cases[] = {
      {"normal", 0, 0, 0, 0, kLookColour[kLookNormal]},
      {"hovered", 0, 1, 0, 0, kLookColour[kLookHover]},
      {"pressed under the mouse", 0, 1, 1, 0, kLookColour[kLookPressed]},
      {"pressed, mouse dragged off", 0, 0, 1, 0, kLookColour[kLookNormal]},
      {"disabled", 1, 1, 1, 0, kLookColour[kLookDisabled]},
      {"hidden", 0, 1, 0, 1, kBackground},
  };
  for (int withBackground = 0; withBackground < 2; ++withBackground)
    for (const Case& c : cases) {
      SetUp();
      ButtonRecord& b = buttons[0];
      b.disabled = c.disabled;
      b.hovered = c.hovered;
      b.pressed = c.pressed;
      b.hidden = c.hidden;
      const DibSurface* bg = withBackground ? &background : nullptr;
      ASSERT_EQ(ButtonGroupDrawButton(&group, 0, &screen, bg, nullptr), 1) << c.name;
      // Drawing clears the mark for a hidden button too, so it is not visited again until
      // something changes.
      EXPECT_EQ(b.dirty, 0) << c.name;
      uint32_t behind = withBackground ? kBackground : kScreen;
      // A hidden button is wiped with the background when there is one; without one the screen
      // stays as it was. The two pixels are opposite corners of the 4 x 3 area.
      EXPECT_EQ(Px(screen, SX(0, 0), SY(0)), c.hidden && !withBackground ? kScreen : c.body) << c.name;
      EXPECT_EQ(Px(screen, SX(0, 3), SY(2)), c.hidden && !withBackground ? kScreen : c.body) << c.name;
      // The keyed pixel lets through what lies behind; nothing outside the button is touched.
      EXPECT_EQ(Px(screen, SX(0, 1), SY(1)), behind) << c.name;
      EXPECT_EQ(Px(screen, SX(0, 4), SY(0)), kScreen) << c.name;
      EXPECT_EQ(Px(screen, SX(0, 0), SY(3)), kScreen) << c.name;
      EXPECT_EQ(Px(screen, SX(0, -1), SY(0)), kScreen) << c.name;
    }
}

TEST_F(ButtonGroupDrawTest, OnlyDirtyButtonsAreDrawn) {
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 1);
  EXPECT_EQ(Px(screen, SX(1, 0), SY(0)), kLookColour[kLookNormal]);
  // The screen is wiped behind the group's back; a clean button does not notice, so the wiped
  // colour staying proves it was skipped.
  screen.FillDibRect(0, 0, 23, 11, kScreen);
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 1);
  EXPECT_EQ(Px(screen, SX(0, 0), SY(0)), kScreen);
  ButtonGroupSetHoverFlag(&group, 1, 1);
  ButtonGroupSetHoverFlag(&group, 0, 0);  // unchanged: stays clean
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 1);
  EXPECT_EQ(Px(screen, SX(0, 0), SY(0)), kScreen);
  EXPECT_EQ(Px(screen, SX(1, 0), SY(0)), kLookColour[kLookHover]);
  // The offset shifts every picture of the button.
  buttons[1].offsetY = 10;
  // Writing offsetY directly does not mark the button, unlike the hover setter, so the mark is set
  // by hand.
  buttons[1].dirty = 1;
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 1);
  EXPECT_EQ(Px(screen, SX(1, 0), SY(0)), kLookColour[kLookHover] + kSecondRow);
}

TEST_F(ButtonGroupDrawTest, MissingSheetFailsAndStopsTheDraw) {
  DibSurface empty;
  // A source may be missing in two ways: no surface at all, or a surface that was never given
  // pixels.
  for (DibSurface* source : {(DibSurface*)nullptr, &empty}) {
    SetUp();
    buttons[0].source = source;
    EXPECT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 0);
    // The failed button loses its mark all the same, so the next draw will not try it again; the
    // one after it was never reached and keeps its mark.
    EXPECT_EQ(buttons[0].dirty, 0);
    EXPECT_EQ(buttons[1].dirty, 1);
    EXPECT_EQ(Px(screen, SX(1, 0), SY(0)), kScreen);
  }
  // A button wholly off the screen cannot be drawn either.
  SetUp();
  // With the group at x = 5 the button lands at 105, far past the screen's width of 24.
  buttons[1].x = 100;
  EXPECT_EQ(ButtonGroupDrawButton(&group, 1, &screen, nullptr, nullptr), 0);
}

struct Presented {
  void* dc;
  const DibSurface* source;
  int32_t x, y, srcX, srcY, w, h;
};
std::vector<Presented> gPresented;
// Stands in for the window output: it keeps the arguments and reports success, so no real window
// is needed.
int RecordPresent(void* dc, const DibSurface* source, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                  int32_t h) {
  gPresented.push_back({dc, source, x, y, srcX, srcY, w, h});
  return 1;
}

TEST_F(ButtonGroupDrawTest, DrawingWithAWindowContextPresentsEachDrawnButton) {
  DibPresenter saved = gDibPresenter;
  gDibPresenter.present = RecordPresent;
  gPresented.clear();
  // Only the address matters: the recorder stores the pointer and never looks behind it.
  int dc = 0;
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, nullptr, &dc), 1);
  ASSERT_EQ(gPresented.size(), 2u);
  const Presented& p = gPresented[1];
  EXPECT_EQ(p.dc, &dc);
  EXPECT_EQ(p.source, &screen);
  // Target and source positions agree because the screen surface maps one to one onto the window;
  // only the button's own 4 x 3 area at (13, 5) is sent.
  EXPECT_EQ(p.x, SX(1, 0));
  EXPECT_EQ(p.y, SY(0));
  EXPECT_EQ(p.srcX, SX(1, 0));
  EXPECT_EQ(p.srcY, SY(0));
  EXPECT_EQ(p.w, 4);
  EXPECT_EQ(p.h, 3);
  // Without a context and for clean buttons nothing is presented.
  buttons[0].dirty = 1;
  // This draw clears button 0's mark without presenting it, so the next one, which has a context,
  // finds nothing to do.
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, nullptr, nullptr), 1);
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, nullptr, &dc), 1);
  EXPECT_EQ(gPresented.size(), 2u);
  gDibPresenter = saved;
}

struct Drawn {
  int32_t x, y;
  DibRect source;
};
std::vector<Drawn> gDrawn;
int gDrawLimit;
// Accepts buttons until the count reaches gDrawLimit, and refuses that one. With a limit of 1 the
// very first call is recorded and answered with 0.
int RecordDraw(int32_t x, int32_t y, DibRect source) {
  gDrawn.push_back({x, y, source});
  return (int)gDrawn.size() < gDrawLimit;
}

TEST_F(ButtonGroupDrawTest, DrawEachHandsShownButtonsToTheScreen) {
  std::vector<ButtonRecord> three = Buttons(&sheet);
  // The copy shares button 1's place, so the expected position is still SX(1, 0) although it is
  // the third record.
  three.push_back(three[1]);
  ButtonGroupInit(&group, three.data(), 3, kGroupX, kGroupY);
  three[0].hovered = 1;
  three[0].pressed = 1;
  three[1].hidden = 1;
  three[2].offsetX = 1;
  gDrawn.clear();
  gDrawLimit = 10;
  ASSERT_EQ(ButtonGroupDrawEach(&group, RecordDraw), 1);
  ASSERT_EQ(gDrawn.size(), 2u);
  EXPECT_EQ(gDrawn[0].x, SX(0, 0));
  EXPECT_EQ(gDrawn[0].y, SY(0));
  EXPECT_EQ(gDrawn[0].source.left, 20);
  EXPECT_EQ(gDrawn[0].source.top, 0);
  // The source rectangle is inclusive: the pressed picture starts at 20 and is 4 wide, so it ends
  // at 23; 3 rows from 0 end at 2.
  EXPECT_EQ(gDrawn[0].source.right, 23);
  EXPECT_EQ(gDrawn[0].source.bottom, 2);
  EXPECT_EQ(gDrawn[1].x, SX(1, 0));
  // offsetX moves the rectangle on the sheet, to 1 through 4, but not the place on the screen.
  EXPECT_EQ(gDrawn[1].source.left, 1);
  EXPECT_EQ(gDrawn[1].source.right, 4);
  for (const ButtonRecord& b : three) EXPECT_EQ(b.dirty, 0);
  // A refusal stops the walk.
  gDrawn.clear();
  gDrawLimit = 1;
  // All the records are clean by now and the first is still handed over: this walk does not ask
  // whether a button is dirty.
  EXPECT_EQ(ButtonGroupDrawEach(&group, RecordDraw), 0);
  EXPECT_EQ(gDrawn.size(), 1u);
}

TEST_F(ButtonGroupDrawTest, StepUpdatesThenDraws) {
  ButtonGroup none = {};
  // A value no button action is expected to give, to show that an empty group leaves the result
  // unwritten.
  int result = -7;
  EXPECT_EQ(ButtonGroupStep(&none, &screen, &background, nullptr, &result), 0);
  EXPECT_EQ(result, -7);

  // Clears both marks first, so what the step draws comes from the mouse alone.
  ASSERT_EQ(ButtonGroupDraw(&group, &screen, &background, nullptr), 1);
  gMouse.rawX = SX(1, 2);
  gMouse.rawY = SY(1);
  // Takes over the raw position, here (15, 6) inside button 1, and has to run before the step that
  // reads the mouse.
  MouseUpdate();
  ASSERT_EQ(ButtonGroupStep(&group, &screen, &background, nullptr, &result), 1);
  EXPECT_EQ(result, kButtonMoved);
  EXPECT_EQ(Px(screen, SX(1, 0), SY(0)), kLookColour[kLookHover]);
  EXPECT_EQ(Px(screen, SX(0, 0), SY(0)), kLookColour[kLookNormal]);

  // InitDraw puts the group at the origin and draws every button.
  Make(screen, 24, 12, 24, kScreen);
  ASSERT_EQ(ButtonGroupInitDraw(&group, buttons.data(), 2, &screen, nullptr), 1);
  EXPECT_EQ(group.x, 0);
  // At the origin the button's own x and y are its screen position, so button 0 starts at (2, 1).
  EXPECT_EQ(Px(screen, 2, 1), kLookColour[kLookNormal]);
  EXPECT_EQ(Px(screen, 3, 2), kScreen);  // keyed, no background
}

}  // namespace
