// The hotel of the demo's first city, walked by recorded input from a test's own script: the wheel
// of the party members turned to a partner by a click on the partner's card, the partner chosen, a
// room taken and paid for; what the stay sets, in the script's words and after a save and a load;
// a room the money does not reach, and a full hotel; and the hotel the demo story's town leads to,
// on an X server with sound, where a room's price shows before it is chosen and the stay is asked
// for before the money goes; and the story's night, paid once and kept through a second visit left
// without a room, up to the level screen after the sortie.
#include <gtest/gtest.h>

#include <string>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"
#include "x_display.h"

namespace {

// The party as the demo story sets it (Mira fixed in the sortie, persons 1..11 waiting), the money
// and the first visit of city 1; then `screens`.
std::string HotelScript(int32_t money, const std::string& screens) {
  std::string s = "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n";
  for (int p = 1; p <= 11; ++p) s += "\tcalc(F[" + std::to_string(110 + p) + "] = 1);\n";
  s += "\tcalc(F[153] = " + std::to_string(money) + ");\n\tcalc(F[154] = 100);\n\t$FUNCTION[25];\n";
  return s + screens + "\t$LCLICKWAIT;\n}\n";
}

// Where the demo's layouts put things (the screen's own pixels). The wheel's front card stands in
// the middle of the wheel's view; its upper part carries the person's colour.
constexpr uint32_t kSoraCard = 0x40A060, kKaiCard = 0x906030, kYunaCard = 0x4060C0;
constexpr const char* kLeftOfTheFront = "140 220";
constexpr const char* kChoose = "250 358";
constexpr const char* kRoomOne = "190 158";
constexpr const char* kYes = "570 504";

int CountColour(const DibSurface& shot, uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int n = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) n += qktest::Pixel(shot, x, y) == colour;
  return n;
}
int FrontCard(const DibSurface& shot, uint32_t colour) { return CountColour(shot, colour, 200, 160, 300, 220); }

std::string MoveClick(int pass, const std::string& at) {
  return std::to_string(pass) + " move " + at + "\n" + std::to_string(pass + 2) + " click " + at + "\n";
}

// The story walked into its town's hotel, Kai chosen (at the front of the wheel, since the story
// gave Sora her night already) and his words clicked away; the rooms answer from pass t + 110.
std::string IntoTheHotelWithKai(int t) {
  return e2e::ThroughTheStoryToTheTown() + MoveClick(t, "635 218") + MoveClick(t + 40, kChoose) +
         std::to_string(t + 80) + " click 400 300\n";
}

