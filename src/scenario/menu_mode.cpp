/*
 * Runs the system menu as a small state machine, one step per frame. Entering switches the game
 * mode; the next frame builds the picture and the buttons and fades them in, and later frames step
 * the button group until a button is decided or the menu is cancelled. gMenuScreen holds the
 * picture without buttons and serves as the background they are redrawn on. Which buttons work
 * comes from gMenuItemState, which SetGameMode refreshes on entry.
 */
#include "scenario/menu_mode.h"

#include "graphics/d3d/dx_device.h"
#include "scenario/confirm_modes.h"
#include "scenario/config_mode.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/current_command.h"
#include "scenario/game_mode.h"
#include "scenario/record_modes.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/snow.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

int32_t gMenuState = kMenuOpening;
int32_t gMenuKeepScreen = 0;
ButtonGroup gMenuGroup;
ButtonRecord gMenuButtons[kMenuButtonCount];
DibSurface gMenuPart;
DibSurface gMenuScreen;

namespace {

constexpr int32_t kMenuX = 358, kMenuY = 189, kMenuPitch = 48;
constexpr int32_t kPanelX = 270, kPanelY = 131;
constexpr DibRect kPanelSource = {0, 0, 255, 327};
// The menu item that enables each button; the close button is always there.
constexpr int32_t kButtonItem[kMenuButtonCount] = {kItemBackToTitle, kItemLoad, kItemSave, kItemConfig, -1};

// The looks lie side by side in gMenuPart, one row per button: button 2 stands at y 285 and takes
// its four pictures from x 256, 352, 448 and 544 at y 64. Up and down wrap around, so up from
// button 0 leads to 4; left and right lead nowhere.
void SetUpButtons() {
  for (int32_t i = 0; i < kMenuButtonCount; ++i) {
    ButtonRecord& b = gMenuButtons[i];
    b = ButtonRecord{};
    b.x = kMenuX;
    b.y = kMenuY + kMenuPitch * i;
    b.w = 96;
    b.h = 32;
    for (int32_t look = 0; look < 4; ++look) {
      b.look[look][0] = 256 + 96 * look;
      b.look[look][1] = 32 * i;
    }
    b.neighbour[kButtonUp] = (i + kMenuButtonCount - 1) % kMenuButtonCount;
    b.neighbour[kButtonDown] = (i + 1) % kMenuButtonCount;
    b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
    b.source = &gMenuPart;
  }
}

// Passes on the item's state as it is now. A later change in gMenuItemState does not reach the
// button until this is called again.
void SetButtonFromItem(int32_t button) {
  ButtonGroupSetDisabled(&gMenuGroup, button, gMenuItemState[kButtonItem[button]] != kMenuItemEnabled);
}

// The darkened copy of the scene (or of a strategy screen) with the panel on it.
int ComposeMenuScreen() {
  if (gMenuKeepScreen) {
    if (!gMenuScreen.CopyDibSurface(&gWorkScreen)) return 0;
  } else {
    if (!ComposeSceneLayers(gScriptScene, &gMenuScreen)) return 0;
  }
  // Darkened in place before the panel is drawn, so the panel keeps its full brightness.
  if (!gMenuScreen.BlitDibBrightness(&gMenuScreen, 128)) return 0;
  return gMenuScreen.BlitDibSurfaceKey(&gMenuPart, kPanelX, kPanelY, kPanelSource);
}

int OpenMenu() {
  SoundMenuPlay();
  if (gMenuPart.IsEmpty() && !LoadSystemImage(&gMenuPart, "MenuPart")) return 0;
  if (gMenuScreen.IsEmpty() && !gMenuScreen.CreateDibSurface(gWorkScreen.width, gWorkScreen.height, 32)) return 0;
  if (!ComposeMenuScreen()) return 0;
  // Over a strategy screen or the battle the picture lives in the back buffer, not the work screen.
  if (SceneRunsDirect3DScreen() && gBackScreen && !CaptureBackBuffer(gBackScreen)) return 0;
  // The buttons are drawn on this copy, which leaves gMenuScreen free of them for RunMenu.
  if (!gNextScreen.CopyDibSurface(&gMenuScreen)) return 0;
  SetUpButtons();
  ButtonGroupInit(ButtonGroupEnableSound(&gMenuGroup), gMenuButtons, kMenuButtonCount, 0, 0);
  // Stops before the close button, whose item is -1 and would index in front of gMenuItemState.
  for (int32_t i = 0; i < kMenuClose; ++i) SetButtonFromItem(i);
  if (!ButtonGroupDraw(&gMenuGroup, &gNextScreen, nullptr, nullptr)) return 0;
  if (!CrossFadeScreen(64)) return 0;
  gMenuState = kMenuRunning;
  return 1;
}

int RunMenu() {
  int update = kButtonNothing;
  if (!ButtonGroupStep(&gMenuGroup, &gWorkScreen, &gMenuScreen, nullptr, &update)) return 0;
  if (ButtonGroupCheckCancel(&gMenuGroup, kMenuClose)) {
    // Must come before the fade, since it sets gBackScreen to the screen being returned to.
    ReturnGameMode();
    return CrossFadeScreen(64, gBackScreen);
  }
  if (update != kButtonDecided) return 1;
  switch (gMenuGroup.decided) {
    case kMenuBackToTitle: return BackToTitleMode(1);
    case kMenuLoad: return LoadMode(1);
    case kMenuSave:
      // Set before the save screen takes over, so the menu's first frame after it looks at the
      // load item again.
      gMenuState = kMenuAfterSave;
      return SaveMode(1);
    case kMenuConfig: return ConfigMode(1);
  }
  return 1;
}

}  // namespace

int MenuMode(int init, int keepScreen) {
  if (init) {
    // When the menu is already the current mode, nothing is restarted and the keepScreen passed in
    // is ignored.
    if (SetGameMode(kModeMenu)) {
      gMenuState = kMenuOpening;
      gMenuKeepScreen = keepScreen;
      SoundEffectFadeOut();
    }
    return 1;
  }
  switch (gMenuState) {
    case kMenuOpening: return OpenMenu();
    case kMenuAfterSave:
      // A save may have made the first slot used.
      SetButtonFromItem(kMenuLoad);
      gMenuState = kMenuRunning;
      return 1;
  }
  return RunMenu();
}
