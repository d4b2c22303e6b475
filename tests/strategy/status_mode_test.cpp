// The status screen through the dispatcher, opened without fades on a layout whose button 0 of
// group 0 leaves: it ends by the leave button or a right click, through its fade-out and release
// steps, with its layouts gone; a click elsewhere keeps it.
#include "strategy/status_mode.h"

#include "screen_fixture.h"

namespace strategytest {
namespace {

class StatusScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteGameFile("SubFrame/Frame/Status.dcn", ButtonLayout(3));
  }
  // `frames` frames with the mouse away from the buttons, the right button going down in the
  // first; the frame the screen finished in (1 = the first), or 0.
  static int RightClickFrames(int frames) {
    for (int i = 1; i <= frames; ++i) {
      gMouse.x = 700;
      gMouse.y = 20;
      if (i == 1) SendKeyEvent(kVkRButton, 0);
      WindowPumpMessages();
      const int done = Call(kSlotStatus);
      if (i == 1) {
        SendKeyEvent(kVkRButton, 1);
        WindowPumpMessages();
      }
      if (done) return i;
    }
    return 0;
  }
};

TEST_F(StatusScreenTest, TheLeaveButtonOrARightClickEndsItThroughItsSteps) {
  EXPECT_EQ(ClickButton(kSlotStatus, 1), 0) << "another button keeps it";
  EXPECT_GT(gStatusLayout.header.count, 0u);
  EXPECT_EQ(ClickButton(kSlotStatus, 0, 0), 1);
  EXPECT_EQ(gStatusLayout.header.count, 0u);
  EXPECT_EQ(gVMesh, nullptr);

  // Opened and faded in (no fade) in two frames; then the right click's frame, the fade-out's start,
  // the fade-out and the release.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Call(kSlotStatus), 0);
  EXPECT_EQ(RightClickFrames(6), 4);
  EXPECT_EQ(gStatusLayout.header.count, 0u);
}

}  // namespace
}  // namespace strategytest