// Kai (person 2), left of Sora at the front, is clicked on the wheel, which turns him to the front;
// then Yuna (person 3), now on his left, is clicked on the turned wheel. She is chosen, speaks, and
// room 1 (300 at 100 %) is taken, its question answered yes. The stay is then saved from the town's system menu and loaded
// from the title.
TEST(HotelE2e, AStayIsPaidForAndSwitchesOnThePartnersBonusThroughASaveAndALoad) {
  e2e::GameInstall install;
  install.AddScript("T_HOTEL", HotelScript(1000, "\t$FUNCTION[3][64][64];\n\tcalc(W[1] = V[0]);\n"
                                                 "\t$FUNCTION[0][64][64];\n"));
  e2e::QkOptions stay;
  stay.startScript = "T_HOTEL";
  stay.input = "42 capture wheel.bmp\n" + MoveClick(44, kLeftOfTheFront) +
               "60 capture turned.bmp\n" + MoveClick(62, kLeftOfTheFront) +
               "78 capture turned2.bmp\n" + MoveClick(80, kChoose) +
               "118 capture words.bmp\n"
               "122 click 400 300\n" +  // after the words: the rooms
               MoveClick(140, kRoomOne) +
               MoveClick(150, kYes) +
               "178 state\n" +
               MoveClick(188, "735 558") +  // the town's option button: the system menu
               MoveClick(206, "406 301") +  // save
               MoveClick(228, "400 108") +  // the first slot
               MoveClick(244, "300 356") +  // yes
               "263 state\n"
               "268 quit\n";
  e2e::QkResult r = e2e::RunQk(install, stay);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const e2e::StateBlock* paid = r.StateAt(178);
  ASSERT_TRUE(paid && r.StateAt(263));
  EXPECT_EQ(paid->W[1], 1) << "a room was taken";
  EXPECT_EQ(paid->F[153], 700);
  EXPECT_EQ(paid->F[151], 3) << "the partner";
  EXPECT_EQ(paid->F[152], 0);
  EXPECT_EQ(paid->F[63], 1) << "the partner's bonus";
  EXPECT_EQ(paid->F[43], 1) << "the partner's trust, raised by the hotel points";
  EXPECT_EQ(paid->F[183], 1) << "rooms given out";
  EXPECT_EQ(paid->F[182], 3) << "rooms the hotel gives out";
  EXPECT_EQ(paid->F[61] + paid->F[62], 0) << "nobody else's bonus";
  EXPECT_EQ(r.frames[177].command, "FUNCTION") << "in the town";

  DibSurface wheel, turned, words;
  ASSERT_TRUE(e2e::LoadBmp(install.file("wheel.bmp"), wheel));
  EXPECT_GT(FrontCard(wheel, kSoraCard), 300) << "Sora's card at the front of the wheel";
  EXPECT_EQ(FrontCard(wheel, kKaiCard), 0);
  EXPECT_GT(CountColour(wheel, kKaiCard, 90, 150, 190, 290), 300) << "Kai's card to its left";
  EXPECT_EQ(qktest::Pixel(wheel, 175, 345), 0xA04830u) << "the choose button";
  EXPECT_EQ(qktest::Pixel(wheel, 600, 400), kSoraCard) << "Sora's pose on the right";
  ASSERT_TRUE(e2e::LoadBmp(install.file("turned.bmp"), turned));
  EXPECT_GT(FrontCard(turned, kKaiCard), 300) << "Kai turned to the front";
  EXPECT_GT(CountColour(turned, kYunaCard, 90, 150, 190, 290), 300) << "Yuna now on his left";
  EXPECT_EQ(qktest::Pixel(turned, 600, 400), kKaiCard) << "and his pose";
  ASSERT_TRUE(e2e::LoadBmp(install.file("turned2.bmp"), turned));
  EXPECT_GT(FrontCard(turned, kYunaCard), 300) << "Yuna turned to the front";
  EXPECT_EQ(qktest::Pixel(turned, 600, 400), kYunaCard) << "and her pose";
  ASSERT_TRUE(e2e::LoadBmp(install.file("words.bmp"), words));
  EXPECT_EQ(qktest::Pixel(words, 400, 250), 0xF4DCC8u) << "the chosen pose moved to the middle";
  EXPECT_EQ(FrontCard(words, kKaiCard), 0) << "the wheel gone";
  int marker = 0;  // the blinking "next" marker after the words, yellow over the panel
  for (int32_t y = 400; y < 480; ++y)
    for (int32_t x = 200; x < 600; ++x) {
      const uint32_t c = qktest::Pixel(words, x, y);
      marker += (c >> 16) > 0xD0 && (c >> 8 & 0xFF) > 0xB0 && (c & 0xFF) < 0x70;
    }
  EXPECT_GT(marker, 50);

  e2e::QkOptions load;
  load.input = MoveClick(213, "160 210") +  // the title's load
               MoveClick(240, "400 108") +  // the first slot
               MoveClick(256, "300 356") +  // yes
               "300 state\n"
               "302 quit\n";
  e2e::QkResult loaded = e2e::RunQk(install, load);
  ASSERT_EQ(loaded.exitCode, 1) << loaded.stderrText;
  const e2e::StateBlock* back = loaded.StateAt(300);
  ASSERT_TRUE(back);
  EXPECT_EQ(loaded.frames[299].command, "FUNCTION") << "in the town again";
  for (int f : {153, 151, 63, 43, 183}) EXPECT_EQ(back->F[f], paid->F[f]) << "F[" << f << "]";
}

