#include "scenario/scenario_mode.h"

#include "base/app_frame.h"
#include "base/input.h"
#include "base/main_window.h"
#include "platform/input.h"
#include "scenario/backlog_mode.h"
#include "scenario/game_mode.h"
#include "scenario/menu_mode.h"
#include "scenario/quick_save.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/seen_flags.h"
#include "scenario/snow.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"

ButtonGroup gBarGroup;
ButtonRecord gBarButtons[kBarButtonCount];

namespace {

// Where each button sits on the screen and which column of "MessageFrame" draws it.
struct BarPlace {
  int32_t x, y, w, h, sourceX;
};
const BarPlace kBarPlaces[kBarButtonCount] = {
    {553, 429, 40, 32, 0}, {601, 429, 40, 32, 40}, {654, 429, 40, 32, 80}, {703, 429, 56, 32, 120}, {753, 562, 32, 32, 176},
};
// "MessageFrame" rows of the normal, hovered, pressed and disabled looks.
constexpr int32_t kBarRows[4] = {184, 216, 248, 280};

// One row; left and right wrap around.
void InitBar() {
  for (int32_t i = 0; i < kBarButtonCount; ++i) {
    const BarPlace& place = kBarPlaces[i];
    ButtonRecord& b = gBarButtons[i];
    b = {};
    b.x = place.x;
    b.y = place.y;
    b.w = place.w;
    b.h = place.h;
    for (int32_t look = 0; look < 4; ++look) {
      b.look[look][0] = place.sourceX;
      b.look[look][1] = kBarRows[look];
    }
    b.neighbour[kButtonUp] = b.neighbour[kButtonDown] = -1;
    b.neighbour[kButtonLeft] = (i + kBarButtonCount - 1) % kBarButtonCount;
    b.neighbour[kButtonRight] = (i + 1) % kBarButtonCount;
    b.source = &gMessageFrame;
  }
  ButtonGroupInit(&gBarGroup, gBarButtons, kBarButtonCount, 0, 0);
  ButtonGroupEnableSound(&gBarGroup);
}

bool MouseOverBar() {
  for (const BarPlace& p : kBarPlaces)
    if (gMouse.x >= p.x && gMouse.x < p.x + p.w && gMouse.y >= p.y && gMouse.y < p.y + p.h) return true;
  return false;
}

// The message has every glyph on the screen and waits for the player.
bool MessageWaiting(const ScriptScene& scene) { return scene.messageActive && scene.textDone; }

int BarDecided(ScriptScene& scene, int32_t button) {
  int ok = 1;
  switch (button) {
    case kBarQuickSave:
      ok = QuickSaveLoad(1);
      break;
    case kBarQuickLoad:
      ok = QuickSaveLoad(0);
      break;
    case kBarBacklog:
      ok = BacklogMode(1);
      break;
    case kBarMenu:
      ok = MenuMode(1, 0);
      break;
    default:
      scene.hideRequest = 1;  // the message window hides itself at its next step
      break;
  }
  ButtonGroupSetPressed(&gBarGroup, button, 0);
  gBarGroup.keyboardMode = 0;
  return ok;
}

// In a choice the arrows and Enter belong to the choice: the bar follows the mouse only, and never
// sees those keys (they would take it into keyboard mode, with its hover and sound).
int MouseOnlyBarUpdate() {
  constexpr uint8_t kChoiceKeys[] = {kVkLeft, kVkRight, kVkUp, kVkDown, kVkReturn};
  uint8_t kept[sizeof kChoiceKeys];
  for (uint32_t i = 0; i < sizeof kChoiceKeys; ++i) {
    kept[i] = gKeyState[kChoiceKeys[i]];
    gKeyState[kChoiceKeys[i]] = kKeyUp;
  }
  gBarGroup.keyboardMode = 0;
  const int result = ButtonGroupUpdate(&gBarGroup);
  for (uint32_t i = 0; i < sizeof kChoiceKeys; ++i) gKeyState[kChoiceKeys[i]] = kept[i];
  return result;
}

// The bar, while the script waits in a message or a choice with the window shown.
int RunBar(ScriptScene& scene, bool skipKey) {
  bool choice = scene.commandIndex == kCommandSelectWord;
  if ((scene.commandIndex != kCommandMessage && !choice) || !scene.windowOn || scene.hidden) return 1;
  bool hideUsable = MessageWaiting(scene) && scene.skipMode == 0 && !skipKey && !choice;
  ButtonGroupSetDisabled(&gBarGroup, kBarHide, !hideUsable);
  int result = kButtonNothing;
  bool arrowPressed = KeyIsPressed(kVkUp) || KeyIsPressed(kVkDown);
  bool arrowHeld = KeyIsDown(kVkUp) || KeyIsDown(kVkDown);
  if (choice) {
    result = MouseOnlyBarUpdate();
  } else if (arrowPressed) {
    if (gBarGroup.keyboardMode) {
      ButtonGroupSetHover(&gBarGroup, -1);
      gBarGroup.keyboardMode = 0;
    } else {
      result = ButtonGroupUpdate(&gBarGroup);
    }
  } else if (!arrowHeld && (gBarGroup.keyboardMode || !KeyIsDown(kVkReturn))) {
    result = ButtonGroupUpdate(&gBarGroup);
  }
  if (!ButtonGroupDraw(&gBarGroup, &gWorkScreen, nullptr, nullptr)) return 0;
  return result == kButtonDecided ? BarDecided(scene, gBarGroup.decided) : 1;
}

// While snow falls it moves on every frame. The scene is built again around it whenever nothing
// else is drawing on the screen: while a message waits, whole, in its window or with the window
// hidden (full-screen text and the choices keep their own pictures).
void SnowFrame(ScriptScene& scene) {
  if (gSnowAmount == 0) return;
  SnowUpdate();
  if (scene.commandIndex != kCommandMessage || !scene.textDone || scene.dimmed) return;
  if (scene.hidden)
    ComposeSceneLayers(scene, scene.workScreen);
  else
    ComposeScene(scene, scene.workScreen);
  ScenarioBarRefresh(scene.workScreen);
}

}  // namespace

