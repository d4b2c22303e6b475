/*
 * Runs the backlog screen as a small state machine driven once a frame. Entering the mode sets
 * gBacklogState to 0, the next call opens the screen and fades to it, and later calls handle
 * input, redraw and watch for cancel. The buttons are the state shared with the view functions:
 * BacklogScroll marks rows dirty, hidden or disabled, and BacklogDraw then paints what changed
 * over the darkened scene kept in gBacklogScreen. A failed image load, draw or fade comes back as
 * 0.
 */
#include "scenario/backlog_mode.h"

#include <cstring>

#include "base/input.h"
#include "graphics/gdi/glyph_text.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/game_mode.h"
#include "scenario/screen_buttons.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/snow.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

int32_t gBacklogState = 0;
ButtonGroup gBacklogGroup;
ButtonRecord gBacklogButtons[kBacklogButtonCount];
DibSurface gReadBackPart;
DibSurface gBacklogScreen;

namespace {

constexpr uint32_t kFadeStep = 64;
constexpr uint32_t kHalfBrightness = 128;
constexpr int32_t kWheelStep = 3;
// Indexed by scroll button. There are as many scroll buttons as rows, and both use kBacklogRows,
// so changing that constant affects both.
const int32_t kScrollDelta[kBacklogRows] = {-100, -6, -1, 1, 6, 100};
const int32_t kRowY[kBacklogRows] = {3, 102, 202, 302, 402, 502};
// Text colours (colour references).
constexpr uint32_t kVoicedColour = 0xC0FFFF;
constexpr uint32_t kPlainColour = 0xFFFFFF;
constexpr uint32_t kHoverColour = 0xFFC0FF;
constexpr int32_t kTextHeight = 16;
constexpr int32_t kNameCells = 17;  // half-width cells the right-aligned name ends at

void BuildButtons() {
  for (int32_t i = 0; i < kBacklogRows; ++i) {
    const int32_t look[4][2] = {{656, 48 * i}, {704, 48 * i}, {752, 48 * i}, {800, 48 * i}};
    SetScreenButton(&gBacklogButtons[kBacklogScrollFirst + i], 735, 117 + 64 * i, 48, 48, look, &gReadBackPart);
  }
  const int32_t row[4][2] = {{0, 0}, {0, 96}, {0, 96}, {0, 0}};
  for (int32_t i = 0; i < kBacklogRows; ++i)
    SetScreenButton(&gBacklogButtons[kBacklogRowFirst + i], 8, kRowY[i], 656, 96, row, &gReadBackPart);
  const int32_t frame[4][2] = {{848, 0}, {848, 0}, {848, 0}, {848, 0}};
  SetScreenButton(&gBacklogButtons[kBacklogFrame], 680, 62, 48, 480, frame, &gReadBackPart);
  // The scroll buttons and the rows form one up/down ring; the frame stands apart.
  LinkButtonRing(gBacklogButtons, kBacklogFrame);
}

// The scene as it stands, without its message window, at half brightness.
int ComposeDarkScene() {
  if (!ComposeSceneLayers(gScriptScene, &gBacklogScreen)) return 0;
  // Source and target are the same surface, so it darkens in place. The scene must be composed
  // afresh before each call, or it would grow darker every time.
  return gBacklogScreen.BlitDibBrightness(&gBacklogScreen, kHalfBrightness);
}

void DrawRowText(int32_t row, DibSurface* target) {
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, kTextHeight);
  const ButtonRecord& b = gBacklogButtons[kBacklogRowFirst + row];
  // Looked up at drawing time, so the text follows the view's current position. The row must be a
  // visible one, as a hidden row may have no entry.
  const int32_t e = BacklogEntryIndex(row);
  const char* name = gScriptScene.backlogName[e];
  // Hover wins over the voice colour. An empty voice name means the message has no voice.
  style.colour = b.hovered ? kHoverColour : gScriptScene.backlogVoice[e][0] ? kVoicedColour : kPlainColour;
  const int32_t x = gBacklogGroup.x + b.x, y = gBacklogGroup.y + b.y + 14;
  // Right-aligns the name, counting each byte as one 8-pixel cell: 10 bytes start at x + 64 and
  // end at x + 144, just short of the message at x + 152.
  ControlOut(&style, target, x + 8 + (kNameCells - (int32_t)std::strlen(name)) * 8, y, name);
  ControlOut(&style, target, x + 152, y, gScriptScene.backlogText[e]);
}

