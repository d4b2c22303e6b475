#include "strategy/organise_mode.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "scenario/game_mode.h"
#include "scenario/script_scene.h"
#include "sound/system_sound.h"
#include "strategy/chara_list.h"
#include "strategy/dcn_layout.h"
#include "strategy/organise_input.h"
#include "strategy/sortie_list.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"

namespace {

constexpr int32_t kStageRightX = 809;  // the stage picture is right-aligned here
constexpr int32_t kFStage = 157;       // stage picture number, 0 = 1
constexpr int32_t kFMustFight = 150;   // the battle cannot be refused
constexpr int32_t kListX = 0, kListY = 2;  // the character list's area

void LoadStagePicture(DcnLayout* layout) {
  const int32_t stage = gScriptScene.F[kFStage] ? gScriptScene.F[kFStage] : 1;
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\OrgInfo%02d.tga", gDataRootPath, stage);
  TargaSurface picture;
  if (!LoadTargaImage(0, &picture, path)) {
    ErrorMessage("InitOrgFunc", "StageInfo Read Error [%d]", stage);
    return;
  }
  const int32_t w = TargaWidth(&picture), h = TargaHeight(&picture);
  BlitTargaSurface(&picture, &layout->base, kStageRightX - w, 0, 0, 0, w, h, kBlitAlpha, 1.0);
}

// After a person moved: the list, its page and the sortie list again.
void RebuildList() {
  const int32_t last = DrawCharaList(0);
  gOrgScreen.lastPage = last < 0 ? 0 : last;
}

void RebuildLists() {
  RebuildList();
  DrawOrgPage(&gWorkLayout);
  CreateSortieList();
}

// The six slots: a right click takes the person out (a fixed member stays), a left click opens
// the status screen. 1 when the click was taken.
int SlotInput() {
  const int slot = SortieSlotHit(gSubFrameInput.x, gSubFrameInput.y);
  const int32_t person = slot < 0 ? -1 : gSortieList[slot];
  if (person != gOrgScreen.slotHover) {
    gOrgScreen.slotHover = person;
    DcnSetRedraw(1);
  }
  if (person < 0) return 0;
  if (gSubFrameInput.rightPressed) {
    SortieLeave(person);
    RebuildLists();
    return 1;
  }
  if (gSubFrameInput.leftPressed) {
    SoundDecisionPlay();
    SetStatusPerson(person);
    gSubFrameStep = kOrgStepStatus;
    return 1;
  }
  return 0;
}

const SubFrameScreen kOrgScreen = {"OrgFunc", "InitOrgFunc", InitOrgFunc, ReleaseOrg};

}  // namespace

int OrgListInput() {
  int32_t page = gOrgScreen.page;
  const int32_t hovered = CharaListHit(0, &page, kListX, kListY);
  const int scroll = CharaListScroll(kListX, kListY, &page);
  int joined = 0;
  const int answer = OrgListAnswer(&gWorkLayout, hovered, scroll, page, &joined);
  if (joined) RebuildLists();
  return answer;
}

int InitOrgFunc() {
  SetClipRect(0, 0, kDcnScreenW, kDcnScreenH);
  gOrgScreen = {0, 0, -1, -1, 1, kDcnNoHit};
  SetClipEnable(1);
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Org.dcn", gDataRootPath);
  if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
  LoadStagePicture(&gWorkLayout);
  if (gScriptScene.F[kFMustFight]) {
    // Only the sortie button that cannot be refused.
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 0, 0);
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 1, 0);
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 2, 1);
  }
  RebuildList();
  DrawOrgPage(&gWorkLayout);
  KeepOrgSlotPicture();
  CreateSortieList();
  AddDrawCallback(OrgDraw);
  return 1;
}

void ReleaseOrg() {
  RemoveDrawCallback(OrgDraw);
  ReleaseOrgSlotPicture();
  ReleaseCharaList();
  DcnFree(&gWorkLayout);
  SetClipEnable(0);
  gFadeMeshVisible = 0;
}

int OrgFunc(int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case 0:
      gScriptScene.F[kFBattleMoney] = 0;
      if (gScriptScene.F[kFOrganisation]) {
        // The script has settled the party already: leave at once as if the player had sortied.
        gScriptScene.V[0] = 1;
        gScriptScene.F[kFOrganisation] = 0;
        return 1;
      }
      return SubFrameInitStep(&kOrgScreen, fadeIn);
    case kOrgStepInput: {
      if (SlotInput()) return 0;
      const int list = OrgListInput();
      if (list == 2) {
        SoundDecisionPlay();
        SetStatusPerson(gOrgScreen.listHover);
        gSubFrameStep = kOrgStepStatus;
      }
      if (list != 0) return 0;
      gSubFrameStep = gSubFrameInput.rightPressed ? kOrgStepMenu : OrgButtonInput(&gWorkLayout);
      return 0;
    }
    // The status screen runs inside this one, on its own step word, with this screen's drawing
    // paused.
    case kOrgStepStatus:
      PauseDrawCallbacks();
      StatusFunc(0, 0);
      gSubFrameStep = kOrgStepStatusRuns;
      return 0;
    case kOrgStepStatusRuns:
      if (!StatusFunc(0, 0)) return 0;
      ResumeDrawCallbacks();
      RebuildList();
      DrawOrgPage(&gWorkLayout);
      gOrgScreen.listChanged = 1;
      DcnSetRedraw(1);
      gSubFrameStep = kOrgStepInput;
      return 0;
    case kOrgStepMenu:
      SubFrameMenuStep();
      return 0;
    default: {
      // Fade in, fade out and release as every screen does.
      const int result = SubFrameCommonStep(&kOrgScreen, fadeIn, fadeOut);
      return result < 0 ? 0 : result;
    }
  }
}
