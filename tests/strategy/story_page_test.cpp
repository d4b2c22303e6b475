/*
 * Checks that a click on a story page item ends the page with the item's id in gScriptScene.V[0].
 * The first tests call AdvDconInput and AdvDconPagePath directly, on a layout built in memory and
 * with the mouse state written by hand. The last one runs the whole screen through the dispatcher
 * with a layout file and real button messages.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "base/game_folders.h"
#include "base/input.h"
#include "scenario/script_scene.h"
#include "screen_fixture.h"
#include "strategy/story_page.h"

namespace {

// A page with two plain buttons: id 7 at (100, 100) and id 9 at (300, 100), both 50x20.
void MakePage(DcnLayout* layout) {
  // A failed assertion here returns from this helper only, not from the test that called it.
  ASSERT_EQ(DcnAlloc(layout, 2), 1);
  const int32_t ids[2] = {7, 9}, xs[2] = {100, 300};
  for (uint32_t i = 0; i < 2; ++i) {
    int32_t words[18] = {};
    words[0] = 1, words[1] = 1, words[3] = kDcnButton, words[7] = ids[i];
    words[8] = xs[i], words[9] = 100, words[12] = 50, words[13] = 20, words[14] = -1;
    ASSERT_EQ(DcnSetItem(words, layout, i), 1);
  }
}

// Sets both the raw mouse and the strategy screens' copy of it, since no messages are pumped here
// to bring them into line.
void Mouse(int32_t x, int32_t y, int32_t click) {
  gMouse.x = x, gMouse.y = y, gMouse.leftPressed = click;
  gSubFrameInput.x = x, gSubFrameInput.y = y, gSubFrameInput.leftPressed = click;
}

TEST(StoryPageTest, AClickOnAnItemLeavesItsIdInV0) {
  DcnLayout layout;
  MakePage(&layout);
  struct Case {
    const char* what;
    int32_t x, y, click, decided, v0;
  } cases[] = {
      {"hover without a click", 120, 110, 0, 0, -5},
      {"click outside every item", 200, 110, 1, 0, -5},
      {"click off the screen", -1, 110, 1, 0, -5},
      {"click on the first item", 100, 100, 1, 1, 7},
      {"click on the second item's far corner", 350, 120, 1, 1, 9},
  };
  for (const Case& c : cases) {
    // -5 is not an id on the page, so an untouched V[0] can be told from a written one. The far
    // corner (300 + 50, 100 + 20) still belongs to the item.
    gScriptScene.V[0] = -5;
    Mouse(c.x, c.y, c.click);
    EXPECT_EQ(AdvDconInput(&layout), c.decided) << c.what;
    EXPECT_EQ(gScriptScene.V[0], c.v0) << c.what;
  }
  Mouse(0, 0, 0);
}

TEST(StoryPageTest, PagePathHasThreeDigits) {
  std::strcpy(gDataRootPath, "C:\\QK");
  char path[300];
  AdvDconPagePath(7, path, sizeof path);
  EXPECT_STREQ(path, "C:\\QK\\SubFrame\\Frame\\ADV007.dcn");
  gDataRootPath[0] = 0;
}

}  // namespace

namespace {

using StoryPageScreenTest = strategytest::ScreenTest;

// Through the dispatcher, without fades: clicks beside the items change nothing, a click on one
// closes the page with its id in V[0].
TEST_F(StoryPageScreenTest, TheClickedItemsIdClosesThePage) {
  // Frame passes no page number, so the screen gets 0 and reads ADV000.
  WriteGameFile("SubFrame/Frame/ADV000.dcn", strategytest::ButtonLayout(3));
  gScriptScene.V[0] = -5;
  // The buttons start at y 500, so clicks at y 300 miss them all.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(23, 400, 300, true), 0);
  EXPECT_EQ(gScriptScene.V[0], -5);
  EXPECT_EQ(ClickButton(23, 2), 1);
  EXPECT_EQ(gScriptScene.V[0], 2);
  EXPECT_EQ(gSubFrameRunning, 0u);
  EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
