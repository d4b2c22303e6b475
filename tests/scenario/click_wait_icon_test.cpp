// The click-wait icon: laid over the screen for the upload and put back exactly, blinking every
// 500 ms, and only while a message waits in the scene player or the scene replay.
#include <cstring>
#include <vector>

#include "message_fixture.h"
#include "scenario/click_wait_icon.h"
#include "scenario/scene_replay_mode.h"
#include "scenario/script_commands.h"

namespace messagetest {
namespace {

// Reads all 32 bits, so the expected colours in these tests carry their 0xFF alpha byte.
uint32_t Px(const DibSurface& s, int32_t x, int32_t y) { return ((const uint32_t*)s.ScreenRow(y))[x]; }

// Copies the whole buffer in memory order, so comparing two copies catches a change in any byte,
// not just around the icon.
std::vector<uint8_t> Pixels(const DibSurface& s) {
  return std::vector<uint8_t>(s.bits, s.bits + (size_t)s.stride * (uint32_t)s.height);
}

class ClickWaitIconTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // Gives neighbouring pixels different colours: one step in x adds 7919 and one step in y adds
    // 104729, before the modulus. On a plain background, pixels put back one column or row off
    // would go unnoticed.
    for (int32_t y = 0; y < 600; ++y)
      for (int32_t x = 0; x < 800; ++x)
        ((uint32_t*)gWorkScreen.ScreenRow(y))[x] = 0xFF000000u | (uint32_t)(x * 7919 + y * 104729) % 0xFFFFFF;
    // Icon frame k: opaque (k + 1) * 0x111111 except a transparent left column.
    for (int k = 0; k < 8; ++k)
      for (int32_t y = 184; y < 200; ++y)
        for (int32_t x = 0; x < 16; ++x)
          ((uint32_t*)gMessageFrame.ScreenRow(y))[208 + 16 * k + x] = x == 0 ? 0u : 0xFF000000u | (k + 1) * 0x111111u;
    // The state in which the icon appears: a message is shown and its text is complete. The icon's
    // left edge is textX and its top is textY + 8, so it covers 300..315 by 490..505.
    scene_->messageShown = 1;
    scene_->textDone = 1;
    scene_->textX = 300;
    scene_->textY = 482;
    // Frame and time are globals. Starting at frame 0 with the clock's present value gives each
    // test a full 500 ms before the first change.
    gClickIconFrame = 0;
    gClickIconTime = ClockMs();
  }
  void TearDown() override {
    // The last test installs a table that is a local array, so it is taken out here before
    // anything could look at it again.
    SetScriptCommandTable(nullptr, 0);
    MessageTest::TearDown();
  }
};

TEST_F(ClickWaitIconTest, IconIsDrawnThenPutBackExactly) {
  const std::vector<uint8_t> before = Pixels(gWorkScreen);
  const uint32_t under = Px(gWorkScreen, 300, 490);
  DrawClickWaitIcon(*scene_, 1);
  EXPECT_EQ(Px(gWorkScreen, 300, 490), under) << "the transparent column";
  EXPECT_EQ(Px(gWorkScreen, 301, 490), 0xFF111111u);
  EXPECT_EQ(Px(gWorkScreen, 315, 505), 0xFF111111u);
  // One column right of the icon the screen is untouched. The copy is indexed by hand because its
  // rows run from the bottom up: screen row 505 is stored row 600 - 1 - 505 = 94.
  EXPECT_EQ(Px(gWorkScreen, 316, 505), ((const uint32_t*)before.data())[(600 - 1 - 505) * 800 + 316]);
  // The eight icon frames take up x 208..335 of the message frame's picture, and the saved piece
  // of the screen lies directly after them, at 336.
  EXPECT_EQ(Px(gMessageFrame, 336, 184), under) << "the screen under the icon is kept";
  DrawClickWaitIcon(*scene_, 0);
  EXPECT_TRUE(Pixels(gWorkScreen) == before);
}

TEST_F(ClickWaitIconTest, IconStaysLeftOfTheWindowEdge) {
  // Far enough right for the limit to take effect. The icon's left edge stops at 716, so after the
  // transparent column the opaque part runs from 717 to 731.
  scene_->textX = 760;
  const std::vector<uint8_t> before = Pixels(gWorkScreen);
  DrawClickWaitIcon(*scene_, 1);
  EXPECT_EQ(Px(gWorkScreen, 717, 490), 0xFF111111u);
  EXPECT_EQ(Px(gWorkScreen, 731, 505), 0xFF111111u);
  DrawClickWaitIcon(*scene_, 0);
  EXPECT_TRUE(Pixels(gWorkScreen) == before);
}

