// The recorded pointer on an X server with real windows: a recorded move takes the desktop's own
// pointer along, so the crossing events the window system sends later (another window passing over
// the game's) report the recorded place, and a hover the game draws stays where it was recorded.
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

}  // namespace
