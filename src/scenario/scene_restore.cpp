/*
 * Hides bust-ups and window before composing, so the work screen gets just background and snow.
 */
#include "scenario/scene_restore.h"

#include "app/base/app_frame.h"
#include "scenario/layer_commands.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

void RestoreSceneScreen() {
  gSkipScreenDraw = 0;
  ScreenClear(gScriptScene);
  ComposeScene(gScriptScene, &gWorkScreen);
}
