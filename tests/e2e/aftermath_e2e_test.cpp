// What a battle of the demo game leaves behind: the leader opens a treasure chest put in her way,
// the computer plays the rest of the battle, the result screen moves the ring found, the money and
// the points into the party (the points raise the leader's level), the status screen spends the
// stat points the level brought, and a save taken in the organisation screen keeps all of it
// through a load from the title.
#include <cstdint>
#include <string>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"
#include "strategy/person.h"

namespace {

constexpr int kChestSlot = 12;  // the first free slot from 10 on: after the bandit and the wolf
constexpr int kRing = 17;       // "守りの指輪"
constexpr int kMoneyBefore = 1000;
constexpr int kFirstLevelNeed = 20;  // the demo's ExpData record 1

// W[1] counts the events, W[2] the defeats and removals whose slots W[10..] hold in order, W[8] is
// the outcome, W[9] how far the script got after the battle, W[3] the leader's exported DEX base
// after the status screen.
std::string AftermathScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n"
         "\tcalc(F[111] = 2);\n"
         "\tcalc(F[153] = " + std::to_string(kMoneyBefore) + ");\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         // The partner sleeps; the bandit and the wolf fall to the first blow, the bandit waits
         // east of the leader's goal, and the chest stands on that goal, two cells east of her.
         "\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(V[20] = 1);\n\t$SIMULATION[6][21];\n"
         "\tcalc(V[26] = 3);\n\tcalc(V[27] = 0);\n\t$SIMULATION[6][2];\n"
         "\tcalc(V[15] = 11);\n\t$SIMULATION[6][1];\n\tcalc(V[20] = 1);\n\t$SIMULATION[6][21];\n"
         "\t$SIMULATION[8][0][5][6][0][2][0][" + std::to_string(kRing) + "][0][0][0];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tcalc(W[1] = W[1] + 1);\n"
         "\t\tif (V[1] == 4)\n\t\t{\n"
         "\t\t\tcalc(W[10 + W[2]] = V[2]);\n\t\t\tcalc(W[2] = W[2] + 1);\n"
         "\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tcalc(W[8] = V[14]);\n\t\t\t}\n"
         // Once the chest is open the computer takes the leader over: confused for good.
         "\t\t\tif (V[2] == " + std::to_string(kChestSlot) + ")\n\t\t\t{\n"
         "\t\t\t\t$SIMULATION[6][10][1][3][999][0][0];\n\t\t\t}\n"
         "\t\t}\n"
         "\t\tif (V[1] == 6)\n\t\t{\n\t\t\tif (W[8] != 0)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
         "\t}\n"
         "\tcalc(V[0] = W[8]);\n"
         "\t$SIMULATION[4][0];\n"
         "\tcalc(W[9] = 1);\n"
         "\t$FUNCTION[22][1];\n"
         "\t$FUNCTION[21][64][64];\n"
         "\t$FUNCTION[24][0];\n"
         "\tcalc(W[3] = F[207]);\n"
         "\t$FUNCTION[20][64][64];\n"
         "\tcalc(W[9] = 2);\n"
         "\t$LCLICKWAIT;\n"
         "}\n";
}

// The leader's turn as the command screens test walks it: the map title clicked away, the move
// entry, the cell two east; then yes to the chest and OK to what it held. The skip key is held
// from there until the battle and its banner are surely over and the result screen waits for its
// OK: the battle's fades count milliseconds, so a slow machine gets there in fewer passes, never
// in more (with passes of about 40 ms, close to their least of 33, it was up by pass 630).
constexpr int kResultPass = 850;
constexpr int kStatusPass = 894;  // the status screen has faded in
constexpr int kRaisePasses[] = {900, 906, 912};
constexpr int kSavedPass = 1010;

