// The organisation screen's pictures: the six slots, the panel of the person under the mouse.
#include <cstdio>

#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/targa_blit.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/chara_list.h"
#include "strategy/dcn_layout.h"
#include "strategy/organise_input.h"
#include "strategy/organise_mode.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/sortie_list.h"
#include "strategy/strategy_pictures.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

// Filled by KeepOrgSlotPicture; while it is empty, DrawSortieSlot reads the layout's own part
// image instead.
TargaSurface gSlotPicture;  // part image 0 as it was loaded: frames and large faces

constexpr int32_t kSlotW = 144, kSlotH = 136;
constexpr int32_t kFixedRowOffset = 272;
constexpr int32_t kFaceColumnX = 408, kFaceW = 64, kFaceH = 80;
constexpr int32_t kPlateX = 256, kPlateW = 120, kPlateH = 16;
constexpr int32_t kPanelGroup = 2;

GlyphRenderer& gPanelText = gSubFrameText;

// Frames are stacked in the sheet's left column, 136 pixels each: a free member uses y 0, or 136
// when hovered, and a fixed member y 272 or 408. An empty slot shares the frame at y 0. hovered is
// multiplied into the offset, so it must be 0 or 1.
void DrawSortieSlot(TargaSurface* dst, int32_t x, int32_t y, int32_t person, int32_t hovered) {
  const TargaSurface* sheet = gSlotPicture.pixels ? &gSlotPicture : &gWorkLayout.part[0];
  if (person < 0) {
    BlitTargaSurface(sheet, dst, x, y, 0, 0, kSlotW, kSlotH, kBlitAlpha, 1.0);
    return;
  }
  int32_t row = hovered * kSlotH;
  if (gScriptScene.F[kFSortie + person] == kSortieFixed) row += kFixedRowOffset;
  BlitTargaSurface(sheet, dst, x, y, 0, row, kSlotW, kSlotH, kBlitAlpha, 1.0);
  DrawFace(hovered, PersonFace(person), 2, dst, x + 12, y + 6);
  BlitTargaSurface(&gWorkLayout.part[1], dst, x + 24, y + 112, kPlateX, person * kPlateH + 8, kPlateW, kPlateH,
                   kBlitAlpha, 1.0);
  if (PersonHasBonus(person)) DrawBonusMark(dst, x + 10, y + 10);
}

void DrawSortieSlots(TargaSurface* dst) {
  for (int i = 0; i < kSortieSlots; ++i) {
    const int32_t person = gSortieList[i];
    // Empty slots hold a negative person and slotHover is -1 when nothing is hovered; the sign
    // test keeps the two from matching and lighting every empty slot.
    DrawSortieSlot(dst, kSortieSlotPos[i][0], kSortieSlotPos[i][1], person,
                   person >= 0 && person == gOrgScreen.slotHover);
  }
}

void CompareColour(int32_t base, int32_t value) { SetCompareColour(&gPanelText, base, value); }

void DrawFigure(TargaSurface* image, int32_t x, int32_t y, int32_t base, int32_t value) {
  CompareColour(base, value);
  gPanelText.DrawTextF(image, x, y, "%3d", value);
}

}  // namespace

// Takes the copy once: with a copy already held, or part 0 not loaded yet, it does nothing. It
// therefore has to run after DcnLoadScreen, and ReleaseOrgSlotPicture must run before another
// picture can be kept.
void KeepOrgSlotPicture() {
  if (gSlotPicture.pixels || !gWorkLayout.part[0].pixels) return;
  const TargaSurface& part = gWorkLayout.part[0];
  const int32_t w = TargaWidth(&part), h = TargaHeight(&part);
  if (!CreateTargaSurface(&gSlotPicture, 0, 0, w, h, 32)) return;
  BlitTargaSurface(&part, &gSlotPicture, 0, 0, 0, 0, w, h, kBlitNoAlpha, 1.0);
}

void ReleaseOrgSlotPicture() { ReleaseTargaSurface(&gSlotPicture); }