// With 100 the room of 300, chosen and confirmed, is refused: the panel says so and nothing is
// paid; after its OK the player leaves, with no partner. A second visit once the three rooms are
// given out finds the hotel full: its message and no wheel buttons. The town then leads to the
// hotel by its place 3.
TEST(HotelE2e, ARoomTooDearIsRefusedAndAFullHotelOffersNobody) {
  e2e::GameInstall install;
  install.AddScript("T_HOTEL", HotelScript(100, "\t$FUNCTION[3][64][64];\n\tcalc(W[1] = V[0]);\n"
                                                "\tcalc(F[183] = 3);\n\t$FUNCTION[3][64][64];\n"
                                                "\tcalc(W[2] = V[0]);\n"
                                                "\t$FUNCTION[0][64][64];\n\tcalc(W[3] = V[0]);\n"));
  e2e::QkOptions options;
  options.startScript = "T_HOTEL";
  options.input = MoveClick(44, kChoose) +  // Sora, at the front
                  "84 click 400 300\n" +    // after her words
                  MoveClick(100, kRoomOne) +
                  MoveClick(106, kYes) +
                  "114 capture refused.bmp\n"
                  "116 state\n" +
                  MoveClick(118, "400 304") +  // the panel's OK
                  MoveClick(124, "715 568") +  // leave
                  "154 capture full.bmp\n" +
                  MoveClick(156, "715 568") +  // leave the full hotel
                  MoveClick(180, "635 218") +  // the town's hotel
                  "204 state\n"
                  "206 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const e2e::StateBlock *refused = r.StateAt(116), *end = r.StateAt(204);
  ASSERT_TRUE(refused && end);
  EXPECT_EQ(refused->F[153], 100);
  EXPECT_EQ(refused->F[61], 0);
  EXPECT_EQ(refused->F[183], 0);
  EXPECT_EQ(end->W[1], 0) << "left without a room";
  EXPECT_EQ(end->W[2], 0);
  EXPECT_EQ(end->F[151], 0) << "no partner";
  EXPECT_EQ(end->F[153], 100);
  EXPECT_EQ(end->W[3], 3) << "the town's hotel place";
  EXPECT_EQ(r.frames[203].command, "LCLICKWAIT");

  DibSurface refusedShot, full;
  ASSERT_TRUE(e2e::LoadBmp(install.file("refused.bmp"), refusedShot));
  EXPECT_EQ(qktest::Pixel(refusedShot, 260, 230), 0x601818u) << "the not-enough-money panel";
  ASSERT_TRUE(e2e::LoadBmp(install.file("full.bmp"), full));
  EXPECT_NE(qktest::Pixel(full, 175, 345), 0xA04830u) << "no choose button";
  EXPECT_EQ(FrontCard(full, kSoraCard), 0) << "no wheel";
  EXPECT_GT(CountColour(full, 0xFFFFFF, 20, 420, 380, 520), 100) << "the full-house message";
}

