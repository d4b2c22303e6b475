// What a player sees of a battle on the demo game, from a script: the loading screen with its full
// bar, the map title over the first picture, the map with its units, house, radar, round panel and
// party bar, each unit's gauge and name just under its own figure, the view turning while Q is held
// but not while a turn change waits for a poisoned unit's damage, and the figures standing on their
// cells however it has turned. (The battle's end and its result screen are the whole battle's run,
// battle_e2e_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "qk_process.h"
#include "support/dib_pixels.h"

namespace {

// The body colours of the demo's unit figures, from their descriptions ("body RRGGBB"). The battle's
// light leaves the demo's figures their own colours.
std::set<uint32_t> FigureBodies() {
  std::set<uint32_t> bodies;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QK_DEMO_SOURCE_DIR) + "/battle/units")) {
    std::istringstream lines(qktest::ReadHostFile(entry.path().string()));
    std::string word, value;
    for (std::string line; std::getline(lines, line);)
      if (std::istringstream(line) >> word >> value && word == "body") bodies.insert(std::stoul(value, nullptr, 16));
  }
  return bodies;
}

// Every unit gauge on the screen (60 x 9, its middle and bottom rows the background colour from end
// to end; its top row may lie under another unit's name) hangs just under its own unit's feet, with
// the name under it: straight up from the gauge's middle, the first pixel of a figure's body comes
// within the width of that body (the gauge hangs 0.4 map units under the unit's place, a body is
// about half a unit wide). A figure standing higher than its unit leaves the gauge and the name on
// a cell of their own, under another unit's figure or none. Returns the gauges found.
int ExpectGaugesUnderTheirFigures(const DibSurface& shot) {
  constexpr uint32_t kGaugeBack = 0x10189Cu;
  constexpr int32_t kWidth = 60;
  const std::set<uint32_t> bodies = FigureBodies();
  auto backRow = [&](int32_t x, int32_t y) {
    if (y >= shot.height) return false;
    for (int32_t i = 0; i < kWidth; ++i)
      if (qktest::Pixel(shot, x + i, y) != kGaugeBack) return false;
    return true;
  };
  int found = 0;
  for (int32_t y = 0; y + 8 < shot.height; ++y)
    for (int32_t x = 0; x + kWidth <= shot.width; ++x) {
      if (!backRow(x, y + 4) || !backRow(x, y + 8) || backRow(x, y + 12) ||
          (x > 0 && qktest::Pixel(shot, x - 1, y + 4) == kGaugeBack))
        continue;
      ++found;
      const int32_t middle = x + kWidth / 2;
      int32_t feet = y - 1;
      while (feet >= 0 && !bodies.count(qktest::Pixel(shot, middle, feet))) --feet;
      if (feet < 0) {
        ADD_FAILURE() << "no figure above the gauge at " << x << ", " << y;
        continue;
      }
      const uint32_t body = qktest::Pixel(shot, middle, feet);
      int32_t width = 0;
      for (int32_t row = feet; row >= 0 && row > feet - 100; --row) {
        if (qktest::Pixel(shot, middle, row) != body) continue;
        int32_t left = middle, right = middle;
        while (left > 0 && qktest::Pixel(shot, left - 1, row) == body) --left;
        while (right + 1 < shot.width && qktest::Pixel(shot, right + 1, row) == body) ++right;
        width = std::max(width, right - left + 1);
      }
      EXPECT_LT(y - feet, width) << "the gauge at " << x << ", " << y << " hangs " << y - feet
                                 << " pixels under the feet of a figure " << width << " wide, of colour " << std::hex
                                 << body;
    }
  return found;
}

// W[1] tells the script's progress: 1 the battle is built, 2 the map title has ended, 3 the battle
// has ended, 4 the result screen has ended.
const char kScript[] =
    "#(0)\n{\n"
    "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
    "\t$SIMULATION[5][1][4];\n"
    "\t$SIMULATION[1][1];\n\tcalc(W[1] = 1);\n"
    // The party confused for the whole battle, so that nobody waits for the player's commands.
    "\t$SIMULATION[6][10][1][3][999][0][0];\n\t$SIMULATION[6][10][2][3][999][0][0];\n"
    "\t$SIMULATION[2][1];\n\tcalc(W[1] = 2);\n"
    "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n"
    "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[7] == 1)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
    "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n\t}\n"
    "\tcalc(W[1] = 3);\n\tcalc(V[0] = 0);\n"
    "\t$SIMULATION[4][0];\n\tcalc(W[1] = 4);\n"
    "\t$LCLICKWAIT;\n}\n";