int ScenarioMode(int init) {
  if (init) {
    if (SetGameMode(kModeScenario)) InitBar();
    return 1;
  }
  ScriptScene& scene = gScriptScene;
  bool skipKey = KeyIsDown(kVkControl) || KeyIsDown(kVkShift);
  // A click or Enter meant for the bar must not advance the message.
  const int32_t click = gMouse.leftReleased, press = gMouse.leftPressed;
  const uint8_t enter = gKeyState[kVkReturn];
  bool hideClick = false, hideEnter = false;
  if (scene.commandIndex == kCommandMessage && !scene.hidden) {
    hideClick = MouseOverBar();
    hideEnter = gBarGroup.keyboardMode != 0;
  }
  if (hideClick) gMouse.leftReleased = gMouse.leftPressed = 0;
  if (hideEnter) gKeyState[kVkReturn] = kKeyUp;
  int ended = ScriptRun(scene, 0);
  if (hideClick) {
    gMouse.leftReleased = click;
    gMouse.leftPressed = press;
  }
  if (hideEnter) gKeyState[kVkReturn] = enter;

  if (ended) {
    if (!gMainWindow) return 1;
    SceneSeenMark(scene.scriptName);
    return TitleMode(1);
  }
  if (gSkipScreenDraw) return 1;  // a strategy screen or the battle drew this frame
  if (gSystemMenuEnabled && CheckCancel()) return MenuMode(1, 0);
  if (gMouse.wheelDelta) return BacklogMode(1);
  SnowFrame(scene);
  return RunBar(scene, skipKey);
}

int ScenarioBarRefresh(DibSurface* target) {
  if (gGameMode != kModeScenario) return 1;
  for (ButtonRecord& b : gBarButtons) b.dirty = 1;
  ButtonGroupSetDisabled(&gBarGroup, kBarQuickSave, !gSystemMenuEnabled);
  ButtonGroupSetDisabled(&gBarGroup, kBarMenu, !gSystemMenuEnabled);
  ButtonGroupSetDisabled(&gBarGroup, kBarQuickLoad, !gSystemMenuEnabled || gQuickSave[0] == 0);
  ButtonGroupSetDisabled(&gBarGroup, kBarHide, 1);
  return ButtonGroupDraw(&gBarGroup, target, nullptr, nullptr);
}
