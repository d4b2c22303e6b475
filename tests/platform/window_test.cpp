/*
 * Feeds desktop events to the window layer and checks which messages its procedure gets, and in
 * what order. WindowTest opens a shown window whose procedure appends to shared static lists; a
 * test injects or posts, pumps, then reads those lists and clears them before the next step.
 * Injected events wait for a pump, while sending, showing and destroying reach the procedure at
 * once. The letterbox arithmetic is tested without a window.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include "platform/window_internal.h"
#include "window_fixture.h"

namespace {

using qktest::Recorded;
using qktest::RecordedOf;
using qktest::RecordedPositions;
using qktest::WindowTest;

std::vector<uint32_t> Ids() {
  std::vector<uint32_t> ids;
  for (const auto& m : Recorded()) ids.push_back(m.id);
  return ids;
}

TEST_F(WindowTest, LifecycleSendsCreateActivateCloseAndDestroyInOrder) {
  // The fixture has already cleared the messages of its own window's creation, so that window is
  // destroyed here to watch a new one from the start.
  WindowDestroy();
  EXPECT_EQ(Ids(), std::vector<uint32_t>{kWmDestroy});
  EXPECT_EQ(WindowExists(), 0);
  EXPECT_EQ(WindowSendMessage(kWmUser, 0, 0), 0);

  Recorded().clear();
  ASSERT_EQ(WindowCreate("QK test", 0, 0, 800, 600, kWsCaption, qktest::RecordingProc), 1);
  // Only one window can exist at a time. The exact list below also shows that this refused call
  // sent no messages.
  EXPECT_EQ(WindowCreate("second", 0, 0, 800, 600, kWsCaption, qktest::RecordingProc), 0);
  EXPECT_EQ(WindowIsForeground(), 0);  // hidden until shown
  WindowShow(kSwShow);
  EXPECT_EQ(WindowIsForeground(), 1);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kWmGetMinMaxInfo, kWmCreate, kWmActivate}));
  EXPECT_EQ(Recorded().back().wParam, kWaActive);

  // The close button goes through the default handling, which destroys the window.
  Recorded().clear();
  WindowTestInject(kTestExposed);
  WindowTestInject(kTestClose);
  // Closing the window does not stop the pump: it still returns 1, and only a posted quit makes it
  // return 0.
  EXPECT_EQ(WindowPumpMessages(), 1);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kWmPaint, kWmClose, kWmDestroy}));
  EXPECT_EQ(WindowExists(), 0);
}

TEST_F(WindowTest, PostedMessagesArriveBeforeTheQuitWhichStopsThePumpOnce) {
  EXPECT_EQ(WindowSendMessage(kWmUser + 5, 1, 2), 0);
  ASSERT_EQ(Recorded().size(), 1u);  // sent at once, not queued

  Recorded().clear();
  WindowPostMessage(kWmUser + 1, 7, -9);
  // Posted between two messages, yet both are delivered by the same pump before it reports the
  // quit. The next pump returns 1 because the quit has been used up.
  WindowPostQuit(0);
  WindowPostMessage(kWmUser + 2, 0, 0);
  EXPECT_EQ(WindowPumpMessages(), 0);
  ASSERT_EQ(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[0].id, kWmUser + 1);
  EXPECT_EQ(Recorded()[0].wParam, 7u);
  EXPECT_EQ(Recorded()[0].lParam, -9);
  EXPECT_EQ(Recorded()[1].id, kWmUser + 2);
  EXPECT_EQ(WindowPumpMessages(), 1);
}

TEST_F(WindowTest, FocusAndMinimiseDecideForegroundAndActivation) {
  WindowTestInject(kTestFocusLost);
  WindowPumpMessages();
  EXPECT_EQ(WindowIsForeground(), 0);
  WindowTestInject(kTestFocusGained);
  WindowPumpMessages();
  EXPECT_EQ(WindowIsForeground(), 1);

  WindowTestInject(kTestMinimised);
  WindowPumpMessages();
  EXPECT_EQ(WindowIsIconic(), 1);
  EXPECT_EQ(WindowIsForeground(), 0);
  // Restoring takes effect within the call, with no pump before the checks.
  WindowShow(kSwRestore);
  EXPECT_EQ(WindowIsIconic(), 0);
  EXPECT_EQ(WindowIsForeground(), 1);

  auto activations = RecordedOf(kWmActivate);
  ASSERT_EQ(activations.size(), 4u);
  // The low word is the activation state and the high word the minimised flag. The shift binds
  // tighter than the or, so the third value is kWaInactive with bit 16 set.
  EXPECT_EQ(activations[0].wParam, kWaInactive);             // deactivated, not minimised
  EXPECT_EQ(activations[1].wParam, kWaActive);
  EXPECT_EQ(activations[2].wParam, kWaInactive | 1u << 16);  // minimised
  EXPECT_EQ(activations[3].wParam, kWaActive);
  auto sizes = RecordedOf(kWmSize);
  // Losing and gaining focus sends no size message, so only the minimise and the restore are
  // counted.
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].wParam, kSizeMinimised);
  EXPECT_EQ(sizes[1].wParam, kSizeRestored);
}

TEST_F(WindowTest, MaximiseArrivesAsSystemCommandAndStaysUntilShownNormal) {
  WindowTestInject(kTestMaximised);
  WindowPumpMessages();
  // The command comes before the size it leads to, and no activation message is sent since the
  // window was already active.
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kWmSysCommand, kWmSize}));
  EXPECT_EQ(Recorded()[0].wParam, kScMaximise);
  EXPECT_EQ(Recorded()[1].wParam, kSizeMaximised);
  EXPECT_EQ(WindowIsZoomed(), 1);
  WindowShow(kSwShowNormal);
  EXPECT_EQ(WindowIsZoomed(), 0);
}

TEST_F(WindowTest, OnlyAUserMoveInAWindowArrivesAsAPureMove) {
  WindowTestInject(kTestMoved, 123, 45);
  WindowPumpMessages();
  ASSERT_EQ(RecordedPositions().size(), 1u);
  // Compared whole, not masked: a user's move carries this flag and no other, which is what sets
  // it apart from the program's own placing below.
  EXPECT_EQ(RecordedPositions()[0].flags, kSwpNoSize);
  EXPECT_EQ(RecordedPositions()[0].x, 123);
  EXPECT_EQ(RecordedPositions()[0].y, 45);
  auto moves = RecordedOf(kWmMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].lParam, MessagePack(123, 45));

  // The program's own placing carries its own flags, and the desktop's echo of it is no user move.
  RecordedPositions().clear();
  WindowSetFrame(300, 200, 800, 600, kSwpShowWindow | kSwpFrameChanged);
  WindowPumpMessages();
  // WindowSetFrame reports the position itself. If the desktop's echo were taken for a user move,
  // the pump would have added a second entry.
  ASSERT_EQ(RecordedPositions().size(), 1u);
  EXPECT_EQ(RecordedPositions()[0].flags, kSwpShowWindow | kSwpFrameChanged);

  // Moves while in full screen are not the windowed position.
  RecordedPositions().clear();
  ASSERT_EQ(WindowSetFullScreen(1), 1);
  // Without the full screen check this would be recorded as a window position of 10,10.
  WindowTestInject(kTestMoved, 10, 10);
  WindowPumpMessages();
  EXPECT_TRUE(RecordedPositions().empty());
  WindowSetFullScreen(0);
}

TEST_F(WindowTest, DisplayChangeReportsTheNewDepthOnce) {
  // Replaces the real depth until it is set to 0 again.
  WindowTestSetDesktopDepth(8);
  EXPECT_EQ(DesktopDepth(), 8);
  WindowTestInject(kTestDisplayChanged);
  WindowTestInject(kTestDisplayChanged);
  WindowPumpMessages();
  // Withdrawn before the asserts, since a failing one returns early and would leave depth 8 to
  // later tests.
  WindowTestSetDesktopDepth(0);
  auto changes = RecordedOf(kWmDisplayChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].wParam, 8u);
  int w = 0, h = 0;
  ASSERT_EQ(DesktopSize(&w, &h), 1);
  EXPECT_EQ(changes[0].lParam, MessagePack(w, h));
  EXPECT_GE(DesktopDepth(), 16);
}

TEST(LetterboxTest, FitsThePictureCentredAndMapsPointsBack) {
  // The smaller of the two scales wins and the rest is split evenly. For 1920x1080 they are 2.4
  // and 1.8, so the picture is 1440x1080 and starts at (1920 - 1440) / 2 = 240.
  struct Case {
    int outerW, outerH;
    LetterboxRect box;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},     {1024, 768, {0, 0, 1024, 768}}, {1920, 1080, {240, 0, 1440, 1080}},
      {800, 800, {0, 100, 800, 600}},   {1000, 600, {100, 0, 800, 600}}, {1366, 768, {171, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    LetterboxRect r = FitLetterbox(c.outerW, c.outerH, 800, 600);
    EXPECT_EQ(r.x, c.box.x) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(r.y, c.box.y) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(r.width, c.box.width) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(r.height, c.box.height) << c.outerW << "x" << c.outerH;
  }

  const LetterboxRect wide = {240, 0, 1440, 1080};
  // Points in the bars map outside the picture and are not clamped. 239 is one pixel left of it:
  // -1 * 800 / 1440 is -0.56, which must round down to -1, because rounding towards zero would put
  // it on column 0. 1679 gives 799.4, so 799.
  struct Point {
    int x, y, cx, cy;
  } points[] = {
      {240, 0, 0, 0}, {960, 540, 400, 300}, {1679, 1079, 799, 599}, {239, 0, -1, 0}, {1680, 1080, 800, 600},
  };
  for (const Point& p : points) {
    int cx = 0, cy = 0;
    MapThroughLetterbox(wide, 800, 600, p.x, p.y, &cx, &cy);
    EXPECT_EQ(cx, p.cx) << p.x << "," << p.y;
    EXPECT_EQ(cy, p.cy) << p.x << "," << p.y;
  }
}

TEST_F(WindowTest, FullScreenScalesTheMouseBackToThePicture) {
  int dw = 0, dh = 0;
  ASSERT_EQ(DesktopSize(&dw, &dh), 1);
  ASSERT_EQ(WindowSetFullScreen(1), 1);
  LetterboxRect box = WindowLetterbox();
  EXPECT_EQ(box.x, FitLetterbox(dw, dh, 800, 600).x);
  EXPECT_EQ(box.width, FitLetterbox(dw, dh, 800, 600).width);

  // The centre of the desktop is the centre of the picture; its far corner the picture's last pixel.
  InjectMouseMove(dw / 2, dh / 2);
  InjectMouseMove(box.x + box.width - 1, box.y + box.height - 1);
  // Pumped while full screen is still on, so that the first two moves are mapped through the
  // letterbox.
  WindowPumpMessages();
  WindowSetFullScreen(0);
  InjectMouseMove(512, 384);
  WindowPumpMessages();

  auto moves = RecordedOf(kWmMouseMove);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].lParam, MessagePack(400, 300));
  EXPECT_EQ(moves[1].lParam, MessagePack(799, 599));
  EXPECT_EQ(moves[2].lParam, MessagePack(512, 384));  // a window maps one to one
}

}  // namespace
