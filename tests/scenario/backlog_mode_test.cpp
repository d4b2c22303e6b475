// The backlog screen: paging through the ring in order, the looks of short backlogs and of rows
// without a voice, replaying a voice, and cancelling back to the caller.
#include "scenario/backlog_mode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mode_screen_fixture.h"
#include "platform/input.h"
#include "scenario/message_backlog.h"
#include "scenario/script_scene.h"
#include "sound/sound_fixtures.h"

namespace {

using screentest::Pixel;

constexpr uint32_t kPartColour = 0x303030;
constexpr uint32_t kVoicedRaw = 0xFFFFC0;  // the voiced rows' colour reference 0xC0FFFF
constexpr uint32_t kPlainRaw = 0xFFFFFF;

int Backlog(int init) { return BacklogMode(init); }

class BacklogModeTest : public screentest::ModeScreenTest {
 protected:
  void SetUp() override {
    ModeScreenTest::SetUp();
    Loose("ReadBackPart", screentest::Tga(896, 480, kPartColour));
  }
  void TearDown() override {
    gReadBackPart.ReleaseDibSurface();
    gBacklogScreen.ReleaseDibSurface();
    Fill(0);
    ModeScreenTest::TearDown();
  }
  // n messages "M000".. through the ring; the even ones have the voice "V000"...
  static void Fill(int n) {
    ScriptScene& s = gScriptScene;
    s.backlogWriteIndex = s.backlogCount = 0;
    for (int i = 0; i < kBacklogSize; ++i) s.backlogText[i][0] = s.backlogName[i][0] = s.backlogVoice[i][0] = 0;
    for (int i = 0; i < n; ++i) {
      char text[8], voice[8];
      std::snprintf(text, sizeof text, "M%03d", i);
      std::snprintf(voice, sizeof voice, "V%03d", i);
      BacklogWriteEntry(s, text, "NAME", i % 2 == 0 ? voice : "", 0, -1, -1, -1);
      BacklogAdvance(s);
    }
  }
  void Open(int32_t caller = kModeScenario) {
    SetGameMode(caller);
    ASSERT_EQ(BacklogMode(1), 1);
    ASSERT_EQ(Step(Backlog), 1);
    ASSERT_EQ(gBacklogState, 1);
  }
  static std::string Row(int32_t row) { return gScriptScene.backlogText[BacklogEntryIndex(row)]; }
  static int Number(int32_t row) { return std::stoi(Row(row).substr(1)); }
  // The scroll buttons' centres.
  void Scroll(int32_t button) { Click(Backlog, 735 + 24, 117 + 64 * button + 24); }
  static bool Disabled(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
      if (!gBacklogButtons[i].disabled) return false;
    return true;
  }
  static bool Enabled(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
      if (gBacklogButtons[i].disabled) return false;
    return true;
  }
  // Whether a row's rectangle holds a pixel of the raw colour.
  static bool RowHas(int32_t row, uint32_t raw) {
    const int32_t y0 = gBacklogButtons[kBacklogRowFirst + row].y;
    for (int32_t y = y0; y < y0 + 96; ++y)
      for (int32_t x = 8; x < 8 + 656; ++x)
        if (Pixel(gWorkScreen, x, y) == raw) return true;
    return false;
  }
  // The six rows show consecutive messages ending with `bottom`.
  static void ExpectPage(int bottom) {
    for (int32_t row = 0; row < kBacklogRows; ++row) EXPECT_EQ(Number(row), bottom - 5 + row) << row;
  }
};

TEST_F(BacklogModeTest, PagesThroughTheWholeRingInOrder) {
  Fill(130);  // the ring keeps the last 99 (M031..M129) and has wrapped
  Open();
  ExpectPage(129);
  EXPECT_TRUE(Enabled(0, 2));
  EXPECT_TRUE(Disabled(3, 5));
  // One entry at a time back to the oldest page.
  int steps = 0;
  for (int bottom = 128; bottom >= 36; --bottom, ++steps) {
    Scroll(2);
    ExpectPage(bottom);
    if (HasFailure()) return;
  }
  EXPECT_EQ(steps, 99 - 6);
  EXPECT_EQ(Row(0), "M031");
  EXPECT_TRUE(Disabled(0, 2));
  EXPECT_TRUE(Enabled(3, 5));
  Scroll(5);  // +100 jumps to the newest
  ExpectPage(129);
  struct Case {
    int32_t button;  // -1: the wheel, away from the user; -2: towards
    int bottom;
  } moves[] = {{1, 123}, {-1, 120}, {4, 126}, {-2, 129}, {0, 36}, {3, 37}, {-2, 40}, {-1, 37}};
  for (const Case& m : moves) {
    if (m.button >= 0) {
      Scroll(m.button);
    } else {
      Mouse(300, 300);
      gMouse.wheelDelta = m.button == -1 ? 120 : -120;
      ASSERT_EQ(Step(Backlog), 1);
    }
    ExpectPage(m.bottom);
  }
  EXPECT_EQ(gScriptScene.backlogWriteIndex, 30u);  // the screen only reads the ring
  EXPECT_EQ(gScriptScene.backlogCount, 99u);
}

TEST_F(BacklogModeTest, AShortBacklogShowsOnlyItsRowsWithoutScrolling) {
  Fill(4);
  Open();
  EXPECT_TRUE(Disabled(0, 5));
  for (int32_t row = 0; row < 4; ++row) {
    EXPECT_EQ(Number(row), row);
    EXPECT_EQ(gBacklogButtons[kBacklogRowFirst + row].hidden, 0) << row;
    EXPECT_EQ(gBacklogButtons[kBacklogRowFirst + row].disabled, row % 2) << row;  // no voice
  }
  EXPECT_EQ(gBacklogButtons[kBacklogRowFirst + 4].hidden, 1);
  EXPECT_EQ(gBacklogButtons[kBacklogRowFirst + 5].hidden, 1);
  // Voiced rows are drawn in their colour, plain ones white; hidden rows leave the dark scene.
  EXPECT_TRUE(RowHas(0, kVoicedRaw));
  EXPECT_FALSE(RowHas(0, kPlainRaw));
  EXPECT_TRUE(RowHas(1, kPlainRaw));
  EXPECT_FALSE(RowHas(1, kVoicedRaw));
  EXPECT_EQ(Pixel(gWorkScreen, 600, 102 + 90), kPartColour);
  EXPECT_EQ(Pixel(gWorkScreen, 600, 402 + 90), 0u);
  // The wheel does not move a single page.
  gMouse.wheelDelta = 120;
  ASSERT_EQ(Step(Backlog), 1);
  EXPECT_EQ(Number(0), 0);
}

TEST_F(BacklogModeTest, DecidingAVoicedRowReplaysItsVoice) {
  soundtest::ManualSound sound;  // a device but no voices: the replay reports the voice it missed
  Fill(8);
  Open();
  auto reported = [](const char* voice) {
    for (const MessageBoxRecord& r : MessageBoxRecorded())
      if (r.text.find(voice) != std::string::npos) return true;
    return false;
  };
  Click(Backlog, 300, 3 + 48);  // row 0: M002, voiced
  EXPECT_TRUE(reported("V002"));
  MessageBoxRecorderClear();
  Click(Backlog, 300, 102 + 48);  // row 1: M003, no voice
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(BacklogModeTest, CancelReturnsToTheCaller) {
  struct Case {
    int32_t caller;
    bool esc;
  } cases[] = {{kModeScenario, true}, {kModeMenu, false}, {kModeSceneReplay, false}};
  Fill(10);
  for (const Case& c : cases) {
    gGameMode = gBaseMode = gCallerMode = -1;
    Open(c.caller);
    EXPECT_EQ(gGameMode, kModeBacklog);
    if (c.esc) KeySetState(kVkEscape, kKeyReleased);
    else gMouse.rightReleased = 1;
    ASSERT_EQ(Step(Backlog), 1);
    EXPECT_EQ(gGameMode, c.caller);
  }
}

TEST_F(BacklogModeTest, AMissingImageEndsTheProgram) {
  std::remove(game_.file("Data/Graphic/ReadBackPart.tga").c_str());
  SetGameMode(kModeScenario);
  ASSERT_EQ(BacklogMode(1), 1);
  EXPECT_EQ(Step(Backlog), 0);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

}  // namespace