// The panel is cleared before the range test, so passing -1 leaves it blank. The parameters are
// recalculated next, ahead of every figure read below.
void DrawOrgInfo(int32_t p) {
  DcnClearText(&gWorkLayout, kPanelGroup, -1);
  if (p < 0 || p >= kPersonCount) return;
  CalcPersonParam(p);
  const Person& ps = gPersons[p];
  int32_t sx = 0, sy = 0;
  TargaSurface* image = DcnGetTextImage(&gWorkLayout, kPanelGroup, 0, &sx, &sy);
  if (image) {
    DrawFace(0, PersonFace(p), 3, image, sx, sy);
    BlitTargaSurface(&gWorkLayout.part[1], image, sx + 8, sy + 118, kPlateX, 16 * p + 8, 96, 16, kBlitAlpha, 1.0);
    // One mark for each full ten points of trust: 57 draws five. They stand 10 pixels apart but
    // are 16 wide, so neighbours overlap and need the alpha blit.
    for (int32_t i = 0; i < gScriptScene.F[kFTrust + p] / 10; ++i) {
      BlitTargaSurface(&gWorkLayout.part[1], image, sx + 8 + 10 * i, sy + 102, 8, 344, 16, 16, kBlitAlpha, 1.0);
    }
  }
  image = DcnGetTextImage(&gWorkLayout, kPanelGroup, 1, &sx, &sy);
  if (!image) return;
  // The faces run six down a column before the next column starts: person 8 is column 1, row 2, at
  // (472, 160) in the sheet.
  BlitTargaSurface(&gWorkLayout.part[0], image, sx + 4, sy + 6, kFaceColumnX + (p / 6) * kFaceW, (p % 6) * kFaceH, kFaceW,
                   kFaceH, kBlitAlpha, 1.0);
  // A second set of plates, 208 pixels below the set used in the slots: person 3 is at y 264 here
  // and at y 56 there.
  BlitTargaSurface(&gWorkLayout.part[1], image, sx + 68, sy + 2, kPlateX, 16 * p + 216, kPlateW, kPlateH, kBlitAlpha,
                   1.0);
  GlyphRenderer& gr = gPanelText;
  gr.SetColor(0, 0, 0);
  gr.SetGlyphFormat(6);
  gr.SetFontSize(12);
  gr.DrawTextF(image, sx + 112, sy + 32, "%s", ElementName(ps.element));
  gr.SetFontSize(11);
  // Levels are stored from zero, so a stored 0 prints as 1.
  gr.DrawTextF(image, sx + 92, sy + 18, "%2d", ps.level + 1);
  gr.SetGlyphFormat(1);
  gr.SetFontSize(kSmallestGlyphSize);
  // At the top level there is no next threshold to subtract from, so dashes stand in for the
  // missing experience.
  if (ps.level >= kLevelMax) {
    gr.DrawTextF(image, sx + 126, sy + 18, "------");
  } else {
    gr.DrawTextF(image, sx + 126, sy + 18, "%6d", GetNextExp(p) - ps.exp);
  }
  gr.SetGlyphFormat(6);
  gr.SetFontSize(11);
  const int32_t bases[3] = {ps.hpBase, ps.apBase, ps.spBase};
  for (int k = 0; k < 3; ++k) {
    // GetPersonParam numbers its values HP, AP, SP, then DEX, strength, defence and magic; 0 to 2
    // are used here and 3 to 6 below. Each value is coloured by comparison with its base.
    const int32_t value = GetPersonParam(k, p);
    CompareColour(bases[k], value);
    gr.DrawTextF(image, sx + 100, sy + 52 + 13 * k, "%3d / %3d", value, bases[k]);
  }
  // The attack and defence values keep the colour of the SP figure.
  gr.DrawTextF(image, sx + 52, sy + 92, "%3d", GetAttackVal(p));
  gr.DrawTextF(image, sx + 136, sy + 92, "%3d", GetDefenceVal(p));
  // DrawFigure sets the colour for each figure, so the one left over from SP ends here.
  DrawFigure(image, sx + 52, sy + 105, ps.stat[kStatDex].base, GetPersonParam(3, p));
  DrawFigure(image, sx + 52, sy + 118, ps.stat[kStatStrength].base, GetPersonParam(4, p));
  DrawFigure(image, sx + 136, sy + 105, ps.stat[kStatDefence].base, GetPersonParam(5, p));
  DrawFigure(image, sx + 136, sy + 118, ps.stat[kStatMagic].base, GetPersonParam(6, p));
}

// Runs as a draw callback, but composes the picture only when a redraw was requested or the list
// changed. Otherwise the texture from the last upload is shown again.
void OrgDraw() {
  if (DcnGetRedraw() || gOrgScreen.listChanged) {
    gOrgScreen.listChanged = 0;
    // A person under the mouse in the list takes precedence over one in the slots; with neither,
    // -1 clears the panel.
    DrawOrgInfo(gOrgScreen.listHover >= 0 ? gOrgScreen.listHover : gOrgScreen.slotHover);
    // The layout goes down first because the slots and the list page are painted over it in the
    // same surface.
    DcnRender(&gWorkLayout, &gTgaVram);
    DrawSortieSlots(&gTgaVram);
    DrawCharaListPage(&gTgaVram, 0, 2, gOrgScreen.listHover, gOrgScreen.page);
    if (gVMesh) {
      BlitTargaToTexture(&gTgaVram, GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, 0, 0,
                         TargaWidth(&gTgaVram), TargaHeight(&gTgaVram), 0);
    }
    DcnSetRedraw(0);  // composed and uploaded: the common draw below only shows the quads
  }
  SubFrameCommonDraw();
}
