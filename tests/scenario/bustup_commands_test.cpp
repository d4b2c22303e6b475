// The bust-up commands: loading with colour percentages, placing, showing and erasing with the fade
// or at once when parked, and sliding.
#include <cstring>

#include "scene_command_fixture.h"
#include "scenario/bustup_commands.h"

namespace commandtest {
namespace {

// A slot holding a named picture of 200 x 300 (rectangle bottom 299) without loading a file.
void GiveSlot(ScriptScene& scene, int slot) {
  // The name is what marks the slot as filled: the draw command treats a slot with an empty name
  // as having no picture.
  std::strcpy(scene.bustupNames[slot], "girl");
  // The corners are inclusive, so 200 x 300 ends at 199, 299. The positions expected in these
  // tests are worked out from that bottom value.
  scene.bustupRects[slot] = {0, 0, 199, 299};
}

TEST_F(SceneCommandTest, BustupLoadStoresNameAndPercentages) {
  WriteGraphic("Bu", "girl.tga", Picture(200, 300, 0x8080FF, 1));
  // No percentages are given here, and a missing one counts as 100, which the blue value below
  // shows.
  EXPECT_EQ(Run(BustupLoadCommand, "[1][girl]"), 1);
  EXPECT_STREQ(scene_->bustupNames[1], "girl");
  EXPECT_EQ(scene_->bustupBlue[1], 100);
  EXPECT_EQ(scene_->bustupRects[1].bottom, 299);
  EXPECT_EQ(Run(BustupLoadCommand, "[2][girl][100][100][50]"), 1);
  EXPECT_EQ(scene_->bustupRed[2], 100);
  EXPECT_EQ(scene_->bustupBlue[2], 50);
  // The picture's blue is 0xFF, and 255 * 50 / 100 rounds down to 127, or 0x7F. The other two
  // channels stay at 0x80 because their percentages are 100.
  EXPECT_EQ(Pixel(scene_->bustupSurfaces[2], 0, 0), 0x80807Fu) << "blue halved";
  EXPECT_EQ(Run(BustupLoadCommand, "[3][girl]"), 1);
  EXPECT_EQ(Run(BustupLoadCommand, "[-1][girl]"), 1);
  EXPECT_STREQ(scene_->bustupNames[0], "") << "slots outside 0..2 change nothing";
}

TEST_F(SceneCommandTest, BustupInitPlacesTheSlotHidden) {
  // Standing on the bottom edge means y = 600 - 299 = 301, and above the screen is the negated
  // bottom, -299. The x values do not depend on the picture's size.
  struct Case {
    const char* args;
    int32_t x, y;
  } cases[] = {
      {"[0][0][0]", 400, 301},    // centre, standing on the bottom edge
      {"[0][1][1]", 200, 600},    // left, below the screen
      {"[0][2][2]", 600, -299},   // right, above the screen
      {"[0][3][0]", -400, 301},   // off left
      {"[0][4][0]", 1200, 301},   // off right
      {"[0][7][5]", 11, 22},      // unknown position and vertical leave both
  };
  GiveSlot(*scene_, 0);
  for (const Case& c : cases) {
    // Fresh marker values for each row. 11 and 22 match no real position, so the last row can
    // prove that nothing was written, and the shown flag starts at 1 so that its clearing is
    // visible.
    scene_->bustupX[0] = 11;
    scene_->bustupY[0] = 22;
    scene_->bustupShown[0] = 1;
    EXPECT_EQ(Run(BustupInitCommand, c.args), 1) << c.args;
    EXPECT_EQ(scene_->bustupX[0], c.x) << c.args;
    EXPECT_EQ(scene_->bustupY[0], c.y) << c.args;
    EXPECT_EQ(scene_->bustupShown[0], 0u) << c.args;
  }
}

TEST_F(SceneCommandTest, BustupDrawAndEraseFadeOrActAtOnce) {
  gSystemConfig.effects = 1;
  GiveSlot(*scene_, 0);
  GiveSlot(*scene_, 2);
  Run(BustupInitCommand, "[0][0][0]");
  Run(BustupInitCommand, "[2][2][0]");
  // Both slots come in with one fade of 25 a frame: the start, 25..75, then done.
  EXPECT_EQ(CallsToFinish(BustupDrawCommand, "[0][25][2]", 10), 5);
  EXPECT_EQ(scene_->bustupShown[0], 1u);
  EXPECT_EQ(scene_->bustupShown[2], 1u);
  // The arguments are slot, speed and an optional second slot, so this single call takes away
  // slots 0 and 2 together.
  EXPECT_EQ(CallsToFinish(BustupEraseCommand, "[0][0][2]", 10), 1) << "speed 0 composes at once";
  EXPECT_EQ(scene_->bustupShown[0] + scene_->bustupShown[2], 0u);
  EXPECT_STREQ(scene_->bustupNames[2], "");
  EXPECT_EQ(Run(BustupEraseCommand, "[0][25]"), 1) << "a hidden slot is done at once";
  // Relies on the erase above, which emptied the names. Without that, slot 0 would still hold a
  // picture and would begin a fade.
  EXPECT_EQ(Run(BustupDrawCommand, "[0][25]"), 1) << "a slot without a picture is done at once";
  EXPECT_EQ(scene_->bustupShown[0], 0u);
}

TEST_F(SceneCommandTest, ParkedBustupSlidesIn) {
  gSystemConfig.effects = 1;
  GiveSlot(*scene_, 1);
  Run(BustupInitCommand, "[1][3][0]");  // off left
  EXPECT_EQ(Run(BustupDrawCommand, "[1][20]"), 1) << "parked: shown without a fade";
  EXPECT_EQ(scene_->bustupShown[1], 1u);
  // The counter still at 0 shows that no fade was begun and left half done.
  EXPECT_EQ(scene_->stepCounter, 0);
  // Target 0 is the centre, 400, so the result stays 0 while the slot is under way. The step of 10
  // counts double here: -400 + 20 = -380.
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][0][10]"), 0);
  EXPECT_EQ(scene_->bustupX[1], -380) << "effects on: twice the step";
  gSystemConfig.effects = 0;
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][0][10]"), 0);
  EXPECT_EQ(scene_->bustupX[1], -370);
  // A full step would go from -370 to -360, past the target, so the move is cut at -365 and
  // reports that it is done.
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][-365][0]"), 1) << "step 0 is 10, and it stops at the target";
  EXPECT_EQ(scene_->bustupX[1], -365);
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][-365][10]"), 1) << "already there";
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][1][1000]"), 1);
  EXPECT_EQ(scene_->bustupX[1], 200) << "targets 0..4 are the positions";
  // Effects are off by now, so the 20 pixels from 200 to 220 come from Ctrl alone.
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][0][10]", {.ctrl = true}), 0);
  EXPECT_EQ(scene_->bustupX[1], 220) << "Ctrl doubles the step";

  // A step of 1000 covers each distance in one call. Targets 0, 1 and 2 are named places and 77 is
  // taken as a plain coordinate. The row for target 1 has to stay last: it leaves the slot at 600,
  // below the screen, and the erase that follows counts on finding it parked there.
  struct Case {
    const char* args;
    int32_t y;
  } vertical[] = {{"[1][0][1000]", 300}, {"[1][2][1000]", -300}, {"[1][77][1000]", 77}, {"[1][1][1000]", 600}};
  for (const Case& c : vertical) {
    EXPECT_EQ(Run(BustupMoveYCommand, c.args), 1) << c.args;
    EXPECT_EQ(scene_->bustupY[1], c.y) << c.args;
  }

  EXPECT_EQ(Run(BustupEraseCommand, "[1][20]"), 1) << "parked below: erased at once";
  EXPECT_EQ(scene_->bustupShown[1], 0u);
  EXPECT_STREQ(scene_->bustupNames[1], "");
  EXPECT_EQ(Run(BustupMoveXCommand, "[1][0][10]"), 1) << "a hidden slot does not move";
  // X was 220 before the erase, so 0 shows that the slot was reset. A move that ignored the hidden
  // state would have left 10.
  EXPECT_EQ(scene_->bustupX[1], 0);
}

TEST_F(SceneCommandTest, DispFlagAndClear) {
  EXPECT_EQ(Run(BustupDispFlagCommand, "[2][1]"), 1);
  // Slot 3 lies outside 0..2. The command still reports that it is done, so the script is not held
  // up.
  EXPECT_EQ(Run(BustupDispFlagCommand, "[3][1]"), 1);
  EXPECT_EQ(scene_->bustupShown[2], 1u);
  EXPECT_EQ(Run(BustupClearCommand, ""), 1);
  EXPECT_EQ(scene_->bustupShown[2], 0u);
}

}  // namespace
}  // namespace commandtest
