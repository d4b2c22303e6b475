// The player commands a party unit in a battle of the demo game: the command menu at its turn, a
// move of two cells with the AP panel showing what is left, the menu offering the restart and no
// longer the wait, the battle system menu opened by Escape and kept open through that key's
// release, an attack on the enemy next to it, the end of the turn with its confirmation, and the
// computer's side playing on.
#include <string>

#include "qk_process.h"

namespace {

// The leader (slot 1) is the player's; its partner sleeps (its turns pass); the bandit (slot 10)
// waits at (3, 0). After every event W[3] holds its kind, W[20..23] the leader's HP, AP and
// cell, W[24] the bandit's HP (W[25] its HP before the battle).
std::string CommandScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n"
         "\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(W[25] = V[20]);\n"
         "\tcalc(V[26] = 3);\n\tcalc(V[27] = 0);\n\t$SIMULATION[6][2];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tcalc(W[1] = W[1] + 1);\n"
         "\t\tcalc(W[3] = V[1]);\n"
         "\t\tcalc(V[15] = 1);\n\t\t$SIMULATION[6][1];\n"
         "\t\tcalc(W[20] = V[20]);\n\t\tcalc(W[21] = V[24]);\n\t\tcalc(W[22] = V[26]);\n\t\tcalc(W[23] = V[27]);\n"
         "\t\tcalc(V[15] = 10);\n\t\t$SIMULATION[6][1];\n\t\tcalc(W[24] = V[20]);\n"
         "\t}\n"
         "}\n";
}

// Screen points: the command menu's entries at x 0..103 from y 84, 28 apart; the cell two east of
// the leader's start under (485, 260) with the camera the battle starts with; after the move the
// bandit's cell under (440, 268), where the confirmation's yes then opens too.
constexpr int kMoveEntryY = 97, kAttackEntryY = 125, kWaitEntryY = 200, kRestartEntryY = 260, kEndEntryY = 293;

TEST(CommandE2e, APartyUnitMovesTwoCellsAttacksOpensTheSystemMenuAndEndsItsTurn) {
  e2e::GameInstall install;
  install.AddScript("T_COMMAND", CommandScript());
  e2e::QkOptions options;
  options.startScript = "T_COMMAND";
  options.seed = 17;
  // The skip key and clicks take the map title away; the leader's turn has begun by pass 240.
  options.input =
      "40 keydown Left Ctrl\n90 keyup Left Ctrl\n95 click 600 300\n120 click 600 300\n160 click 600 300\n"
      "200 click 600 300\n240 capture menu.bmp\n250 click 50 " +
      std::to_string(kMoveEntryY) +
      "\n"
      "260 move 485 260\n266 capture move.bmp\n268 click 485 260\n"
      "300 key Escape\n310 capture system.bmp\n312 key Escape\n320 capture closed.bmp\n"
      "330 click 50 " + std::to_string(kAttackEntryY) + "\n350 click 440 268\n360 click 440 268\n490 capture attacked.bmp\n"
      "500 click 50 " +
      std::to_string(kEndEntryY) +
      "\n510 capture confirm.bmp\n520 click 50 290\n"
      "900 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  EXPECT_EQ(e2e::CountOf(r.stderrText, "ERROR"), 0u) << r.stderrText;

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("menu.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "the menu offers the move";
  EXPECT_EQ(qktest::Pixel(shot, 20, kRestartEntryY), 0x3A3A3Au) << "no restart before a move";

  ASSERT_TRUE(e2e::LoadBmp(install.file("move.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "the menu gives way to the move screen";
  EXPECT_EQ(qktest::Pixel(shot, 750, 440), 0x152130u) << "the AP panel under the pointed cell";
  int digitPixels = 0;
  for (int y = 433; y < 456; ++y)
    for (int x = 752; x < 766; ++x) digitPixels += qktest::Pixel(shot, x, y) != 0x152130u;
  EXPECT_GT(digitPixels, 10) << "the AP left is written on the panel";

  ASSERT_TRUE(e2e::LoadBmp(install.file("system.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 300, 120), 0x17252Au) << "Escape opened the system menu and its release kept it";
  EXPECT_EQ(qktest::Pixel(shot, 350, 160), 0x2A3A5Cu) << "back to the title";
  EXPECT_EQ(qktest::Pixel(shot, 350, 215), 0x3A3A3Au) << "no save to load";

  ASSERT_TRUE(e2e::LoadBmp(install.file("closed.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 300, 120), 0x17252Au) << "the next Escape closed it";
  EXPECT_EQ(qktest::Pixel(shot, 20, kWaitEntryY), 0x3A3A3Au) << "AP spent: no wait";
  EXPECT_EQ(qktest::Pixel(shot, 20, kRestartEntryY), 0x2A3A5Cu) << "moved: the restart is offered";

  ASSERT_TRUE(e2e::LoadBmp(install.file("attacked.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kAttackEntryY), 0x2A3A5Cu) << "two AP left: another attack is offered";
  EXPECT_EQ(qktest::Pixel(shot, 20, kRestartEntryY), 0x3A3A3Au) << "attacked: no restart any more";

  ASSERT_TRUE(e2e::LoadBmp(install.file("confirm.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 50, 290), 0x4A6AA0u) << "AP left: the end of the turn asks first (yes under the mouse)";

  const std::vector<int32_t>& w = r.End()->W;
  EXPECT_EQ(w[22], 2) << "the leader walked two cells east";
  EXPECT_EQ(w[23], 0);
  EXPECT_GT(w[25], 0);
  EXPECT_LT(w[24], w[25]) << "the leader's blow took HP from the bandit next to it";
  EXPECT_GT(w[1], 4) << "the computer's side played on after the leader's turn";
}

}  // namespace