std::string PlayInput() {
  std::string in =
      std::string(e2e::kPastTheMapTitle) + "250 click 50 97\n260 move 485 260\n268 click 485 260\n"
      "300 move 315 351\n302 click 315 351\n"  // yes, open it
      "340 move 400 351\n342 click 400 351\n"  // OK to what it held
      "350 keydown Left Ctrl\n" +
      std::to_string(kResultPass) + " keyup Left Ctrl\n" + std::to_string(kResultPass + 2) + " capture result.bmp\n" +
      std::to_string(kResultPass + 4) + " state\n" + std::to_string(kResultPass + 5) + " move 200 424\n" +  // the ring's row
      std::to_string(kResultPass + 8) + " capture help.bmp\n" + std::to_string(kResultPass + 9) + " move 720 560\n" +
      std::to_string(kResultPass + 10) + " click 720 560\n" +  // OK
      std::to_string(kStatusPass) + " state\n" + std::to_string(kStatusPass + 2) + " move 790 233\n";
  for (int pass : kRaisePasses)  // DEX's raise button, three times
    in += std::to_string(pass) + " click 790 233\n" + std::to_string(pass + 4) + " state\n";
  // Leave; in the organisation screen the system menu, save, the first slot, yes.
  in +=
      "918 move 735 570\n922 click 735 570\n944 move 675 538\n946 click 675 538\n960 move 406 301\n"
      "962 click 406 301\n980 move 400 108\n982 click 400 108\n994 move 300 356\n996 click 300 356\n" +
      std::to_string(kSavedPass) + " state\n1020 quit\n";
  return in;
}

// From the title: load, the first slot, yes; the organisation screen comes back and its sortie
// button lets the script go on.
const char kLoadInput[] =
    "212 move 160 210\n215 click 160 210\n240 move 400 108\n242 click 400 108\n256 move 300 356\n"
    "258 click 300 356\n302 move 615 488\n304 click 615 488\n330 state\n332 quit\n";

class AftermathE2e : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    install_ = new e2e::GameInstall;
    install_->AddScript("T_AFTER", AftermathScript());
    e2e::QkOptions play;
    play.startScript = "T_AFTER";
    play.seed = 17;
    play.input = PlayInput();
    play.hangGuardMs = 240000;
    played_ = new e2e::QkResult(e2e::RunQk(*install_, play));
    e2e::QkOptions load;
    load.input = kLoadInput;
    loaded_ = new e2e::QkResult(e2e::RunQk(*install_, load));
  }
  static void TearDownTestSuite() {
    delete loaded_;
    delete played_;
    delete install_;
  }
  void SetUp() override {
    ASSERT_EQ(played_->exitCode, 1) << played_->stderrText;
    ASSERT_TRUE(played_->StateAt(kResultPass + 4) && played_->StateAt(kSavedPass)) << played_->stderrText;
  }

  static e2e::GameInstall* install_;
  static e2e::QkResult* played_;
  static e2e::QkResult* loaded_;
};
e2e::GameInstall* AftermathE2e::install_ = nullptr;
e2e::QkResult* AftermathE2e::played_ = nullptr;
e2e::QkResult* AftermathE2e::loaded_ = nullptr;

