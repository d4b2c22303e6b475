// The confirmation dialog and the back-to-title and quit confirmations: yes and no, and where each
// leaves the game.
#include "scenario/confirm_modes.h"

#include "scenario/confirm_dialog.h"
#include "system_menu_fixture.h"

namespace {

using menutest::kDialogY;
using menutest::kNoX;
using menutest::kYesX;

class ConfirmModesTest : public menutest::SystemMenuTest {
 protected:
  void TearDown() override {
    // The quit test sets both globals. They are cleared before the base teardown so that no later
    // test starts with a window that is closing.
    gMainWindow = 0;
    gWindowClosing = 0;
    SystemMenuTest::TearDown();
  }
};

TEST_F(ConfirmModesTest, BackToTitleYesGoesToTheTitleNoBackToTheMenu) {
  OpenMenuFromScene();
  Click(menutest::kMenuButtonX, menutest::MenuButtonY(kMenuBackToTitle));
  ASSERT_EQ(gGameMode, kModeBackToTitle);
  Click(kNoX, kDialogY);
  EXPECT_EQ(gGameMode, kModeMenu);

  // The dialog is opened a second time from the menu that "no" led back to, which also shows that
  // the menu still takes clicks.
  Click(menutest::kMenuButtonX, menutest::MenuButtonY(kMenuBackToTitle));
  ASSERT_EQ(gGameMode, kModeBackToTitle);
  Click(kYesX, kDialogY);
  EXPECT_EQ(gGameMode, kModeTitle);
}

TEST_F(ConfirmModesTest, QuitNoRestoresExactlyTheModeItWasOpenedOver) {
  struct Case {
    const char* what;
    int cancelByRightClick;
  } cases[] = {{"no button", 0}, {"right click", 1}};
  for (int32_t from : {kModeTitle, kModeScenario}) {
    for (const Case& c : cases) {
      // The modes are assigned directly so that mode and base can differ. When the dialog opens
      // over the title, the base is still the scenario, and any bookkeeping by the quit mode would
      // show.
      gGameMode = from;
      gBaseMode = kModeScenario;
      gWorkScreen.FillDibRect(0, 0, 799, 599, 0x336699);
      ASSERT_EQ(QuitMode(1), 1);
      EXPECT_EQ(gGameMode, kModeQuit);
      EXPECT_EQ(gBaseMode, kModeScenario) << "no mode bookkeeping";
      // Runs the dialog's opening frame before any input is given.
      ASSERT_EQ(RunFrame(), 1);
      if (c.cancelByRightClick)
        RightClick();
      else
        Click(kNoX, kDialogY);
      EXPECT_EQ(gGameMode, from) << c.what << " from " << from;
      // The point (5, 5) was filled with this colour before the dialog opened, so finding it again
      // shows that the picture behind the dialog was restored.
      EXPECT_EQ(screentest::Pixel(gWorkScreen, 5, 5), 0x336699u) << c.what << ": the screen is back";
    }
  }
}

TEST_F(ConfirmModesTest, QuitYesFadesToBlackAndClosesTheWindow) {
  // Any nonzero value will do as the window handle here, since the test looks only at the closing
  // flag.
  gMainWindow = 1;
  gWindowClosing = 0;
  gGameMode = kModeTitle;
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0x336699);
  ASSERT_EQ(QuitMode(1), 1);
  ASSERT_EQ(RunFrame(), 1);
  Click(kYesX, kDialogY);
  EXPECT_EQ(gWindowClosing, 1u);
  // Checked right after the click, with no further frames, so the fade has to be complete by the
  // time the window is told to close.
  EXPECT_EQ(screentest::Pixel(gWorkScreen, 5, 5), 0x000000u);
}

// The first inked row of a text drawn by the dialog, -1 when nothing was drawn.
int32_t FirstInkedRow(const char* text) {
  DibSurface s;
  EXPECT_TRUE(s.CreateDibSurface(800, 600, 24));
  // Ink is whatever differs from this white. Rows are searched from the top, so the first hit is
  // the upper edge of the text.
  s.FillDibRect(0, 0, 799, 599, 0xFFFFFF);
  EXPECT_EQ(ConfirmTextDraw(&s, text), 1) << text;
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x)
      if (screentest::Pixel(s, x, y) != 0xFFFFFF) return y;
  return -1;
}

TEST_F(ConfirmModesTest, EachLineBreakMovesTheTextOneLineDown) {
  int32_t top = FirstInkedRow("あ");
  // The top is measured, not fixed, because it depends on the glyph. The -1 for an empty picture
  // fails here as well, before the comparisons that build on it.
  ASSERT_GE(top, 243);
  // One line is 30 pixels high, so one leading break moves the ink by 30 and two move it by 60.
  EXPECT_EQ(FirstInkedRow("\nあ"), top + 30);
  EXPECT_EQ(FirstInkedRow("\n\nあ"), top + 60);
  DibSurface s;
  ASSERT_TRUE(s.CreateDibSurface(800, 600, 24));
  EXPECT_EQ(ConfirmTextDraw(&s, "あ\n"), 0) << "an empty last line";
}

}  // namespace
