// The player commands a party unit in a battle of the demo game: the command menu at its turn, a
// move of two cells with the AP panel showing what is left, the menu offering the restart and no
// longer the wait, the battle system menu opened by Escape and kept open through that key's
// release, an attack on the enemy next to it, the end of the turn with its confirmation, and the
// computer's side playing on. A second run commands the leader's partner over two rounds: its
// blow takes the HP the damage rules give and fills its gauge, the status window shows it, its
// healing item restores HP and is used up, and its own special attack plays the cut-in; that run
// is played again on an X server under a window manager, with real boxes and sound, as a player's
// desktop has them, and so is a look at the windows, which hide the units and their names beneath.
#include <cmath>
#include <memory>
#include <string>

#include "qk_process.h"
#include "x_display.h"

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
// The first party unit's turn begins while the battle is built, before its map title, and the
// command menu opens where the pointer is then and stays there for the program's life: the pointer
// rests at the picture's top left, so the menu stands below the round panel at (0, 84) whatever
// display the run has (a real one puts the pointer wherever the desktop has it).
// The menu answers by pass 240.
const std::string kToThePlayersTurn = std::string("1 move 0 0\n") + e2e::kPastTheMapTitle;
constexpr int kMoveEntryY = 97, kAttackEntryY = 125, kWaitEntryY = 200, kRestartEntryY = 260, kEndEntryY = 293;

// The leader's battle of CommandScript played with the input given (on the display the options
// give, offscreen by default).
e2e::QkResult RunCommandBattle(e2e::GameInstall& install, const std::string& input, e2e::QkOptions options = {}) {
  install.AddScript("T_COMMAND", CommandScript());
  options.startScript = "T_COMMAND";
  options.seed = 17;
  options.input = input;
  return e2e::RunQk(install, options);
}

