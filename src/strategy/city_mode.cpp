/*
 * Runs the city screen as a step machine driven by gSubFrameStep. CityFunc handles the start,
 * input and leave steps itself and passes the rest, menu and fade-out included, to the common
 * screen code. InitCityFunc loads the city's texts and layout into the shared work layout, which
 * CityInput then hit-tests. A choice is left in the script's V[0] before the step moves to the
 * fade-out. ReleaseCity undoes the loading and removes the draw callback.
 */
#include "strategy/city_mode.h"

#include <cstdio>

#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/gdi/targa_clip.h"
#include "scenario/script_scene.h"
#include "sound/system_sound.h"
#include "strategy/dcn_layout.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_tables.h"

namespace {

constexpr int32_t kPlaceCount = 19;
constexpr int32_t kOptionButton = 20, kStatusButton = 21;
constexpr int32_t kTextGroup = 1, kTextId = 1;
constexpr uint32_t kCityInfoTextBytes = 128;
constexpr int32_t kRecordsPerCity = 20;
enum : int32_t { kStepInit = 0, kStepInput = 2, kStepMenu = 3, kStepLeave = 4, kStepFadeOut = 45 };

int32_t gRecordBase = 0;
int32_t gHovered = kDcnNoHit;

void CityDraw() { SubFrameCommonDraw(); }

// Cuts the text to the 128 bytes of a table field and treats null as empty, then asks for a redraw
// so the new text shows.
void Describe(const char* text) {
  char bounded[kCityInfoTextBytes + 1];
  std::snprintf(bounded, sizeof bounded, "%s", text ? text : "");
  DcnDrawText(52, 18, &gWorkLayout, kTextGroup, kTextId, 6, 24, 255, 255, 255, 255, bounded);
  DcnSetRedraw(1);
}

// The description of a place (0 = the city itself) at its info level.
void DescribePlace(int32_t place) {
  const int32_t level = GetInfoNum(place);
  const int32_t* row = TableRow(kTableCityInfo, (uint32_t)(gRecordBase + place));
  // A place without a valid level or record leaves the previous description standing. Level 2
  // starts 256 bytes into the record.
  if (level < 0 || level > 2 || !row) return;
  Describe(reinterpret_cast<const char*>(row) + level * kCityInfoTextBytes);
}

void CityInput() {
  const SubFrameInput& in = gSubFrameInput;
  // The right button opens the menu from anywhere, so it is handled before the hit test.
  if (in.rightPressed) {
    gSubFrameStep = kStepMenu;
    return;
  }
  const int32_t id = DcnHitTest(&gWorkLayout, 0, 0);
  // Texts and the focus sound react to a change of item, not to the mouse resting there; otherwise
  // they would repeat on each call.
  const int changed = id != gHovered;
  gHovered = id;
  if (id == kDcnNoHit) {
    // Off the buttons, the text goes back to that of the city itself.
    if (changed) DescribePlace(0);
    return;
  }
  if (changed) SoundFocusPlay();
  if (id == kOptionButton) {
    if (changed) Describe("オプションメニューを開きます。");
    if (in.leftPressed) gSubFrameStep = kStepMenu;
    return;
  }
  if (id == kStatusButton) {
    if (changed) Describe("ステータス画面を開きます。");
    if (in.leftPressed) {
      // V[0] is set without the -1 test that places have, so the status button is reported even to
      // such a script.
      gScriptScene.V[0] = kStatusButton;
      SoundDecisionPlay();
      gSubFrameStep = kStepFadeOut;
    }
    return;
  }
  if (changed && GetInfoNum(id) != -1) DescribePlace(id);
  if (in.leftPressed) {
    // A script that set V[0] to -1 keeps it: it only wants to show the city.
    if (gScriptScene.V[0] != -1) gScriptScene.V[0] = id;
    SoundDecisionPlay();
    gSubFrameStep = kStepFadeOut;
  }
}

const SubFrameScreen kCityScreen = {"CityFunc", "InitCityFunc", InitCityFunc, ReleaseCity};

}  // namespace

int InitCityFunc() {
  SetClipRect(0, 0, 800, 600);
  // Each city owns 20 records, the first for the city and 19 for its places: city 2 starts at
  // record 20, and its place 3 is record 23.
  gRecordBase = (gScriptScene.F[kFCity] - 1) * kRecordsPerCity;
  if (gRecordBase < 0) gRecordBase = 0;
  if (!LoadDataTable(kTableCityInfo)) return 0;
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\City%02d.dcn", gDataRootPath, gScriptScene.F[kFCity]);
  if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
  for (int32_t place = 1; place <= kPlaceCount; ++place) {
    // Info number -1 hides the place's button, and a hidden item cannot be hit.
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, place, GetInfoNum(place) != -1);
  }
  AddDrawCallback(CityDraw);
  return 1;
}

void ReleaseCity() {
  FreeDataTable(kTableCityInfo);
  DcnFree(&gWorkLayout);
  gFadeMeshVisible = 0;
  RemoveDrawCallback(CityDraw);
}

int CityFunc(int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case kStepInit:
      // Forgets the item hovered on an earlier visit, so the first one pointed at counts as a
      // change.
      gHovered = kDcnNoHit;
      if (SubFrameInitStep(&kCityScreen, fadeIn)) return 1;
      // Must follow SubFrameInitStep, since the text needs the table and layout that InitCityFunc
      // loads.
      DescribePlace(0);
      return 0;
    case kStepInput:
      CityInput();
      return 0;
    case kStepLeave:
      SubFrameFadeOutStart(fadeOut);
      return 0;
    default: {
      const int result = SubFrameCommonStep(&kCityScreen, fadeIn, fadeOut);
      // Negative results of the common step are reported as 0, like a step still running.
      return result < 0 ? 0 : result;
    }
  }
}