// The ring is a gain of the battle until the result screen's OK moves it, with the money won, into
// the party's stores; the screen lists it and describes it under the mouse.
TEST_F(AftermathE2e, TheChestsRingReachesThePossessionsThroughTheResultScreen) {
  const e2e::StateBlock* result = played_->StateAt(kResultPass + 4);
  const e2e::StateBlock* after = played_->StateAt(kStatusPass);
  ASSERT_TRUE(after);
  EXPECT_EQ(played_->frames[kResultPass + 3].command, "FUNCTION") << "the result screen waits for its OK";
  EXPECT_EQ(result->W[10], kChestSlot) << "the script heard of the chest's removal first";
  EXPECT_TRUE(result->W[8] == 1 || result->W[8] == 2) << "the battle came to an outcome";
  EXPECT_EQ(e2e::CountOf(played_->stderrText, "ERROR"), 0u) << played_->stderrText;

  const SubFrameSaveBlock before = e2e::SaveBlockOf(result), moved = e2e::SaveBlockOf(after);
  EXPECT_EQ(before.gainedItems[0].item, kRing);
  EXPECT_EQ(before.gainedItems[0].count, 1);
  EXPECT_EQ(before.gainedItems[1].item, 0) << "nothing else was found";
  EXPECT_EQ(before.possession[kRing], 0) << "nothing moves before OK";
  EXPECT_EQ(moved.possession[kRing], 1);
  EXPECT_GT(result->F[155], 0) << "the enemies' money";
  EXPECT_EQ(result->F[153], kMoneyBefore);
  EXPECT_EQ(after->F[153], kMoneyBefore + result->F[155]);
  EXPECT_EQ(after->F[155], 0);

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install_->file("result.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 180, 402), 0xC0A040u) << "the ring's icon in the first item row";
  EXPECT_EQ(qktest::Pixel(shot, 100, 175), 0xC08030u) << "the leader's card: a level up";
  EXPECT_EQ(qktest::Pixel(shot, 500, 300), 0xD8E0E8u) << "the partner's card";
  ASSERT_TRUE(e2e::LoadBmp(install_->file("help.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 153, 300), 0x5A6A8Au) << "the ring's help box, above its row";
  EXPECT_EQ(qktest::Pixel(shot, 500, 300), 0x2F3746u);
}

// The result screen moves the leader's battle into her record: its points pay her first level,
// which brings two stat points and eight HP. Two clicks on DEX's raise button spend them (the
// second completes the step of 2), a third finds none.
TEST_F(AftermathE2e, TheResultScreenRaisesALevelWhoseStatPointsTheStatusScreenSpends) {
  const SubFrameSaveBlock result = e2e::SaveBlockOf(played_->StateAt(kResultPass + 4));
  const Person& before = result.persons[0];
  const int32_t points = result.results[0].exp;
  ASSERT_EQ(before.level, 0);
  ASSERT_GE(points, kFirstLevelNeed) << "the points of the enemies she defeated pay the first level";

  const SubFrameSaveBlock levelled = e2e::SaveBlockOf(played_->StateAt(kStatusPass));
  EXPECT_EQ(levelled.persons[0].level, 1);
  EXPECT_EQ(levelled.persons[0].exp, before.exp + points - kFirstLevelNeed);
  EXPECT_EQ(levelled.persons[0].statPoints, before.statPoints + 2);
  EXPECT_EQ(levelled.persons[0].hpBase, before.hpBase + 8);
  // The rest of her battle's accounts: the enemies she defeated, counted twice, and the damage dealt.
  ASSERT_GT(result.results[0].defeated, 0);
  ASSERT_GT(result.results[0].value, 0);
  EXPECT_EQ(levelled.persons[0].defeated[0], before.defeated[0] + result.results[0].defeated);
  EXPECT_EQ(levelled.persons[0].defeated[1], before.defeated[1] + result.results[0].defeated);
  EXPECT_EQ(levelled.persons[0].battleValueSum, before.battleValueSum + result.results[0].value);

  const PersonStat dex = before.stat[kStatDex];
  const struct {
    int pass;
    int32_t statPoints, progress, base;
  } steps[] = {
      {kStatusPass, 2, dex.progress, dex.base},
      {kRaisePasses[0] + 4, 1, dex.progress + 1, dex.base},
      {kRaisePasses[1] + 4, 0, 0, dex.base + 1},
      {kRaisePasses[2] + 4, 0, 0, dex.base + 1},
  };
  for (const auto& s : steps) {
    const Person p = e2e::SaveBlockOf(played_->StateAt(s.pass)).persons[0];
    EXPECT_EQ(p.statPoints, before.statPoints + s.statPoints) << "pass " << s.pass;
    EXPECT_EQ(p.stat[kStatDex].progress, s.progress) << "pass " << s.pass;
    EXPECT_EQ(p.stat[kStatDex].base, s.base) << "pass " << s.pass;
    EXPECT_EQ(p.stat[kStatStrength].base, before.stat[kStatStrength].base) << "pass " << s.pass;
  }
  EXPECT_EQ(played_->StateAt(kSavedPass)->W[3], dex.base + 1) << "the exported DEX base";
}

TEST_F(AftermathE2e, EverythingTheResultAndStatusScreensChangedSurvivesASaveAndALoad) {
  ASSERT_EQ(loaded_->exitCode, 1) << loaded_->stderrText;
  const e2e::StateBlock *saved = played_->StateAt(kSavedPass), *end = loaded_->StateAt(330);
  ASSERT_TRUE(end);
  EXPECT_EQ(loaded_->frames[329].command, "LCLICKWAIT") << "the script went on after the loaded screen";
  EXPECT_EQ(end->W[3], saved->W[3]);
  EXPECT_EQ(end->F[153], saved->F[153]);
  const SubFrameSaveBlock was = e2e::SaveBlockOf(saved), is = e2e::SaveBlockOf(end);
  EXPECT_EQ(is.possession[kRing], 1);
  EXPECT_EQ(is.persons[0].level, 1);
  EXPECT_EQ(is.persons[0].stat[kStatDex].base, was.persons[0].stat[kStatDex].base);
  EXPECT_EQ(end->S, saved->S) << "the whole save block, word by word";
}

}  // namespace
