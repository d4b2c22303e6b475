// What a battle loads goes when it ends: three battles of the demo, each started by the title's new
// game and ended by its script back at the title, leave the program at the title about the size it
// had at the first title (its resident memory, read by the program itself at marked passes), played
// on an X display with sound as a player plays it.
#include <string>
#include <vector>

#include "qk_process.h"
#include "title_memory.h"
#include "x_display.h"

namespace {

// The story's battle on the demo's first map: the party asleep for good, so that the battle runs
// through its turns without the player, and ended by the script at the second round (or an
// outcome) without the result screen; the script's end is the way back to the title.
const char kBattleStory[] =
    "#(0)\n{\n"
    "\tcalc(F[110] = 2);\n"
    "\tcalc(F[111] = 2);\n"
    "\t$SIMULATION[5][1][50];\n"
    "\t$SIMULATION[1][1];\n"
    "\t$SIMULATION[6][10][1][6][999][0][0];\n"
    "\t$SIMULATION[6][10][2][6][999][0][0];\n"
    "\twhile (1)\n\t{\n"
    "\t\t$SIMULATION[3];\n"
    "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[6] == 2)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
    "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
    "\t}\n"
    "\t$SIMULATION[4][1];\n"
    "}\n";

// The title's menu answers from pass 212; a battle and the way back to the title's menu take about
// 180 passes (fewer on a slow machine, whose fades end in fewer passes), so each new game is
// clicked 300 passes after the one before and each title is measured just before that click.
constexpr int kFirstClick = 232, kClickGap = 300, kBattles = 3;

TEST(BattleMemoryE2e, TheTitleAfterThreeBattlesHoldsAboutWhatTheFirstTitleHeld) {
  e2e::GameInstall install;
  install.AddScript("QK_START", kBattleStory);
  e2e::XDisplay x(false);
  ASSERT_TRUE(x.ok());
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  e2e::DrawOnTheProgramsThread(&options.env);
  options.hangGuardMs = 300000;
  std::vector<int> marks;
  for (int battle = 0; battle <= kBattles; ++battle) {
    const int click = kFirstClick + battle * kClickGap;
    marks.push_back(click - 2);
    options.input += std::to_string(click - 2) + " memory memory.txt\n";
    if (battle < kBattles)
      options.input += std::to_string(click - 1) + " move 160 142\n" + std::to_string(click) + " click 160 142\n";
  }
  options.input += std::to_string(marks.back() + 2) + " quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 1, 2, 1, 2, 1, 2, 1})) << "the start, then three battles from the title";
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");

  const std::vector<e2e::MemoryLine> titles = e2e::ReadMemory(install.file("memory.txt"));
  ASSERT_EQ(titles.size(), marks.size());
  for (int battle = 1; battle <= kBattles; ++battle) {
    ASSERT_GE(r.frames.size(), (size_t)marks[battle]);
    EXPECT_EQ(r.frames[marks[battle] - 1].mode, 1) << "at the title after battle " << battle;
  }
  e2e::ExpectTitlesHoldTheirMemory(titles);
}

}  // namespace
