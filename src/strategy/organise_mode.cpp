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
#include "strategy/dcn_layout.h"
#include "strategy/organise_input.h"
#include "strategy/sortie_list.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"

namespace {

constexpr int32_t kStageRightX = 809;  // the stage picture is right-aligned here
constexpr int32_t kFStage = 157;       // stage picture number, 0 = 1
constexpr int32_t kFMustFight = 150;   // the battle cannot be refused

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
void RebuildLists() {
  // gOrgScreen.lastPage = DrawCharaList(0): comes with the character list.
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
  // A left click: SetStatusPerson(person) and step 3, the status screen: comes with the status screen.
  return 0;
}

const SubFrameScreen kOrgScreen = {"OrgFunc", "InitOrgFunc", InitOrgFunc, ReleaseOrg};

}  // namespace

int OrgListInput() {
  // The person under the mouse (CharaListHit(0, &page, 0, 2)) and the wheel over the list area
  // (CharaListScroll(0, 2, &page)): come with the character list. Until then no person is there.
  int joined = 0;
  const int answer = OrgListAnswer(&gWorkLayout, -1, -1, gOrgScreen.page, &joined);
  if (joined) RebuildLists();
  return answer;
}

int InitOrgFunc() {
  SetClipRect(0, 0, kDcnScreenW, kDcnScreenH);
  gOrgScreen = {0, 0, -1, -1, 1};
  SetClipEnable(1);
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Org.dcn", gDataRootPath);
  DcnLoad(&gWorkLayout, path);
  LoadStagePicture(&gWorkLayout);
  if (gScriptScene.F[kFMustFight]) {
    // Only the sortie button that cannot be refused.
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 0, 0);
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 1, 0);
    DcnSetVisible(&gWorkLayout, kDcnHoverButton, 0, 2, 1);
  }
  // gOrgScreen.lastPage = DrawCharaList(0): comes with the character list.
  DrawOrgPage(&gWorkLayout);
  KeepOrgSlotPicture();
  CreateSortieList();
  AddDrawCallback(OrgDraw);
  return 1;
}

void ReleaseOrg() {
  RemoveDrawCallback(OrgDraw);
  ReleaseOrgSlotPicture();
  // ReleaseCharaList(): comes with the character list.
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
      // list 2: SetStatusPerson(gOrgScreen.listHover) and step 3: comes with the status screen.
      if (list != 0) return 0;
      gSubFrameStep = gSubFrameInput.rightPressed ? kOrgStepMenu : OrgButtonInput(&gWorkLayout);
      return 0;
    }
    // Steps 3 and 4, the status screen nested with this screen's draw callbacks paused
    // (PauseDrawCallbacks, StatusFunc(0, 0) until it finishes, ResumeDrawCallbacks, the list
    // rebuilt): come with the status screen.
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