TEST_F(ClickWaitIconTest, FrameAdvancesEvery500MsAndWraps) {
  std::vector<uint32_t> frames;
  for (int i = 0; i < 10; ++i) {
    // The first wait is one millisecond short, so frame 0 is still recorded. Each later wait
    // brings one change, and frame 7 is followed by frame 0.
    ClockAdvance(i == 0 ? 499 : 500);
    DrawClickWaitIcon(*scene_, 1);
    DrawClickWaitIcon(*scene_, 0);
    frames.push_back(gClickIconFrame);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
  // The frame drawn is the one current before the change.
  gClickIconFrame = 3;
  DrawClickWaitIcon(*scene_, 1);
  EXPECT_EQ(Px(gWorkScreen, 301, 490), 0xFF444444u);
}

TEST_F(ClickWaitIconTest, OnlyWhileAMessageWaitsForThePlayer) {
  // The order matters: lastCommand in the cases is an index into this table, 0 for MESSAGE and 1
  // for KEYWAIT.
  const ScriptCommand commands[] = {{"MESSAGE", nullptr, kCommandBlocking}, {"KEYWAIT", nullptr, kCommandContinuing}};
  SetScriptCommandTable(commands, 2);
  // Among the MESSAGE rows, each one that draws nothing differs from a drawing row in a single
  // field, so a failure points at the condition that broke. The KEYWAIT rows show that this
  // command looks at the mode but not at the message flags.
  struct Case {
    const char* what;
    int32_t mode, replayState;
    uint32_t readState, shown, done, hidden, fast;
    int32_t lastCommand;
    bool drawn;
  } cases[] = {
      {"waiting message", kModeScenario, kReplayRunning, 0, 1, 1, 0, 0, 0, true},
      {"scene replay", kModeSceneReplay, kReplayRunning, 0, 1, 1, 0, 0, 0, true},
      {"scene replay asking to leave", kModeSceneReplay, kReplayConfirm, 0, 1, 1, 0, 0, 0, false},
      {"scene player with the replay state left at its dialog", kModeScenario, kReplayConfirm, 0, 1, 1, 0, 0, 0, true},
      {"system menu", kModeMenu, kReplayRunning, 0, 1, 1, 0, 0, 0, false},
      {"automatic message", kModeScenario, kReplayRunning, 3, 1, 1, 0, 0, 0, false},
      {"text still drawing", kModeScenario, kReplayRunning, 0, 1, 0, 0, 0, 0, false},
      {"window hidden", kModeScenario, kReplayRunning, 0, 1, 1, 1, 0, 0, false},
      {"fast message", kModeScenario, kReplayRunning, 0, 1, 1, 0, 1, 0, false},
      {"no message shown", kModeScenario, kReplayRunning, 0, 0, 1, 0, 0, 0, false},
      {"KEYWAIT ignores the message", kModeScenario, kReplayRunning, 0, 0, 0, 1, 1, 1, true},
      {"KEYWAIT outside the scene", kModeBacklog, kReplayRunning, 0, 0, 0, 0, 0, 1, false},
  };
  const std::vector<uint8_t> before = Pixels(gWorkScreen);
  // The cases overwrite this global, so its value is kept and put back after the loop.
  const int32_t replayState = gReplayState;
  for (const Case& c : cases) {
    gGameMode = c.mode;
    gReplayState = c.replayState;
    gMessageReadState = c.readState;
    scene_->messageShown = c.shown;
    scene_->textDone = c.done;
    scene_->hidden = c.hidden;
    scene_->fast = c.fast;
    scene_->lastCommandIndex = c.lastCommand;
    gClickIconFrame = 5;
    DrawClickWaitIcon(*scene_, 1);
    // Frame 5 is drawn as 6 * 0x111111 = 0x666666, a colour the background pattern does not have
    // at this pixel.
    EXPECT_EQ(Px(gWorkScreen, 301, 490) == 0xFF666666u, c.drawn) << c.what;
    // When no icon is due the frame goes back to 0, so the next wait starts its blinking from the
    // first picture. When it is drawn, 5 stays, because no time has passed.
    EXPECT_EQ(gClickIconFrame == 0, !c.drawn) << c.what;
    // Called even when nothing was drawn. Putting back must then leave the screen alone and not
    // paste a piece saved earlier.
    DrawClickWaitIcon(*scene_, 0);
    EXPECT_TRUE(Pixels(gWorkScreen) == before) << c.what;
  }
  gReplayState = replayState;
}

}  // namespace
}  // namespace messagetest
