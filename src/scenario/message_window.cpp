/*
 * Keeps the message window's picture and its flags in step. The window lives on a canvas inside
 * gMessageFrame, and turning it on, off or clearing it first sets the flags, then copies the clean
 * picture over whatever text was there. Only the clear also composes the scene onto the work
 * screen; after the other two the caller does that.
 */
#include "scenario/message_window.h"

#include <cstring>

#include "graphics/gdi/glyph_text.h"
#include "graphics/gdi/text_style.h"
#include "scenario/scenario_mode.h"
#include "scenario/scene_compose.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

uint32_t gMessageReadState = 0;
uint32_t gWaitMouseRelease = 0;

namespace {

// In "MessageFrame": the clean window picture at the top, copied onto the live window area that the
// composition shows.
constexpr DibRect kCleanWindow = {16, 0, 785, 183};
constexpr int32_t kWindowX = 16, kWindowY = 412;
// The name plate's centre and top.
constexpr int32_t kNameCentreX = 216, kNameY = 433;

}  // namespace

void RestoreMessageFrame() {
  gMessageFrame.BlitDibSurface(&gMessageFrame, kWindowX, kWindowY, kCleanWindow);
  ScenarioBarRefresh(&gMessageFrame);
}

void MessageWinOn(ScriptScene& scene) {
  scene.windowOn = 1;
  scene.messageShown = 0;
  RestoreMessageFrame();
}

void MessageWinOff(ScriptScene& scene) {
  scene.windowOn = 0;
  scene.messageShown = 0;
  RestoreMessageFrame();
}

void MessageClear(ScriptScene& scene) {
  scene.messageShown = 0;
  RestoreMessageFrame();
  ComposeScene(scene, scene.workScreen);
}

void DrawSpeakerName(ScriptScene& scene, DibSurface* target, const char* name) {
  if (!name || !*name) return;
  TextStyle style;
  TextStyleInit(&style);
  int32_t length = (int32_t)std::strlen(name);
  // A double-byte character takes two cells, so bytes times cell width gives the name's width: 8
  // bytes at width 12 start at 216 - 48 = 168.
  DrawGlyphText(&style, target, kNameCentreX - length * scene.textStyle.font.width / 2, kNameY, name);
}