TEST(BattleScreenE2e, LoadingTitleMapAndCameraAsThePlayerSeesThem) {
  e2e::GameInstall install;
  install.AddScript("T_SCREENS", kScript);
  e2e::QkOptions options;
  options.startScript = "T_SCREENS";
  // The script begins after the 33 passes of new game's fade; the loading screen fades to black
  // while pass 36 runs; the title waits for a click from about pass 128, its caption for another;
  // the battle's own frames run from about pass 268.
  options.input =
      "36 capture loading.bmp\n"
      "130 capture title.bmp\n130 state\n"
      "132 click 400 300\n"
      "200 click 400 300\n"
      "276 capture before.bmp\n276 state\n"
      "278 keydown Q\n288 keyup Q\n"
      "292 capture after.bmp\n"
      "300 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(130) && r.StateAt(276));
  EXPECT_EQ(r.StateAt(130)->W[1], 1) << "the map title shows";
  EXPECT_EQ(r.StateAt(276)->W[1], 2) << "the battle runs its frames";

  DibSurface loading, title, before, after;
  ASSERT_TRUE(e2e::LoadBmp(install.file("loading.bmp"), loading));
  ASSERT_TRUE(e2e::LoadBmp(install.file("title.bmp"), title));
  ASSERT_TRUE(e2e::LoadBmp(install.file("before.bmp"), before));
  ASSERT_TRUE(e2e::LoadBmp(install.file("after.bmp"), after));

  // The bar is full from its left end to its right end (orange, darkening with the fade to black).
  for (int32_t x : {50, 400, 750}) {
    const uint32_t p = qktest::Pixel(loading, x, 560);
    EXPECT_TRUE((p >> 16) > 0x60 && (p >> 16) > ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) > (p & 0xFF)) << x;
  }
  EXPECT_EQ(qktest::Pixel(title, 150, 300), 0xF0E0A0u) << "the map's title band, beside its name";

  // The map: the radar's frame, the compass letter, the round panel and the first person's face.
  EXPECT_EQ(qktest::Pixel(before, 612, 100), 0x203050u);
  EXPECT_EQ(qktest::Pixel(before, 80, 520), 0xE0C0A0u);
  EXPECT_EQ(qktest::Pixel(before, 100, 10), 0x8090C0u) << "the round panel's rim";
  EXPECT_EQ(qktest::Pixel(before, 659, 142), 0xE0E0E0u) << "a compass letter";
  // The party bar gives the first person's HP, 80 with her leather mail, in its digits of 7 x 9 laid
  // 8 apart in its picture: the 8's left side and its upper right side; and her AP, 6, whole inside
  // her slot: the 6's lower right side.
  for (const auto& [x, y] : {std::pair{82, 573}, std::pair{82, 576}, std::pair{85, 574}, std::pair{136, 563}})
    EXPECT_EQ(qktest::Pixel(before, x, y), 0xFFFFFFu) << x << ", " << y;
  // Ground, walls and water: the map's colours fill the middle of the screen.
  int ground = 0;
  for (int32_t y = 100; y < 460; y += 4)
    for (int32_t x = 100; x < 600; x += 4) ground += qktest::Pixel(before, x, y) != 0x0000FFu;
  EXPECT_GT(ground, 3000);
  // The house by the west wall, beside the tree: its dark red roof.
  for (const auto& [x, y] : {std::pair{174, 164}, std::pair{190, 170}, std::pair{206, 176}}) {
    const uint32_t p = qktest::Pixel(before, x, y), red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    EXPECT_TRUE(red > 0x30 && red > 3 * green && red > 3 * blue) << std::hex << p << " at " << std::dec << x;
  }
  EXPECT_EQ(ExpectGaugesUnderTheirFigures(before), 4) << "the party's two units and the two enemies";
  // Q turns the view: the compass letters have gone round the radar, the frame has stayed.
  EXPECT_NE(qktest::Pixel(after, 659, 142), 0xE0E0E0u);
  EXPECT_EQ(qktest::Pixel(after, 612, 100), 0x203050u);
}

