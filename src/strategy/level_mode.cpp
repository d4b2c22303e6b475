#include "strategy/level_mode.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/ls_mesh.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/input.h"
#include "platform/sound_device.h"
#include "scenario/script_scene.h"
#include "sound/dx_sound.h"
#include "sound/sound_read.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"
#include "strategy/dcn_layout.h"
#include "strategy/level_mode_rows.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"

namespace {

PcmBuffer* gTickSound = nullptr;
int32_t gCounter = 1;
int32_t gHoverId = kDcnNoHit, gHoverGroup = -1;

constexpr int32_t kCountFrames = 6;  // frames a row takes to appear
constexpr int32_t kFigureGroup = 1, kFigureId = 0;
constexpr uint32_t kFigureGlyphFormat = 6;
constexpr int32_t kFigureSize = 18;
constexpr int32_t kPoseCentreX = 540;

int32_t Partner() { return gScriptScene.F[kFHotelA]; }

void DrawLvModeScreen() { SubFrameCommonDraw(); }

const SubFrameScreen kLvModeScreen = {"LvModeFunc", "InitLvModeFunc", InitLvModeFunc, ReleaseLvMode};

}  // namespace

int DrawLvMode(int32_t person, int32_t progress) {
  CalcPersonParam(person);
  DcnSetTextBold(1);
  const int rows = progress < kLvModeRowCount ? progress : kLvModeRowCount;
  char text[16];
  for (int row = 1; row <= rows; ++row) {
    LvModeRow r;
    if (!GetLvModeRow(person, row, &r)) continue;
    snprintf(text, sizeof text, "%3d", r.left);
    DcnDrawTextTight(r.leftX, r.leftY, &gWorkLayout, kFigureGroup, kFigureId, kFigureGlyphFormat, kFigureSize, 255,
                     255, 255, 255, text);
    if (!r.hasRight) continue;
    snprintf(text, sizeof text, "%3d", r.right);
    const int32_t red = r.rightRaised ? 0 : 255;  // cyan where the bonus raises the value
    DcnDrawTextTight(r.rightX, r.rightY, &gWorkLayout, kFigureGroup, kFigureId, kFigureGlyphFormat, kFigureSize, red,
                     255, 255, 255, text);
  }
  if (progress < kLvModeRowCount) return 0;
  DcnSetTextBold(0);
  return 1;
}

int InitLvModeFunc() {
  const int32_t p = Partner();
  // The partner number comes from the script; one outside the party opens nothing.
  if (p < 0 || p >= kPersonCount) return 0;
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\LvMode%02d.dcn", gDataRootPath, gScriptScene.F[kFCity]);
  if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
  // The partner's pose stands at x 540 on a canvas of the whole screen behind the figures.
  MakePoseCanvas(&gWorkLayout, 0, 0, kDcnScreenW, kDcnScreenH);
  gCounter = 1;
  DcnSetRedraw(1);
  DrawLvMode(p, 0);
  DrawPersonPose(&gWorkLayout.part[1], p, kPoseCentreX);
  SoundSeLoad("SE_104", &gTickSound);
  AddDrawCallback(DrawLvModeScreen);
  GrantLvModeSkillPoints(p);
  return 1;
}

void ReleaseLvMode() {
  SetClipEnable(0);
  DcnFree(&gWorkLayout);
  if (gTickSound) PcmBufferRelease(gTickSound);
  gTickSound = nullptr;
  RemoveDrawCallback(DrawLvModeScreen);
  gFadeMeshVisible = 0;
}

int LvModeFunc(int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case 1:
      // No system menu here: it stays off from the frame's set-up to the end.
      if (!SubFrameFadeInDone(fadeIn)) return 0;
      gCounter = 1;
      gSubFrameStep = 2;
      return 0;
    case 2: {
      if (gSubFrameInput.rightPressed) gCounter = 100;
      if (gCounter % kCountFrames == 0) SoundBufferPlay(&gTickSound, SoundSeVolumeGet(), 0, 0);
      // The last row is drawn in the same call that ends the count-up: the screen is redrawn
      // for it too, or the magic row would wait for the mouse to move onto a button.
      DcnSetRedraw(1);
      if (DrawLvMode(Partner(), gCounter / kCountFrames)) {
        gHoverId = kDcnNoHit;
        gHoverGroup = -1;
        gSubFrameStep = 3;
        return 0;
      }
      gCounter += AsyncKeyDown(kVkControl) ? kCountFrames : 1;
      return 0;
    }
    case 3: {
      int32_t group = -1;
      const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
      if (id != gHoverId || group != gHoverGroup) {
        gHoverId = id;
        gHoverGroup = group;
        DcnSetRedraw(1);
        if (id != kDcnNoHit) SoundFocusPlay();
      }
      if (id != kDcnNoHit && gSubFrameInput.leftPressed) {
        SoundDecisionPlay();
        gSubFrameStep = 45;
      }
      return 0;
    }
    default: {
      // Initialise, fade out and release as every screen does.
      const int result = SubFrameCommonStep(&kLvModeScreen, fadeIn, fadeOut);
      return result < 0 ? 0 : result;
    }
  }
}
