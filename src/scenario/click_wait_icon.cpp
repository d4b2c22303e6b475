/*
 * Draws an animated icon behind the message text and can take it away again without recomposing
 * the screen. A call with show set first copies the screen patch into a spare cell of
 * gMessageFrame and then draws the icon; a call with show 0 copies the patch back. The text
 * position must not change between the two, or the patch lands elsewhere.
 */
#include "scenario/click_wait_icon.h"

#include "platform/clock.h"
#include "scenario/game_mode.h"
#include "scenario/message_window.h"
#include "scenario/scene_replay_mode.h"
#include "scenario/script_commands.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

uint32_t gClickIconFrame = 0;
uint32_t gClickIconTime = 0;

namespace {

constexpr int32_t kIconSize = 16;
constexpr int32_t kIconRightmost = 716;  // the icon's x never goes further right
constexpr int32_t kIconBelowText = 8;
// In "MessageFrame": the eight frames side by side, and the cell that keeps the screen under the icon.
constexpr int32_t kIconFramesX = 208, kIconFramesY = 184;
// The cell begins right behind the eight frames: 208 + 8 * 16 = 336.
constexpr int32_t kKeptCellX = 336, kKeptCellY = 184;
constexpr uint32_t kIconFrameCount = 8;
constexpr uint32_t kIconFrameMs = 500;

bool IconMode() {
  if (gMessageReadState != 0) return false;
  // The scene replay hides it while its "end the replay?" dialog is open.
  return gGameMode == kModeScenario || (gGameMode == kModeSceneReplay && gReplayState != kReplayConfirm);
}

bool MessageWaits(const ScriptScene& scene) {
  int keyWait = FindScriptCommand("KEYWAIT");
  // A negative index means no such command and must not be compared.
  if (keyWait >= 0 && scene.lastCommandIndex == keyWait) return true;
  return scene.messageShown && scene.textDone && !scene.hidden && !scene.fast;
}

}  // namespace

void DrawClickWaitIcon(ScriptScene& scene, int show) {
  if (!IconMode() || !MessageWaits(scene)) {
    // The next wait starts from the first frame.
    gClickIconFrame = 0;
    return;
  }
  DibSurface* screen = scene.workScreen;
  const int32_t x = scene.textX < kIconRightmost ? scene.textX : kIconRightmost;
  const int32_t y = scene.textY + kIconBelowText;
  if (!show) {
    screen->BlitDibSurface(&gMessageFrame, x, y,
                           {kKeptCellX, kKeptCellY, kKeptCellX + kIconSize - 1, kKeptCellY + kIconSize - 1});
    return;
  }
  // Must come before the icon is drawn, or the icon itself would be kept.
  gMessageFrame.BlitDibSurface(screen, kKeptCellX, kKeptCellY, {x, y, x + kIconSize - 1, y + kIconSize - 1});
  const int32_t frameX = kIconFramesX + kIconSize * (int32_t)gClickIconFrame;
  screen->BlitDibSurfaceKey(&gMessageFrame, x, y,
                            {frameX, kIconFramesY, frameX + kIconSize - 1, kIconFramesY + kIconSize - 1});
  uint32_t now = ClockMs();
  // The unsigned difference stays right when the clock wraps round.
  if (now - gClickIconTime >= kIconFrameMs) {
    gClickIconTime = now;
    gClickIconFrame = (gClickIconFrame + 1) % kIconFrameCount;
  }
}