// The partner Sora (slot 2, the fastest) is the player's and poisoned; the leader sleeps. Ending
// Sora's turn bites her with the poison, and the next turn waits until her damage has played; Q held
// meanwhile turns nothing (the compass letter stays), as it would not while the script holds the
// event queue. W[1] counts the events.
TEST(BattleScreenE2e, TheCameraKeysWaitWhileATurnChanges) {
  e2e::GameInstall install;
  install.AddScript("T_POISONED",
                    "#(0)\n{\n\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
                    "\t$SIMULATION[5][1][6];\n\t$SIMULATION[1][1];\n"
                    "\t$SIMULATION[6][10][1][6][999][0][0];\n\t$SIMULATION[6][10][2][1][3][5][0];\n"
                    "\t$SIMULATION[2][1];\n"
                    "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t\tcalc(W[1] = W[1] + 1);\n\t}\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_POISONED";
  options.seed = 17;
  // The map title clicked away, the command menu at (0, 84) (the pointer at the top left when the
  // battle is built); its end entry and the yes of its confirmation over the same place.
  options.input =
      std::string("1 move 0 0\n") + e2e::kPastTheMapTitle +
      "240 capture before.bmp\n250 click 50 293\n260 click 50 290\n"
      "264 keydown Q\n270 keyup Q\n272 state\n275 capture held.bmp\n"
      "320 state\n330 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(272) && r.StateAt(320));
  EXPECT_EQ(r.StateAt(272)->W[1], 2) << "the turn change still waits for the poison's damage";
  EXPECT_GT(r.StateAt(320)->W[1], 2) << "and then goes on";
  DibSurface before, held;
  ASSERT_TRUE(e2e::LoadBmp(install.file("before.bmp"), before));
  ASSERT_TRUE(e2e::LoadBmp(install.file("held.bmp"), held));
  EXPECT_EQ(qktest::Pixel(before, 659, 142), 0xE0E0E0u) << "a compass letter";
  EXPECT_EQ(qktest::Pixel(held, 659, 142), 0xE0E0E0u) << "Q turned nothing while the turn changed";
}

// The party stands in the south-west corner of the demo map, the archer (slot 2, whose turn it is)
// followed by the camera at the screen's centre, the swordsman one cell west of her. Each figure
// stands on its cell's centre, where its shadow and gauge are: before the view turns, and after Q
// has been held for 18 frames, when the swordsman's cell lies on the far corner of the map from the
// camera, with nothing but sky beyond it.
TEST(BattleScreenE2e, TheFiguresStandOnTheirCellsWhenTheViewHasTurned) {
  e2e::GameInstall install;
  install.AddScript("T_TURN", "#(0)\n{\n\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
                              "\t$SIMULATION[5][1][4];\n\t$SIMULATION[1][1];\n\t$SIMULATION[2][1];\n"
                              "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t}\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_TURN";
  options.input = std::string("1 move 0 0\n") + e2e::kPastTheMapTitle +
                  "240 capture before.bmp\n242 keydown Q\n260 keyup Q\n262 capture turned.bmp\n270 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  DibSurface before, turned;
  ASSERT_TRUE(e2e::LoadBmp(install.file("before.bmp"), before));
  ASSERT_TRUE(e2e::LoadBmp(install.file("turned.bmp"), turned));
  // The lowest row of a figure: from its body 35 rows above its cell's centre (below the mark
  // across it), the rows that keep that colour.
  const auto bottom = [](const DibSurface& shot, int32_t x, int32_t cellY) {
    int32_t y = cellY - 35;
    const uint32_t body = qktest::Pixel(shot, x, y);
    while (y + 1 < shot.height && qktest::Pixel(shot, x, y + 1) == body) ++y;
    return y;
  };
  struct Figure {
    const char* name;
    const DibSurface* shot;
    int32_t x, cellY;  // the screen point of its cell's centre
  } const figures[] = {
      {"the archer before the turn", &before, 400, 300},
      {"the swordsman before the turn", &before, 357, 325},
      {"the swordsman on the far corner", &turned, 452, 319},
  };
  for (const Figure& f : figures) {
    const int32_t y = bottom(*f.shot, f.x, f.cellY);
    EXPECT_GE(y, f.cellY - 6) << f.name << " hangs above its cell";
    EXPECT_LE(y, f.cellY) << f.name;
    EXPECT_NE(qktest::Pixel(*f.shot, f.x, y + 2), 0x0000FFu) << f.name << " stands in the sky";
  }
}

}  // namespace
