// The pointer on an X server with real windows. A recorded move takes the desktop's own pointer
// along, so the crossing events the window system sends later (another window passing over the
// game's) report the recorded place, and a hover the game draws stays where it was recorded. And
// the desktop's own pointer, moved and clicked as a player's hand does it, aims an attack in the
// demo's first battle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "qk_process.h"
#include "x_display.h"

namespace {

constexpr int kGuardMs = 120000;
const std::string kGameTitle = qktest::U8(u8"クォルテラアークノクターン");

constexpr int kMovePass = 200;
// The title's configuration button (40..279, 244..311) and a point of its plate beside its label;
// the desktop's pointer first rests on the snow, right of the buttons.
constexpr int kButtonX = 160, kButtonY = 278, kPlateX = 60, kPlateY = 256, kRestX = 600, kRestY = 500;
constexpr uint32_t kHoveredPlate = 0x5070B0;  // the demo's hovered look
constexpr uint32_t kHoveredYes = 0x4A6AA0;    // the battle's confirmation: its yes under the pointer

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)) > 8) return false;
  return true;
}

TEST(PointerE2e, ARecordedMoveTakesTheDesktopsPointerAlong) {
  e2e::GameInstall install;
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  options.input = std::to_string(kMovePass) + " move " + std::to_string(kButtonX) + " " + std::to_string(kButtonY) + "\n";
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};

  const unsigned long game = x.WaitForWindow(kGameTitle, kGuardMs);
  ASSERT_NE(game, 0u);
  x.MovePointer(game, kRestX, kRestY);
  ASSERT_LT(e2e::ReadFrames(e2e::FramesFile(install)).size(), (size_t)kMovePass) << "the pointer rested before the move";
  ASSERT_TRUE(e2e::WaitForLines(e2e::FramesFile(install), kMovePass + 10, kGuardMs));
  int px = -1, py = -1;
  ASSERT_TRUE(x.PointerIn(game, &px, &py));
  EXPECT_EQ(px, kButtonX) << "the desktop's pointer where the run moved it";
  EXPECT_EQ(py, kButtonY);

  x.PassOver(game);
  ASSERT_TRUE(e2e::WaitForLines(e2e::FramesFile(install), kMovePass + 40, kGuardMs));
  const e2e::XRect place = x.Place(game);
  const uint32_t plate = x.Capture().At(place.x + kPlateX, place.y + kPlateY);
  EXPECT_TRUE(Near(plate, kHoveredPlate)) << std::hex << plate << ": the button under the recorded pointer stays hovered";

  x.Close(game);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
}

// The demo's first battle as its story builds it (the hill by the watchtower, five rounds), with a
// sortie of the leader and the archer. The bandit (slot 10) waits on the hilltop at (3, 3); W[25]
// holds its HP before the battle, W[24] its HP after every event.
std::string FirstBattleScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][5];\n\t$SIMULATION[1][1];\n"
         "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(W[25] = V[20]);\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n"
         "\t\tcalc(V[15] = 10);\n\t\t$SIMULATION[6][1];\n\t\tcalc(W[24] = V[20]);\n"
         "\t}\n}\n";
}

// Pixels of the map cursor's yellow in the 90 x 40 box around a point of the window.
int CursorPixels(const e2e::XShot& shot, const e2e::XRect& place, int x, int y) {
  int count = 0;
  for (int yy = y - 20; yy < y + 20; ++yy)
    for (int xx = x - 45; xx < x + 45; ++xx) count += Near(shot.At(place.x + xx, place.y + yy), 0xE9C043);
  return count;
}

// The archer, whose turn comes first, walks beside the bandit (recorded input; the menu stands at
// the top left, where the pointer rests when the battle is built). Then the desktop's pointer takes
// over: 攻撃 on the menu (50, 125); a lit cell beside the archer without a target (440, 312), where
// no cursor shows and a click opens nothing; the bandit's cell (440, 262), where the cursor shows,
// a quick click opens the confirmation with its yes under the pointer, and that yes strikes.
TEST(PointerE2e, TheDesktopsPointerAimsAnAttackInTheFirstBattle) {
  e2e::GameInstall install;
  install.AddScript("T_FIRST", FirstBattleScript());
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  options.startScript = "T_FIRST";
  options.seed = 1;
  options.input = std::string("1 move 0 0\n") + e2e::kPastTheMapTitle +
                  "250 click 50 97\n260 move 310 160\n268 click 310 160\n"  // the archer walks to (2, 3)
                  "480 click 50 293\n492 click 50 290\n"                      // and ends its turn
                  "560 quit\n";
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};
  const unsigned long game = x.WaitForWindow(kGameTitle, kGuardMs);
  ASSERT_NE(game, 0u);
  const e2e::XRect place = x.Place(game);
  // What a step did shows once the game has gone six passes further.
  const std::string frames = e2e::FramesFile(install);
  const auto settle = [&] { ASSERT_TRUE(e2e::WaitForLines(frames, e2e::ReadFrames(frames).size() + 6, kGuardMs)); };
  const auto click = [&] {
    x.LeftButton(true);
    x.LeftButton(false);
    settle();
  };
  ASSERT_TRUE(e2e::WaitForLines(frames, 320, kGuardMs)) << "the archer has arrived";
  x.MovePointer(game, 50, 125);
  settle();
  click();
  x.MovePointer(game, 440, 312);
  settle();
  const e2e::XShot lit = x.Capture();
  click();
  const e2e::XShot litClicked = x.Capture();
  x.MovePointer(game, 440, 262);
  settle();
  const e2e::XShot aimed = x.Capture();
  click();
  const e2e::XShot confirm = x.Capture();
  click();
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());

  EXPECT_EQ(CursorPixels(lit, place, 440, 312), 0) << "no cursor on a lit cell without a target";
  EXPECT_FALSE(Near(litClicked.At(place.x + 440, place.y + 312), kHoveredYes)) << "and a click there opens nothing";
  EXPECT_GT(CursorPixels(aimed, place, 440, 262), 100) << "the cursor on the bandit's cell";
  EXPECT_TRUE(Near(confirm.At(place.x + 440, place.y + 262), kHoveredYes)) << "the click there opened the confirmation";
  const std::vector<int32_t>& w = r.End()->W;
  EXPECT_GT(w[25], 0);
  EXPECT_LT(w[24], w[25]) << "the archer's blow took HP from the bandit";
}

}  // namespace