TEST(CommandE2e, APartyUnitMovesTwoCellsAttacksOpensTheSystemMenuAndEndsItsTurn) {
  e2e::GameInstall install;
  const e2e::QkResult r = RunCommandBattle(install,
      std::string(kToThePlayersTurn) + "240 capture menu.bmp\n250 click 50 " +
      std::to_string(kMoveEntryY) +
      "\n"
      "260 move 485 260\n266 capture move.bmp\n268 click 485 260\n"
      "300 key Escape\n310 capture system.bmp\n312 key Escape\n320 capture closed.bmp\n"
      "330 click 50 " + std::to_string(kAttackEntryY) + "\n350 click 440 268\n360 click 440 268\n380 capture attacking.bmp\n"
      "490 capture attacked.bmp\n"
      "500 click 50 " +
      std::to_string(kEndEntryY) +
      "\n510 capture confirm.bmp\n520 click 50 290\n"
      "900 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  EXPECT_EQ(e2e::CountOf(r.stderrText, "ERROR"), 0u) << r.stderrText;

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("menu.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "the menu offers the move";
  EXPECT_EQ(qktest::Pixel(shot, 20, kRestartEntryY), 0x3A3A3Au) << "no restart before a move";

  ASSERT_TRUE(e2e::LoadBmp(install.file("move.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "the menu gives way to the move screen";
  EXPECT_EQ(qktest::Pixel(shot, 750, 440), 0x101828u) << "the AP panel under the pointed cell";
  int digitPixels = 0;
  for (int y = 433; y < 456; ++y)
    for (int x = 752; x < 766; ++x) digitPixels += qktest::Pixel(shot, x, y) != 0x101828u;
  EXPECT_GT(digitPixels, 10) << "the AP left is written on the panel";

  ASSERT_TRUE(e2e::LoadBmp(install.file("system.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 300, 120), 0x101828u) << "Escape opened the system menu and its release kept it";
  EXPECT_EQ(qktest::Pixel(shot, 350, 160), 0x2A3A5Cu) << "back to the title";
  EXPECT_EQ(qktest::Pixel(shot, 350, 215), 0x3A3A3Au) << "no save to load";

  ASSERT_TRUE(e2e::LoadBmp(install.file("closed.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 300, 120), 0x101828u) << "the next Escape closed it";
  EXPECT_EQ(qktest::Pixel(shot, 20, kWaitEntryY), 0x3A3A3Au) << "AP spent: no wait";
  EXPECT_EQ(qktest::Pixel(shot, 20, kRestartEntryY), 0x2A3A5Cu) << "moved: the restart is offered";

  ASSERT_TRUE(e2e::LoadBmp(install.file("attacking.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 440, 268), 0x4A6AA0u) << "the confirmation's yes is gone while the attack plays";
  EXPECT_NE(qktest::Pixel(shot, 400, 230), 0x101828u) << "and so is its AP panel";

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

// The wait and the end of the turn cost no AP, so their confirmation has no AP panel: it asks its
// question there instead, above its yes and no. No to the wait goes back to the menu.
TEST(CommandE2e, TheWaitAndTheEndOfTheTurnAskWhatTheirYesAnswers) {
  e2e::GameInstall install;
  const e2e::QkResult r = RunCommandBattle(
      install, std::string(kToThePlayersTurn) + "240 click 50 " + std::to_string(kWaitEntryY) +
                   "\n250 capture wait.bmp\n252 click 50 225\n262 click 50 " + std::to_string(kEndEntryY) +
                   "\n272 capture end.bmp\n274 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  // The confirmation opens at the pointer + (-52, -46), kept on the screen: its buttons begin 32
  // pixels below its origin, the question stands in the rows just above them.
  struct Shot {
    const char* file;
    int buttonsY;
  };
  for (const Shot& s : {Shot{"wait.bmp", kWaitEntryY - 46 + 32}, Shot{"end.bmp", kEndEntryY - 46 + 32}}) {
    SCOPED_TRACE(s.file);
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(s.file), shot));
    EXPECT_EQ(qktest::Pixel(shot, 50, s.buttonsY + 14), 0x4A6AA0u) << "yes, under the pointer";
    int panel = 0, glyphs = 0;
    for (int y = s.buttonsY - 22; y < s.buttonsY; ++y)
      for (int x = 0; x < 104; ++x) {
        panel += qktest::Pixel(shot, x, y) == 0x101829u;
        glyphs += qktest::Pixel(shot, x, y) == 0xFFFFFFu;
      }
    EXPECT_GT(panel, 104 * 22 / 2) << "the question's panel above the buttons";
    EXPECT_GT(glyphs, 40) << "and its words";
  }
}

// Quick clicks, the button down and up within one frame with the mouse moved away at once, count
// on a route cell and on a target as longer ones do: the leader walks and strikes (the words are
// read at the end of its turn).
TEST(CommandE2e, QuickClicksOnARouteCellAndATargetCount) {
  e2e::GameInstall install;
  const auto quick = [](int pass, const char* at) {
    return std::to_string(pass) + " down " + at + "\n" + std::to_string(pass) + " up " + at + "\n" +
           std::to_string(pass + 1) + " move 300 500\n";
  };
  const e2e::QkResult r = RunCommandBattle(
      install,
      std::string(kToThePlayersTurn) + "250 click 50 " + std::to_string(kMoveEntryY) + "\n260 move 485 260\n" +
          quick(268, "485 260") + "330 click 50 " + std::to_string(kAttackEntryY) + "\n345 move 440 268\n" +
          quick(350, "440 268") + "355 move 440 268\n" + quick(360, "440 268") + "500 click 50 " +
          std::to_string(kEndEntryY) + "\n520 click 50 290\n600 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  const std::vector<int32_t>& w = r.End()->W;
  EXPECT_EQ(w[22], 2) << "the leader walked two cells east";
  EXPECT_LT(w[24], w[25]) << "the leader's blow took HP from the bandit";
}

// The leader sleeps; its partner Sora (slot 2, starting at (1, 0)) is the player's, and it has
// stayed at the hotel (F[61]: its bonus and its gauge count). Sora starts 35 HP short of its
// maximum. The bandit (slot 10) waits at (banditX, 0). After every event W[3] holds its kind and W[4] its
// unit, W[20] Sora's HP and W[24] the bandit's; at Sora's n-th turn end W[40 + 2n] the bandit's HP
// and W[41 + 2n] Sora's; W[50] counts the bandit's turn ends, W[52] its turn starts; W[51] is
// Sora's HP at its latest turn start and W[29] its maximum.
std::string PartnerScript(int banditX) {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n\tcalc(F[61] = 1);\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][1][6][999][0][0];\n"
         "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(W[25] = V[20]);\n"
         "\tcalc(V[26] = " + std::to_string(banditX) + ");\n\tcalc(V[27] = 0);\n\t$SIMULATION[6][2];\n"
         "\tcalc(V[15] = 2);\n\t$SIMULATION[6][1];\n\tcalc(W[29] = V[21]);\n"
         "\tcalc(V[20] = V[21] - 35);\n\t$SIMULATION[6][21];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tcalc(W[3] = V[1]);\n\t\tcalc(W[4] = V[2]);\n"
         "\t\tcalc(V[15] = 2);\n\t\t$SIMULATION[6][1];\n\t\tcalc(W[20] = V[20]);\n"
         "\t\tcalc(V[15] = 10);\n\t\t$SIMULATION[6][1];\n\t\tcalc(W[24] = V[20]);\n"
         "\t\tif (W[3] == 5)\n\t\t{\n"
         "\t\t\tif (W[4] == 2)\n\t\t\t{\n"
         "\t\t\t\tcalc(W[40] = W[40] + 1);\n"
         "\t\t\t\tcalc(W[40 + W[40] * 2] = W[24]);\n\t\t\t\tcalc(W[41 + W[40] * 2] = W[20]);\n"
         "\t\t\t}\n"
         "\t\t\tif (W[4] == 10)\n\t\t\t{\n\t\t\t\tcalc(W[50] = W[50] + 1);\n\t\t\t}\n"
         "\t\t}\n"
         "\t\tif (W[3] == 2)\n\t\t{\n"
         "\t\t\tif (W[4] == 2)\n\t\t\t{\n\t\t\t\tcalc(W[51] = W[20]);\n\t\t\t}\n"
         "\t\t\tif (W[4] == 10)\n\t\t\t{\n\t\t\t\tcalc(W[52] = W[52] + 1);\n\t\t\t}\n"
         "\t\t}\n"
         "\t}\n"
         "}\n";
}

// Sora's plain blow on the bandit by the rules of the weapon attack, from the demo's data: Sora
// (level 0, so 1 in battle) has strength 10 and, with its bonus, (trust 0 + 10) / 10 more; its
// hunter's knife strikes at 100 % (lowest and highest), adds no attack and no critical chance and
// hits at 100 against a slower enemy, so neither the power, the critical nor the hit roll changes
// the figure. The bandit (level 0, so 1) has defence 6 and no armour; both are of no element (100 %).
// They stand one cell apart on flat ground: no height change, one unit of distance (1 % less).
int32_t SoraBlowOnBandit() {
  const double level = std::sqrt((1 + 1) * 0.5);
  const double attack = level * ((10 + (0 + 10) / 10) * 1.25 + 0);
  const double defence = level * (0 + 6);
  double damage = 100 * (attack - defence) * 0.01;  // at the knife's power
  damage = (0 + 100) * damage * 0.01;               // no element bonus, affinity 100
  const double distance = 1.0;
  damage = damage + damage * 50 * std::cos((0 + 90) * 0.01745329231621442) * 0.01;
  damage = damage - distance * damage * 0.01;
  return static_cast<int32_t>(damage);
}

// Screen points with the camera on Sora: the cell two east of its start under (485, 260); after the
// move the bandit's cell under (440, 268), where the confirmation's yes then opens too; Sora's face
// on the party bar at (200, 520); the item window's first item and its confirmation's yes at
// (60, 184); the special entry's submenu button of the own special attack at (150, 237).
constexpr int kItemEntryY = 181, kSpecialEntryY = 237;

// The partner's script with the bandit at (banditX, 0), played on the options' input.
e2e::QkResult RunPartner(e2e::GameInstall& install, int banditX, e2e::QkOptions options) {
  install.AddScript("T_PARTNER", PartnerScript(banditX));
  options.startScript = "T_PARTNER";
  options.seed = 17;
  return e2e::RunQk(install, options);
}

// Run offscreen (false) or on an X server of its own under a window manager (true), with sound.
class PartnerE2e : public ::testing::TestWithParam<bool> {
 protected:
  // The display of the run: none offscreen, else a started X server (null when it did not start).
  std::unique_ptr<e2e::XDisplay> Display(const e2e::GameInstall& install, e2e::QkOptions& options) {
    if (!GetParam()) return nullptr;
    auto x = std::make_unique<e2e::XDisplay>(true);
    options.env = x->EnvWithSound(install);
    options.hangGuardMs = 270000;  // a window manager's desktop is slower to draw on a busy machine
    return x;
  }
};

TEST_P(PartnerE2e, APartnerFillsItsGaugeWithItsBlowHealsWithItsItemAndPlaysItsCutin) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  const std::unique_ptr<e2e::XDisplay> x = Display(install, options);
  ASSERT_TRUE(!GetParam() || x->ok()) << "no X server";
  options.input =
      std::string(kToThePlayersTurn) +
      // Round 1: move two cells, strike the bandit, look at the status window, end the turn.
      "250 click 50 " + std::to_string(kMoveEntryY) + "\n260 move 485 260\n268 click 485 260\n"
      "330 click 50 " + std::to_string(kAttackEntryY) + "\n350 click 440 268\n360 click 440 268\n"
      "500 click 200 520\n510 capture status.bmp\n515 key Escape\n"
      "530 click 50 " + std::to_string(kEndEntryY) + "\n550 click 50 290\n600 capture computer.bmp\n"
      // Round 2, after the bandit's turn: the healing item, then the own special attack.
      "800 capture round2.bmp\n810 click 50 " + std::to_string(kItemEntryY) + "\n820 capture item.bmp\n"
      "830 click 60 184\n850 click 60 184\n"
      "960 move 50 " + std::to_string(kSpecialEntryY) + "\n970 move 150 237\n980 capture special.bmp\n"
      "985 click 150 237\n1005 click 440 268\n1015 click 440 268\n1032 capture spark.bmp\n1040 capture cutin.bmp\n"
      "1100 capture after.bmp\n"
      "1200 click 50 " + std::to_string(kEndEntryY) + "\n1220 click 50 290\n"
      "1450 quit\n";
  const e2e::QkResult r = RunPartner(install, 4, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  EXPECT_EQ(e2e::CountOf(r.stderrText, "ERROR"), 0u) << r.stderrText;
  const std::vector<int32_t>& w = r.End()->W;

  EXPECT_EQ(w[25], 40);
  EXPECT_EQ(w[42], w[25] - SoraBlowOnBandit()) << "the bandit's HP after Sora's blow";

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("status.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 180, 165), 0x101828u) << "the status window at (176, 161)";
  EXPECT_EQ(qktest::Pixel(shot, 250, 210), 0xE0C040u) << "with Sora's face (its fair hair)";
  EXPECT_EQ(qktest::Pixel(shot, 536, 413), 0x2A3A5Cu) << "and its close button";

  ASSERT_TRUE(e2e::LoadBmp(install.file("computer.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "the computer's turn shows no command menu";
  ASSERT_TRUE(e2e::LoadBmp(install.file("round2.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kItemEntryY), 0x2A3A5Cu) << "Sora carries an item";
  EXPECT_EQ(qktest::Pixel(shot, 20, kSpecialEntryY), 0x2A3A5Cu) << "the blow filled Sora's gauge";
  ASSERT_TRUE(e2e::LoadBmp(install.file("item.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 60, 184), 0x4A6AA0u) << "the item window's first item, under the mouse";
  EXPECT_EQ(qktest::Pixel(shot, 10, 160), 0x101828u) << "the item window at (0, 151)";
  int whole = 0;  // the item's name, small as it is, in whole pixels of its white
  for (int32_t y = 176; y < 192; ++y)
    for (int32_t x = 8; x < 44; ++x) whole += qktest::Pixel(shot, x, y) == 0xFFFFFFu;
  EXPECT_GT(whole, 20) << "the item's name drawn crisp";

  ASSERT_TRUE(e2e::LoadBmp(install.file("special.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kItemEntryY), 0x3A3A3Au) << "the item is used up";
  EXPECT_EQ(qktest::Pixel(shot, 120, 237), 0x4A6AA0u) << "the own special attack, offered and pointed at";

  ASSERT_TRUE(e2e::LoadBmp(install.file("cutin.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 469, 300), 0x184830u) << "the cut-in's band across the screen";
  EXPECT_EQ(qktest::Pixel(shot, 469, 203), 0xC0F0D0u) << "its pale edge";
  EXPECT_EQ(qktest::Pixel(shot, 620, 290), 0xF0D8C0u) << "Sora's face slid in on the right";
  EXPECT_EQ(qktest::Pixel(shot, 575, 300), 0xC0F0D0u) << "in its frame";
  int white = 0;
  for (int y = 230; y < 320; ++y)
    for (int x = 40; x < 360; ++x) white += qktest::Pixel(shot, x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 1000) << "the attack's name on the band";
  EXPECT_NE(qktest::Pixel(shot, 20, kMoveEntryY), 0x2A3A5Cu) << "over the battle without its interface";
  // Sora's attack also shows its flip-book spark at the top left, redrawn into the quad's texture
  // every frame: its core in every image, its rim only in the last two of four steps of four ticks,
  // so of two frames eight ticks apart exactly one shows the rim.
  DibSurface spark;
  ASSERT_TRUE(e2e::LoadBmp(install.file("spark.bmp"), spark));
  auto rim = [](const DibSurface& s) {
    const uint32_t p = qktest::Pixel(s, 154, 90);
    return p == 0xFF8020u || p == 0xFFC040u;
  };
  EXPECT_EQ(qktest::Pixel(spark, 120, 90), 0xFFF0A0u) << "the spark's core";
  EXPECT_EQ(qktest::Pixel(shot, 120, 90), 0xFFF0A0u) << "the spark's core";
  EXPECT_NE(rim(spark), rim(shot)) << "the rim in one of the two frames";
  ASSERT_TRUE(e2e::LoadBmp(install.file("after.bmp"), shot));
  EXPECT_NE(qktest::Pixel(shot, 469, 300), 0x184830u) << "the cut-in has ended";

  EXPECT_EQ(w[40], 2) << "Sora's two turns ended";
  EXPECT_LT(w[51] + 30, w[29]) << "Sora was short of HP at its second turn";
  EXPECT_EQ(w[45], w[51] + 30) << "the item's effect healed 30 HP";
  EXPECT_LT(w[44], w[42]) << "the special attack struck the bandit";
  EXPECT_GE(w[50], 1) << "the computer's side played between Sora's turns";
  EXPECT_EQ(w[52], 2) << "and began its turn again after the cut-in's";
}

// The battle's windows hide what lies beneath them, the units' names too. The pointer rests at
// the middle of the picture when the battle is built, where the command menu would hide Sora,
// whose turn it is: it stands beside her (at (438, 212)) over the units east of her, and so do the
// skill window opened from it (at (390, 202), its description panel at (10, 319)), the system menu
// and its suspend box; every blank part of them shows only the windows' own colour.
TEST_P(PartnerE2e, TheWindowsHideTheUnitsAndTheirNamesBeneath) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  const std::unique_ptr<e2e::XDisplay> x = Display(install, options);
  ASSERT_TRUE(!GetParam() || x->ok()) << "no X server";
  options.input =
      std::string("1 move 400 300\n") + e2e::kPastTheMapTitle + "230 move 400 300\n"
      "250 click 490 268\n262 move 440 268\n270 capture skill.bmp\n272 click 400 300 right\n"
      "290 key Escape\n302 capture system.bmp\n310 move 400 275\n312 click 400 275\n330 capture suspend.bmp\n"
      "340 quit\n";
  const e2e::QkResult r = RunPartner(install, 4, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  struct Blank {
    const char* shot;
    int32_t x0, y0, x1, y1;
    const char* what;
  };
  const Blank blanks[] = {
      {"skill.bmp", 393, 206, 450, 228, "the skill window's caption"},
      {"skill.bmp", 14, 360, 270, 450, "the skill's description panel below its text"},
      {"system.bmp", 280, 150, 326, 480, "the system menu left of its buttons"},
      {"system.bmp", 474, 150, 520, 480, "the system menu right of its buttons"},
      {"suspend.bmp", 204, 300, 596, 334, "the suspend box between its question and its buttons"},
      {"suspend.bmp", 204, 372, 596, 388, "the suspend box below its buttons"},
  };
  for (const Blank& b : blanks) {
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(b.shot), shot)) << b.shot;
    int other = 0;
    for (int32_t y = b.y0; y < b.y1; ++y)
      for (int32_t xx = b.x0; xx < b.x1; ++xx) other += qktest::Pixel(shot, xx, y) != 0x101828u;
    EXPECT_EQ(other, 0) << b.what;
  }
}

// Sora stays beside the sleeping leader and strikes the bandit on her other side (east, under
// (440, 275) with the camera on her), which fills her gauge; at her next turn the special entry's
// submenu offers the joint attack with the leader, which asks for no cell: its yes over the same
// point plays the cut-in, and the strike reaches the bandit beside her.
TEST(CommandE2e, ThePartnerBesideTheLeaderPlaysTheirJointAttack) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.input = std::string(kToThePlayersTurn) + "250 click 50 " + std::to_string(kAttackEntryY) +
                  "\n270 click 440 275\n282 click 440 275\n"
                  "420 click 50 " + std::to_string(kEndEntryY) + "\n432 click 50 290\n"
                  "800 capture round2.bmp\n"
                  "810 move 50 " + std::to_string(kSpecialEntryY) + "\n820 move 150 265\n830 capture joint.bmp\n"
                  "835 click 150 265\n850 click 150 265\n875 capture cutin.bmp\n"
                  "1100 click 50 " + std::to_string(kEndEntryY) + "\n1120 click 50 290\n"
                  "1300 quit\n";
  const e2e::QkResult r = RunPartner(install, 2, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  EXPECT_EQ(e2e::CountOf(r.stderrText, "ERROR"), 0u) << r.stderrText;
  const std::vector<int32_t>& w = r.End()->W;
  EXPECT_EQ(w[42], w[25] - SoraBlowOnBandit()) << "Sora's blow on the bandit beside her";

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("round2.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 20, kSpecialEntryY), 0x2A3A5Cu) << "the blow filled Sora's gauge";
  ASSERT_TRUE(e2e::LoadBmp(install.file("joint.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 150, 265), 0x4A6AA0u) << "the joint attack, offered beside the leader and pointed at";
  ASSERT_TRUE(e2e::LoadBmp(install.file("cutin.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 469, 300), 0x184830u) << "the cut-in's band across the screen";
  EXPECT_EQ(qktest::Pixel(shot, 620, 290), 0xF0D8C0u) << "Sora's face slid in on the right";
  EXPECT_EQ(w[40], 2) << "Sora's two turns ended";
  EXPECT_LT(w[44], w[42]) << "the joint attack struck the bandit";
}

INSTANTIATE_TEST_SUITE_P(Displays, PartnerE2e, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "XServer" : "Offscreen"; });

// The cell two east of the leader's start, pointed at all over: its middle, near its four corners
// and near its edges. Wherever the pointer rests on it the map cursor and the AP panel show, and a
// click near its corner moves the leader there; offscreen and on an X server under a window manager
// with real sound.
class MapPointerE2e : public PartnerE2e {};

TEST_P(MapPointerE2e, EveryPointOfALitCellShowsTheCursorAndAClickThereMoves) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  const std::unique_ptr<e2e::XDisplay> x = Display(install, options);
  ASSERT_TRUE(!GetParam() || x->ok()) << "no X server";
  struct Spot {
    const char* what;
    int x, y;
  } spots[] = {{"middle", 485, 250},          {"near its west corner", 449, 250}, {"near its east corner", 521, 250},
               {"near its north edge", 470, 236}, {"near its east edge", 494, 236}, {"towards its south", 485, 260}};
  std::string input = std::string(kToThePlayersTurn) + "250 click 50 " + std::to_string(kMoveEntryY) + "\n";
  int pass = 260;
  for (const Spot& spot : spots) {
    input += std::to_string(pass) + " move " + std::to_string(spot.x) + " " + std::to_string(spot.y) + "\n" +
             std::to_string(pass + 3) + " capture " + std::to_string(pass) + ".bmp\n";
    pass += 6;
  }
  input += std::to_string(pass) + " click 521 250\n" + std::to_string(pass + 60) + " click 50 " +
           std::to_string(kEndEntryY) + "\n" + std::to_string(pass + 80) + " click 50 290\n" +
           std::to_string(pass + 200) + " quit\n";
  const e2e::QkResult r = RunCommandBattle(install, input, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  pass = 260;
  for (const Spot& spot : spots) {
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(std::to_string(pass) + ".bmp"), shot)) << spot.what;
    EXPECT_EQ(qktest::Pixel(shot, 750, 440), 0x101828u) << "the AP panel with the pointer " << spot.what;
    pass += 6;
  }
  EXPECT_EQ(r.End()->W[22], 2) << "the click near the corner moved the leader two cells east";
  EXPECT_EQ(r.End()->W[23], 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, MapPointerE2e, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "XServer" : "Offscreen"; });

}  // namespace