// The story's town leads to its hotel with the story's money (2000). Kai, at the front of the
// wheel since the story gave Sora her night already, is chosen; room 1 hovered shows its words,
// its price below them and the price in its panel; chosen, it asks first: no keeps the money and
// goes back to the rooms, yes pays 300.
TEST(HotelE2e, TheStorysHotelShowsThePriceAndAsksBeforeTheMoneyGoes) {
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = 270000;
  const int t = e2e::kStoryTownPass;
  auto at = [&](int pass) { return std::to_string(t + pass) + " "; };
  options.input = IntoTheHotelWithKai(t) + at(110) + "move " + kRoomOne + "\n" + at(116) + "capture priced.bmp\n" +
                  at(118) + "click " + kRoomOne + "\n" + at(126) + "capture asked.bmp\n" + at(126) + "state\n" +
                  MoveClick(t + 128, "690 504") +  // no
                  at(136) + "state\n" + MoveClick(t + 138, kRoomOne) + MoveClick(t + 146, kYes) +
                  at(190) + "state\n" + at(192) + "quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  const e2e::StateBlock *asked = r.StateAt(t + 126), *refused = r.StateAt(t + 136), *paid = r.StateAt(t + 190);
  ASSERT_TRUE(asked && refused && paid);
  EXPECT_EQ(asked->F[153], 2000) << "nothing paid while the question stands";
  EXPECT_EQ(refused->F[153], 2000) << "nothing paid on no";
  EXPECT_EQ(refused->F[151], 0) << "no partner";
  EXPECT_EQ(refused->F[152], 0);
  EXPECT_EQ(paid->F[153], 1700) << "the room paid on yes";
  EXPECT_EQ(paid->F[62], 1) << "Kai's bonus";
  EXPECT_EQ(paid->W[3], 3) << "the story's town sent the party to its hotel";

  DibSurface priced, askedShot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("priced.bmp"), priced));
  EXPECT_GT(CountColour(priced, 0xFFFFFF, 400, 140, 488, 184), 40) << "the price written in its panel";
  EXPECT_GT(CountColour(priced, 0xFFFFFF, 60, 420, 400, 452), 40) << "the room's words";
  EXPECT_GT(CountColour(priced, 0xFFFFFF, 60, 454, 400, 486), 40) << "and its price below them";
  ASSERT_TRUE(e2e::LoadBmp(install.file("asked.bmp"), askedShot));
  EXPECT_EQ(qktest::Pixel(askedShot, 525, 494), 0x304878u) << "the question's yes";
  EXPECT_EQ(qktest::Pixel(askedShot, 645, 494), 0x304878u) << "and its no";
  EXPECT_GT(CountColour(askedShot, 0xFFFFFF, 60, 454, 400, 486), 40) << "the price under the question";
}

// The story's town: a room is paid for Kai (at the front of the wheel, since the story gave Sora
// her night already), then the hotel is entered again and left with nobody chosen, which forgets
// the partner in the hotel's own word. Setting out, the sortie and the status page lead to the
// level screen of Kai's night all the same: his pose, and the skill points it grants.
TEST(HotelE2e, TheStorysNightReachesTheLevelScreenThroughASecondVisitLeftWithoutARoom) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.env = e2e::DiskSound(install);
  options.hangGuardMs = 240000;
  const int t = e2e::kStoryTownPass;
  auto at = [&](int pass) { return std::to_string(t + pass) + " "; };
  options.input = IntoTheHotelWithKai(t) + MoveClick(t + 110, kRoomOne) + MoveClick(t + 128, kYes) +    // the room, paid
                  MoveClick(t + 190, "635 218") +                              // the hotel again,
                  at(230) + "state\n" + MoveClick(t + 230, "715 568") +        // left at once
                  MoveClick(t + 270, "155 218") +                              // set out
                  MoveClick(t + 312, "615 488") +                              // the sortie
                  at(350) + "state\n" + MoveClick(t + 352, "735 570") +        // the status page left
                  at(450) + "capture level.bmp\n" + at(450) + "state\n" + at(452) + "quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  const e2e::StateBlock *again = r.StateAt(t + 230), *status = r.StateAt(t + 350), *level = r.StateAt(t + 450);
  ASSERT_TRUE(again && status && level);
  EXPECT_EQ(again->F[153], 1700) << "one room paid";
  EXPECT_EQ(again->F[62], 1) << "Kai's bonus";
  EXPECT_EQ(again->F[151], 0) << "the hotel entered again has no partner";
  EXPECT_EQ(status->F[250], 21) << "the status page after the sortie";
  EXPECT_EQ(level->F[250], 26) << "the level screen after it";
  EXPECT_EQ(level->F[151], 2) << "for Kai";
  constexpr int32_t kKaiLevelPoints = 2;  // the demo's LvPtData row 2
  EXPECT_EQ(e2e::SaveBlockOf(level).persons[2].skillPoints,
            e2e::SaveBlockOf(status).persons[2].skillPoints + kKaiLevelPoints);

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("level.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 540, 500), kKaiCard) << "Kai's pose, standing at x 540";
}

}  // namespace
