// Text on the demo's strategy and record screens as a player sees it: every line inside its panel,
// nothing hidden under another picture, and the colours the program writes in readable on what
// the demo's pictures put behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "platform/paths.h"
#include "qk_process.h"
#include "shot_probes.h"
#include "x_display.h"
#include "scenario/record_modes.h"
#include "scenario/save_file.h"

namespace {

using e2e::Background;
using e2e::Box;
using e2e::Contrast;
using e2e::Ink;
using e2e::Luma;

// How far a colour is from grey.
int Chroma(uint32_t c) {
  const int r = (int)(c >> 16 & 0xFF), g = (int)(c >> 8 & 0xFF), b = (int)(c & 0xFF);
  return std::max({r, g, b}) - std::min({r, g, b});
}

std::string MoveClick(int pass, const std::string& at) {
  return std::to_string(pass) + " move " + at + "\n" + std::to_string(pass + 2) + " click " + at + "\n";
}

// The party as the demo story sets it (Mira fixed in the sortie, persons 1..11 waiting), money and
// the first visit of city 1; then `screens`.
std::string PartyScript(const std::string& screens) {
  std::string s = "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n";
  for (int p = 1; p <= 11; ++p) s += "\tcalc(F[" + std::to_string(110 + p) + "] = 1);\n";
  s += "\tcalc(F[153] = 1000);\n\tcalc(F[154] = 100);\n\t$FUNCTION[25];\n";
  return s + screens + "\t$LCLICKWAIT;\n}\n";
}


// The weapon shop's greeting with nothing under the mouse, its pager, the status screen's raise
// progress (white bitmap digits), the organisation screen's hint beside the stage picture, the save
// screen's empty slots, the ring of the dialog's yes, and the record screen's date of the slot just
// saved, under the mouse.
TEST(TextFitE2e, ShopStatusOrganisationAndRecordTextsCanBeRead) {
  e2e::GameInstall install;
  install.AddScript("T_FIT", PartyScript("\t$FUNCTION[7][64][64];\n\t$FUNCTION[21][64][64];\n\t$FUNCTION[20][64][64];\n"));
  e2e::QkOptions options;
  options.startScript = "T_FIT";
  options.input = "38 move 600 100\n44 capture shop.bmp\n" + MoveClick(46, "715 568") +  // leave
                  "66 move 400 520\n70 capture status.bmp\n" + MoveClick(72, "735 570") +  // leave
                  "90 move 700 20\n96 capture org.bmp\n" +
                  MoveClick(100, "675 538") +  // the system menu
                  MoveClick(116, "406 301") +  // save
                  "134 capture empty.bmp\n" +   // every slot empty, the third under the mouse
                  MoveClick(136, "400 108") +  // the first slot
                  "146 capture confirm.bmp\n" +
                  MoveClick(150, "300 356") +  // yes
                  "180 move 400 140\n190 capture saved.bmp\n192 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;

  DibSurface shop;
  ASSERT_TRUE(e2e::LoadBmp(install.file("shop.bmp"), shop));
  EXPECT_GT(Ink(shop, {416, 200, 700, 260}), 100) << "the greeting";
  EXPECT_EQ(Ink(shop, {700, 196, 787, 396}), 0) << "and it ends inside its panel";
  const uint32_t pager = qktest::Pixel(shop, 372, 404);
  EXPECT_NE(pager, qktest::Pixel(shop, 372, 380)) << "the previous-page button below the panel";
  EXPECT_EQ(qktest::Pixel(shop, 408, 404), pager) << "drawn whole";
  EXPECT_GT(Ink(shop, {372, 432, 408, 500}), 20) << "the page numbers";

  DibSurface status;
  ASSERT_TRUE(e2e::LoadBmp(install.file("status.bmp"), status));
  EXPECT_LT(Luma(Background(status, {721, 227, 763, 284})), 100) << "the white digits of the raise progress on a dark plate";

  DibSurface org;
  ASSERT_TRUE(e2e::LoadBmp(install.file("org.bmp"), org));
  EXPECT_GT(Ink(org, {262, 82, 500, 98}), 100) << "the hint's second half, left of the stage picture";

  DibSurface empty;
  ASSERT_TRUE(e2e::LoadBmp(install.file("empty.bmp"), empty));
  for (int32_t slot : {0, 2}) {
    const Box frame = {51 + 46, 64 + 96 * slot + 7, 51 + 145, 64 + 96 * slot + 81};
    EXPECT_GT(Ink(empty, frame), 100) << "the save screen's slot " << slot << " says it is empty";
    EXPECT_GT(Contrast(empty, frame), 80) << "readably";
  }

  DibSurface confirm;
  ASSERT_TRUE(e2e::LoadBmp(install.file("confirm.bmp"), confirm));
  const Box yes = {265, 341, 344, 370};
  EXPECT_GT(Ink(confirm, yes), 40) << "the dialog's yes carries its mark";
  EXPECT_EQ(qktest::Pixel(confirm, 305, 356), Background(confirm, yes)) << "a ring, open in the middle";

  DibSurface saved;
  ASSERT_TRUE(e2e::LoadBmp(install.file("saved.bmp"), saved));
  EXPECT_GT(Ink(saved, {270, 126, 430, 146}), 100) << "the saved slot's date and time";
  EXPECT_GT(Contrast(saved, {270, 126, 430, 146}), 80) << "readable on the hovered slot";
}

// What the gallery and the music room show as chosen (the page shown, the track chosen, the control
// in force) stands out in colour with words that read, not greyed out as a button out of use is.
TEST(TextFitE2e, TheChosenPageTrackAndControlStandOutInColour) {
  e2e::GameInstall install;
  install.AddScript("T_DONE", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");  // the game completed: the title's gallery
  e2e::QkOptions options;
  options.startScript = "T_DONE";
  options.input = MoveClick(100, "160 346") +  // the gallery: its CG view on the first page
                  "160 capture pages.bmp\n" +
                  MoveClick(170, "713 20") +   // the music room, its first track chosen
                  MoveClick(250, "378 460") +  // repeat
                  "280 capture music.bmp\n290 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface pages, music;
  ASSERT_TRUE(e2e::LoadBmp(install.file("pages.bmp"), pages));
  ASSERT_TRUE(e2e::LoadBmp(install.file("music.bmp"), music));
  const struct {
    const char* what;
    const DibSurface& shot;
    Box box;
  } chosen[] = {
      {"the page shown", pages, {44, 156, 291, 195}},
      {"the track chosen", music, {100, 99, 395, 124}},
      {"repeat in force", music, {357, 443, 398, 476}},
  };
  for (const auto& c : chosen) {
    EXPECT_GT(Chroma(Background(c.shot, c.box)), 40) << c.what << " in colour";
    EXPECT_GT(Contrast(c.shot, c.box), 80) << c.what << ": its words read";
  }
}

// Every page button of the gallery that opens a page without pictures says so beside its name (the
// demo fills only its first page), in both banks, and the overlay laid over the music room while all
// tracks play says what it is and that a click stops it.
TEST(TextFitE2e, EmptyGalleryPagesAndTheAllTracksOverlaySaySo) {
  e2e::GameInstall install;
  install.AddScript("T_DONE", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_DONE";
  options.input = MoveClick(100, "160 346") + "160 capture bank0.bmp\n" +  // the gallery's CG view
                  MoveClick(170, "219 510") + "190 capture bank1.bmp\n" +  // the next bank
                  MoveClick(200, "713 20") +                               // the music room
                  MoveClick(250, "433 460") + "290 capture all.bmp\n300 quit\n";  // all tracks
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface bank0, bank1, all;
  ASSERT_TRUE(e2e::LoadBmp(install.file("bank0.bmp"), bank0));
  ASSERT_TRUE(e2e::LoadBmp(install.file("bank1.bmp"), bank1));
  ASSERT_TRUE(e2e::LoadBmp(install.file("all.bmp"), all));
  for (int32_t i = 0; i < 5; ++i) {
    const Box note = {40 + 180, 152 + 64 * i + 10, 40 + 250, 152 + 64 * i + 38};  // right of the name
    if (i > 0) {
      EXPECT_GT(Ink(bank0, note), 60) << "page " << i << " says it is empty";
      EXPECT_GT(Contrast(bank0, note), 80) << "page " << i << ", readably";
    } else {
      EXPECT_EQ(Ink(bank0, note), 0) << "the first page has pictures";
    }
    EXPECT_GT(Ink(bank1, note), 60) << "page " << 5 + i << " says it is empty";
    EXPECT_GT(Contrast(bank1, note), 80) << "page " << 5 + i << ", readably";
  }
  const Box title = {300, 274, 500, 290}, hint = {240, 314, 560, 334};
  EXPECT_GT(Ink(all, title), 100) << "what plays";
  EXPECT_GT(Ink(all, hint), 100) << "that a click stops it";
  EXPECT_GT(Contrast(all, hint), 80) << "readably";
}

// A game saved in the demo story names, in its slot's header, the place where the story is.
TEST(TextFitE2e, ASaveInTheStoryNamesARealPlace) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.startScript = "QK_START";
  options.env = e2e::DiskSound(install);
  options.input = "90 move 400 300\n92 click 400 300 right\n" +  // the system menu at the first message
                  MoveClick(130, "406 301") +  // save
                  MoveClick(160, "400 108") +  // the first slot
                  MoveClick(180, "300 356") +  // yes
                  "220 move 400 400\n230 capture saved.bmp\n240 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  const std::string path = HostToGamePath(install.gameDir() + "/Save/Save_00.ssd");
  ASSERT_EQ(ReadSaveFile(path.c_str(), bytes.data(), kSaveRecordBytes), 1);
  static SaveSlotHeader header;
  ReadSaveSlotHeader(bytes.data(), header);
  for (int word = 0; word < 2; ++word) {
    EXPECT_GT(header.placeWords[word], 0u) << "place word " << word << " is not the mysterious place";
    EXPECT_LT(header.placeWords[word], (uint32_t)kPlaceNameCount) << "place word " << word << " has a name";
  }
  DibSurface saved;
  ASSERT_TRUE(e2e::LoadBmp(install.file("saved.bmp"), saved));
  EXPECT_GT(Ink(saved, {51 + 269, 64 + 22, 51 + 380, 64 + 40}), 60) << "the region's name on the slot";
}

// The partner chosen at the hotel speaks from the text box; the name on the bust-up stands above it.
TEST(TextFitE2e, TheHotelPartnersNameStandsAboveTheTextBox) {
  e2e::GameInstall install;
  install.AddScript("T_FIT_HOTEL", PartyScript("\t$FUNCTION[3][64][64];\n"));
  e2e::QkOptions options;
  options.startScript = "T_FIT_HOTEL";
  options.input = MoveClick(44, "250 358") + "80 capture words.bmp\n82 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface words;
  ASSERT_TRUE(e2e::LoadBmp(install.file("words.bmp"), words));
  int white = 0;
  for (int32_t y = 318; y <= 370; ++y)
    for (int32_t x = 330; x <= 470; ++x) white += qktest::Pixel(words, x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 60) << "Sora's name on her bust-up";
}

}  // namespace

namespace {

// Rows of the box that hold light ink (each channel above 200): the height of white text.
int LightRows(const DibSurface& shot, Box b) {
  int rows = 0;
  for (int32_t y = b.y0; y <= b.y1; ++y) {
    bool lit = false;
    for (int32_t x = b.x0; x <= b.x1 && !lit; ++x) {
      const uint32_t c = qktest::Pixel(shot, x, y);
      lit = (c >> 16) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200;
    }
    rows += lit;
  }
  return rows;
}

// From the first row with light ink to the last.
int LightSpan(const DibSurface& shot, Box b) {
  int32_t first = -1, last = -1;
  for (int32_t y = b.y0; y <= b.y1; ++y)
    if (LightRows(shot, {b.x0, y, b.x1, y})) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? 0 : last - first + 1;
}

// From the first row with any ink on the box's background to the last.
int InkSpan(const DibSurface& shot, Box b) {
  const uint32_t back = Background(shot, b);
  int32_t first = -1, last = -1;
  for (int32_t y = b.y0; y <= b.y1; ++y)
    for (int32_t x = b.x0; x <= b.x1; ++x)
      if (qktest::Pixel(shot, x, y) != back) {
        if (first < 0) first = y;
        last = y;
      }
  return first < 0 ? 0 : last - first + 1;
}

bool SameArea(const DibSurface& a, Box b, int32_t dy) {
  for (int32_t y = b.y0; y <= b.y1; ++y)
    for (int32_t x = b.x0; x <= b.x1; ++x)
      if (qktest::Pixel(a, x, y) != qktest::Pixel(a, x, y + dy)) return false;
  return true;
}

// The demo story from new game as a player walks it: its opening clicked through (the choice's
// first answer) into the town; the hotel, its partner and a room, confirmed; the weapon shop's
// list and card; the status screen; leaving for the watchtower, the organisation screen and the
// status screen again; the level mode of the stay, the story pages, and the battle (each turn of
// the leader and the archer ended at once) up to the result screen.
std::string StoryRoad() {
  std::string in;
  for (int pass = 100; pass <= 304; pass += 12) in += std::to_string(pass) + " click 300 215\n";
  for (int pass = 316; pass <= 460; pass += 12) in += std::to_string(pass) + " click 400 100\n";
  in += "480 move 5 5\n490 capture town.bmp\n" + MoveClick(500, "630 218") +  // the hotel
        "550 capture wheel.bmp\n" + MoveClick(552, "250 358") + "600 capture words.bmp\n"
        "602 click 400 300\n" + MoveClick(620, "190 158") +  // the first room,
        MoveClick(636, "570 504") +                            // its stay confirmed
        MoveClick(680, "315 218") +                            // the weapon shop
        "720 move 600 100\n724 capture shop.bmp\n" + MoveClick(726, "200 226") + "750 capture card.bmp\n"
        "752 click 400 300 right\n" + MoveClick(770, "715 568") +  // leave
        MoveClick(950, "610 558") +                                 // the status screen
        "990 move 400 590\n996 capture status.bmp\n998 move 120 300\n1000 wheel -1\n1002 move 400 590\n"
        "1010 capture status2.bmp\n" +
        MoveClick(1026, "735 570") +  // leave
        MoveClick(1070, "150 218") +  // for the watchtower: the organisation screen,
        "1126 move 60 60\n1132 capture org.bmp\n" +  // the list's first person in its panel
        MoveClick(1136, "735 488") +  // leave it: the status screen
        MoveClick(1188, "735 570") +  // leave: the level mode
        "1194 move 400 300\n1300 capture level.bmp\n" + MoveClick(1302, "715 558") +
        MoveClick(1352, "280 458") +  // the first page's first choice
        MoveClick(1402, "660 538") +  // the second page
        "1452 click 400 100\n1506 move 0 0\n1540 keydown Left Ctrl\n1590 keyup Left Ctrl\n";
  for (int pass = 1600; pass <= 3680; pass += 60)
    in += std::to_string(pass) + " click 50 293\n" + std::to_string(pass + 20) + " click 50 290\n";
  return in + "3850 capture result.bmp\n3860 quit\n";
}

// Along that road, with sound, on an X server of the test's own: the town's description keeps its
// margin; the hotel's talk box hides the bust behind it, and the rooms left and the money say what
// they count; the shop's page numbers are set apart by a slash and its card labels the most that
// can be taken and the grid of who may wear the item; the status screen says what its two HP
// figures are, names the face list's figures, writes its skill rows in glyphs that read and shows
// every spare with a face of their own; the organisation panel names its HP, AP and SP figures;
// the level mode shows all nine rows, magic included, with the mouse on no button; the result
// card carries the person's name, not a number.
TEST(TextFitE2e, TheStorysRoadReadsWholeAtEveryScreen) {
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.startScript = "QK_START";
  options.env = x.EnvWithSound(install);
  options.input = StoryRoad();
  options.hangGuardMs = 400000;
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  ASSERT_GE(r.frames.size(), 3850u);
  EXPECT_EQ(r.frames[3849].command, "FUNCTION") << "the result screen after the battle";
  DibSurface town, words, shop, card, status, status2, org, level, result;
  for (auto [name, shot] : {std::pair{"town.bmp", &town}, {"words.bmp", &words}, {"shop.bmp", &shop},
                            {"card.bmp", &card}, {"status.bmp", &status}, {"status2.bmp", &status2},
                            {"org.bmp", &org}, {"level.bmp", &level}, {"result.bmp", &result}})
    ASSERT_TRUE(e2e::LoadBmp(install.file(name), *shot)) << name;

  EXPECT_GT(Ink(town, {172, 450, 600, 530}), 100) << "the town's description";
  EXPECT_EQ(Ink(town, {628, 442, 678, 538}), 0) << "its right margin as wide as its left";

  EXPECT_EQ(qktest::Pixel(words, 400, 560), 0x182030u) << "the talk box over the bust, opaque";
  EXPECT_GT(Ink(words, {524, 104, 640, 132}), 60) << "the rooms left, labelled";

  EXPECT_GT(Ink(shop, {384, 451, 397, 475}), 10) << "a slash between the page shown and the pages";
  EXPECT_GT(Ink(shop, {668, 524, 708, 546}), 20) << "the money's unit behind it";
  EXPECT_GT(Ink(card, {206, 288, 236, 306}), 20) << "the card's most that can be taken, labelled";
  EXPECT_GT(Ink(card, {268, 298, 560, 318}), 100) << "the grid of who may wear it, labelled";

  EXPECT_GT(Ink(status, {648, 146, 790, 164}), 100) << "what the two HP figures are";
  EXPECT_GT(Ink(status, {128, 44, 172, 88}), 40) << "the face list's figures named";
  EXPECT_GE(LightRows(status, {648, 366, 760, 380}), 9) << "the skill's name in 12-pixel glyphs";
  EXPECT_GT(Ink(status, {646, 384, 662, 390}), 10) << "its AP cost, labelled";
  const Box face = {4, 2, 123, 105};  // the face of the list's first row; the rows 112 apart
  for (int32_t row = 0; row + 1 < 5; ++row)
    EXPECT_FALSE(SameArea(status2, {face.x0, face.y0 + 112 * row, face.x1, face.y1 + 112 * row}, 112))
        << "the spares of rows " << row << " and " << row + 1 << " of the second page have faces of their own";

  EXPECT_GT(Ink(org, {630, 366, 652, 408}), 40) << "the panel's HP, AP and SP rows named beside the face";

  EXPECT_GT(Ink(level, {120, 414, 210, 440}), 20) << "the magic row's figures";

  EXPECT_EQ(Ink(result, {44, 106, 140, 128}), 0) << "no number on the leader's card";
  EXPECT_GT(Ink(result, {44, 136, 140, 158}), 40) << "her name on it";
}


// The battle's skill and item windows and the archer's status window on the archer's first turn
// (the leader asleep), on an X server of the test's own with sound: each row's name and costs in
// 12-pixel glyphs, the AP and SP costs one above the other in the row; the status window's skill
// page and equipment names in glyphs as high.
TEST(TextFitE2e, TheBattlesSkillAndItemRowsRead) {
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::GameInstall install;
  install.AddScript("T_ROWS",
                    "#(0)\n{\n\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n\t$SIMULATION[5][1][6];\n\t$SIMULATION[1][1];\n"
                    "\t$SIMULATION[6][10][1][6][999][0][0];\n\t$SIMULATION[2][1];\n"
                    "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t}\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_ROWS";
  options.env = x.EnvWithSound(install);
  options.input = std::string("1 move 0 0\n") + e2e::kPastTheMapTitle +
                  MoveClick(250, "50 153") + "270 capture skill.bmp\n280 click 400 300 right\n" +
                  MoveClick(300, "50 181") + "320 capture item.bmp\n330 click 400 300 right\n" +
                  MoveClick(350, "200 520") + "380 capture status.bmp\n390 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  DibSurface skill, item, status;
  ASSERT_TRUE(e2e::LoadBmp(install.file("skill.bmp"), skill));
  ASSERT_TRUE(e2e::LoadBmp(install.file("item.bmp"), item));
  ASSERT_TRUE(e2e::LoadBmp(install.file("status.bmp"), status));
  EXPECT_GE(LightRows(skill, {34, 144, 150, 170}), 9) << "the wind arrow's name";
  EXPECT_GE(LightSpan(skill, {156, 144, 190, 170}), 17) << "its AP and SP costs, a line each";
  EXPECT_GE(LightRows(item, {10, 176, 60, 189}), 10) << "the herb's name";
  EXPECT_GE(LightRows(item, {90, 176, 124, 189}), 7) << "its AP cost";
  // The status window at (176, 161): its skill page's first row and the first equipment name.
  EXPECT_GE(LightSpan(status, {222, 346, 330, 364}), 9) << "the wind arrow's name in the window";
  EXPECT_GE(LightSpan(status, {515, 218, 600, 236}), 8) << "the armour's name";
}

// The configuration screen opened from the title, and the gallery's three views, on an X server of
// the test's own with sound: each option's label stands above its pair in 16-pixel glyphs, and
// each view shows which it is as the tab in force ahead of the two tabs, which carry their names
// without tally marks.
TEST(TextFitE2e, TheConfigurationLabelsAndTheGalleryTabsRead) {
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::GameInstall install;
  install.AddScript("T_DONE", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_DONE";
  options.env = x.EnvWithSound(install);
  options.input = MoveClick(100, "160 278") + "170 move 5 5\n180 capture config.bmp\n" +
                  MoveClick(190, "660 560") +  // close
                  MoveClick(270, "160 346") + "330 capture cg.bmp\n" + MoveClick(340, "552 20") +
                  "420 capture scene.bmp\n" + MoveClick(430, "552 20") + "510 capture music.bmp\n520 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface config;
  ASSERT_TRUE(e2e::LoadBmp(install.file("config.bmp"), config));
  for (int32_t row = 0; row < 5; ++row) {
    const Box label = {112, 155 + 61 * row, 247, 174 + 61 * row};
    EXPECT_GE(InkSpan(config, label), 13) << "option row " << row << "'s label";
  }
  for (const char* view : {"cg.bmp", "scene.bmp", "music.bmp"}) {
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(view), shot)) << view;
    EXPECT_GT(Chroma(Background(shot, {380, 8, 484, 32})), 40) << view << ": the view shown, as the tab in force";
    EXPECT_GT(Contrast(shot, {380, 8, 484, 32}), 80) << view << ": named";
    for (int32_t tab : {496, 657})
      EXPECT_EQ(Ink(shot, {tab + 4, 10, tab + 30, 26}), 0) << view << ": no tally marks on the tab at " << tab;
  }
}

}  // namespace
