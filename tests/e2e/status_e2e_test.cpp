// The status screen the demo story's town opens, on an X server under a window manager with sound,
// clicked with the desktop's own mouse as a player's hand clicks: the button held down for a few
// frames, its press reaching the window system while the game waits for its next frame. The page
// switch shows and hides the eleven hard points each time, a hard point opens its list and a listed
// weapon goes into the hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qk_process.h"
#include "x_display.h"

namespace {

constexpr int kGuardMs = 270000;
const std::string kGameTitle = qktest::U8(u8"クォルテラアークノクターン");

// Where the demo's status page puts things: the switch, the weapon hand's slot under its label
// 武器, the shield's slot frame beside it, and the left list's first row.
constexpr int kSwitchX = 300, kSwitchY = 30, kWeaponX = 280, kWeaponY = 220;
constexpr int kSlotFrameX = 320, kSlotFrameY = 150, kListRowX = 100, kListRowY = 70;
constexpr int kAttackX = 680, kAttackY = 168, kAttackW = 40, kAttackH = 20;  // the attack figure
constexpr uint32_t kSlotFrame = 0x2A3A5A, kPageGround = 0x223048;
constexpr uint32_t kOutfitRow = 0xE8ECF4, kPersonRow = 0xC04040;  // Mira's row of the character list

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)) > 8) return false;
  return true;
}

class StoryStatus {
 public:
  StoryStatus(e2e::XDisplay& x, const e2e::GameInstall& install, unsigned long game)
      : x_(x), frames_(e2e::FramesFile(install)), game_(game) {}
  // Waits until `passes` more passes have run.
  bool Passes(size_t passes) {
    return e2e::WaitForLines(frames_, e2e::ReadFrames(frames_).size() + passes, kGuardMs);
  }
  // The pointer moved onto (x, y), the button held for four passes, then six passes to show it.
  bool Click(int x, int y) {
    x_.MovePointer(game_, x, y);
    if (!Passes(3)) return false;
    x_.LeftButton(true);
    if (!Passes(4)) return false;
    x_.LeftButton(false);
    return Passes(6);
  }
  // The window's pixels of a rectangle as the screen shows them, rows top-down.
  std::vector<uint32_t> Area(int x, int y, int w, int h) {
    const e2e::XRect place = x_.Place(game_);
    const e2e::XShot shot = x_.Capture();
    std::vector<uint32_t> area;
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) area.push_back(shot.At(place.x + c, place.y + r));
    return area;
  }
  uint32_t At(int x, int y) { return Area(x, y, 1, 1)[0]; }

 private:
  e2e::XDisplay& x_;
  std::string frames_;
  unsigned long game_;
};

TEST(StatusE2e, TheStorysStatusScreenShowsAndEquipsTheHardPointsUnderThePlayersClicks) {
  e2e::XDisplay x(true);
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  const int t = e2e::kStoryTownPass;
  options.input = e2e::ThroughTheStoryToTheTown() + std::to_string(t) + " move 615 558\n" +
                  std::to_string(t + 2) + " click 615 558\n";  // the town's status button
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};
  const unsigned long game = x.WaitForWindow(kGameTitle, kGuardMs);
  ASSERT_NE(game, 0u);
  ASSERT_TRUE(e2e::WaitForLines(e2e::FramesFile(install), t + 60, kGuardMs));
  StoryStatus status(x, install, game);
  EXPECT_TRUE(Near(status.At(kSlotFrameX, kSlotFrameY), kPageGround)) << "the hard points hidden at first";

  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(status.Click(kSwitchX, kSwitchY));
    const uint32_t shown = status.At(kSlotFrameX, kSlotFrameY);
    EXPECT_TRUE(Near(shown, i % 2 ? kSlotFrame : kPageGround))
        << std::hex << shown << ": the switch's click " << i << (i % 2 ? " shows" : " hides") << " the hard points";
  }
  ASSERT_TRUE(status.Click(kWeaponX, kWeaponY));
  const uint32_t row = status.At(kListRowX, kListRowY);
  EXPECT_TRUE(Near(row, kOutfitRow)) << std::hex << row << ": the weapons listed for the weapon hand";
  EXPECT_FALSE(Near(row, kPersonRow));
  // The first weapon listed taken into the hand: the attack figure follows it.
  const std::vector<uint32_t> attack = status.Area(kAttackX, kAttackY, kAttackW, kAttackH);
  ASSERT_TRUE(status.Click(kListRowX, kListRowY));
  EXPECT_NE(status.Area(kAttackX, kAttackY, kAttackW, kAttackH), attack) << "the weapon taken into the hand";

  x.Close(game);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  ASSERT_GT(r.frames.size(), (size_t)t + 60);
  EXPECT_EQ(r.frames[t + 59].command, "FUNCTION") << "the story's status screen";
}

}  // namespace