int BacklogOpen() {
  // Both surfaces are kept between visits, so they are loaded or created only while empty.
  if (gReadBackPart.IsEmpty() && !LoadSystemImage(&gReadBackPart, "ReadBackPart")) return 0;
  if (gBacklogScreen.IsEmpty() && !gBacklogScreen.CreateDibSurface(gWorkScreen.width, gWorkScreen.height, 32))
    return 0;
  // The next screen gets the whole dark picture first, because BacklogDraw adds only the buttons.
  if (!ComposeDarkScene() || !gNextScreen.CopyDibSurface(&gBacklogScreen)) return 0;
  BuildButtons();
  ButtonGroupInit(ButtonGroupEnableSound(&gBacklogGroup), gBacklogButtons, kBacklogButtonCount, 0, 0);
  ButtonGroupSetDisabled(&gBacklogGroup, kBacklogFrame, 1);
  BacklogViewOpen((int32_t)gScriptScene.backlogCount, gScriptScene.backlogWriteIndex);
  // Moves nothing, but sets the looks of rows and scroll buttons for the first page. It needs the
  // button group and the view set up before it.
  BacklogScroll(0);
  if (!BacklogDraw(&gNextScreen) || !CrossFadeScreen(kFadeStep)) return 0;
  // Set only after everything has succeeded, so a frame never runs on a half-opened screen.
  gBacklogState = 1;
  return 1;
}

void Decide(int32_t button) {
  if (button >= kBacklogScrollFirst && button < kBacklogRowFirst) {
    BacklogScroll(kScrollDelta[button - kBacklogScrollFirst]);
  } else if (button >= kBacklogRowFirst && button < kBacklogFrame) {
    const int32_t e = BacklogEntryIndex(button - kBacklogRowFirst);
    // BacklogScroll disables rows without a voice, so a row decided here is expected to have one.
    SoundVoicePlay(gScriptScene.backlogVoice[e], (int)gScriptScene.backlogFade[e]);
  }
}

int BacklogFrame() {
  const int result = ButtonGroupUpdate(&gBacklogGroup);
  // A wheel turn takes precedence: a button decided in the same frame is not acted on.
  if (gMouse.wheelDelta != 0) {
    // Buttons 2 and 3 are the single steps to older and newer entries. Their disabled flags tell
    // whether that end of the backlog is reached.
    if (gMouse.wheelDelta > 0 && !gBacklogButtons[2].disabled)
      BacklogScroll(-kWheelStep);
    else if (gMouse.wheelDelta < 0 && !gBacklogButtons[3].disabled)
      BacklogScroll(kWheelStep);
    SoundDecisionPlay();
    // Cleared after the scroll, so that BacklogScroll could still mark the button under the
    // keyboard cursor for redrawing.
    gBacklogGroup.keyboardMode = 0;
  } else if (result == kButtonDecided) {
    Decide(gBacklogGroup.decided);
  }
  if (!BacklogDraw(&gWorkScreen)) return 0;
  if (!ButtonGroupCheckCancel(&gBacklogGroup, -1)) return 1;
  // The result is held back so that the mode is left even when the fade fails.
  const int faded = CrossFadeScreen(kFadeStep, gBackScreen);
  ReturnGameMode();
  return faded;
}

}  // namespace

int BacklogMode(int init) {
  if (init) {
    // If the mode change is refused, the state stays untouched and the call still returns 1.
    if (SetGameMode(kModeBacklog)) {
      SoundDecisionPlay();
      gBacklogState = 0;
    }
    return 1;
  }
  return gBacklogState == 0 ? BacklogOpen() : BacklogFrame();
}

int BacklogDraw(DibSurface* target) {
  for (int32_t i = 0; i < kBacklogButtonCount; ++i) {
    const ButtonRecord& b = gBacklogButtons[i];
    // Read before the button is drawn, so the choice does not depend on what drawing does to the
    // dirty flag. Leaving out hidden rows keeps DrawRowText away from rows without an entry.
    const bool withText = b.dirty && !b.hidden && i >= kBacklogRowFirst && i < kBacklogFrame;
    if (!ButtonGroupDrawButton(&gBacklogGroup, i, target, &gBacklogScreen, nullptr)) return 0;
    if (withText) DrawRowText(i - kBacklogRowFirst, target);
  }
  return 1;
}
