// The strategy screens on the demo game, walked by recorded input from a test's own script: the
// organisation screen, the status and outfit screen nested in it, the level mode, the story pages,
// the shops, the city and the result screen; what they change in the persons, the money, the stock
// and the possessions, checked in the script's words and in the saves the game writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "platform/paths.h"
#include "qk_process.h"
#include "scenario/save_file.h"
#include "strategy/subframe_save_block.h"

namespace {

// The party as the demo story sets it: person 0 fixed in the sortie, persons 1..11 waiting; one of
// every item from 7 to 30 in the storehouse.
std::string PartyScript(const std::string& screens) {
  std::string s = "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n";
  for (int p = 1; p <= 11; ++p) s += "\tcalc(F[" + std::to_string(110 + p) + "] = 1);\n";
  for (int i = 7; i <= 30; ++i) s += "\t$FUNCTION[27][0][" + std::to_string(i) + "];\n";
  return s + screens + "\t$LCLICKWAIT;\n}\n";
}

// Where the demo's layouts put things (the screen's own pixels).
constexpr const char* kRightClickListRow0 = "click 100 58 right";
constexpr uint32_t kMiraFace = 0xC04040, kSoraFace = 0x40A060;

// The fade into the start script ends at pass 33; each screen's fade of 64 a step takes about
// four passes.
TEST(StrategyE2e, OrganisationPutsOnePersonIntoTheSortieAndTakesAnotherOut) {
  e2e::GameInstall install;
  install.AddScript("T_ORG", PartyScript("\t$FUNCTION[20][64][64];\n\tcalc(W[1] = V[0]);\n"));
  e2e::QkOptions options;
  options.startScript = "T_ORG";
  options.input = std::string("40 move 700 20\n"
                              "46 capture org.bmp\n") +
                  "50 " + kRightClickListRow0 + "\n" +  // Sora joins
                  "56 " + kRightClickListRow0 + "\n" +  // then Kai, now first in the list
                  "62 state\n"
                  "64 click 476 238 right\n"  // Sora, in the second slot, goes back to the list
                  "68 capture org2.bmp\n"
                  "70 state\n"
                  "72 click 615 488\n"  // sortie
                  "90 state\n"
                  "92 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const e2e::StateBlock *joined = r.StateAt(62), *left = r.StateAt(70), *after = r.StateAt(90);
  ASSERT_TRUE(joined && left && after);
  EXPECT_EQ(joined->F[111], 2);
  EXPECT_EQ(joined->F[112], 2);
  EXPECT_EQ(left->F[111], 1);
  EXPECT_EQ(left->F[112], 2);
  EXPECT_EQ(after->F[110], 3);  // the fixed member stays
  EXPECT_EQ(after->W[1], 1);    // left by the sortie button
  EXPECT_EQ(r.frames[89].command, "LCLICKWAIT");

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("org.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 270, 178), kMiraFace);  // the face in the first slot
  EXPECT_EQ(qktest::Pixel(shot, 104, 14), kSoraFace);   // the list's first row: Sora
  EXPECT_EQ(qktest::Pixel(shot, 104, 126), 0x906030u);  // then Kai
  ASSERT_TRUE(e2e::LoadBmp(install.file("org2.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 418, 178), 0x906030u);  // Kai in the second slot now
  EXPECT_EQ(qktest::Pixel(shot, 104, 14), kSoraFace);   // and Sora back at the top of the list
}

// The level mode grants Mira her skill points (as partner and as person 0), which the status screen
// then spends; the page shows her short sword in the hand she fights with, and the long sword
// equipped there in its place raises her attack in her exported figures.
TEST(StrategyE2e, LevelModeGrantsPointsThatTheStatusScreenSpendsAndAWeaponIsEquipped) {
  e2e::GameInstall install;
  install.AddScript("T_STATUS", PartyScript("\tcalc(F[151] = 0);\n"
                                            "\t$FUNCTION[26][64][64];\n"
                                            "\t$FUNCTION[24][0];\n"
                                            "\tcalc(W[1] = F[214]);\n"
                                            "\t$FUNCTION[21][64][64];\n"
                                            "\t$FUNCTION[24][0];\n"
                                            "\tcalc(W[2] = F[214]);\n"));
  e2e::QkOptions options;
  options.startScript = "T_STATUS";
  options.input =
      "38 move 400 300\n"
      "40 click 400 300 right\n"  // every row at once
      "42 capture level.bmp\n"
      "44 click 715 558\n"        // close
      "62 click 300 30\n"         // the page switch: show the hard points
      "65 capture strip.bmp\n"
      "66 click 280 220\n"        // the weapon hand: the weapons
      "70 move 100 60\n"
      "72 click 100 60\n"         // the first of them, the long sword
      "76 move 400 520\n"
      "78 capture equipped.bmp\n"
      "80 click 400 520 right\n"  // done equipping
      "84 state\n"
      "84 move 775 300\n"
      "86 capture before.bmp\n"
      "88 click 775 397\n"        // the first skill's raise button
      "92 move 775 300\n"
      "98 capture after.bmp\n"     // the skill's help has gone by now
      "100 click 735 570\n"       // leave
      "124 state\n"
      "126 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const e2e::StateBlock* end = r.StateAt(124);
  ASSERT_TRUE(end);
  EXPECT_EQ(r.frames[123].command, "LCLICKWAIT");
  EXPECT_EQ(end->W[1], 15);
  EXPECT_EQ(end->W[2], 17) << "strength 14 and the long sword's 6 in place of the short sword's 4";
  // Mira's record: one of the level mode's points spent on her first skill.
  const Person granted = e2e::SaveBlockOf(r.StateAt(84)).persons[0], spent = e2e::SaveBlockOf(end).persons[0];
  ASSERT_GT(granted.skillPoints, 0);
  EXPECT_EQ(spent.skillPoints, granted.skillPoints - 1);
  EXPECT_EQ(spent.skill[0].id, granted.skill[0].id);
  EXPECT_EQ(spent.skill[0].level, granted.skill[0].level) << "its next level costs more than one point";
  EXPECT_EQ(spent.skill[0].progress, granted.skill[0].progress + 1);
  EXPECT_EQ(spent.hardPoint[6], 7) << "the long sword, in the hand that fights";
  EXPECT_EQ(spent.hardPoint[5], 0);

  DibSurface level, strip, equipped, before, after;
  ASSERT_TRUE(e2e::LoadBmp(install.file("level.bmp"), level));
  EXPECT_EQ(qktest::Pixel(level, 540, 500), kMiraFace);  // the partner's pose, standing at x 540
  ASSERT_TRUE(e2e::LoadBmp(install.file("strip.bmp"), strip));
  EXPECT_EQ(qktest::Pixel(strip, 258, 188), 0xA0A0B0u);  // the short sword's icon under the label 武器
  ASSERT_TRUE(e2e::LoadBmp(install.file("equipped.bmp"), equipped));
  EXPECT_EQ(qktest::Pixel(equipped, 258, 188), 0xB0B0C0u);  // the long sword's icon in its place
  ASSERT_TRUE(e2e::LoadBmp(install.file("before.bmp"), before));
  ASSERT_TRUE(e2e::LoadBmp(install.file("after.bmp"), after));
  EXPECT_GT(qktest::DifferingPixels(before, after, 716, 390, 740, 406), 0) << "the skill's progress";
  EXPECT_GT(qktest::DifferingPixels(before, after, 760, 320, 790, 336), 0) << "the skill points left";
  EXPECT_EQ(qktest::DifferingPixels(before, after, 0, 0, 630, 599), 0) << "nothing else changed";
}

// A save taken from the system menu inside the organisation screen keeps the equipment and the
// sortie; loading it from the title opens the screen afresh with both.
TEST(StrategyE2e, TheScreensChangesSurviveASaveAndALoad) {
  e2e::GameInstall install;
  install.AddScript("T_SAVE", PartyScript("\t$FUNCTION[21][64][64];\n"
                                          "\t$FUNCTION[20][64][64];\n"
                                          "\t$FUNCTION[24][0];\n"
                                          "\tcalc(W[2] = F[214]);\n"));
  e2e::QkOptions save;
  save.startScript = "T_SAVE";
  save.input =
      "44 click 300 30\n"   // status: the hard points
      "48 click 280 220\n"  // the weapons
      "52 move 100 60\n"
      "54 click 100 60\n"   // the long sword
      "58 click 400 520 right\n"
      "60 move 735 570\n"
      "62 click 735 570\n"  // leave
      "78 move 100 58\n"
      "80 click 100 58 right\n" +  // organisation: Sora joins
      e2e::SaveFromTheSystemMenu(84, 108) +
      "150 state\n"
      "160 quit\n";
  e2e::QkResult saved = e2e::RunQk(install, save);
  ASSERT_EQ(saved.exitCode, 1) << saved.stderrText;
  ASSERT_TRUE(saved.StateAt(150));
  EXPECT_EQ(saved.StateAt(150)->F[111], 2);

  e2e::QkOptions load;
  load.input = std::string(e2e::kLoadTheFirstSlot) +
      "300 capture loaded.bmp\n"
      "302 move 615 488\n"
      "304 click 615 488\n"  // sortie
      "330 state\n"
      "332 quit\n";
  e2e::QkResult loaded = e2e::RunQk(install, load);
  ASSERT_EQ(loaded.exitCode, 1) << loaded.stderrText;
  const e2e::StateBlock* end = loaded.StateAt(330);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->F[111], 2);  // Sora still in the sortie
  EXPECT_EQ(end->W[2], 17);  // and Mira still carries the long sword in place of her short sword
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("loaded.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 418, 178), kSoraFace);  // in the second slot
}

// The story page of the demo: a click beside its choices does nothing, a click on the second one
// closes it with that choice in V[0]; a second page call shows the page again.
TEST(StrategyE2e, TheStoryPageGivesTheClickedChoice) {
  e2e::GameInstall install;
  install.AddScript("T_ADV", "#(0)\n{\n"
                             "\t$FUNCTION[23][1][1];\n"
                             "\tcalc(W[1] = V[0]);\n"
                             "\t$FUNCTION[23][1][0];\n"
                             "\tcalc(W[2] = V[0]);\n"
                             "\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_ADV";
  options.input =
      "60 capture page.bmp\n"
      "62 move 400 300\n"
      "64 click 400 300\n"  // beside the choices
      "70 state\n"
      "72 move 520 458\n"
      "74 click 520 458\n"  // the second choice
      "100 move 280 458\n"
      "102 click 280 458\n"  // the first, on the page without fades
      "120 state\n"
      "122 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(70) && r.StateAt(120));
  EXPECT_EQ(r.StateAt(70)->W[1], 0);
  EXPECT_EQ(r.frames[69].command, "FUNCTION");  // still on the page
  EXPECT_EQ(r.StateAt(120)->W[1], 2);
  EXPECT_EQ(r.StateAt(120)->W[2], 1);
  EXPECT_EQ(r.frames[119].command, "LCLICKWAIT");
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("page.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 100, 90), 0x203858u);   // the page's text panel
  EXPECT_EQ(qktest::Pixel(shot, 182, 442), 0x304878u);  // the first choice's button
}

// The demo's story pages turned as its story turns them: the first page's choice of the watchtower
// leads to the third page, its "next" to the second page (shown without fades); each page is
// captured while it waits for its click.
TEST(StrategyE2e, TheStoryPagesTurn) {
  e2e::GameInstall install;
  install.AddScript("T_PAGES", "#(0)\n{\n"
                               "\t$FUNCTION[23][1][1];\n"
                               "\tcalc(W[1] = V[0]);\n"
                               "\tif (W[1] == 1)\n\t{\n\t\t$FUNCTION[23][2][1];\n\t}\n"
                               "\telse\n\t{\n\t\t$FUNCTION[23][3][1];\n\t}\n"
                               "\tcalc(W[2] = V[0]);\n"
                               "\t$FUNCTION[23][2][0];\n"
                               "\tcalc(W[3] = V[0]);\n"
                               "\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_PAGES";
  options.input =
      "60 capture page1.bmp\n"
      "62 move 520 458\n"
      "64 click 520 458\n"  // the watchtower
      "100 move 400 300\n"
      "102 capture page3.bmp\n"
      "104 state\n"
      "106 move 660 538\n"
      "108 click 660 538\n"  // next
      "140 move 400 300\n"
      "142 capture page2.bmp\n"
      "144 state\n"
      "146 move 660 538\n"
      "148 click 660 538\n"  // next
      "170 state\n"
      "172 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(104) && r.StateAt(144) && r.StateAt(170));
  EXPECT_EQ(r.StateAt(104)->W[1], 2);
  EXPECT_EQ(r.frames[103].command, "FUNCTION");  // on the third page
  EXPECT_EQ(r.StateAt(144)->W[2], 1);
  EXPECT_EQ(r.frames[143].command, "FUNCTION");  // on the second page
  EXPECT_EQ(r.StateAt(170)->W[3], 1);
  EXPECT_EQ(r.frames[169].command, "LCLICKWAIT");
  // Each page's text panel and its button, where the page puts them.
  const struct {
    const char* file;
    uint32_t panel;
    int32_t buttonX, buttonY;
    uint32_t button;
  } pages[] = {
      {"page1.bmp", 0x203858, 182, 442, 0x304878},
      {"page3.bmp", 0x483828, 562, 522, 0x485830},
      {"page2.bmp", 0x183858, 562, 522, 0x485830},
  };
  for (const auto& page : pages) {
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(page.file), shot)) << page.file;
    EXPECT_EQ(qktest::Pixel(shot, 100, 90), page.panel) << page.file;
    EXPECT_EQ(qktest::Pixel(shot, page.buttonX, page.buttonY), page.button) << page.file;
  }
}

// The weapon shop of the demo's first city: buying the long sword (300 at 100 %) takes its price,
// selling it back pays half; the card drawn over the darkened list.
TEST(StrategyE2e, TheWeaponShopBuysAndSells) {
  e2e::GameInstall install;
  install.AddScript("T_SHOP", PartyScript("\tcalc(F[154] = 100);\n\tcalc(F[153] = 1000);\n\t$FUNCTION[25];\n"
                                          "\t$FUNCTION[7][64][64];\n\tcalc(W[1] = V[0]);\n"
                                          "\tcalc(V[0] = 9);\n\t$FUNCTION[6][64][64];\n\tcalc(W[2] = V[0]);\n"));
  e2e::QkOptions options;
  options.startScript = "T_SHOP";
  options.input =
      "44 move 200 226\n"
      "48 capture list.bmp\n"
      "50 click 200 226\n"  // the long sword, first in the list
      "56 capture card.bmp\n"
      "58 move 350 490\n"
      "60 click 350 490\n"  // decide
      "66 state\n"
      "68 move 216 130\n"
      "70 click 216 130\n"  // the sell tab
      "74 move 200 226\n"
      "76 click 200 226\n"  // the long sword again, now among the possessions
      "82 move 350 490\n"
      "84 click 350 490\n"  // decide
      "90 state\n"
      "92 move 715 568\n"
      "94 click 715 568\n"  // leave
      "116 capture items.bmp\n"
      "118 move 715 568\n"
      "120 click 715 568\n"  // and leave the item shop too
      "140 state\n"
      "142 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(66) && r.StateAt(90) && r.StateAt(140));
  EXPECT_EQ(r.StateAt(66)->F[153], 700);
  EXPECT_EQ(r.StateAt(90)->F[153], 850);
  EXPECT_EQ(r.StateAt(140)->W[1], 0);
  EXPECT_EQ(r.StateAt(140)->W[2], 0);
  EXPECT_EQ(r.frames[139].command, "LCLICKWAIT");
  DibSurface list, card;
  ASSERT_TRUE(e2e::LoadBmp(install.file("list.bmp"), list));
  EXPECT_EQ(qktest::Pixel(list, 43, 195), 0xC08020u);  // the hovered first row's frame
  EXPECT_EQ(qktest::Pixel(list, 43, 261), 0x6A7A9Au);  // the second row's
  ASSERT_TRUE(e2e::LoadBmp(install.file("card.bmp"), card));
  EXPECT_EQ(qktest::Pixel(card, 300, 200), 0x283850u);  // the card's body
  EXPECT_EQ(qktest::Pixel(card, 510, 125), 0xB04040u);  // marked for buying
  DibSurface items;
  ASSERT_TRUE(e2e::LoadBmp(install.file("items.bmp"), items));
  EXPECT_EQ(qktest::Pixel(items, 43, 195), 0x6A7A9Au);  // the item shop lists its first armour
  const uint32_t dimmed = qktest::Pixel(card, 43, 261);  // the second row's frame, darkened
  EXPECT_LT(dimmed >> 16, 0x6Au);
  EXPECT_LT(dimmed & 0xFF, 0x9Au);
}

// The strategy part's block of a save slot the game wrote, read with the game's own readers; null
// when the file is missing or of another size.
std::unique_ptr<SubFrameSaveBlock> SavedStrategyBlock(const e2e::GameInstall& install, int slot) {
  char name[16];
  snprintf(name, sizeof name, "Save_%02d.ssd", slot);
  const std::string path = HostToGamePath(install.gameDir() + "/Save/" + name);
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  if (!ReadSaveFile(path.c_str(), bytes.data(), kSaveRecordBytes)) return nullptr;
  auto record = std::make_unique<SaveRecord>();
  ReadSaveRecord(bytes.data(), *record);
  auto block = std::make_unique<SubFrameSaveBlock>();
  ReadSubFrameSaveBlock(record->state + kScriptStateBytes, block.get());
  return block;
}

// The weapon shop's trades in the save block: the long sword bought (stock 5 to 4, one more held
// than the storehouse's) and the oak staff sold (the only one held goes back to the stock), saved
// from the system menu of the organisation screen that follows; loaded from the title, the money
// is still there, and a second save taken at once keeps the same stock and possessions.
TEST(StrategyE2e, TheShopsTradesSurviveASaveAndALoad) {
  constexpr int kLongSword = 7, kOakStaff = 9;
  e2e::GameInstall install;
  install.AddScript("T_TRADE", PartyScript("\tcalc(F[154] = 100);\n\tcalc(F[153] = 1000);\n\t$FUNCTION[25];\n"
                                           "\t$FUNCTION[7][64][64];\n\t$FUNCTION[20][64][64];\n"));
  e2e::QkOptions save;
  save.startScript = "T_TRADE";
  save.input =
      "44 move 200 226\n"
      "50 click 200 226\n"  // the long sword, first in the list
      "58 move 350 490\n"
      "60 click 350 490\n"  // decide
      "66 state\n"
      "68 move 216 130\n"
      "70 click 216 130\n"  // the sell tab
      "74 move 200 292\n"
      "76 click 200 292\n"  // the oak staff, second among the weapons held
      "82 move 350 490\n"
      "84 click 350 490\n"  // decide
      "90 state\n"
      "92 move 715 568\n"
      "94 click 715 568\n" +  // leave, into the organisation screen
      e2e::SaveFromTheSystemMenu(118, 108) +
      "184 state\n"
      "194 quit\n";
  e2e::QkResult saved = e2e::RunQk(install, save);
  ASSERT_EQ(saved.exitCode, 1) << saved.stderrText;
  ASSERT_TRUE(saved.StateAt(66) && saved.StateAt(90) && saved.StateAt(184));
  EXPECT_EQ(saved.StateAt(66)->F[153], 700);
  EXPECT_EQ(saved.StateAt(90)->F[153], 790);  // the staff's 180 pays half
  EXPECT_EQ(saved.StateAt(184)->F[153], 790);
  std::unique_ptr<SubFrameSaveBlock> first = SavedStrategyBlock(install, 0);
  ASSERT_TRUE(first) << "no save in the first slot";
  EXPECT_EQ(first->shopStock[kLongSword], 4);
  EXPECT_EQ(first->possession[kLongSword], 2);
  EXPECT_EQ(first->shopStock[kOakStaff], 6);
  EXPECT_EQ(first->possession[kOakStaff], 0);

  e2e::QkOptions load;
  load.input = std::string(e2e::kLoadTheFirstSlot) +
      "300 state\n" +
      e2e::SaveFromTheSystemMenu(302, 204) +
      "368 state\n"
      "378 quit\n";
  e2e::QkResult loaded = e2e::RunQk(install, load);
  ASSERT_EQ(loaded.exitCode, 1) << loaded.stderrText;
  ASSERT_TRUE(loaded.StateAt(300) && loaded.StateAt(368));
  EXPECT_EQ(loaded.StateAt(300)->F[153], 790);
  EXPECT_EQ(loaded.frames[299].command, "FUNCTION");  // in the organisation screen again
  std::unique_ptr<SubFrameSaveBlock> second = SavedStrategyBlock(install, 1);
  ASSERT_TRUE(second) << "no save in the second slot";
  for (int item : {kLongSword, kOakStaff}) {
    EXPECT_EQ(second->shopStock[item], first->shopStock[item]) << item;
    EXPECT_EQ(second->possession[item], first->possession[item]) << item;
  }
}

// The town of the demo's first city: a place under the mouse is described, a click on it closes
// the screen with its number, the status button with 21.
TEST(StrategyE2e, TheCityGivesThePlaceChosen) {
  e2e::GameInstall install;
  install.AddScript("T_CITY", "#(0)\n{\n\tcalc(F[100] = 1);\n\t$FUNCTION[25];\n"
                              "\t$FUNCTION[0][64][64];\n\tcalc(W[1] = V[0]);\n"
                              "\t$FUNCTION[0][64][64];\n\tcalc(W[2] = V[0]);\n\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_CITY";
  options.input =
      "42 capture town.bmp\n"
      "44 move 315 218\n"
      "48 capture shop.bmp\n"
      "50 click 315 218\n"  // the weapon shop
      "70 move 615 558\n"
      "72 click 615 558\n"  // the status button
      "90 state\n"
      "92 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(90));
  EXPECT_EQ(r.StateAt(90)->W[1], 7);
  EXPECT_EQ(r.StateAt(90)->W[2], 21);
  EXPECT_EQ(r.StateAt(90)->F[101], 1);  // visited
  EXPECT_EQ(r.frames[89].command, "LCLICKWAIT");
  DibSurface town, shop;
  ASSERT_TRUE(e2e::LoadBmp(install.file("town.bmp"), town));
  ASSERT_TRUE(e2e::LoadBmp(install.file("shop.bmp"), shop));
  EXPECT_EQ(qktest::Pixel(town, 262, 202), 0x304878u);  // the weapon shop's button
  EXPECT_EQ(qktest::Pixel(shop, 262, 202), 0x5078B8u);  // hovered
  int changed = 0;  // the description under the panel changed from the town's to the shop's
  for (int32_t y = 450; y < 500; ++y)
    for (int32_t x = 160; x < 600; ++x) changed += qktest::Pixel(town, x, y) != qktest::Pixel(shop, x, y);
  EXPECT_GT(changed, 100);
}

}  // namespace

// The battle the result screen follows, stood in for by the script: partner 1 with a bonus.
const char* const kResultScript = "#(0)\n{\n"
                                  "\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n\tcalc(F[111] = 2);\n"
                                  "\tcalc(F[61] = 1);\n\tcalc(F[41] = 150);\n\tcalc(F[62] = 1);\n"
                                  "\tcalc(F[153] = 1000);\n\tcalc(F[155] = 500);\n\tcalc(F[183] = 1);\n"
                                  "\t$FUNCTION[24][1];\n\tcalc(W[1] = F[216] * 10000 + F[217]);\n"
                                  "\t$FUNCTION[24][0];\n\tcalc(W[2] = F[216] * 10000 + F[217]);\n"
                                  "\t$FUNCTION[22][1];\n"
                                  "\t$FUNCTION[24][1];\n\tcalc(W[3] = F[216] * 10000 + F[217]);\n"
                                  "\t$FUNCTION[24][0];\n\tcalc(W[4] = F[216] * 10000 + F[217]);\n"
                                  "\t$LCLICKWAIT;\n}\n";

namespace {

// The result screen on kResultScript with these items gained, every count-up cut short by a right
// click (the cards, the items, the money) by pass 72; the input goes on with `then`.
e2e::QkResult RunResultScreen(e2e::GameInstall& install, const std::vector<int>& gains,
                              const std::string& then) {
  std::string script = kResultScript, gained;
  for (int item : gains) gained += "\t$FUNCTION[27][1][" + std::to_string(item) + "];\n";
  script.replace(script.find("\t$FUNCTION[22][1];"), 0, gained);
  install.AddScript("T_RESULT", script);
  e2e::QkOptions options;
  options.startScript = "T_RESULT";
  options.input =
      "50 move 400 20\n"
      "60 click 400 20 right\n"
      "66 click 400 20 right\n"
      "72 click 400 20 right\n" +
      then;
  return e2e::RunQk(install, options);
}

}  // namespace

// The result screen after a battle the script stands in for: partner 1's bonus of 150 points and
// person 0's 10 for the partner, the 500 won, every count-up cut short by a right click, then OK.
// The points reach the persons, the money the purse, and the bonus flags and F[183] are cleared.
TEST(StrategyE2e, TheResultScreenMovesTheBattleIntoThePersons) {
  e2e::GameInstall install;
  e2e::QkResult r = RunResultScreen(install, {},
      "80 capture result.bmp\n"
      "82 state\n"
      "84 move 720 560\n"
      "88 click 720 560\n"  // OK
      "130 state\n"
      "132 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(82) && r.StateAt(130));
  EXPECT_EQ(r.frames[81].command, "FUNCTION");  // still on the screen
  EXPECT_EQ(r.StateAt(82)->F[153], 1000) << "nothing moves before OK";
  const e2e::StateBlock* end = r.StateAt(130);
  EXPECT_EQ(r.frames[129].command, "LCLICKWAIT");
  EXPECT_EQ(end->F[153], 1500);
  EXPECT_EQ(end->F[155], 0);
  EXPECT_EQ(end->F[61], 0);
  EXPECT_EQ(end->F[62], 0);
  EXPECT_EQ(end->F[183], 0);
  // Level x 10000 + EXP: a level gained or the points added.
  EXPECT_TRUE(end->W[3] / 10000 > end->W[1] / 10000 || end->W[3] == end->W[1] + 150) << end->W[1] << " -> " << end->W[3];
  EXPECT_TRUE(end->W[4] / 10000 > end->W[2] / 10000 || end->W[4] == end->W[2] + 10) << end->W[2] << " -> " << end->W[4];
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("result.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 700, 540), 0x405878u);  // the OK button
  EXPECT_EQ(qktest::Pixel(shot, 10, 300), 0x283848u);   // the background
  // No battle ran, so both came back with no HP: the cards of the fallen; the partner is best.
  EXPECT_EQ(qktest::Pixel(shot, 100, 175), 0x606060u);
  EXPECT_EQ(qktest::Pixel(shot, 348, 175), 0x606060u);
  EXPECT_EQ(qktest::Pixel(shot, 292, 74), 0xE0C000u);  // the best-participant mark
}

// Ctrl held cuts every count-up short: the OK button is up long before the 150 points could count.
TEST(StrategyE2e, HoldingCtrlSkipsTheResultCountUps) {
  e2e::GameInstall install;
  install.AddScript("T_RESULT", kResultScript);
  e2e::QkOptions options;
  options.startScript = "T_RESULT";
  options.input =
      "48 keydown Left Ctrl\n"
      "60 keyup Left Ctrl\n"
      "64 capture skipped.bmp\n"
      "66 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("skipped.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 700, 540), 0x405878u);  // the OK button
  EXPECT_EQ(qktest::Pixel(shot, 292, 74), 0xE0C000u);   // the final cards, with the best marked
}

// The help box over the gained items follows the mouse: moved straight from the long sword's row
// to the ring's, it shows the ring as it does when the ring's row is hovered afresh.
TEST(StrategyE2e, TheResultItemHelpFollowsTheMouseAcrossTheRows) {
  e2e::GameInstall install;
  e2e::QkResult r = RunResultScreen(install, {7, 17},
      "80 move 250 420\n"        // the long sword's row
      "84 capture sword.bmp\n"
      "86 move 490 420\n"        // straight on to the ring's
      "90 capture moved.bmp\n"
      "92 move 400 20\n"         // away: the box goes
      "100 move 490 420\n"       // and the ring's row afresh
      "104 capture fresh.bmp\n"
      "106 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface sword, moved, fresh;
  ASSERT_TRUE(e2e::LoadBmp(install.file("sword.bmp"), sword));
  ASSERT_TRUE(e2e::LoadBmp(install.file("moved.bmp"), moved));
  ASSERT_TRUE(e2e::LoadBmp(install.file("fresh.bmp"), fresh));
  // The ring's box stands at (392, 260); its name line, and the same place of the sword's box at
  // (152, 260).
  int fromFresh = 0, fromSword = 0;
  for (int32_t y = 270; y < 292; ++y)
    for (int32_t x = 0; x < 240; ++x) {
      fromFresh += qktest::Pixel(moved, 392 + x, y) != qktest::Pixel(fresh, 392 + x, y);
      fromSword += qktest::Pixel(moved, 392 + x, y) != qktest::Pixel(sword, 152 + x, y);
    }
  EXPECT_EQ(fromFresh, 0) << "the ring's text";
  EXPECT_GT(fromSword, 50) << "not the sword's";
}

// Eight gained items make two pages of the item list: the forward button turns to the second page
// and on past the last back to the first, the back button from the first to the last.
TEST(StrategyE2e, TheResultItemPagesTurnBothWaysAndWrap) {
  e2e::GameInstall install;
  e2e::QkResult r = RunResultScreen(install, {7, 8, 9, 10, 11, 12, 13, 14},
      "78 move 440 572\n"
      "82 capture first.bmp\n"
      "84 click 440 572\n"  // forward
      "90 capture second.bmp\n"
      "92 click 440 572\n"  // forward, past the last
      "98 capture wrapped.bmp\n"
      "100 move 344 572\n"
      "102 click 344 572\n"  // back, from the first
      "108 move 440 572\n"
      "110 capture back.bmp\n"
      "112 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface first, second, wrapped, back;
  ASSERT_TRUE(e2e::LoadBmp(install.file("first.bmp"), first));
  ASSERT_TRUE(e2e::LoadBmp(install.file("second.bmp"), second));
  ASSERT_TRUE(e2e::LoadBmp(install.file("wrapped.bmp"), wrapped));
  ASSERT_TRUE(e2e::LoadBmp(install.file("back.bmp"), back));
  // The item rows and the page number under them.
  EXPECT_GT(qktest::DifferingPixels(first, second, 168, 400, 639, 583), 100) << "the second page";
  EXPECT_EQ(qktest::DifferingPixels(first, wrapped, 168, 400, 639, 583), 0) << "the first page again";
  EXPECT_EQ(qktest::DifferingPixels(second, back, 168, 400, 639, 583), 0) << "the last page";
  EXPECT_GT(qktest::DifferingPixels(first, second, 364, 564, 420, 580), 0) << "the page number";
}

// The card's quantity: plus held runs up to the stock and stops there, and the five are bought; on
// the sell card of the six then held the gauge at its middle takes three and minus one less, and
// two are sold.
TEST(StrategyE2e, TheShopCardsQuantityFollowsPlusMinusAndTheGauge) {
  e2e::GameInstall install;
  install.AddScript("T_CARD", PartyScript("\tcalc(F[154] = 100);\n\tcalc(F[153] = 10000);\n\t$FUNCTION[25];\n"
                                          "\t$FUNCTION[7][64][64];\n"));
  e2e::QkOptions options;
  options.startScript = "T_CARD";
  options.input =
      "44 move 200 226\n"
      "50 click 200 226\n"  // the long sword's card: five in stock at 300
      "58 move 396 454\n"
      "60 down 396 454\n"  // plus, held
      "100 up 396 454\n"
      "104 move 350 490\n"
      "106 click 350 490\n"  // decide
      "112 state\n"
      "114 move 216 130\n"
      "116 click 216 130\n"  // the sell tab
      "120 move 200 226\n"
      "122 click 200 226\n"  // the long sword again: six held, selling for 150
      "128 move 320 454\n"
      "130 click 320 454\n"  // the gauge at its middle
      "134 move 246 454\n"
      "136 click 246 454\n"  // minus
      "140 move 350 490\n"
      "142 click 350 490\n"  // decide
      "148 state\n"
      "150 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(112) && r.StateAt(148));
  EXPECT_EQ(r.StateAt(112)->F[153], 10000 - 5 * 300);
  EXPECT_EQ(e2e::SaveBlockOf(r.StateAt(112)).shopStock[7], 0);
  EXPECT_EQ(r.StateAt(148)->F[153], 10000 - 5 * 300 + 2 * 150);
  EXPECT_EQ(e2e::SaveBlockOf(r.StateAt(148)).possession[7], 4);
}
